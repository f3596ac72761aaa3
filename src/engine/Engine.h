#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/base/Global.h"
#include "engine/base/Time.h"

namespace greenhold {

struct EngineSettings {
    std::filesystem::path ContentFolder;
    std::uint64_t Seed = 0;
    // Without one, the calendar starts from a fixed date and follows the frames.
    WallClock Clock;
};

// One run of the game: holds every global, and steps the frame. Owned by the application or by a test.
class Engine {
public:
    explicit Engine(EngineSettings settings);
    // Unloads every scene in order, so services are disposed.
    ~Engine();

    // `seconds` is the real time since the last frame.
    void Step(float seconds);

private:
    Globals _globals;
};

} // namespace greenhold
