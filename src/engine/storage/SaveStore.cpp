#include "engine/storage/SaveStore.h"

#include <algorithm>
#include <charconv>

#include <fmt/chrono.h>
#include <fmt/ranges.h>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/storage/Json.h"

namespace greenhold {
namespace {

constexpr std::string_view SpareSuffix = ".bak";
constexpr double RetrySeconds = 1;

Value ParseSaveFile(std::string_view bytes) {
    Value values = ParseJson(bytes, SaveStore::MaxValuesPerFile);
    if (!values.IsMap()) throw DataError({}, "not a map of keys");
    return values;
}

// The first of NAME+suffix, NAME+suffix-2, ... that nothing on the disk holds, whatever kind of entry that would be.
std::filesystem::path FreePath(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path free = std::filesystem::path(path) += suffix;
    std::error_code ignored;
    for (int number = 2; std::filesystem::exists(std::filesystem::symlink_status(free, ignored)); ++number)
        free = std::filesystem::path(path) += fmt::format("{}-{}", suffix, number);
    return free;
}

bool IsSaveFileName(std::string_view name) {
    return IsBareFileName(name) && name.ends_with(SaveStore::Extension);
}

// Tells a temporary file of one save from that of another.
std::string HashOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    return fmt::format("{:016x}-{}", hash, bytes.size());
}

} // namespace

Value SaveStore::WriteJournal(const Journal& journal) {
    Value entries = Value::List();
    for (const Journal::Entry& entry : journal.Entries) {
        Value item = Value::Map();
        item.Set("name", entry.Name);
        if (entry.IsDeleted) {
            item.Set("deleted", true);
            item.Set("keepsSpare", entry.KeepsSpare);
        } else {
            item.Set("hash", entry.Hash);
        }
        entries.Add(std::move(item));
    }
    Value values = Value::Map();
    values.Set("files", std::move(entries));
    return values;
}

SaveStore::Journal SaveStore::ParseJournal(std::string_view bytes) {
    const Value values = ParseJson(bytes, MaxValuesPerFile);
    const Value* entries = values.Find("files");
    if (!entries) throw DataError({}, "it names no files");
    Journal journal;
    for (const Value& item : entries->Items()) {
        const Value* name = item.Find("name");
        const Value* hash = item.Find("hash");
        const Value* deleted = item.Find("deleted");
        const Value* keepsSpare = item.Find("keepsSpare");
        if (!name || !IsSaveFileName(name->AsText())) throw DataError({}, "it names no save file");
        Journal::Entry& entry = journal.Entries.emplace_back(name->AsText());
        entry.IsDeleted = deleted && deleted->AsBool();
        entry.KeepsSpare = keepsSpare && keepsSpare->AsBool();
        if (!entry.IsDeleted) entry.Hash = hash ? hash->AsText() : throw DataError({}, "a file has no hash");
    }
    return journal;
}

void SaveFile::DeleteKey(std::string_view key) {
    _changed |= _values.Remove(key);
    if (const auto salvaged = _salvages.find(key); salvaged != _salvages.end()) _salvages.erase(salvaged);
}

void SaveFile::Delete() {
    _values = Value::Map();
    _rejectedKeys.clear();
    _salvages.clear();
    _changed |= _exists;
    _exists = false;
}

const Value* SaveFile::Find(std::string_view key) const {
    return std::ranges::count(_rejectedKeys, key) > 0 ? nullptr : _values.Find(key);
}

bool SaveFile::Salvage(std::string_view key, const std::function<void(const Value&, Reader&)>& read) {
    const Value* stored = Find(key);
    if (!stored) return false;
    greenhold::Salvage salvage;
    Reader reader;
    reader.Salvaging = &salvage;
    try {
        read(*stored, reader);
    } catch (const Error& error) {
        Reject(key, error);
        return false;
    }
    for (const std::string& loss : salvage.Losses) Log::Error("[Saves] {}: in the value of '{}', {}", _name, key, loss);
    if (!salvage.Losses.empty()) _damaged = true;
    if (salvage.Unknowns.empty()) {
        _salvages.erase(std::string(key));
    } else {
        _salvages.insert_or_assign(std::string(key), std::move(salvage));
    }
    return true;
}

