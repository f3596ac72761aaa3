/*
 * Turns the text of a playtest script into typed commands, without touching a game. `ReadScript`
 * loads a file and hands its text to `ParseScript`, which gives a fresh `LineReader` to each line.
 * The reader splits its line into words at once, then consumes them left to right through the
 * cursor `_next` until the command is built and no word is left over. The first mistake throws
 * `ScriptError` with the line's place in front, so a caller gets the whole script or none of it.
 */
#include "app/playtest/Script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace greenhold::script {
namespace {

// Seconds that an `until` line gets when it sets no limit with `within`.
constexpr float DefaultPatience = 30.f;
// Keeps frame counts and clock shifts far from the limits of their integers.
constexpr float LargestNumber = 1e6f;

// The text must be a number up to its last character: "2.5" and "+8" pass, "8h" and "" do not. The
// comparison is negated so that NaN, which `strtof` also reads, is refused; a plain `>` would let
// it through.
std::optional<float> ToNumber(const std::string& text) {
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(std::abs(number) <= LargestNumber)) return std::nullopt;
    return number;
}

// Reads the words of one line from left to right.
class LineReader {
public:
    // `Split` can already fail and puts `_place` in its message, so the place has to be set before
    // this body runs.
    LineReader(std::string_view line, std::string place) : _place(std::move(place)) { Split(line); }

    bool AtEnd() const { return _next == _words.size(); }

    Command ReadCommand() {
        Command command = ReadCommandNamed(ReadWord("a command"));
        // Words left after a complete command are an error: `wait 2 3` fails at "3" instead of
        // quietly dropping it.
        if (!AtEnd()) Fail(fmt::format("unexpected \"{}\"", _words[_next].Text));
        return command;
    }

private:
    struct Word {
        std::string Text;
        bool Quoted;
    };

    [[noreturn]] void Fail(std::string_view what) const { throw ScriptError(fmt::format("{}: {}", _place, what)); }

    // Blanks part the words and a `#` ends the line, but between quotes both are ordinary text:
    // `tap "Go #1" # now` gives `tap` and the quoted `Go #1`. `\r` is a blank, so a file with
    // Windows line ends reads the same.
    void Split(std::string_view line) {
        constexpr std::string_view Blanks = " \t\r";
        for (size_t at = line.find_first_not_of(Blanks); at < line.size() && line[at] != '#';
             at = line.find_first_not_of(Blanks, at)) {
            const bool quoted = line[at] == '"';
            const size_t start = quoted ? at + 1 : at;
            // `npos` for a bare word that runs to the end of the line. `substr` then cuts at that
            // end, and the next search, starting from `npos`, finds nothing and ends the loop.
            const size_t end = quoted ? line.find('"', start) : line.find_first_of(" \t\r#", start);
            if (quoted && end == line.npos) Fail("a quote is not closed");
            _words.push_back({std::string(line.substr(start, end - start)), quoted});
            at = quoted ? end + 1 : end;
        }
    }

    const Word& Take(std::string_view expected) {
        if (AtEnd()) Fail(fmt::format("expected {}", expected));
        return _words[_next++];
    }

    // Consumes the next word if it is this bare keyword and otherwise leaves the cursor alone. The
    // same word in quotes is a text, not a keyword.
    bool Skip(std::string_view keyword) {
        if (AtEnd() || _words[_next].Quoted || _words[_next].Text != keyword) return false;
        ++_next;
        return true;
    }

    std::string ReadWord(std::string_view expected) { return Take(expected).Text; }

    std::string ReadQuoted() {
        const Word& word = Take("a text in quotes");
        if (!word.Quoted) Fail(fmt::format("expected a text in quotes, found {}", word.Text));
        return word.Text;
    }

    float ReadNumber(std::string_view expected, float least, float most = LargestNumber) {
        const std::string word = ReadWord(expected);
        const std::optional<float> number = ToNumber(word);
        if (!number || *number < least || *number > most) {
            Fail(fmt::format("expected {}, found \"{}\"", expected, word));
        }
        return *number;
    }

