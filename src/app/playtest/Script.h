#pragma once

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/Input.h"

// The language of tests/journeys and bench, as docs/playtest.md describes it.
namespace greenhold::script {

// The end of an object's path, or a text on screen.
struct Target {
    std::string Name;
    bool IsText = false;
};

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct InScene {
    std::string Name;
};
struct Visibility {
    Target Of;
    bool Visible;
};
struct HasText {
    Target Of;
    std::string Text;
};
struct Logged {
    std::string Text;
};
struct Saved {
    std::string File;
    std::string Key;
    Comparison Is;
    std::string Value;
};
using Condition = std::variant<InScene, Visibility, HasText, Logged, Saved>;

// Points are fractions of the screen, from its bottom left; durations are seconds.
struct Wait {
    float Seconds;
};
struct Until {
    Condition Holds;
    float Seconds;
};
struct Expect {
    Condition Holds;
};
struct TapTarget {
    Target On;
};
struct TapPoint {
    Vec2 At;
};
struct Drag {
    Vec2 From;
    Vec2 To;
    float Seconds;
};
struct Pinch {
    float Factor;
};
struct Cheat {
    std::string Name;
    std::string Value;
};
struct MoveClock {
    std::chrono::seconds By;
};
// The wall clock moves by `Away` while the game is paused or closed.
struct Background {
    std::chrono::seconds Away{};
};
struct Restart {
    bool InOrder;
    std::chrono::seconds Away{};
};
struct Monkey {
    float Seconds;
};
struct Allow {
    std::string Text;
};
struct Shot {
    std::filesystem::path File;
};
struct Dump {};
struct Measure {};
struct SkipIntro {};
// A moment kept in tests/saved/, by its bare name.
struct StartFrom {
    std::string Moment;
};
// A save file of the data directory, or its preferences, by its name without the extension, cut in half as a failing
// disk may leave it. A running game writes it whole again at its next save, so a `kill` follows at once.
struct DamageSave {
    std::string File;
};
struct Memory {};
struct PressKey {
    greenhold::Key Pressed;
};
struct DeveloperMode {};
struct SavesServiceLine {
    bool IsRunning;
};
using Command = std::variant<Wait, Until, Expect, TapTarget, TapPoint, Drag, Pinch, Cheat, MoveClock, Background,
                             Restart, Monkey, Allow, Shot, Dump, Measure, SkipIntro, StartFrom, DamageSave, Memory,
                             PressKey, DeveloperMode, SavesServiceLine>;

struct Line {
    // "file:number", to put before whatever goes wrong on this line.
    std::string Place;
    std::string Source;
    Command Does;
};
using Script = std::vector<Line>;

// A script that cannot be read. The message is "file:line: what".
class ScriptError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

Script ParseScript(std::string_view text, std::string_view fileName);
Script ReadScript(const std::filesystem::path& file);

} // namespace greenhold::script