void SaveFile::Set(std::string_view key, Value value) {
    std::erase(_rejectedKeys, key);
    if (const auto salvaged = _salvages.find(key); salvaged != _salvages.end()) salvaged->second.Restore(value);
    if (const Value* stored = _values.Find(key); stored && *stored == value) return;
    _values.Set(key, std::move(value));
    _exists = _changed = true;
}

void SaveFile::Reject(std::string_view key, const Error& error) {
    Log::Error("[Saves] {}: the value of '{}' is ignored: {}", _name, key, error.what());
    _rejectedKeys.emplace_back(key);
    // What is written in its place must not be all that is left of it.
    _damaged = true;
}

void SaveFile::Refuse(std::string_view key, std::string_view reason) {
    Reject(key, Error("{}", reason));
}

void SaveFile::LeaveOut(std::string_view key, std::string_view what) {
    Log::Error("[Saves] {}: in the value of '{}', {} is left out", _name, key, what);
    _damaged = true;
}

SaveStore::SaveStore() : _disk(Global<FileSystem>()) {
    Frame::On(Phase::Flush).Subscribe(this, &SaveStore::FlushAtFrameEnd);
}

void SaveStore::Open(std::filesystem::path directory) {
    _directory = std::move(directory);
    _files.clear();
    _retryTime.reset();
    _pending.reset();
    _isPendingFailing = false;
    _emptiedFiles.clear();
    _restoredFiles.clear();
    _setAsideFiles.clear();
    if (_directory.empty()) return;

    // A journal that was still being written, `saves.journal.tmp`, belongs to a save that never happened.
    const std::filesystem::path journal = _directory / JournalName;
    std::optional<std::string> bytes;
    try {
        bytes = _disk.Read(journal, MaxFileBytes);
    } catch (const StorageError& error) {
        Log::Warning("[Saves] The journal of the last save cannot be read: {}", error.what());
    }
    if (!bytes) return;
    try {
        _pending = ParseJournal(*bytes);
    } catch (const Error& error) {
        // It was complete when it was put in place, so only a hand or a failing disk spoils it.
        Log::Error("[Saves] The journal of the last save does not read ({}) and is set aside", error.what());
        try {
            _disk.Rename(journal, FreePath(journal, ".damaged"));
        } catch (const StorageError&) { // NOLINT(bugprone-empty-catch): it is read again at the next start
        }
        return;
    }
    Log::Info("[Saves] The last save was stopped half way and is finished");
    if (!FinishPending()) _retryTime = Time::PreciseUnscaledNow();
}

SaveFile& SaveStore::File(std::string_view name) {
    if (const auto cached = _files.find(name); cached != _files.end()) return cached->second;
    if (!IsBareFileName(name)) throw StorageError("'{}' is no file name", name);
    SaveFile& file = _files.try_emplace(std::string(name), std::string(name)).first->second;
    if (!_directory.empty()) ReadFromDisk(file);
    return file;
}

void SaveStore::ReadFromDisk(SaveFile& file) {
    // A save that could not be finished on this disk is read as it was decided.
    const Journal::Entry* pending = PendingEntry(file._name);
    if (pending && pending->IsDeleted) return;
    try {
        std::optional<std::string> bytes = pending ? PendingBytes(*pending) : std::nullopt;
        // A spare copy without its file is ignored: what was deleted stays deleted.
        if (!bytes) bytes = _disk.Read(PathOf(file), MaxFileBytes);
        if (bytes) file._values = ParseSaveFile(*bytes);
        file._exists = bytes.has_value();
        if (!bytes) {
            try {
                file._hasOrphanSpare = _disk.Read(PathOf(file, SpareSuffix), MaxFileBytes).has_value();
            } catch (const StorageError&) {
                file._hasOrphanSpare = true;
            }
        }
        return;
    } catch (const Error& error) {
        Log::Warning("[Saves] {} is damaged ({}) and is set aside", file._name, error.what());
    }
    file._damaged = file._changed = true;
    try {
        file._values = ParseSaveFile(_disk.Read(PathOf(file, SpareSuffix), MaxFileBytes).value_or(""));
        file._exists = true;
    } catch (const Error&) {
        // Whatever the spare holds, it is not overwritten by a game that starts from nothing, nor deleted with it.
        file._hasOrphanSpare = true;
        Log::Error("[Saves] {} has no good copy and starts empty", file._name);
        _emptiedFiles.push_back(file._name);
        FileStartsEmpty.Raise(file._name);
        return;
    }
    Log::Warning("[Saves] {} is restored from its last good copy", file._name);
    _restoredFiles.push_back(file._name);
    FileRestored.Raise(file._name);
}

