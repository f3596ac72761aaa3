#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/SaveStore.h"

namespace greenhold {

// Choices that belong to the device rather than to a game, and so stay out of the cloud copy. Kept as safely as a
// save file. Reached as `Global<Preferences>()`.
class Preferences {
public:
    void Open(const std::filesystem::path& file) {
        _store.Open(std::filesystem::absolute(file).parent_path());
        _name = file.filename().string();
    }

    std::string GetString(std::string_view key, std::string fallback = {}) {
        return File().Load(key, std::move(fallback));
    }
    void SetString(std::string_view key, const std::string& value) { File().Save(key, value); }
    int GetInt(std::string_view key, int fallback = 0) { return File().Load(key, fallback); }
    void SetInt(std::string_view key, int value) { File().Save(key, value); }
    bool HasKey(std::string_view key) { return File().HasKey(key); }

    // Writes now instead of at the end of the frame.
    bool Flush() { return _store.Flush(); }
    // The store that keeps them, which tells of a damaged file as the saves' store does.
    SaveStore& Store() { return _store; }

private:
    SaveFile& File() { return _store.File(_name); }

    SaveStore _store;
    std::string _name = "preferences.json";
};

} // namespace greenhold
