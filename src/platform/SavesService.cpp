/*
 * Serves a folder of zip archives over HTTP for listing, download and upload. Starting registers
 * the handlers, binds the port on the caller's thread and then listens on another; stopping ends
 * that thread and joins it. Names that come from a request to fetch or store an archive pass one
 * check before they are joined to the folder's path. The handlers refer to the service object, so
 * it has to outlive the serving thread, which the destructor sees to by stopping first.
 */
#include "platform/SavesService.h"

#include <algorithm>
#include <vector>

#include <httplib.h>

#include <fstream>
#include "engine/base/Error.h"

namespace greenhold {
namespace {

std::vector<std::string> ArchivesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code unreadable;
    // With an error code, a folder that cannot be opened gives an empty range, and so an empty
    // list, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, unreadable)) {
        const std::string name = entry.path().filename().string();
        // The name check also leaves out the ".part" files of uploads under way, since they do not
        // end in ".zip".
        if (entry.is_regular_file() && SavesService::IsArchiveName(name)) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

// The service runs beside the game's frame, so it keeps to the standard library's files.
std::optional<std::string> ReadArchive(const std::filesystem::path& file) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) return std::nullopt;
    std::ifstream input(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    // A file that could not be opened has its fail bit set without the end-of-file bit, which
    // tells it from an empty archive.
    if (!input && !input.eof()) return std::nullopt;
    return bytes;
}

// Whole or not at all: a reader never sees half an archive.
bool WriteArchive(const std::filesystem::path& file, std::string_view bytes) {
    // The temporary file lies beside its target, so the rename stays within one file system and
    // replaces an older archive of that name in one step.
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
        output.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing brings out write errors that buffering would hide until the stream closes. The
        // block closes the file before it is renamed.
        if (!output.flush()) return false;
    }
    std::error_code failed;
    std::filesystem::rename(temporary, file, failed);
    return !failed;
}

void Answer(httplib::Response& response, int status, std::string_view text) {
    response.status = status;
    response.set_content(std::string(text), "text/plain");
}

} // namespace

SavesService::SavesService(std::filesystem::path folder)
    : _folder(std::move(folder)), _server(std::make_unique<httplib::Server>()) {}

SavesService::~SavesService() {
    Stop();
}

bool SavesService::IsArchiveName(std::string_view name) {
    // Something must stand before the extension: ".zip" alone is refused, "a.zip" is accepted. The
    // longest name is 200 bytes.
    if (name.size() <= 4 || !name.ends_with(".zip") || name.size() > 200) return false;
    return std::ranges::none_of(name, [](char each) {
        // The cast keeps the bytes of UTF-8 letters, which are negative where char is signed, from
        // counting as control characters.
        return each == '/' || each == '\\' || each == ':' || static_cast<unsigned char>(each) < 0x20 || each == 0x7f;
    });
}

// Call it while no thread is serving, as assigning to a joinable std::thread ends the program.
int SavesService::Start(const std::string& host, int port) {
    std::filesystem::create_directories(_folder);
    httplib::Server& server = *_server;
    // Bounds the whole request body, in which the form's own framing counts along with the
    // archive.
    server.set_payload_max_length(MostArchiveBytes);

    // The separator is part of the prefix, so tester "T1" gets "T1|a.zip" but not "T10|b.zip". An
    // empty tester gives an empty prefix, which every name starts with. The handlers below copy
    // this lambda, since it is a local that ends with `Start`.
    const auto list = [this](std::string_view tester, httplib::Response& response) {
        std::string body;
        const std::string prefix = tester.empty() ? "" : std::string(tester) + "|";
        for (const std::string& name : ArchivesIn(_folder))
            if (name.starts_with(prefix)) body += name + ";";
        response.set_content(body, "text/plain");
    };
    server.Get("/saves/list", [list](const httplib::Request&, httplib::Response& response) { list("", response); });
    server.Get(R"(/saves/list/(.+))", [list](const httplib::Request& request, httplib::Response& response) {
        list(request.matches[1].str(), response);
    });
    server.Get("/saves/get", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.get_param_value("fileName");
        if (!IsArchiveName(name)) return Answer(response, 400, "no such archive name");
        const std::optional<std::string> bytes = ReadArchive(_folder / name);
        if (!bytes) return Answer(response, 404, "no such archive");
        response.set_content(*bytes, "application/zip");
    });
    server.Post("/saves/upload", [this](const httplib::Request& request, httplib::Response& response) {
        if (!request.has_file("zipfile")) return Answer(response, 400, "the form has no field 'zipfile'");
        const httplib::MultipartFormData archive = request.get_file_value("zipfile");
        if (!IsArchiveName(archive.filename)) return Answer(response, 400, "no such archive name");
        if (!WriteArchive(_folder / archive.filename, archive.content)) return Answer(response, 500, "not stored");
        Answer(response, 200, "stored");
    });

    // Binding here, before the thread exists, lets a failure reach the caller as an exception and
    // makes the chosen port known for the return value.
    const int bound = port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound < 0) throw Error("The saves service cannot listen at {}:{}", host, port);
    // The loop that follows holds `Start` back until the server runs, because httplib's `stop` has
    // no effect on one that does not run yet.
    _serving = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void SavesService::Stop() {
    // Makes a call without a start, or a second call, do nothing; the destructor relies on this.
    if (!_serving.joinable()) return;
    _server->stop();
    _serving.join();
}

} // namespace greenhold
