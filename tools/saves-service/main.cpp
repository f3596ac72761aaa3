// Serves the developers' exchange of save archives from a folder, until it is stopped.
//   saves-service [--folder FOLDER] [--host HOST] [--port PORT]

#include <csignal>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/base/Log.h"
#include "platform/SavesService.h"

namespace {

// The signal handlers only set this flag and the loop in main polls it, since a handler may
// portably write little more than a volatile sig_atomic_t.
volatile std::sig_atomic_t isStopped = 0;

} // namespace

int main(int argc, char** argv) {
    using namespace greenhold;
    CLI::App app("Serves the developers' save archives from a folder.");
    std::string folder = "build/saves-service";
    std::string host = "127.0.0.1";
    int port = 8642;
    app.add_option("--folder", folder, "Where the archives are kept")->capture_default_str();
    app.add_option("--host", host, "The address to listen at")->capture_default_str();
    app.add_option("--port", port, "The port to listen at; 0 for any free one")->capture_default_str();
    // Returns from main here on --help or a bad option, before any service exists.
    CLI11_PARSE(app, argc, argv);
    try {
        SavesService service(folder);
        // With --port 0 the port bound differs from the one asked for, so the line printed below
        // uses the result.
        const int bound = service.Start(host, port);
        fmt::print("Serving the saves of {} at http://{}:{}/saves/\n", folder, host, bound);
        // Into a pipe stdout is fully buffered, and the address would stay unseen while the loop
        // waits.
        std::fflush(stdout);
        std::signal(SIGINT, [](int) { isStopped = 1; });
        std::signal(SIGTERM, [](int) { isStopped = 1; });
        while (!isStopped) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        service.Stop();
        return 0;
    } catch (const std::exception& error) {
        Log::Print(LogLevel::Error, error.what());
        return 1;
    }
}