void SaveStore::FlushAtFrameEnd() {
    if (!_retryTime || Time::PreciseUnscaledNow() >= *_retryTime) Flush();
}

bool SaveStore::Flush() {
    if (_directory.empty()) return true;
    // Nothing new is written until the save before it is all in place, so that its files are not replaced under it.
    if (!_pending || FinishPending()) {
        std::vector<SaveFile*> changed;
        for (auto& [name, file] : _files)
            if (file._changed) changed.push_back(&file);
        if (!changed.empty()) WriteToDisk(changed);
    }

    const bool failing =
        _pending || std::ranges::any_of(_files, [](const auto& named) { return named.second._failed; });
    _retryTime = failing ? std::optional(Time::PreciseUnscaledNow() + RetrySeconds) : std::nullopt;
    SetFailing(failing);
    return !failing;
}

void SaveStore::SetFailing(bool failing) {
    if (std::exchange(_isFailing, failing) == failing) return;
    if (!failing) Log::Info("[Saves] Saving works again");
    SavingFails.Raise(failing);
}

void SaveStore::WriteToDisk(std::span<SaveFile* const> files) {
    // Told once for each file as it begins to fail, in one line for all of them.
    std::vector<std::string> newlyFailed;
    std::string firstError;
    bool isHeldBack = false;
    const auto fail = [&](SaveFile& file, const Error& error) {
        isHeldBack = true;
        if (std::exchange(file._failed, true)) return;
        newlyFailed.push_back(file._name);
        if (firstError.empty()) firstError = error.what();
    };
    const auto tell = [&] {
        if (!newlyFailed.empty())
            Log::Error("[Saves] Saving {} failed and will be tried again: {}", fmt::join(newlyFailed, ", "),
                       firstError);
    };

    std::vector<SavedFile> saved;
    for (SaveFile* file : files) {
        try {
            if (file->_damaged) {
                SetAside(*file);
                // One that did not read at all was told as it was read; one that held what could not be read is told
                // as it goes aside.
                const auto told = [&](const std::vector<std::string>& names) {
                    return std::ranges::count(names, file->_name) > 0;
                };
                if (!told(_restoredFiles) && !told(_emptiedFiles) && !told(_setAsideFiles)) {
                    _setAsideFiles.push_back(file->_name);
                    FileSetAside.Raise(file->_name);
                }
            }
        } catch (const StorageError& error) {
            fail(*file, error);
        }
        saved.push_back({file->_name, file->_exists ? std::optional(ToJson(file->_values)) : std::nullopt});
    }
    int step = 0;
    const auto beforeStep = [&] {
        if (BeforeSaveStep) BeforeSaveStep(step, saved);
        ++step;
    };

    Journal journal;
    for (std::size_t i = 0; i < files.size() && !isHeldBack; ++i) {
        SaveFile& file = *files[i];
        if (!saved[i].Bytes) {
            journal.Entries.push_back({file._name, {}, true, file._hasOrphanSpare});
            continue;
        }
        const std::filesystem::path temporary = FileSystem::TemporaryOf(PathOf(file));
        try {
            beforeStep();
            _disk.Write(temporary, *saved[i].Bytes, FileSystem::Durability::Synced);
            journal.Entries.push_back({file._name, HashOf(*saved[i].Bytes)});
        } catch (const StorageError& error) {
            // A full disk would otherwise keep an empty or half file beside the good one.
            try {
                _disk.Remove(temporary);
            } catch (const StorageError&) { // NOLINT(bugprone-empty-catch): the write's error is the one told
            }
            fail(file, error);
        }
    }
    // One file that cannot be written holds back the others, which may hold what it was the price of; what they took
    // of a disk that may be full is given back.
    if (isHeldBack) {
        for (const Journal::Entry& entry : journal.Entries) {
            try {
                if (!entry.IsDeleted) _disk.Remove(FileSystem::TemporaryOf(_directory / entry.Name));
            } catch (const StorageError&) { // NOLINT(bugprone-empty-catch): the next save writes it anew
            }
        }
        return tell();
    }

    // One file is replaced whole by its rename alone; several are decided by the journal, put in place before any of
    // them.
    const bool isJournaled = files.size() > 1;
    if (isJournaled) {
        const std::filesystem::path path = _directory / JournalName;
        try {
            beforeStep();
            _disk.Write(FileSystem::TemporaryOf(path), ToJson(WriteJournal(journal)), FileSystem::Durability::Synced);
            beforeStep();
            _disk.Rename(FileSystem::TemporaryOf(path), path);
        } catch (const StorageError& error) {
            for (SaveFile* file : files) fail(*file, error);
            return tell();
        }
        // The save is made: a kill from here on leaves it to be finished at the next start.
        _pending = journal;
        for (SaveFile* file : files) {
            file->_changed = false;
            if (std::exchange(file->_failed, false)) Log::Info("[Saves] {} is saved again", file->_name);
        }
    }
    try {
        // The journal reaches the disk before any of the files that it puts in place.
        if (isJournaled) {
            beforeStep();
            _disk.SyncDirectory(_directory);
        }
        Apply(journal, false, beforeStep);
        _pending.reset();
    } catch (const StorageError& error) {
        // Until the directory is synced, a power cut may undo the renames: they are made again.
        if (!isJournaled) fail(*files.front(), error);
        if (isJournaled && !std::exchange(_isPendingFailing, true))
            Log::Error("[Saves] The last save is not yet all in place and will be finished: {}", error.what());
        return tell();
    }

    // A power cut can spoil only the spare copies now, so they are not worth a second wait for the disk.
    for (std::size_t i = 0; i < files.size(); ++i) {
        SaveFile& file = *files[i];
        file._hasOrphanSpare &= saved[i].Bytes.has_value();
        if (!saved[i].Bytes) continue;
        try {
            beforeStep();
            if (std::exchange(file._hasOrphanSpare, false)) KeepSpare(PathOf(file));
            _disk.Replace(PathOf(file, SpareSuffix), *saved[i].Bytes, FileSystem::Durability::Cached);
        } catch (const StorageError& error) {
            Log::Warning("[Saves] The spare copy of {} is not renewed: {}", file._name, error.what());
        }
    }
    for (SaveFile* file : files) {
        file->_changed = false;
        if (std::exchange(file->_failed, false)) Log::Info("[Saves] {} is saved again", file->_name);
    }
    tell();
}

