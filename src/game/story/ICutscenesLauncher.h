#pragma once

#include "engine/di/Lifecycle.h"

namespace greenhold {

// Whether a story cutscene has the screen, for those that must keep still meanwhile.
class ICutscenesLauncher {
public:
    virtual ~ICutscenesLauncher() = default;
    virtual bool IsPlaying() const = 0;
};

// For a scene without cutscenes.
class DummyCutscenesLauncher : public Service, public ICutscenesLauncher {
public:
    bool IsPlaying() const override { return false; }
};

} // namespace greenhold
