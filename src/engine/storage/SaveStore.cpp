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

} // namespace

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
}

SaveFile& SaveStore::File(std::string_view name) {
    if (const auto cached = _files.find(name); cached != _files.end()) return cached->second;
    if (!IsBareFileName(name)) throw StorageError("'{}' is no file name", name);
    SaveFile& file = _files.try_emplace(std::string(name), std::string(name)).first->second;
    if (!_directory.empty()) ReadFromDisk(file);
    return file;
}

void SaveStore::ReadFromDisk(SaveFile& file) {
    try {
        // A spare copy without its file is ignored: what was deleted stays deleted.
        const std::optional<std::string> bytes = _disk.Read(PathOf(file), MaxFileBytes);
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
        Log::Warning("[Saves] {} is restored from its last good copy", file._name);
    } catch (const Error&) {
        // Whatever the spare holds, it is not overwritten by a game that starts from nothing.
        file._hasOrphanSpare = true;
        Log::Error("[Saves] {} has no good copy and starts empty", file._name);
    }
}

void SaveStore::FlushAtFrameEnd() {
    if (!_retryTime || Time::PreciseUnscaledNow() >= *_retryTime) Flush();
}

bool SaveStore::Flush() {
    if (_directory.empty()) return true;
    std::vector<SaveFile*> changed;
    for (auto& [name, file] : _files)
        if (file._changed) changed.push_back(&file);
    if (!changed.empty()) WriteToDisk(changed);

    const bool failing = std::ranges::any_of(_files, [](const auto& named) { return named.second._failed; });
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
    // Each file goes its own way, so that one that cannot be written stops no other. The ones that can are all
    // written before any is renamed, so that a full disk still tends to leave the files of one moment.
    std::vector<std::pair<SaveFile*, std::string>> written;
    std::vector<SaveFile*> removed;
    // Told once for each file as it begins to fail, in one line for all of them.
    std::vector<std::string> newlyFailed;
    std::string firstError;
    const auto fail = [&](SaveFile& file, const Error& error) {
        if (std::exchange(file._failed, true)) return;
        newlyFailed.push_back(file._name);
        if (firstError.empty()) firstError = error.what();
    };
    for (SaveFile* file : files) {
        try {
            if (file->_damaged) SetAside(*file);
            if (!file->_exists) {
                removed.push_back(file);
                continue;
            }
            std::string json = ToJson(file->_values);
            try {
                _disk.Write(FileSystem::TemporaryOf(PathOf(*file)), json, FileSystem::Durability::Synced);
            } catch (const StorageError&) {
                // A full disk would otherwise keep an empty or half file beside the good one.
                try {
                    _disk.Remove(FileSystem::TemporaryOf(PathOf(*file)));
                } catch (const StorageError&) { // NOLINT(bugprone-empty-catch): the write's error is the one told
                }
                throw;
            }
            written.emplace_back(file, std::move(json));
        } catch (const StorageError& error) {
            fail(*file, error);
        }
    }

    std::vector<std::pair<SaveFile*, std::string>> renamed;
    for (auto& [file, json] : written) {
        try {
            _disk.Rename(FileSystem::TemporaryOf(PathOf(*file)), PathOf(*file));
            renamed.emplace_back(file, std::move(json));
        } catch (const StorageError& error) {
            fail(*file, error);
        }
    }
    std::vector<SaveFile*> done;
    for (SaveFile* file : removed) {
        try {
            _disk.Remove(PathOf(*file));
            _disk.Remove(PathOf(*file, SpareSuffix));
            done.push_back(file);
        } catch (const StorageError& error) {
            fail(*file, error);
        }
    }
    try {
        _disk.SyncDirectory(_directory);
    } catch (const StorageError& error) {
        // Until the directory is synced, a power cut may undo the renames: they are made again.
        for (const auto& [file, json] : renamed) fail(*file, error);
        for (SaveFile* file : done) fail(*file, error);
        renamed.clear();
        done.clear();
    }

    // A power cut can spoil only the spare copies now, so they are not worth a second wait for the disk.
    for (auto& [file, json] : renamed) {
        try {
            if (file->_hasOrphanSpare) KeepOrphanSpare(*file);
            _disk.Replace(PathOf(*file, SpareSuffix), json, FileSystem::Durability::Cached);
        } catch (const StorageError& error) {
            Log::Warning("[Saves] The spare copy of {} is not renewed: {}", file->_name, error.what());
        }
        done.push_back(file);
    }
    for (SaveFile* file : done) {
        file->_changed = false;
        if (std::exchange(file->_failed, false)) Log::Info("[Saves] {} is saved again", file->_name);
    }
    if (!newlyFailed.empty())
        Log::Error("[Saves] Saving {} failed and will be tried again: {}", fmt::join(newlyFailed, ", "), firstError);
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

void SaveStore::KeepOrphanSpare(SaveFile& file) {
    std::error_code ignored;
    if (std::filesystem::exists(std::filesystem::symlink_status(PathOf(file, SpareSuffix), ignored)))
        _disk.Rename(PathOf(file, SpareSuffix), FreePath(PathOf(file), ".bak.kept"));
    file._hasOrphanSpare = false;
}

std::filesystem::path SaveStore::PathOf(const SaveFile& file, std::string_view suffix) const {
    return (_directory / file._name) += suffix;
}

std::vector<std::string> SaveStore::FileNames() {
    if (!_directory.empty())
        for (const std::string& name : _disk.List(_directory))
            if (IsSaveFileName(name)) File(name);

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
