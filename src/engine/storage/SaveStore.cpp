#include "engine/storage/SaveStore.h"

#include <algorithm>

#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/storage/Json.h"

namespace greenhold {
namespace {

constexpr std::string_view SpareSuffix = ".bak";
constexpr double RetrySeconds = 1;

Value ParseSaveFile(std::string_view bytes) {
    Value values = ParseJson(bytes);
    if (!values.IsMap()) throw DataError({}, "not a map of keys");
    return values;
}

bool IsSaveFileName(std::string_view name) {
    return IsBareFileName(name) && name.ends_with(SaveStore::Extension);
}

} // namespace

void SaveFile::DeleteKey(std::string_view key) {
    _changed |= _values.Remove(key);
}

void SaveFile::Delete() {
    _values = Value::Map();
    _rejectedKeys.clear();
    _changed |= _exists;
    _exists = false;
}

const Value* SaveFile::Find(std::string_view key) const {
    return std::ranges::count(_rejectedKeys, key) > 0 ? nullptr : _values.Find(key);
}

void SaveFile::Set(std::string_view key, Value value) {
    std::erase(_rejectedKeys, key);
    if (const Value* stored = _values.Find(key); stored && *stored == value) return;
    _values.Set(key, std::move(value));
    _exists = _changed = true;
}

void SaveFile::Reject(std::string_view key, const Error& error) {
    Log::Error("[Saves] {}: the value of '{}' is ignored: {}", _name, key, error.what());
    _rejectedKeys.emplace_back(key);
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
        const std::optional<std::string> bytes = _disk.Read(PathOf(file));
        if (bytes) file._values = ParseSaveFile(*bytes);
        file._exists = bytes.has_value();
        return;
    } catch (const Error& error) {
        Log::Warning("[Saves] {} is damaged ({}) and is set aside", file._name, error.what());
    }
    file._damaged = file._changed = true;
    try {
        file._values = ParseSaveFile(_disk.Read(PathOf(file, SpareSuffix)).value_or(""));
        file._exists = true;
        Log::Warning("[Saves] {} is restored from its last good copy", file._name);
    } catch (const Error&) {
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
    if (changed.empty()) return true;

    try {
        WriteToDisk(changed);
    } catch (const StorageError& error) {
        if (!_retryTime) Log::Error("[Saves] Saving failed and will be tried again: {}", error.what());
        _retryTime = Time::PreciseUnscaledNow() + RetrySeconds;
        return false;
    }
    for (SaveFile* file : changed) file->_changed = false;
    if (std::exchange(_retryTime, std::nullopt)) Log::Info("[Saves] Saving works again");
    return true;
}

void SaveStore::WriteToDisk(std::span<SaveFile* const> files) {
    // Everything that needs room on the disk comes first, so that a full one leaves all the files of one moment.
    std::vector<std::pair<SaveFile*, std::string>> written;
    for (SaveFile* file : files) {
        if (file->_damaged) SetAside(*file);
        if (!file->_exists) continue;
        const std::string& json = written.emplace_back(file, ToJson(file->_values)).second;
        _disk.Write(FileSystem::TemporaryOf(PathOf(*file)), json, FileSystem::Durability::Synced);
    }

    for (const auto& [file, json] : written) _disk.Rename(FileSystem::TemporaryOf(PathOf(*file)), PathOf(*file));
    for (SaveFile* file : files) {
        if (file->_exists) continue;
        _disk.Remove(PathOf(*file));
        _disk.Remove(PathOf(*file, SpareSuffix));
    }
    _disk.SyncDirectory(_directory);

    // A power cut can spoil only the spare copies now, so they are not worth a second wait for the disk.
    for (const auto& [file, json] : written)
        _disk.Replace(PathOf(*file, SpareSuffix), json, FileSystem::Durability::Cached);
}

void SaveStore::SetAside(SaveFile& file) {
    const std::vector<std::string> taken = _disk.List(_directory);
    std::string suffix = ".damaged";
    for (int number = 2; std::ranges::binary_search(taken, file._name + suffix); ++number)
        suffix = fmt::format(".damaged-{}", number);

    // Copied where it can be: a crash after moving it would leave no file, which reads as deleted.
    std::optional<std::string> bytes;
    try {
        bytes = _disk.Read(PathOf(file));
    } catch (const StorageError&) {
        _disk.Rename(PathOf(file), PathOf(file, suffix));
    }
    if (bytes) _disk.Replace(PathOf(file, suffix), *bytes);
    file._damaged = false;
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

void SaveStore::ReplaceAll(std::span<const NamedBytes> files) {
    std::vector<Value> contents;
    for (const auto& [name, bytes] : files) {
        if (!IsSaveFileName(name)) throw StorageError("'{}' is no save file", name);
        contents.push_back(ParseSaveFile(bytes));
    }

    for (const std::string& name : FileNames()) File(name).Delete();
    for (std::size_t i = 0; i < files.size(); ++i) {
        SaveFile& file = File(files[i].Name);
        file._values = std::move(contents[i]);
        file._exists = file._changed = true;
    }
}

} // namespace greenhold
