#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace greenhold {

// The developers' exchange of save archives, each kept as a file of one folder under its name. Under "/saves/" it
// answers "list" (the names, each followed by ";"), "list/ID" (only those of that tester, "ID|..."), "upload" (a
// multipart form with the archive in the field "zipfile") and "get?fileName=NAME" (the archive's bytes).
class SavesService {
public:
    static constexpr std::size_t MostArchiveBytes = std::size_t{64} << 20;

    explicit SavesService(std::filesystem::path folder);
    ~SavesService();
    SavesService(const SavesService&) = delete;

    // Serves on a thread of its own until `Stop`. Port 0 takes any free one. Returns the port; throws `Error` when it
    // cannot listen there.
    int Start(const std::string& host, int port);
    void Stop();

    // A name that the service keeps an archive under: a bare file name ending in ".zip", which can be no path.
    static bool IsArchiveName(std::string_view name);

private:
    std::filesystem::path _folder;
    std::unique_ptr<httplib::Server> _server;
    std::thread _serving;
};

} // namespace greenhold
