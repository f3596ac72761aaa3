#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/base/Log.h"
#include "game/core/utility/Device.h"
#include "platform/DataDirectory.h"

namespace greenhold {

// What a run is given by whoever drives it: the desktop, or a script.
struct Surroundings {
    WallClock Clock;
    std::uint64_t Seed = 0;
    Vec2 ScreenSize{1080, 1920};
    DeviceLocale Locale{"en", "en_US"};
    std::function<void(LogLevel, const std::string&)> OnLog = &Log::Print;
};

// One run of the game on one data directory: the engine, the platform's services and the project context.
// Owned by the program. Destroying it without `Close` is the process being killed: nothing more reaches the disk.
class Application {
public:
    // Throws when the data directory is in use or there is no content.
    Application(const Options& options, Surroundings surroundings);
    ~Application();

    // Loads the entry scene, and from there the game's first scene, or the one named.
    void Start(const std::string& scene = {});
    // `seconds` is the real time since the last frame.
    void Step(float seconds) { _engine->Step(seconds); }
    // Going to the background saves the game. No frames are to be stepped until it is back.
    void SetPaused(bool paused);
    bool WantsToQuit() const;
    // Pauses, and takes the scenes down in order. Only destruction may follow. Throws `Error` when the last save
    // failed, so that the program can say so and end with a failing status.
    void Close();

private:
    class Disk;

    DataDirectory _data;
    Scope _logging;
    std::optional<Engine> _engine;
    Disk* _disk = nullptr;
    bool _paused = false;
};

} // namespace greenhold
