#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace greenhold {

// A file held in memory.
struct NamedBytes {
    std::string Name;
    std::string Bytes;

    bool operator==(const NamedBytes&) const = default;
};

// A zip archive of the files in the order given, at the fastest compression. Throws StorageError.
std::string PackZip(std::span<const NamedBytes> files);

// Every file of an archive, under its name without directories. Throws StorageError unless all of it can be read.
std::vector<NamedBytes> ReadZip(std::string_view archive);

// The names of an archive's entries as they are written in it, directories and all. Throws StorageError.
std::vector<std::string> ZipEntryNames(std::string_view archive);

} // namespace greenhold
