/*
 * Claims a folder for saves: creates it, checks that its contents are the game's, and takes an
 * exclusive lock on the folder itself, held through an open descriptor until the destructor closes
 * it. It also picks the default folder from the environment and makes throwaway ones.
 */
#include "platform/DataDirectory.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace greenhold {

DataDirectory::DataDirectory(std::filesystem::path root) : _root(std::move(root)) {
    std::error_code error;
    std::filesystem::create_directories(_root, error);
    const std::string unusable = fmt::format("Cannot keep saves in {}", _root.string());
    if (error) throw std::system_error(error, unusable);
    if (!IsOurs(_root)) {
        throw std::runtime_error(
            fmt::format("{} holds other files than the game's. Choose an empty folder, or the "
                        "game's own, with --data-dir.",
                        _root.string()));
    }

    // With O_CLOEXEC, a program started from the game does not inherit the descriptor and so
    // cannot keep the lock after the game has ended.
    _descriptor = open(_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (_descriptor < 0) throw std::system_error(errno, std::generic_category(), unusable);

    // A file system without locks is no reason to refuse to play.
    if (flock(_descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // The destructor does not run for a constructor that throws.
        close(_descriptor);
        throw std::runtime_error(fmt::format(
            "Greenhold is already running on {}. Close it, or choose another folder with --data-dir.", _root.string()));
    }
}

bool DataDirectory::IsOurs(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    if (error) return false;
    if (entry == std::filesystem::directory_iterator()) return true;
    // One of these names is enough, whatever lies beside it. A link counts by itself, even with
    // its target gone.
    for (const char* name : {"saves", "preferences.json", "cloud", "kept"})
        if (std::filesystem::exists(std::filesystem::symlink_status(folder / name, error))) return true;
    return false;
}

DataDirectory::~DataDirectory() {
    close(_descriptor);
}

std::filesystem::path DataDirectory::OfUser() {
    // A relative value is passed over: /data gives /data/greenhold, but data falls through to
    // HOME.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::filesystem::path(data) / "greenhold";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local/share/greenhold";
    }
    throw std::runtime_error("There is no home folder to keep saves in. Choose a folder with --data-dir.");
}

TemporaryDirectory::TemporaryDirectory() {
    std::string pattern = std::filesystem::temp_directory_path() / "greenhold-XXXXXX";
    // Replaces the X's in place, so `pattern` is the real path only after this.
    if (!mkdtemp(pattern.data())) {
        throw std::system_error(errno, std::generic_category(), "Cannot make a temporary folder");
    }
    _path = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ignored;
    // A failure is dropped, as an exception leaving a destructor would end the program.
    std::filesystem::remove_all(_path, ignored);
}

} // namespace greenhold