    float ReadSeconds() { return ReadNumber("a number of seconds", 0.f); }

    Vec2 ReadPoint() {
        constexpr std::string_view Fraction = "a fraction of the screen from 0 to 1";
        // The braces fix the order: a braced list is evaluated left to right, so x is read before
        // y. Parentheses would leave the order open. The commands and conditions below that take
        // several arguments rely on this too.
        return {ReadNumber(Fraction, 0.f, 1.f), ReadNumber(Fraction, 0.f, 1.f)};
    }

    // Relative and inside the run's shots folder, so that two runs side by side never write over each other.
    Shot ReadShot() {
        const std::filesystem::path file = ReadWord("a picture's name, such as victory.png");
        // Parts are compared whole, so `a..b.png` passes, while `sub/../a.png` is refused even
        // though it would end up inside.
        const bool inside =
            file.is_relative() && std::ranges::none_of(file, [](const auto& part) { return part == ".."; });
        if (!inside)
            Fail(fmt::format("a shot is named within the run's shots folder (--shots), found \"{}\"", file.string()));
        return Shot{file};
    }

    Target ReadTarget() {
        const Word& word = Take("an object's path or a text in quotes");
        return {word.Text, word.Quoted};
    }

    // The last character is the unit and the rest is the count, with a sign or a fraction if
    // wanted: "+8h" is 8 * 3600 = 28800 seconds and "-1.5m" is -90. A bare "8" fails, since '8' is
    // no unit.
    std::chrono::seconds ReadShift() {
        static const std::map<char, int> Units{{'s', 1}, {'m', 60}, {'h', 3600}, {'d', 86400}};
        const std::string word = ReadWord("a shift such as +8h");
        // `back()` is undefined on an empty string, and a quoted "" can bring one here.
        const auto unit = word.empty() ? Units.end() : Units.find(word.back());
        const std::optional<float> count = ToNumber(word.substr(0, word.size() - 1));
        if (unit == Units.end() || !count) Fail(fmt::format("expected a shift such as +8h, found \"{}\"", word));
        // A million days make 86,400,000,000 seconds, too many for 32 bits, hence `llround`. It
        // also rounds "+0.5s" up to 1.
        return std::chrono::seconds(std::llround(static_cast<double>(*count) * unit->second));
    }

    std::chrono::seconds ReadAway() { return AtEnd() ? std::chrono::seconds{} : ReadShift(); }

    Comparison ReadComparison() {
        static const std::map<std::string, Comparison> Signs{
            {"==", Comparison::Equal},       {"!=", Comparison::NotEqual}, {"<", Comparison::Less},
            {"<=", Comparison::LessOrEqual}, {">", Comparison::Greater},   {">=", Comparison::GreaterOrEqual}};
        const std::string word = ReadWord("a comparison");
        if (!Signs.contains(word)) Fail(fmt::format("expected one of == != < <= > >=, found \"{}\"", word));
        return Signs.at(word);
    }

    Condition ReadCondition() {
        const std::string kind = ReadWord("a condition");
        if (kind == "scene") return InScene{ReadWord("a scene's name")};
        if (kind == "visible") return Visibility{ReadTarget(), true};
        if (kind == "hidden") return Visibility{ReadTarget(), false};
        if (kind == "text") return HasText{ReadTarget(), ReadQuoted()};
        if (kind == "log") return Logged{ReadQuoted()};
        if (kind == "save") {
            return Saved{ReadWord("a save file's name"), ReadWord("a key"), ReadComparison(), ReadWord("a value")};
        }
        Fail(fmt::format("unknown condition \"{}\"", kind));
    }

    Command ReadTap() {
        // A bare number starts a point and the rest are targets: `tap 0.5 0.2` is a place, `tap
        // "5"` the text 5. The test is whether the optional holds a number, so a leading 0 counts
        // as one.
        if (!AtEnd() && !_words[_next].Quoted && ToNumber(_words[_next].Text)) return TapPoint{ReadPoint()};
        return TapTarget{ReadTarget()};
    }

