/*
 * Carries out a parsed script on a `HeadlessGame`, one line after another. `Play` hands each
 * command to its `Do` overload and puts the line's place before the text of an error; conditions
 * go to `Test`, which returns an objection, or nothing if they hold. The game is launched late:
 * `Game` does it at the first need, and `Running` also demands that it has not quit. Commands that
 * prepare the data or the options use `_game` directly, and so can come before the first launch.
 */
#include "app/playtest/Playtest.h"

#include <compare>

#include "app/playtest/Sight.h"
#include "engine/assets/Content.h"
#include "engine/base/Strings.h"
#include "engine/scene/World.h"
#include "engine/storage/Json.h"
#include "engine/storage/SaveStore.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/cheats/DeveloperMode.h"

namespace greenhold::script {
namespace {

// In a frame, as a share of the screen's width.
constexpr float SettledStep = 0.005f;
// At 60 frames a second this is 0.75 s, a limit for targets that never stop moving.
constexpr int MostSettlingFrames = 45;
// A monkey that has found no button for this long, nor an enemy to strike, is on a screen that a player could not
// leave.
constexpr int StuckSeconds = 60;

// The scene the player is looking at, as the world has it.
const std::string& ActiveSceneName() {
    return Global<World>().ActiveScene().Name();
}

// Where the buttons in reach are. One that would take a click and do nothing with it is a fault of its screen.
std::vector<Vec2> ButtonsInReach() {
    std::vector<Vec2> points;
    for (const auto& [point, source] : ReachableButtons()) {
        if (IsDeaf(*source))
            throw Error("{} on the screen of {} is a button that nothing hears", source->Path(), ActiveSceneName());
        points.push_back(point);
    }
    return points;
}

// A stored value and a script's word compare as numbers where both are, and otherwise as texts.
std::partial_ordering Compare(const Value& stored, const std::string& text, const std::string& word) {
    const Value expected = Value::Word(word);
    // The kind matters: 10 against 9 is greater as a number, but less as a text, where "1" sorts
    // before "9".
    if (stored.IsNumber() && expected.IsNumber()) return stored.AsNumber() <=> expected.AsNumber();
    return text <=> word;
}

// An unordered result, as NaN gives, satisfies `NotEqual` alone.
bool Satisfies(std::partial_ordering order, Comparison comparison) {
    switch (comparison) {
        case Comparison::Equal: return order == 0;
        case Comparison::NotEqual: return order != 0;
        case Comparison::Less: return order < 0;
        case Comparison::LessOrEqual: return order <= 0;
        case Comparison::Greater: return order > 0;
        case Comparison::GreaterOrEqual: return order >= 0;
    }
    return false;
}

} // namespace

void Playtest::Play(const Script& script) {
    for (const Line& line : script) {
        // Kept for `Finish`, which has no line of its own to name when closing fails.
        _lastPlace = line.Place;
        try {
            std::visit([this](const auto& command) { Do(command); }, line.Does);
            // Catches errors logged by commands that step no frame. It asks `_game` and not
            // `Game()`, which would launch the game.
            _game.ThrowIfFailed();
        } catch (const std::exception& error) {
            throw Error("{}: {}: {}", line.Place, line.Source, error.what());
        }
    }
}

void Playtest::Finish() {
    try {
        // A script that never needed the game still launches it here. One that has quit by itself
        // is closed already, and just its errors are looked at.
        Game().Close();
    } catch (const std::exception& error) {
        throw Error("{}: closing the game: {}", _lastPlace, error.what());
    }
}

HeadlessGame& Playtest::Game() {
    // The flag is set before the launch, so this launches at most once; later launches are made by
    // `Restart` and `Monkey`.
    if (!std::exchange(_launched, true)) _game.Launch();
    return _game;
}

HeadlessGame& Playtest::Running() {
    if (!Game().IsRunning()) throw Error("the game has quit");
    return _game;
}

void Playtest::Do(const Wait& wait) {
    Running().Wait(wait.Seconds);
}

void Playtest::Do(const Until& until) {
    // Tests before each step and once more after the last: 1 s allows 60 steps and 61 tests. A
    // condition that holds at once costs no time.
    for (int frames = RoundToInt(until.Seconds / HeadlessGame::FrameSeconds);; --frames) {
        const Objection objection = Test(until.Holds);
        if (!objection) return;
        if (frames <= 0) throw Error("after {} s {}", until.Seconds, *objection);
        Running().Step();
    }
}

void Playtest::Do(const Expect& expect) {
    if (const Objection objection = Test(expect.Holds)) throw Error("{}", *objection);
}

void Playtest::Do(const TapTarget& tap) {
    HeadlessGame& game = Running();
    // Like a player, the finger lets a window finish sliding in rather than miss its button.
    std::optional<Vec2> place = Locate(tap.On);
    for (int frame = 0; place && frame < MostSettlingFrames; ++frame) {
        game.Step();
        // The exchange gives the place before the step and stores the one after it. The old one is
        // there, as the loop's condition checked it; the new one may be missing, which ends the
        // loop.
        const Vec2 before = *std::exchange(place, Locate(tap.On));
        // On a screen 540 wide, a move of less than 2.7 pixels in a frame counts as settled.
        if (place && glm::distance(before, *place) < SettledStep * game.ScreenSize().x) break;
    }
    // Aimed anew after the wait, since the target may have moved or gone since it was first found.
    game.Tap(AimAt(tap.On));
}

void Playtest::Do(const TapPoint& tap) {
    // The script gives shares of the screen: 0.5 and 0.5 on 540x960 is the pixel 270, 480.
    Running().Tap(tap.At * _game.ScreenSize());
}

void Playtest::Do(const Drag& drag) {
    Running().Drag(drag.From * _game.ScreenSize(), drag.To * _game.ScreenSize(), drag.Seconds);
}

void Playtest::Do(const Pinch& pinch) {
    Running().Pinch(pinch.Factor);
}

void Playtest::Do(const Cheat& cheat) {
    HeadlessGame& game = Running();
    Global<Cheats>().Run(cheat.Name, cheat.Value);
    // Runs a frame at once, so that an error which the cheat causes in it is reported with this
    // line.
    game.Step();
}

void Playtest::Do(const PressKey& key) {
    HeadlessGame& game = Running();
    Global<Input>().PressKey(key.Pressed);
    // The frame between press and release lets the game see the key held down.
    game.Step();
    Global<Input>().ReleaseKey(key.Pressed);
    game.Step();
}

// As the game's developers switch it on: the marker in the save directory, read at the next start.
void Playtest::Do(const DeveloperMode&) {
    std::filesystem::create_directories(_game.DataDirectory() / "saves" / IsCheats::MarkerDirectory);
}

void Playtest::Do(const SavesServiceLine& line) {
    // The old service goes first, so that two never share the folder.
    _savesService.reset();
    if (!line.IsRunning) return;
    _savesService = std::make_unique<SavesService>(_game.DataDirectory() / "saves-service");
    // Port 0 lets the system pick a free one, and `Start` returns it, so playtests can run side by
    // side.
    const int port = _savesService->Start("127.0.0.1", 0);
    _game.SetSavesService(fmt::format("http://127.0.0.1:{}/", port));
}

void Playtest::Do(const MoveClock& move) {
    // Steps no frame and launches nothing: before the first launch it shifts the date on which the
    // game begins.
    _game.MoveClock(move.By);
}

void Playtest::Do(const Background& background) {
    Running().Background(background.Away);
}

void Playtest::Do(const Restart& restart) {
    // Ending in order saves the game; a kill keeps just what had reached the disk by then. `Game`
    // launches first if nothing has, so there is a run to end.
    if (restart.InOrder) {
        Game().Close();
    } else {
        Game().Kill();
    }
    _game.MoveClock(restart.Away);
    _game.Launch();
}

void Playtest::Do(const Monkey& monkey) {
    // Braces evaluate their parts from left to right, so the first number drawn is x with any
    // compiler. For the same reason the ends of a drag are drawn in separate statements below.
    const auto anywhere = [this] { return Vec2{_whims.Value(), _whims.Value()} * _game.ScreenSize(); };
    auto wayOutSeen = Running().Elapsed();
    for (const auto end = _game.Elapsed() + std::chrono::duration<double>(monkey.Seconds); _game.Elapsed() < end;) {
        std::vector<Vec2> buttons = ButtonsInReach();
        if (buttons.empty()) buttons = ReachableEnemies();
        // A loading screen has no buttons but passes by itself, so it does not count towards being
        // stuck. The time is the game's, not the wall clock's.
        if (!buttons.empty() || _game.IsLoading()) wayOutSeen = _game.Elapsed();
        if (_game.Elapsed() - wayOutSeen > std::chrono::duration<double>(StuckSeconds))
            throw Error("for {} s the screen of {} has had no button to leave it by", StuckSeconds, ActiveSceneName());
        // Blind taps seldom find a button, so half of the moves look for one.
        const float whim = _whims.Value();
        // Half of the moves go to a known target, 30% are blind taps, 17% drags and 3% pinches.
        // With no target in reach the first half turns into blind taps as well.
        if (whim < 0.5f && !buttons.empty()) {
            _game.Tap(buttons[_whims.Range(0, static_cast<int>(buttons.size()))]);
        } else if (whim < 0.8f) {
            _game.Tap(anywhere());
        } else if (whim < 0.97f) {
            const Vec2 from = anywhere();
            const Vec2 to = anywhere();
            _game.Drag(from, to, _whims.Range(0.05f, 0.8f));
        } else {
            _game.Pinch(_whims.Range(0.5f, 2.f));
        }
        // A tap may have made the game quit; the monkey then launches it again on the same data
        // and goes on.
        if (!_game.IsRunning()) _game.Launch();
        _game.Wait(_whims.Range(0.f, 0.5f));
    }
}

void Playtest::Do(const Allow& allow) {
    // Has to come before the line that causes the error, and holds for the rest of the script.
    _game.Allow(allow.Text);
}

void Playtest::Do(const Shot& shot) {
    Running().SaveShot(shot.File);
    // What is worth a look is worth checking for buttons that do nothing.
    ButtonsInReach();
}

void Playtest::Do(const Dump&) {
    // Called for its checks: it launches the game if need be and throws if it has quit.
    Running();
    fmt::print("scene {}\n{}", ActiveSceneName(), DescribeScreen());
    std::fflush(stdout);
}

void Playtest::Do(const Measure&) {
    _game.Figures().Restart();
}

void Playtest::Do(const SkipIntro&) {
    if (_launched) throw Error("skip-intro comes before anything that starts the game");
    _game.SkipIntro();
}

void Playtest::Do(const StartFrom& from) {
    namespace fs = std::filesystem;
    if (_launched) throw Error("from comes before anything that starts the game");
    const fs::path kept = Content::DefaultFolder().parent_path() / "tests" / "saved" / from.Moment;
    if (!fs::is_directory(kept)) throw Error("{} is not there: tests/saved/make keeps it", kept.string());
    // Files of the same name are replaced, and others in the data directory stay.
    fs::copy(kept, _game.DataDirectory(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

void Playtest::Do(const DamageSave& damage) {
    namespace fs = std::filesystem;
    // A save file, or else the one that the data directory keeps beside the saves, the device's preferences.
    fs::path file = _game.DataDirectory() / "saves" / (damage.File + std::string(SaveStore::Extension));
    if (!fs::is_regular_file(file)) file = _game.DataDirectory() / (damage.File + ".json");
    if (!fs::is_regular_file(file)) throw Error("there is no save file {} to damage", damage.File);
    const auto size = fs::file_size(file);
    // Keeps the first half, 500 bytes of 1001, like a write that was cut short.
    fs::resize_file(file, size / 2);
}

void Playtest::Do(const Memory&) {
    Running();
    const double gameSeconds = std::chrono::duration<double>(_game.Elapsed()).count();
    fmt::print("{}\n", Stats::HoldingsJson(gameSeconds, _game.Holdings()));
    std::fflush(stdout);
}

Playtest::Objection Playtest::Test(const Condition& condition) {
    // The log belongs to `HeadlessGame` and can be asked after the game has quit; the other
    // conditions look at the live game.
    if (!std::holds_alternative<Logged>(condition)) Running();
    return std::visit([this](const auto& each) { return Test(each); }, condition);
}

Playtest::Objection Playtest::Test(const InScene& scene) {
    const std::string& active = ActiveSceneName();
    if (active != scene.Name) return fmt::format("the scene is {}", active);
    // The entry scene is exempt because `IsLoading` is true whenever it is up, so waiting for it
    // could never succeed.
    if (active != "EntryPoint" && _game.IsLoading()) return "a loading screen is up";
    return std::nullopt;
}

Playtest::Objection Playtest::Test(const Visibility& visibility) {
    if (Locate(visibility.Of).has_value() == visibility.Visible) return std::nullopt;
    return visibility.Visible ? "it is not visible" : "it is visible";
}

Playtest::Objection Playtest::Test(const HasText& text) {
    const std::vector<std::string> shown = TextsOf(text.Of);
    // One of the texts has to match in full; a part of it is not enough.
    if (std::ranges::count(shown, text.Text) > 0) return std::nullopt;
    return shown.empty() ? "it shows no text" : fmt::format("it shows \"{}\"", fmt::join(shown, "\", \""));
}

Playtest::Objection Playtest::Test(const Logged& logged) {
    return Game().HasLogged(logged.Text) ? Objection() : "that has not been logged";
}

Playtest::Objection Playtest::Test(const Saved& saved) {
    const auto& file = Global<SaveStore>().File(saved.File + std::string(SaveStore::Extension));
    const Value* stored = file.Find(saved.Key);
    // The key is tried whole, then split at its last slash: "a/b/c" becomes the entry "c" of the
    // map under "a/b".
    if (const auto slash = saved.Key.rfind('/'); !stored && slash != std::string::npos)
        if (const Value* map = file.Find(saved.Key.substr(0, slash))) stored = map->Find(saved.Key.substr(slash + 1));
    if (!stored) return "there is no such key";
    // A text is compared without quotes, and any other value as its JSON.
    const std::string text = stored->IsText() ? stored->AsText() : std::string(Trim(ToJson(*stored)));
    if (Satisfies(Compare(*stored, text, saved.Value), saved.Is)) return std::nullopt;
    return fmt::format("it is {}", text);
}

} // namespace greenhold::script
