/*
 * Reads, writes, lists and replaces files through POSIX calls and std::filesystem, and reports
 * failures as StorageError with the system's reason. Replace puts the pieces together: it writes a
 * temporary file, renames it over the target and, when asked for durability, syncs both the bytes
 * and the folder.
 */
#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <system_error>

namespace greenhold {
namespace {

// The default argument reads errno at the place of the call, so no other system call may come
// between the failure and Fail.
[[noreturn]] void Fail(std::string_view action, const FileSystem::Path& path,
                       std::error_code error = {errno, std::generic_category()}) {
    throw StorageError("cannot {} {}: {}", action, path.string(), error.message());
}

// The standard streams can neither sync a file nor say why a call failed.
class Descriptor {
public:
    Descriptor(const FileSystem::Path& path, int flags) : _number(::open(path.c_str(), flags | O_CLOEXEC, 0644)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (IsOpen()) ::close(_number);
    }

    bool IsOpen() const { return _number >= 0; }
    int Number() const { return _number; }

private:
    int _number;
};

} // namespace

std::optional<std::string> FileSystem::Read(const Path& file, std::size_t limit) const {
    // Not blocking, so that a pipe in the file's place cannot stall the start; a regular file ignores the flag.
    const Descriptor input(file, O_RDONLY | O_NONBLOCK);
    if (!input.IsOpen()) {
        struct stat link{};
        // open gives ENOENT both for a missing file and for a link whose target is missing. lstat
        // looks at the link itself, so when it fails too there is nothing at the path, which is no
        // error.
        if (errno == ENOENT && ::lstat(file.c_str(), &link) != 0) return std::nullopt;
        if (errno == ENOENT) throw StorageError("cannot read {}: it links to nothing", file.string());
        Fail("open", file);
    }
    struct stat status{};
    // Asked of the open descriptor and not of the path, so that the answers hold for the very file
    // that is read.
    if (::fstat(input.Number(), &status) != 0) Fail("read", file);
    if (!S_ISREG(status.st_mode)) throw StorageError("cannot read {}: it is no regular file", file.string());
    // Tested before memory is reserved. With a limit of 100, a file of 100 bytes passes and one of
    // 101 fails.
    if (static_cast<std::uintmax_t>(status.st_size) > limit)
        throw StorageError("cannot read {}: it is larger than {} bytes", file.string(), limit);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 16384> block;
    // read gives 0 at the end of the file, which ends the loop. A call interrupted by a signal is
    // repeated.
    while (const ssize_t count = ::read(input.Number(), block.data(), block.size())) {
        if (count > 0) {
            bytes.append(block.data(), static_cast<size_t>(count));
            // It may have grown since it was measured.
            if (bytes.size() > limit)
                throw StorageError("cannot read {}: it is larger than {} bytes", file.string(), limit);
        } else if (errno != EINTR) {
            Fail("read", file);
        }
    }
    return bytes;
}

void FileSystem::Write(const Path& file, std::string_view bytes, Durability durability) {
    // O_TRUNC empties an existing file at once, so a write that fails later has already lost the
    // old content. Replace avoids this by writing to another name.
    constexpr int Flags = O_WRONLY | O_CREAT | O_TRUNC;
    std::optional<Descriptor> output(std::in_place, file, Flags);
    // Its folder is made only when the file cannot be made without it, which spares a save a look at each folder.
    if (!output->IsOpen()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) Fail("create", file.parent_path(), error);
        output.emplace(file, Flags);
        if (!output->IsOpen()) Fail("create", file);
    }
    while (!bytes.empty()) {
        const ssize_t count = ::write(output->Number(), bytes.data(), bytes.size());
        // write may take fewer bytes than it is offered: if it takes 6 of 10, the next turn offers
        // the other 4.
        if (count >= 0) {
            bytes.remove_prefix(static_cast<size_t>(count));
        } else if (errno != EINTR) {
            Fail("write", file);
        }
    }
    if (durability == Durability::Synced && ::fsync(output->Number()) != 0) Fail("sync", file);
}

void FileSystem::Rename(const Path& from, const Path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) Fail("replace", to, error);
}

void FileSystem::Remove(const Path& file) {
    std::error_code error;
    // A file that is already missing is not an error.
    std::filesystem::remove(file, error);
    if (error) Fail("delete", file, error);
}

void FileSystem::SyncDirectory(const Path& directory) {
    const Descriptor folder(directory, O_RDONLY | O_DIRECTORY);
    if (!folder.IsOpen() && errno == ENOENT) return;
    // Some file systems cannot sync a directory, and say so with EINVAL.
    if (!folder.IsOpen() || (::fsync(folder.Number()) != 0 && errno != EINVAL)) Fail("sync", directory);
}

std::vector<std::string> FileSystem::List(const Path& directory) const {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code vanished;
        if (entry->is_regular_file(vanished)) names.push_back(entry->path().filename().string());
    }
    // A missing directory gives an empty list.
    if (error && error != std::errc::no_such_file_or_directory) Fail("list", directory, error);
    std::ranges::sort(names);
    return names;
}

void FileSystem::Replace(const Path& file, std::string_view bytes, Durability durability) {
    // When synced, the bytes reach the disk before the rename, so that a crash leaves either the
    // old file or the whole new one under the name. Syncing the folder afterwards makes the rename
    // itself last.
    Write(TemporaryOf(file), bytes, durability);
    Rename(TemporaryOf(file), file);
    if (durability == Durability::Synced) SyncDirectory(file.parent_path());
}

FileSystem::Path FileSystem::TemporaryOf(const Path& file) {
    return Path(file) += ".tmp";
}

bool IsBareFileName(std::string_view name) {
    // The length is given because the text holds a null character, at which it would otherwise
    // end.
    constexpr std::string_view Separators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(Separators) == std::string_view::npos;
}

bool IsPlainFile(const std::string& file) {
    struct stat status{};
    if (::stat(file.c_str(), &status) == 0) return S_ISREG(status.st_mode);
    // ENOTDIR comes when a part of the path is itself a file, as "a.txt" in "a.txt/b". Other
    // failures throw, since they leave the question open.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    Fail("look at", file);
}

} // namespace greenhold