    Command ReadCommandNamed(const std::string& name) {
        if (name == "wait") return Wait{ReadSeconds()};
        if (name == "until") return Until{ReadCondition(), Skip("within") ? ReadSeconds() : DefaultPatience};
        if (name == "expect") return Expect{ReadCondition()};
        if (name == "tap") return ReadTap();
        if (name == "drag") return Drag{ReadPoint(), ReadPoint(), ReadSeconds()};
        if (name == "pinch") return Pinch{ReadNumber("a factor from 0.1 to 10", 0.1f, 10.f)};
        if (name == "cheat") return Cheat{ReadWord("a cheat's name"), AtEnd() ? "" : ReadWord("a value")};
        if (name == "clock") return MoveClock{ReadShift()};
        if (name == "background") return Background{ReadAway()};
        if (name == "restart") return Restart{.InOrder = true, .Away = ReadAway()};
        if (name == "kill") return Restart{.InOrder = false, .Away = ReadAway()};
        if (name == "monkey") return Monkey{ReadSeconds()};
        if (name == "allow") return Allow{ReadQuoted()};
        if (name == "shot") return ReadShot();
        if (name == "dump") return Dump{};
        if (name == "measure") return Measure{};
        if (name == "skip-intro") return SkipIntro{};
        if (name == "from") {
            std::string moment = ReadWord("a moment of tests/saved");
            // Separators and a leading dot are refused, which covers "..", so the name cannot lead
            // out of its folder. A later dot, as in `day.2`, is allowed.
            if (moment.find_first_of("/\\") != std::string::npos || moment.starts_with('.'))
                Fail("a moment is a bare name of tests/saved");
            return StartFrom{std::move(moment)};
        }
        if (name == "damage") {
            std::string file = ReadWord("a save file's name without its extension");
            if (file.find_first_of("/\\.") != std::string::npos) Fail("a save file is named without its extension");
            return DamageSave{std::move(file)};
        }
        if (name == "memory") return Memory{};
        if (name == "key") return ReadKey();
        if (name == "developer-mode") return DeveloperMode{};
        if (name == "saves-service") {
            const std::string what = ReadWord("start or stop");
            if (what != "start" && what != "stop") Fail("expected start or stop");
            return SavesServiceLine{what == "start"};
        }
        Fail(fmt::format("unknown command \"{}\"", name));
    }

    // A letter or digit, or one of the named keys.
    PressKey ReadKey() {
        const std::string word = ReadWord("a key");
        // The casts are needed because these functions are undefined for negative values, which a
        // plain `char` may hold. `W` and `w` give the same key.
        if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0])))
            return {Key{std::tolower(static_cast<unsigned char>(word[0]))}};
        for (const auto& [named, key] : {std::pair{"space", Key::Space},
                                         {"enter", Key::Enter},
                                         {"escape", Key::Escape},
                                         {"left", Key::Left},
                                         {"right", Key::Right},
                                         {"up", Key::Up},
                                         {"down", Key::Down}})
            if (word == named) return {key};
        Fail(fmt::format("unknown key \"{}\"", word));
    }

    std::string _place;
    std::vector<Word> _words;
    size_t _next = 0;
};

} // namespace

// Blank lines and comments add nothing to the script but still count, so a place matches the line
// number an editor shows.
Script ParseScript(std::string_view text, std::string_view fileName) {
    Script script;
    std::istringstream lines{std::string(text)};
    std::string source;
    for (int number = 1; std::getline(lines, source); ++number) {
        const std::string place = fmt::format("{}:{}", fileName, number);
        LineReader reader(source, place);
        if (!reader.AtEnd()) script.push_back({place, source, reader.ReadCommand()});
    }
    return script;
}

Script ReadScript(const std::filesystem::path& file) {
    std::ifstream stream(file);
    // On Linux a directory may open as a stream and fail only once it is read, so it is ruled out
    // by a test of its own.
    if (!stream || std::filesystem::is_directory(file)) {
        throw ScriptError(fmt::format("{}: cannot be read", file.string()));
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return ParseScript(text.str(), file.string());
}

} // namespace greenhold::script