void SaveStore::Apply(const Journal& journal, bool isChecked, const std::function<void()>& beforeStep) {
    for (const Journal::Entry& entry : journal.Entries) {
        if (entry.IsDeleted) continue;
        const std::filesystem::path file = _directory / entry.Name;
        // Where it is missing, or holds another save's content, it was put in place already.
        if (isChecked && !PendingBytes(entry)) continue;
        beforeStep();
        _disk.Rename(FileSystem::TemporaryOf(file), file);
    }
    for (const Journal::Entry& entry : journal.Entries) {
        if (!entry.IsDeleted) continue;
        const std::filesystem::path file = _directory / entry.Name;
        beforeStep();
        _disk.Remove(file);
        if (entry.KeepsSpare) {
            KeepSpare(file);
        } else {
            _disk.Remove(std::filesystem::path(file) += SpareSuffix);
        }
    }
    beforeStep();
    _disk.SyncDirectory(_directory);
    if (journal.Entries.size() > 1) {
        beforeStep();
        _disk.Remove(_directory / JournalName);
    }
}

bool SaveStore::FinishPending() {
    try {
        Apply(*_pending, true, [] {});
    } catch (const StorageError& error) {
        if (!std::exchange(_isPendingFailing, true))
            Log::Error("[Saves] The last save is not yet all in place and will be finished: {}", error.what());
        return false;
    }
    if (std::exchange(_isPendingFailing, false)) Log::Info("[Saves] The last save is all in place");
    _pending.reset();
    return true;
}

const SaveStore::Journal::Entry* SaveStore::PendingEntry(std::string_view name) const {
    if (!_pending) return nullptr;
    const auto found = std::ranges::find(_pending->Entries, name, &Journal::Entry::Name);
    return found == _pending->Entries.end() ? nullptr : &*found;
}

