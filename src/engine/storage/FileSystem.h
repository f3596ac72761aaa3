#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Error.h"

namespace greenhold {

// A file or an archive could not be read or written.
class StorageError : public Error {
public:
    using Error::Error;
};

// The disk, as the few steps that saving is made of, so that a test can make any one of them fail.
// Every operation throws StorageError. Reached as `Global<FileSystem>()`.
class FileSystem {
public:
    using Path = std::filesystem::path;

    enum class Durability { Cached, Synced };

    virtual ~FileSystem() = default;

    // More than a save, the preferences or a cloud slot ever holds: what is larger is no such file.
    static constexpr std::size_t MaxReadBytes = std::size_t{32} << 20;

    // Nothing when there is no such file. Only a regular file of at most `limit` bytes is read; anything else in its
    // place (a directory, a device, a pipe, a link to nothing) throws, so that it is set aside rather than taken for
    // a missing file or read without end.
    virtual std::optional<std::string> Read(const Path& file, std::size_t limit = MaxReadBytes) const;
    // Makes the file's directory when it is missing.
    virtual void Write(const Path& file, std::string_view bytes, Durability durability);
    virtual void Rename(const Path& from, const Path& to);
    // A missing file is no error.
    virtual void Remove(const Path& file);
    // Makes the renames and removals in a directory survive a power cut.
    virtual void SyncDirectory(const Path& directory);
    // The names of the files in a directory, sorted; none when the directory is missing.
    virtual std::vector<std::string> List(const Path& directory) const;

    // Leaves the old content or the new, whatever goes wrong on the way.
    void Replace(const Path& file, std::string_view bytes, Durability durability = Durability::Synced);

    static Path TemporaryOf(const Path& file);
};

// Whether a name from outside can be put after a directory without leading out of it.
bool IsBareFileName(std::string_view name);

// Whether a regular file, or a link to one, is there; throws StorageError when that cannot be told. Without a path's
// pieces, for a caller that asks of many names.
bool IsPlainFile(const std::string& file);

} // namespace greenhold
