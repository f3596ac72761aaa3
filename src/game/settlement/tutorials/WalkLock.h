#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Object.h"

namespace greenhold {
class WindowsManager;
}

namespace greenhold::settlement {

// A walkthrough's hold on the touches: only its targets take one, and only while nothing covers them. A popup that
// comes over the walkthrough is the player's to close, and so is a window over the main panel while the hand is on
// one of its buttons. The lock is the owner's: it ends with it.
class WalkLock {
public:
    WalkLock(Scope& owner, const WindowsManager& windows, std::function<bool()> isOnMainPanel)
        : _owner(owner), _windows(windows), _isOnMainPanel(std::move(isOnMainPanel)) {}

    // Only these take touches from now on; none lets every touch through.
    void Allow(std::vector<Ref<Object>> targets);
    // Once a frame, since what covers the targets comes and goes.
    void Apply();
    void Clear() { Allow({}); }

private:
    Scope& _owner;
    const WindowsManager& _windows;
    std::function<bool()> _isOnMainPanel;
    std::vector<Ref<Object>> _allowed;
    bool _isApplied = false;
};

} // namespace greenhold::settlement
