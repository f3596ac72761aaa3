/*
 * Runs blocking httplib requests away from the calling thread. Each address is split into an
 * origin and a path, the request runs under std::async, and a coroutine polls its future until the
 * reply is there. A bad address, a transport error or a reply that is too long comes back as a
 * reply with only its error text filled in, while an answer with any HTTP status, 404 included,
 * counts as received.
 */
#include "platform/LocalHttpClient.h"

#include <future>

#include <httplib.h>

#include "engine/async/Waits.h"

namespace greenhold {
namespace {

constexpr int ConnectSeconds = 3;
// Limits each wait on the socket, not the whole transfer: a slow but steady reply may take longer.
constexpr int TransferSeconds = 20;

struct SplitAddress {
    std::string Origin;
    std::string Path;
};

SplitAddress Split(const std::string& address) {
    const std::size_t scheme = address.find("://");
    const std::size_t pathStart = address.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (pathStart == std::string::npos) return {address, "/"};
    return {address.substr(0, pathStart), address.substr(pathStart)};
}

httplib::Client ClientFor(const std::string& origin) {
    httplib::Client client(origin);
    client.set_connection_timeout(ConnectSeconds);
    client.set_read_timeout(TransferSeconds);
    client.set_write_timeout(TransferSeconds);
    return client;
}

HttpReply Failed(std::string why) {
    return {.Error = std::move(why)};
}

HttpReply ReplyOf(const httplib::Result& result, std::string body) {
    if (!result) return Failed(httplib::to_string(result.error()) + " error");
    return {.IsReceived = true, .Status = result->status, .Body = std::move(body), .Error = result->reason};
}

HttpReply FetchNow(const std::string& address, std::size_t mostBytes) {
    const auto [origin, path] = Split(address);
    httplib::Client client = ClientFor(origin);
    if (!client.is_valid()) return Failed("the address '" + address + "' is not valid");
    std::string body;
    bool isTooLong = false;
    const httplib::Result result = client.Get(path, [&](const char* piece, std::size_t length) {
        // Checked before the piece is added, so the body never grows past the bound; a reply of
        // exactly `mostBytes` is accepted.
        isTooLong = body.size() + length > mostBytes;
        if (!isTooLong) body.append(piece, length);
        return !isTooLong;
    });
    // Must come before `ReplyOf`: returning false from the receiver makes httplib report a
    // cancelled request, which would hide the real reason.
    if (isTooLong) return Failed(fmt::format("the reply is over {} bytes", mostBytes));
    return ReplyOf(result, std::move(body));
}

HttpReply PostNow(const std::string& address, const HttpFormFile& file) {
    const auto [origin, path] = Split(address);
    httplib::Client client = ClientFor(origin);
    if (!client.is_valid()) return Failed("the address '" + address + "' is not valid");
    const httplib::MultipartFormDataItems items = {{file.Field, file.Bytes, file.FileName, file.ContentType}};
    const httplib::Result result = client.Post(path, items);
    return ReplyOf(result, result ? result->body : std::string());
}

// Takes the future by value, so that it lives in the coroutine's frame while the lambda refers to
// it. The destructor of a future from std::async waits for its thread, so dropping the task early
// still waits for the request to end.
Task<HttpReply> Finish(Scope*, std::future<HttpReply> reply) {
    co_await Until([&] { return reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    co_return reply.get();
}

} // namespace

Task<HttpReply> LocalHttpClient::Get(std::string address, std::size_t mostBytes) {
    // The thread outlives this call, so the lambda holds copies of its arguments.
    return Finish(this, std::async(std::launch::async, [address, mostBytes] { return FetchNow(address, mostBytes); }));
}

Task<HttpReply> LocalHttpClient::Post(std::string address, HttpFormFile file) {
    return Finish(this,
                  std::async(std::launch::async, [address, file = std::move(file)] { return PostNow(address, file); }));
}

} // namespace greenhold
