#pragma once

#include <filesystem>

namespace greenhold {

// The folder that holds one player's progress, claimed for this process for as long as the object lives.
// Owned by the application. The claim is the kernel's, so a crash never leaves it behind.
class DataDirectory {
public:
    // Makes the folder if need be. Throws if that fails, if it holds files and none of the game's, or if another game
    // is using it.
    explicit DataDirectory(std::filesystem::path root);
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    // Where progress goes unless the player says otherwise.
    static std::filesystem::path OfUser();

    const std::filesystem::path& Root() const { return _root; }

    // Whether a folder is empty or holds what the game keeps, and so may be written into.
    static bool IsOurs(const std::filesystem::path& folder);

private:
    std::filesystem::path _root;
    int _descriptor;
};

// A fresh folder that is removed with the object, for runs that must leave no trace.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace greenhold
