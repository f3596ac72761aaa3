/*
 * Packs named byte strings into a zip archive in memory and reads such archives back through
 * libzip. An archive is opened on a source that wraps the caller's bytes, and its data comes out
 * through one shared loop that stops at a size limit. Handles sit in unique pointers, so that a
 * failure thrown midway releases them; where libzip takes a handle over, the pointer has to let go
 * of it once the call has succeeded.
 */
#include "engine/storage/Zip.h"

#include <zip.h>

#include <array>
#include <memory>

#include "engine/storage/FileSystem.h"

namespace greenhold {
namespace {

// A few kilobytes of archive can unfold into gigabytes; saves come nowhere near this.
constexpr size_t MaxUnpackedBytes = size_t{64} << 20;
constexpr zip_uint32_t FastestLevel = 1;

// The end-of-directory record alone. The library answers an archive without entries with no bytes at all.
constexpr std::string_view EmptyArchive("PK\5\6\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

template <auto Release>
struct Releaser {
    void operator()(auto* handle) const { Release(handle); }
};
using Source = std::unique_ptr<zip_source_t, Releaser<zip_source_free>>;
using Archive = std::unique_ptr<zip_t, Releaser<zip_discard>>;
using Entry = std::unique_ptr<zip_file_t, Releaser<zip_fclose>>;

[[noreturn]] void Fail(std::string_view reason) {
    throw StorageError("zip archive: {}", reason);
}

Source SourceOf(std::string_view bytes) {
    // The 0 leaves the buffer with the caller: libzip neither copies nor frees it, so the bytes
    // must outlive the source.
    Source source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr));
    if (!source) Fail("out of memory");
    return source;
}

Archive Open(const Source& source, int flags) {
    zip_error_t error;
    zip_error_init(&error);
    Archive archive(zip_open_from_source(source.get(), flags, &error));
    // The text belongs to the error object, so it is copied before zip_error_fini releases it.
    const std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (!archive) Fail(reason);
    // The archive has taken over one reference, and the caller still holds its own.
    zip_source_keep(source.get());
    return archive;
}

std::string ReadToEnd(auto read, size_t limit) {
    std::string bytes;
    std::array<char, 16384> block;
    while (const zip_int64_t count = read(block.data(), block.size())) {
        if (count < 0) Fail("damaged data");
        bytes.append(block.data(), static_cast<size_t>(count));
        // Checked after each block, so data that keeps unfolding is stopped at most 16 KiB past
        // the limit.
        if (bytes.size() > limit) Fail("too large");
    }
    return bytes;
}

} // namespace

std::string PackZip(std::span<const NamedBytes> files) {
    if (files.empty()) return std::string(EmptyArchive);

    const Source output = SourceOf({});
    Archive archive = Open(output, ZIP_TRUNCATE);
    for (const NamedBytes& file : files) {
        Source content = SourceOf(file.Bytes);
        const zip_int64_t index = zip_file_add(archive.get(), file.Name.c_str(), content.get(), ZIP_FL_ENC_UTF_8);
        if (index < 0) Fail(zip_strerror(archive.get()));
        // The archive owns the source once it is added. Letting go before the check above would
        // leak it on failure; keeping it would free it twice.
        std::ignore = content.release();
        zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, FastestLevel);
    }
    // libzip reads and compresses the files' bytes only now. On success it also frees the archive,
    // hence the release below; on failure the pointer still holds it and discards it.
    if (zip_close(archive.get()) != 0) Fail(zip_strerror(archive.get()));
    std::ignore = archive.release();

    if (zip_source_open(output.get()) != 0) Fail("cannot be read back");
    return ReadToEnd([&](char* block, size_t size) { return zip_source_read(output.get(), block, size); },
                     MaxUnpackedBytes);
}

std::vector<NamedBytes> ReadZip(std::string_view bytes) {
    if (bytes.empty()) Fail("no data");
    const Source input = SourceOf(bytes);
    const Archive archive = Open(input, ZIP_RDONLY | ZIP_CHECKCONS);

    std::vector<NamedBytes> files;
    size_t room = MaxUnpackedBytes;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        const char* path = zip_get_name(archive.get(), index, 0);
        const Entry entry(zip_fopen_index(archive.get(), index, 0));
        if (!path || !entry) Fail(zip_strerror(archive.get()));

        std::string name = path;
        // Without a separator, npos + 1 wraps to 0 and nothing is erased.
        name.erase(0, name.find_last_of("/\\") + 1);
        if (!IsBareFileName(name)) continue;

        std::string content =
            ReadToEnd([&](char* block, size_t size) { return zip_fread(entry.get(), block, size); }, room);
        // The entries share one allowance: after one of 40 MiB, 24 MiB are left for the rest.
        room -= content.size();
        files.push_back({std::move(name), std::move(content)});
    }
    return files;
}

// Unpacks no entry, so the size limit plays no part here.
std::vector<std::string> ZipEntryNames(std::string_view bytes) {
    if (bytes.empty()) Fail("no data");
    const Source input = SourceOf(bytes);
    const Archive archive = Open(input, ZIP_RDONLY | ZIP_CHECKCONS);
    std::vector<std::string> names;
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
    for (zip_uint64_t index = 0; index < count; ++index) {
        const char* path = zip_get_name(archive.get(), index, 0);
        if (!path) Fail(zip_strerror(archive.get()));
        names.emplace_back(path);
    }
    return names;
}

} // namespace greenhold