std::optional<std::string> SaveStore::PendingBytes(const Journal::Entry& entry) const {
    try {
        std::optional<std::string> bytes = _disk.Read(FileSystem::TemporaryOf(_directory / entry.Name), MaxFileBytes);
        if (bytes && HashOf(*bytes) == entry.Hash) return bytes;
    } catch (const StorageError&) { // NOLINT(bugprone-empty-catch): no such temporary file was ever written
    }
    return std::nullopt;
}

void SaveStore::SetAside(SaveFile& file) {
    const std::filesystem::path aside = FreePath(PathOf(file), ".damaged");
    // Copied where it can be: a crash after moving it would leave no file, which reads as deleted.
    std::optional<std::string> bytes;
    try {
        bytes = _disk.Read(PathOf(file), MaxFileBytes);
    } catch (const StorageError&) {
        _disk.Rename(PathOf(file), aside);
    }
    if (bytes) _disk.Replace(aside, *bytes);
    file._damaged = false;
}

void SaveStore::KeepSpare(const std::filesystem::path& file) {
    const std::filesystem::path spare = std::filesystem::path(file) += SpareSuffix;
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(spare, ignored)))
        _disk.Rename(spare, FreePath(file, ".bak.kept"));
}

std::filesystem::path SaveStore::PathOf(const SaveFile& file, std::string_view suffix) const {
    return (_directory / file._name) += suffix;
}

std::vector<std::string> SaveStore::FileNames() {
    if (!_directory.empty())
        for (const std::string& name : _disk.List(_directory))
            if (IsSaveFileName(name)) File(name);
    if (_pending)
        for (const Journal::Entry& entry : _pending->Entries) File(entry.Name);

    std::vector<std::string> names;
    for (const auto& [name, file] : _files)
        if (file._exists && IsSaveFileName(name)) names.push_back(name);
    return names;
}

std::vector<NamedBytes> SaveStore::Export(std::span<const std::string> names) {
    std::vector<NamedBytes> files;
    for (const std::string& name : names)
        if (const SaveFile& file = File(name); file._exists) files.push_back({name, ToJson(file._values)});
    return files;
}

void SaveStore::ReplaceAll(std::span<const NamedBytes> files, const std::filesystem::path& keepIn) {
    if (files.size() > MaxFiles) throw StorageError("{} files are more than a game has", files.size());
    std::vector<Value> contents;
    for (const auto& [name, bytes] : files) {
        if (!IsSaveFileName(name)) throw StorageError("'{}' is no save file", name);
        contents.push_back(ParseSaveFile(bytes));
    }
    if (!keepIn.empty()) {
        const std::filesystem::path kept = KeepCopy(keepIn);
        if (!kept.empty()) Log::Info("[Saves] The save files are kept in {} before they are replaced", kept.string());
    }

    for (const std::string& name : FileNames()) File(name).Delete();
    for (std::size_t i = 0; i < files.size(); ++i) {
        SaveFile& file = File(files[i].Name);
        file._values = std::move(contents[i]);
        file._exists = file._changed = true;
    }
}

std::filesystem::path SaveStore::KeepCopy(const std::filesystem::path& folder) {
    const std::vector<NamedBytes> files = Export(FileNames());
    if (files.empty()) return {};
    // Named after the time, and numbered within its second, so that the names sort as the copies were made.
    const std::string stem =
        fmt::format("{:%Y-%m-%d-%H%M%S}", std::chrono::floor<std::chrono::seconds>(Time::UtcNow()));
    int number = 1;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        int taken = 0;
        if (name.starts_with(stem + "-") &&
            std::from_chars(name.data() + stem.size() + 1, name.data() + name.size(), taken).ec == std::errc())
            number = std::max(number, taken + 1);
    }
    const std::filesystem::path copy = folder / fmt::format("{}-{:03}", stem, number);
    for (const auto& [name, bytes] : files) _disk.Write(copy / name, bytes, FileSystem::Durability::Synced);
    _disk.SyncDirectory(copy);

    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_directory(error)) copies.push_back(entry.path());
    // The names sort as the times they tell.
    std::ranges::sort(copies);
    for (std::size_t i = 0; i + KeptCopies < copies.size(); ++i) std::filesystem::remove_all(copies[i], error);
    return copy;
}

} // namespace greenhold
