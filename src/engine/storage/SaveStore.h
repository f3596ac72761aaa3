#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Describe.h"
#include "engine/base/Event.h"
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

    // Nothing when the key is absent. A value of the wrong type is logged, and from then on is absent too. Within a
    // value, an item of a list or a map that cannot be read is left out and the others are kept; fields that the type
    // does not have are passed over, and written back as they were. Either way the file is set aside as it is, before
    // anything replaces it.
    template <class T>
    std::optional<T> TryLoad(std::string_view key) {
        T result{};
        if (!Salvage(key, [&](const Value& stored, Reader& reader) { Codec<T>::Read(stored, result, reader); }))
            return std::nullopt;
        return result;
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
        // Reading it whole first keeps a record of the wrong shape from being half applied.
        if (std::optional<T> whole = TryLoad<T>(key))
            Salvage(key, [&](const Value& stored, Reader& reader) { Read(stored, into, reader); });
    }

    bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
    void DeleteKey(std::string_view key);
    // Deletes the file along with its spare copy.
    void Delete();

    // The value as it is stored; null when the key is absent.
    const Value* Find(std::string_view key) const;

    // For a value that reads but that its feature cannot take, as a count below zero or a level past its table: it is
    // logged and from then on absent, as one of the wrong type is, and the file is set aside before anything
    // replaces it.
    void Refuse(std::string_view key, std::string_view reason);
    // For a part of a value that its feature leaves out, as an item held twice: it is logged, and the file is set aside
    // as above.
    void LeaveOut(std::string_view key, std::string_view what);

private:
    friend class SaveStore;

    void Set(std::string_view key, Value value);
    void Reject(std::string_view key, const Error& error);
    // Reads the stored value with a reader that salvages; false when it is absent or could not be read at all.
    bool Salvage(std::string_view key, const std::function<void(const Value&, Reader&)>& read);

    std::string _name;
    Value _values = Value::Map();
    std::vector<std::string> _rejectedKeys;
    // By key, the fields that its records held beyond their types, to be written back with them.
    std::map<std::string, greenhold::Salvage, std::less<>> _salvages;
    bool _exists = false;
    bool _changed = false;
    // What is on the disk could not be read, and must be set aside before anything takes its place.
    bool _damaged = false;
    // The file was missing but its spare copy was not: that copy is kept aside before the first write replaces it.
    bool _hasOrphanSpare = false;
    // The last attempt to write it failed.
    bool _failed = false;
};

// What one file of a save becomes: its new content, or nothing when it is deleted.
struct SavedFile {
    std::string Name;
    std::optional<std::string> Bytes;
};

// The save files of one directory. A save of the changes of a frame reaches the disk whole or not at all, however it is
// stopped: when it changes more than one file, a journal of what it writes is renamed into place before any file is,
// and at the next opening a journal that was left behind is carried out. Each file has a spare copy that stands in when
// it is found damaged. The game's one store is `Global<SaveStore>()`; until it is opened it keeps its files in memory.
// Destroying it writes nothing.
class SaveStore : public Scope {
public:
    static constexpr std::string_view Extension = ".es3";
    static constexpr std::string_view DefaultFileName = "SaveFile.es3";
    // Beside the save files while a save of several is being made.
    static constexpr std::string_view JournalName = "saves.journal";

    SaveStore();

    void Open(std::filesystem::path directory);
    const std::filesystem::path& Directory() const { return _directory; }

    // Read from the disk on first use. The reference lasts until the store is opened anew.
    SaveFile& File(std::string_view name);

    // More than any save holds, so that a file made to exhaust the memory or the time of a start is set aside.
    static constexpr std::size_t MaxFileBytes = std::size_t{8} << 20;
    static constexpr std::size_t MaxValuesPerFile = 200'000;
    static constexpr std::size_t MaxFiles = 64;
    // How many copies `KeepCopy` leaves.
    static constexpr std::size_t KeptCopies = 5;

    // Writes every change now, as one save. When a file cannot be written, the whole save is held back: every file
    // keeps its old content, and the save is tried again about once a second. False while it fails.
    bool Flush();
    // Whether the last attempt to write failed for some file. `SavingFails` tells each change of it.
    bool IsFailing() const { return _isFailing; }
    Event<bool> SavingFails;

