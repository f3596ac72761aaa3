#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Describe.h"
#include "engine/base/Global.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Zip.h"

namespace greenhold {

// One file of typed values by key, as cached by the store that owns it. Changes can be read back at once, and reach
// the disk when the frame ends.
class SaveFile {
public:
    explicit SaveFile(std::string name) : _name(std::move(name)) {}
    SaveFile(const SaveFile&) = delete;

    template <class T>
    void Save(std::string_view key, const T& value) {
        Set(key, ToValue(value));
    }

    // Nothing when the key is absent. A value of the wrong type is logged, and from then on is absent too.
    template <class T>
    std::optional<T> TryLoad(std::string_view key) {
        try {
            if (const Value* stored = Find(key)) return FromValue<T>(*stored);
        } catch (const Error& error) {
            Reject(key, error);
        }
        return std::nullopt;
    }

    template <class T>
    T Load(std::string_view key, T fallback) {
        std::optional<T> loaded = TryLoad<T>(key);
        return loaded ? std::move(*loaded) : std::move(fallback);
    }

    // Throws when the key is absent.
    template <class T>
    T Load(std::string_view key) {
        if (std::optional<T> loaded = TryLoad<T>(key)) return std::move(*loaded);
        throw Error("{} holds no key '{}'", _name, key);
    }

    // Fields that the stored record lacks keep their values.
    template <class T>
    void LoadInto(std::string_view key, T& into) {
        Reader reader;
        // Reading it whole first keeps a record of the wrong shape from being half applied.
        if (TryLoad<T>(key)) Read(*Find(key), into, reader);
    }

    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    void DeleteKey(std::string_view key);
    // Deletes the file along with its spare copy.
    void Delete();

    // The value as it is stored; null when the key is absent.
    const Value* Find(std::string_view key) const;

private:
    friend class SaveStore;

    void Set(std::string_view key, Value value);
    void Reject(std::string_view key, const Error& error);

    std::string _name;
    Value _values = Value::Map();
    std::vector<std::string> _rejectedKeys;
    bool _exists = false;
    bool _changed = false;
    // What is on the disk could not be read, and must be set aside before anything takes its place.
    bool _damaged = false;
};

// The save files of one directory. Each is replaced whole or not at all, and has a spare copy that stands in when it is
// found damaged. The game's one store is `Global<SaveStore>()`; until it is opened it keeps its files in memory.
// Destroying it writes nothing.
class SaveStore : public Scope {
public:
    static constexpr std::string_view Extension = ".es3";
    static constexpr std::string_view DefaultFileName = "SaveFile.es3";

    SaveStore();

    void Open(std::filesystem::path directory);
    const std::filesystem::path& Directory() const { return _directory; }

    // Read from the disk on first use. The reference lasts until the store is opened anew.
    SaveFile& File(std::string_view name);

    // Writes every change now. On failure it logs, keeps the old files, and tries again about once a second.
    bool Flush();

    // The save files that exist, sorted. Throws `StorageError` when the directory cannot be listed.
    std::vector<std::string> FileNames();
    // Those of the named files that exist, with every change made so far.
    std::vector<NamedBytes> Export(std::span<const std::string> names);
    // Makes the save files exactly those given. Throws, and changes nothing, if one of them is no readable save file.
    void ReplaceAll(std::span<const NamedBytes> files);

private:
    void ReadFromDisk(SaveFile& file);
    void FlushAtFrameEnd();
    void WriteToDisk(std::span<SaveFile* const> files);
    void SetAside(SaveFile& file);
    std::filesystem::path PathOf(const SaveFile& file, std::string_view suffix = {}) const;

    FileSystem& _disk;
    std::filesystem::path _directory;
    std::map<std::string, SaveFile, std::less<>> _files;
    std::optional<double> _retryTime;
};

// The file for the few values that belong to no save group.
inline SaveFile& DefaultSaveFile() {
    return Global<SaveStore>().File(SaveStore::DefaultFileName);
}

} // namespace greenhold
