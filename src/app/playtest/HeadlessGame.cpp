/*
 * Plays the real `Application` with no window, in frames of a fixed length that follow each other
 * as fast as the machine allows unless sound is on. `Launch` makes a game on the data directory,
 * `Close` or `Kill` ends it, and a later `Launch` goes on with the same data and calendar.
 * Gestures and waits let time pass through `Step`, which moves the calendar, runs the frame, draws
 * if asked and records the timings. `OnLog` keeps the first error that was not allowed, and
 * `ThrowIfFailed` raises it.
 */
#include "app/playtest/HeadlessGame.h"

#include <time.h>

#include <algorithm>
#include <thread>

#include "engine/assets/Content.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "game/core/startup/Loading.h"
#include "platform/Display.h"
#include "platform/LocalHttpClient.h"
#include "platform/OpenAlDevice.h"

namespace greenhold::script {
namespace {

using namespace std::chrono;

// The game's calendar starts here in each playtest and moves on by `_elapsed`, so it does not
// depend on the day of the run.
constexpr DateTime FirstLaunch = sys_days(2025y / June / 2) + 9h;
constexpr glm::ivec2 DefaultSize{540, 960};
constexpr float TapSeconds = 0.05f;
constexpr float PinchSeconds = 0.5f;
// The distance of a pinch's fingers where they are closest, as a share of the screen's width.
constexpr float PinchGap = 0.3f;

// Rounds to the nearest whole frame: 0.05 s is 3 frames, and 0.008 s is none.
int FramesIn(float seconds) {
    return RoundToInt(seconds / HeadlessGame::FrameSeconds);
}

template <class Action>
double Milliseconds(Action action) {
    const auto start = steady_clock::now();
    action();
    return duration<double, std::milli>(steady_clock::now() - start).count();
}

double ClockMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The time that this thread ran, whatever else the machine was doing meanwhile.
double ThreadMilliseconds() {
    return ClockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
}

} // namespace

HeadlessGame::HeadlessGame(PlaytestOptions options) : _options(std::move(options)) {
    // The temporary directory belongs to this object and not to the application, so it outlasts a
    // restart of the game.
    if (_options.DataDirectory.empty()) _options.DataDirectory = _scratch.emplace().Path();
    if (!_options.Size) _options.Size = DefaultSize;
}

// Ends a game that still runs as a kill, since `Close` may throw and a destructor must not.
HeadlessGame::~HeadlessGame() {
    Kill();
}

void HeadlessGame::Launch() {
    const Surroundings phone{
        .Clock = {.UtcNow = [this] { return FirstLaunch + round<milliseconds>(_elapsed); }},
        .Seed = _options.Seed + _launches++,
        .ScreenSize = ScreenSize(),
        .OnLog = [this](LogLevel level, const std::string& text) { OnLog(level, text); },
    };
    _stats.AddLaunch(Milliseconds([&] {
        _application = std::make_unique<Application>(_options, phone);
        if (auto* http = dynamic_cast<LocalHttpClient*>(Globals::Find<IHttpClient>())) http->AnswersInTheFrame = true;
        if (_options.Sound) Global<Audio>().Connect(OpenAlDevice::OpenSpeakers());
        if (Launched) Launched();
        // Given anew at each launch, between making the game and starting it, so a call of
        // `SkipIntro` on a running game counts from the next launch.
        Global<StartupOptions>().SkipIntro = _options.SkipIntro;
        _application->Start(_options.Scene);
    }));
}

void HeadlessGame::SetSavesService(const std::string& address) {
    // Kept for later launches, whose `Application` copies it from the options, and also handed to
    // the game that runs now.
    _options.SavesService = address;
    if (_application) Global<StartupOptions>().SavesService = address;
}

void HeadlessGame::Close() {
    // Moved out first, so that `IsRunning` is false and the application is destroyed even when its
    // `Close` throws.
    std::unique_ptr<Application> application = std::move(_application);
    if (application) application->Close();
    ThrowIfFailed();
}

void HeadlessGame::Kill() {
    // Makes `OnLog` ignore what the game logs while it is torn down, so that a kill cannot fail
    // the script.
    _isBeingKilled = true;
    _application.reset();
    _isBeingKilled = false;
}

bool HeadlessGame::IsLoading() const {
    const World& world = Global<World>();
    return world.FindScene("EntryPoint") || world.FindScene("TransitionScreen");
}

void HeadlessGame::Step() {
    Application& game = Running();
    // Adds a sixtieth as a double, not the float `FrameSeconds`, to keep rounding errors small
    // over the 216,000 frames of an hour. It comes before the frame, which therefore sees the new
    // time.
    _elapsed += duration<double>(1) / FramesIn(1);
    const double ranBefore = ThreadMilliseconds();
    const double simulation = Milliseconds([&] { game.Step(FrameSeconds); });
    const double ran = ThreadMilliseconds() - ranBefore;
    _simulatedSinceDrawn += ran;
    std::optional<Stats::Drawing> drawing;
    // With `--draw-every 3`, the frames 3, 6 and 9 are drawn.
    if (_options.Draw && ++_frames % _options.DrawEvery == 0) {
        Display& display = GetDisplay();
        DrawStats drawn;
        const double workedBefore = ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double took = Milliseconds([&] { drawn = display.Draw(); });
        const double worked = ClockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        // Threads of the renderer may go on working after `Draw` returns, so the work is the
        // processor time of the whole process since the last drawing, less the simulation in
        // between. If it stood at 100 ms then and at 130 ms now, with 12 ms simulated, the drawing
        // cost 18 ms. The first drawing has nothing to count from and takes the time within the
        // call.
        const double work =
            _workedWhenDrawn ? worked - *_workedWhenDrawn - _simulatedSinceDrawn : worked - workedBefore;
        drawing = {took, work, drawn.DrawCalls, drawn.Triangles, drawn.ShadowsDrawnWhole};
        _workedWhenDrawn = worked;
        _simulatedSinceDrawn = 0;
    }
    _stats.AddFrame({simulation, ran}, drawing, IsLoading());
    // What is heard keeps to the speakers' pace, so that the sounds come as far apart as a player hears them.
    if (_options.Sound) {
        const auto now = steady_clock::now();
        // Each frame is due one frame after the last was. A late one is due now instead, so the
        // game does not rush to catch up; the first is late in this sense, as `_paced` starts at
        // the clock's epoch.
        _paced = std::max(_paced + duration_cast<steady_clock::duration>(duration<double>(FrameSeconds)), now);
        std::this_thread::sleep_until(_paced);
    }
    // `Close` destroys the application, so `game` must not be used after this line.
    if (game.WantsToQuit()) Close();
    ThrowIfFailed();
}

void HeadlessGame::Wait(float seconds) {
    // If the game quits during the wait, the next `Step` throws.
    for (int frame = FramesIn(seconds); frame > 0; --frame) Step();
}

void HeadlessGame::Background(std::chrono::seconds away) {
    Running().SetPaused(true);
    // The calendar moves while the game is paused, so the game finds the time gone when it comes
    // back. The step after that lets it respond.
    MoveClock(away);
    Running().SetPaused(false);
    Step();
}

void HeadlessGame::Tap(Vec2 point) {
    // A drag that goes nowhere: with the press and the release it takes 5 frames, 3 of them
    // holding.
    Drag(point, point, TapSeconds);
}

void HeadlessGame::Drag(Vec2 from, Vec2 to, float seconds) {
    Global<Input>().Press(0, from);
    Step();
    // At least one frame, so that the division below is never by zero and the last move lands on
    // `to`.
    const int frames = std::max(FramesIn(seconds), 1);
    for (int frame = 1; frame <= frames; ++frame) {
        Global<Input>().Move(0, Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
        Step();
    }
    Global<Input>().Release(0, to);
    Step();
}

void HeadlessGame::Pinch(float factor) {
    Input& input = Global<Input>();
    const Vec2 centre = ScreenSize() / 2.f;
    // Half the distance between the fingers at the start, chosen so that the closest point is the
    // same whichever way they go. On a screen 540 wide, a factor of 2 goes from 81 pixels to 162,
    // and 0.5 from 162 to 81. The factor must be above zero.
    const Vec2 first(PinchGap * centre.x / std::min(factor, 1.f), 0);
    const Vec2 last = first * factor;
    const auto place = [&](void (Input::*report)(int, Vec2), Vec2 reach) {
        (input.*report)(0, centre - reach);
        (input.*report)(1, centre + reach);
        Step();
    };

    place(&Input::Press, first);
    // The fingers rest for the second half, as a hand does while the view settles.
    const int frames = FramesIn(PinchSeconds);
    for (int frame = 1; frame <= frames; ++frame) {
        place(&Input::Move, Lerp(first, last, 2.f * static_cast<float>(frame) / static_cast<float>(frames)));
    }
    place(&Input::Release, last);
}

void HeadlessGame::SaveShot(const std::filesystem::path& name) {
    // Without a folder of its own, a run's pictures go to the checkout's build/shots, never among its sources.
    const std::filesystem::path folder =
        _options.Shots.empty() ? Content::DefaultFolder().parent_path() / "build" / "shots" : _options.Shots;
    const std::filesystem::path file = folder / name;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // Draws afresh, so a shot needs no `--draw`.
    GetDisplay().Draw();
    GetDisplay().SavePng(file);
}

std::optional<DeviceHoldings> HeadlessGame::Holdings() const {
    if (!_display) return std::nullopt;
    return _display->Holdings();
}

Vec2 HeadlessGame::ScreenSize() const {
    return *_options.Size;
}

bool HeadlessGame::HasLogged(std::string_view text) const {
    // Searches the distinct texts of all launches so far, for any that contains `text`.
    return std::ranges::any_of(_logTexts, [text](const std::string& line) { return line.find(text) != line.npos; });
}

void HeadlessGame::ThrowIfFailed() {
    // Cleared as it is thrown, so one error is reported once.
    if (_firstError) throw Error("the game logged an error: {}", *std::exchange(_firstError, std::nullopt));
}

void HeadlessGame::OnLog(LogLevel level, const std::string& text) {
    if (_isBeingKilled) return;
    if (!_options.Quiet) Log::Print(level, text);
    // A repeated text gives back the string already in the set. The set's strings stay in place
    // when it grows, so the views in `_log` remain valid.
    _log.push_back(*_logTexts.insert(text).first);
    const auto isInText = [&](const std::string& allowed) { return text.find(allowed) != text.npos; };
    // Judged at the moment of logging: an error allowed afterwards still fails the script.
    if (level == LogLevel::Error && !_firstError && std::ranges::none_of(_allowed, isInText)) _firstError = text;
}

Application& HeadlessGame::Running() const {
    if (!_application) throw Error("the game has quit");
    return *_application;
}

Display& HeadlessGame::GetDisplay() {
    // Made at the first need and kept by this object, so it serves later launches too.
    if (!_display) _display = std::make_unique<Display>(Display::Mode::Offscreen, _options.Size, _options.SceneScale);
    return *_display;
}

} // namespace greenhold::script