    // The files found damaged with no good copy either, which started empty; each is told as it is read.
    const std::vector<std::string>& EmptiedFiles() const { return _emptiedFiles; }
    Event<const std::string&> FileStartsEmpty;
    // The files found damaged and read from their last good copy instead; each is told as it is read.
    const std::vector<std::string>& RestoredFiles() const { return _restoredFiles; }
    Event<const std::string&> FileRestored;
    // The files that read, but held a value that could not be, which was read as absent: each is told as it is set
    // aside, before anything is written in its place.
    const std::vector<std::string>& SetAsideFiles() const { return _setAsideFiles; }
    Event<const std::string&> FileSetAside;

    // For tests only: called before each step by which a save reaches the disk, with the step's number within that
    // save (from 0) and what the files of the save become, so that a test can stop the process there as a kill would.
    std::function<void(int step, std::span<const SavedFile> files)> BeforeSaveStep;

    // The save files that exist, sorted. Throws `StorageError` when the directory cannot be listed.
    std::vector<std::string> FileNames();
    // Those of the named files that exist, with every change made so far.
    std::vector<NamedBytes> Export(std::span<const std::string> names);
    // Makes the save files exactly those given, first keeping a copy of the ones before in `keepIn` unless it is empty
    // (see `KeepCopy`). Throws, and changes nothing, if one of them is no readable save file, if there are more than
    // `MaxFiles`, or if the copy cannot be made.
    void ReplaceAll(std::span<const NamedBytes> files, const std::filesystem::path& keepIn = {});
    // Copies the save files as they are now into a new folder of `folder` named after the time, keeping only the
    // newest few such copies. Throws `StorageError` when that fails, so that nothing is replaced without its copy.
    std::filesystem::path KeepCopy(const std::filesystem::path& folder);

private:
    // What a save of several files is to leave on the disk, once it has been decided.
    struct Journal {
        struct Entry {
            std::string Name;
            // Of the content that its temporary file holds; empty for a file that is deleted.
            std::string Hash;
            bool IsDeleted = false;
            // Its spare copy is the only one left of a file that was lost, and is kept aside rather than deleted.
            bool KeepsSpare = false;
        };
        std::vector<Entry> Entries;
    };

    static Value WriteJournal(const Journal& journal);
    // Throws `Error` for a journal that does not read, or that names anything but a save file.
    static Journal ParseJournal(std::string_view bytes);

    void ReadFromDisk(SaveFile& file);
    void FlushAtFrameEnd();
    void WriteToDisk(std::span<SaveFile* const> files);
    // Carries out the journal: puts the temporary files in place, deletes what it deletes, and then the journal. When
    // `isChecked`, a temporary file is put in place only if it holds what the journal says.
    void Apply(const Journal& journal, bool isChecked, const std::function<void()>& beforeStep);
    // Finishes the journal that a save left on the disk. False when that fails; it is then tried again.
    bool FinishPending();
    const Journal::Entry* PendingEntry(std::string_view name) const;
    std::optional<std::string> PendingBytes(const Journal::Entry& entry) const;
    void SetAside(SaveFile& file);
    void KeepSpare(const std::filesystem::path& file);
    void SetFailing(bool failing);
    std::filesystem::path PathOf(const SaveFile& file, std::string_view suffix = {}) const;

    FileSystem& _disk;
    std::filesystem::path _directory;
    std::map<std::string, SaveFile, std::less<>> _files;
    std::optional<double> _retryTime;
    bool _isFailing = false;
    // The journal of a save that is decided but not yet all in place.
    std::optional<Journal> _pending;
    bool _isPendingFailing = false;
    std::vector<std::string> _emptiedFiles;
    std::vector<std::string> _restoredFiles;
    std::vector<std::string> _setAsideFiles;
};

// The file for the few values that belong to no save group.
inline SaveFile& DefaultSaveFile() {
    return Global<SaveStore>().File(SaveStore::DefaultFileName);
}

} // namespace greenhold
