#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/base/Event.h"
#include "engine/base/Global.h"
#include "engine/input/Input.h"

namespace greenhold {

// The switch of developer mode, which is decided at start-up and holds for the run. It is on when the content has a
// file "EnableCheats", or the save directory a marker directory "razed ederuvar".
class IsCheats {
public:
    // Within the save directory.
    static constexpr auto MarkerDirectory = "razed ederuvar";

    static void Check();
    // In developer mode, puts up the frame-rate monitor for the rest of the run.
    static void ShowFps();
    static bool Enabled() { return Global<IsCheats>()._enabled; }
    // A key that a developer's aid answers to went down in this frame; in a player's game, never.
    static bool WasAidKeyPressed(Key key);
    // Whether the cheat drawer starts open.
    static bool Opened() { return Global<IsCheats>()._opened; }

private:
    bool _enabled = false;
    bool _opened = false;
};

// The names of the situations that the game is in, such as "main"; a cheat is shown in those it suits. One for the run.
class DevContext {
public:
    static void AddContext(const std::string& name);
    static void RemoveContext(const std::string& name);
    static bool HasContext(std::string_view name) { return Global<DevContext>()._contexts.contains(name); }
    // Raised only by a real change.
    static Event<>& Changed() { return Global<DevContext>()._changed; }

private:
    std::set<std::string, std::less<>> _contexts;
    Event<> _changed;
};

} // namespace greenhold
