/*
 * Runs a real HTTP server on the loopback address in its own thread and fetches from it, to check
 * the fetcher's size limit on an endless reply and on a short one.
 */
#include <httplib.h>

#include <thread>

#include "platform/HttpFetcher.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

class Fetching : public EngineTest {};

// A reply without end is cut off at the limit instead of filling the memory.
TEST_F(Fetching, AReplyLongerThanTheLimitIsRefused) {
    httplib::Server server;
    server.Get("/short", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("Key,,,,English\n", "text/csv");
    });
    server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
        // The provider never marks the reply as done, so only the client's hanging up ends it. The
        // limit of 1048576 bytes equals 16 of these 64 KiB pieces, so the 17th goes over.
        response.set_chunked_content_provider("text/csv", [](std::size_t, httplib::DataSink& sink) {
            const std::string piece(64 << 10, 'x');
            return sink.write(piece.data(), piece.size());
        });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    HttpFetcher fetcher(1 << 20);
    const std::string address = fmt::format("http://127.0.0.1:{}", port);
    const IFetcher::Response endless = fetcher.Get(address + "/endless").Result();
    // The same fetcher must still work after refusing a reply.
    const IFetcher::Response brief = fetcher.Get(address + "/short").Result();
    server.stop();
    // Joined before the checks, since destroying a joinable std::thread ends the program.
    serving.join();

    EXPECT_EQ(endless.Result, IFetcher::Outcome::ConnectionError);
    EXPECT_EQ(endless.Text, "the reply is over 1048576 bytes");
    EXPECT_EQ(brief.Result, IFetcher::Outcome::Success);
    EXPECT_EQ(brief.Text, "Key,,,,English\n");
}

} // namespace
} // namespace greenhold
