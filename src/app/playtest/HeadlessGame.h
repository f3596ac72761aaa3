#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/Application.h"
#include "app/playtest/Stats.h"

namespace greenhold {
class Display;
}

namespace greenhold::script {

// The real game on a pretend phone: a calendar that follows the frames, fingers, and a screen that is drawn only when
// asked. It can be closed and launched again on the same data. Owned by a playtest.
// Whatever lets time pass throws `Error` once the game has logged an error that was not allowed.
class HeadlessGame {
public:
    static constexpr float FrameSeconds = 1.f / 60;

    explicit HeadlessGame(PlaytestOptions options);
    ~HeadlessGame();

    void Launch();
    // Called at each launch once the game is made, before it starts: for a tool that watches what it does.
    std::function<void()> Launched;
    // From the next launch on, as `--skip-intro` does.
    void SkipIntro() { _options.SkipIntro = true; }
    // From now on, the developers' exchange of saves is at that address.
    void SetSavesService(const std::string& address);
    void Close();
    void Kill();
    // False also after the game has quit by itself.
    bool IsRunning() const { return _application != nullptr; }
    // True while the entry scene or the transition screen is up.
    bool IsLoading() const;

    void Step();
    void Wait(float seconds);
    void Background(std::chrono::seconds away);
    void MoveClock(std::chrono::seconds by) { _elapsed += by; }
    // On the wall clock, since the first launch.
    std::chrono::duration<double> Elapsed() const { return _elapsed; }

    // Points are screen pixels.
    void Tap(Vec2 point);
    void Drag(Vec2 from, Vec2 to, float seconds);
    void Pinch(float factor);

    // Named within the options' shots folder.
    void SaveShot(const std::filesystem::path& name);
    Vec2 ScreenSize() const;
    const std::filesystem::path& DataDirectory() const { return _options.DataDirectory; }
    Stats& Figures() { return _stats; }
    // What the graphics device keeps; nothing before the first drawn frame.
    std::optional<DeviceHoldings> Holdings() const;

    void Allow(std::string error) { _allowed.push_back(std::move(error)); }
    bool HasLogged(std::string_view text) const;
    void ThrowIfFailed();
    // In the order logged; each views a text that is kept once, however often it was logged.
    const std::vector<std::string_view>& LogLines() const { return _log; }

private:
    void OnLog(LogLevel level, const std::string& text);
    Application& Running() const;
    Display& GetDisplay();

    PlaytestOptions _options;
    std::optional<TemporaryDirectory> _scratch;
    std::chrono::duration<double> _elapsed{};
    // Hours of play repeat the same few texts.
    std::unordered_set<std::string> _logTexts;
    std::vector<std::string_view> _log;
    std::vector<std::string> _allowed;
    std::optional<std::string> _firstError;
    Stats _stats;
    int _launches = 0;
    int _frames = 0;
    // The time that all the program's threads had run when the last frame was given to the renderer, and what of it
    // since then was simulation; none before the first.
    std::optional<double> _workedWhenDrawn;
    double _simulatedSinceDrawn = 0;
    // With sound: the wall time that the last frame was due.
    std::chrono::steady_clock::time_point _paced;
    bool _isBeingKilled = false;
    std::unique_ptr<Display> _display;
    std::unique_ptr<Application> _application;
};

} // namespace greenhold::script
