#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/Math.h"

namespace greenhold {

// What the command line says about a run. An empty path stands for the program's default.
struct Options {
    std::filesystem::path DataDirectory;
    std::filesystem::path ContentFolder;
    std::optional<glm::ivec2> Size;
    // The 3D view's size against the screen's, each way; the interface is drawn at the screen's own.
    float SceneScale = 0.75f;
    std::string Account;
    std::string Scene;
    // The address of the developers' exchange of saves.
    std::string SavesService;
};

// What `playtest` takes besides the game's options.
struct PlaytestOptions : Options {
    std::filesystem::path Script;
    std::uint64_t Seed = 1;
    bool Draw = false;
    // With Draw: only every so many frames, so that an hour of play takes about an hour on a software renderer.
    int DrawEvery = 1;
    bool Stats = false;
    // The log is kept, but not printed.
    bool Quiet = false;
    bool SkipIntro = false;
    // Heard on the speakers, and so played at the pace of the wall clock.
    bool Sound = false;
    // Where `shot` writes: a script names its pictures relative to this folder, which is made as needed.
    std::filesystem::path Shots;
    // For the crash test: the game kills itself before that step of its saves of several files (counting from 0),
    // first writing to `MomentFile` what those files were before the save and what it makes them.
    std::optional<int> KillAtSaveStep;
    std::filesystem::path MomentFile;
};

// Each gives an exit code when the program has nothing more to do: 0 after printing the help, 2 after a complaint.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options);
std::optional<int> ParseCommandLine(int argc, const char* const* argv, PlaytestOptions& options);

} // namespace greenhold
