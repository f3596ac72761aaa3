/*
 * Runs the game in a desktop window. `Play` makes the display, its events and the game, then
 * loops: deliver input, apply the pause, step the game by the real time that passed, draw, and
 * wait out the rest of the frame. The loop ends when the window is closed or the game wants to
 * quit, and `Close` then makes the last save. `main` turns an exception from `Play` into a line on
 * stderr and exit status 1.
 */
#include <chrono>
#include <ctime>
#include <random>
#include <thread>

#include "app/Application.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "game/core/cheats/DeveloperMode.h"
#include "platform/Display.h"
#include "platform/LocalServices.h"
#include "platform/OpenAlDevice.h"
#include "platform/WindowEvents.h"

namespace greenhold {
namespace {

using Clock = std::chrono::steady_clock;

// A little under a sixtieth, so that on a 60 Hz display the wait for the picture sets the pace, and this does not.
constexpr std::chrono::microseconds ShortestFrame{16'000};

// The time is read anew at each call, but the offset from UTC is taken once, here; two hours east
// gives 7200 seconds.
WallClock SystemClock() {
    using namespace std::chrono;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {[] { return floor<milliseconds>(system_clock::now()); }, seconds(local.tm_gmtoff)};
}

void Play(const Options& options) {
    Display display(Display::Mode::Window, options.Size, options.SceneScale);
    WindowEvents events(display);
    const Surroundings desktop{
        .Clock = SystemClock(),
        .Seed = std::random_device()(),
        .ScreenSize = display.ScreenSize(),
        .Locale = SystemLocale(),
    };
    Application game(options, desktop);
    Global<Audio>().Connect(OpenAlDevice::OpenSpeakers());
    // This has to wait until `game` exists, because its constructor runs `IsCheats::Check`.
    if (!options.Scene.empty() && !IsCheats::Enabled()) throw Error("--scene works only in developer mode");
    game.Start(options.Scene);

    Clock::time_point lastFrame = Clock::now();
    while (!game.WantsToQuit()) {
        events.Deliver(Global<Input>(), IsCheats::Enabled());
        if (events.IsClosed()) break;
        game.SetPaused(events.IsMinimised());
        if (events.IsMinimised()) {
            events.Wait();
            // Restarts the measure, so that the time spent minimised does not reach the game as
            // one huge frame.
            lastFrame = Clock::now();
            continue;
        }

        const Clock::time_point now = Clock::now();
        Global<Screen>().Size = display.ScreenSize();
        game.Step(std::chrono::duration<float>(now - std::exchange(lastFrame, now)).count());
        Guarded(typeid(Display), [&] { display.Draw(); });
        // A frame that leaves time to spare is shown before the wait, not after it.
        if (Clock::now() < now + ShortestFrame) Guarded(typeid(Display), [&] { display.ShowDrawn(); });
        std::this_thread::sleep_until(now + ShortestFrame);
    }
    // An exception in the loop skips this, and destroying `game` then counts as a kill: nothing
    // more is written.
    game.Close();
}

} // namespace
} // namespace greenhold

int main(int argc, char** argv) {
    greenhold::Options options;
    if (const auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    try {
        greenhold::Play(options);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "greenhold: {}\n", error.what());
        return 1;
    }
}
