/*
 * Turns a command line into an options struct with CLI11. The playtest overload registers its own
 * options first; both overloads then hand over to `Parse`, which adds the shared options and runs
 * the parser. Values go straight into the caller's struct, so an option that is not given keeps
 * the default written there. An empty result means that the program should carry on, and a number
 * is the exit code to end with.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <sstream>

namespace greenhold {
namespace {

constexpr int SmallestSide = 90;
constexpr int LargestSide = 8192;

// Reads a number, one character and a number, and wants the text to end there: "540x960" passes,
// while "540x960px" leaves characters unread and is refused. Both limits are allowed, so a side of
// 90 passes and one of 89, which the clamp would change, does not.
glm::ivec2 ParseSize(const std::string& text) {
    glm::ivec2 size;
    char separator = 0;
    std::istringstream stream(text);
    stream >> size.x >> separator >> size.y;
    // The stream is tested first because a read that failed early may have left `size` partly
    // unset.
    if (!stream || !stream.eof() || separator != 'x' || size != glm::clamp(size, SmallestSide, LargestSide)) {
        throw CLI::ValidationError("--size", fmt::format("expected a size such as 540x960, with sides from {} to {}",
                                                         SmallestSide, LargestSide));
    }
    return size;
}

std::optional<int> Parse(CLI::App& program, int argc, const char* const* argv, Options& options) {
    program.add_option("--data-dir", options.DataDirectory, "Where progress is kept")->option_text("DIR");
    program.add_option("--content", options.ContentFolder, "The content to play")
        ->option_text("DIR")
        ->check(CLI::ExistingDirectory);
    // The callback runs inside `program.parse` below, so what `ParseSize` throws is caught there
    // with the parser's own complaints.
    program
        .add_option_function<std::string>(
            "--size", [&](const std::string& text) { options.Size = ParseSize(text); }, "The screen's size in pixels")
        ->option_text("WxH");
    // At 0.5, a screen of 1080x1920 has its 3D view drawn at 540x960, a quarter of the pixels.
    program
        .add_option("--scene-scale", options.SceneScale,
                    "Draw the 3D view at this part of the screen's size each way, and enlarge it; 1 draws it whole")
        ->option_text("S")
        ->check(CLI::Range(0.5f, 1.f));
    program.add_option("--account", options.Account, "Sign in to the local cloud slot")->option_text("NAME");
    program.add_option("--scene", options.Scene, "Go to that scene after start-up")->option_text("NAME");
    program.add_option("--saves-service", options.SavesService, "In developer mode, where saves are exchanged")
        ->option_text("ADDRESS");
    try {
        program.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for `--help` as well. `exit` prints the help or the complaint and returns 0
        // for the help; its other codes are folded into 2.
        return program.exit(error) == 0 ? 0 : 2;
    }
}

} // namespace

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options) {
    CLI::App program("Greenhold: lead a settlement of survivors, and turn the wasteland green.");
    return Parse(program, argc, argv, options);
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, PlaytestOptions& options) {
    CLI::App program("Plays Greenhold by a script; see docs/playtest.md.");
    // A positional argument: without it the parse fails and gives 2.
    program.add_option("SCRIPT", options.Script, "The script to play")->required();
    program.add_option("--seed", options.Seed, "The seed of the game's random numbers")->option_text("N");
    program.add_flag("--draw", options.Draw, "Draw every frame");
    // The check keeps out 0, by which `HeadlessGame::Step` would otherwise divide its frame count.
    program.add_option("--draw-every", options.DrawEvery, "With --draw, draw only every Nth frame")
        ->option_text("N")
        ->check(CLI::PositiveNumber);
    program.add_flag("--stats", options.Stats, "End with a line of timings, as JSON");
    program.add_flag("--quiet", options.Quiet, "Do not print the game's log");
    program.add_flag("--skip-intro", options.SkipIntro,
                     "Start a new game as if the comics and the intro were finished");
    program.add_flag("--sound", options.Sound, "Play the sound on the speakers, at the pace of the wall clock");
    program
        .add_option("--shots", options.Shots,
                    "The folder that the script's shots are written to (default: build/shots of the checkout)")
        ->option_text("DIR");
    program
        .add_option("--kill-at-save-step", options.KillAtSaveStep,
                    "With --moment-file, die before that step of the saves of several files, counting from 0")
        ->option_text("N");
    program
        .add_option("--moment-file", options.MomentFile,
                    "Watch the saves of several files: end by telling their steps, or write here, before the kill, "
                    "what the killed save's files were and what it makes them")
        ->option_text("FILE");
    return Parse(program, argc, argv, options);
}

} // namespace greenhold
