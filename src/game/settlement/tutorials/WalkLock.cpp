/*
 * Narrows touches to a walkthrough's targets: Allow swaps the list, and Apply compares the wanted
 * lock with the applied one, calling the pointer system only when they differ.
 */
#include "game/settlement/tutorials/WalkLock.h"

#include "engine/base/Global.h"
#include "engine/ui/PointerSystem.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold::settlement {

void WalkLock::Allow(std::vector<Ref<Object>> targets) {
    _allowed = std::move(targets);
    Global<PointerSystem>().Unlock(_owner);
    // The old lock is gone, so Apply must start from false; true against true would return early
    // and leave the new targets without a lock.
    _isApplied = false;
    Apply();
}

void WalkLock::Apply() {
    const bool isCovered =
        _windows.IsAnyWindowOpened(WindowLayer::Popup) ||
        (_isOnMainPanel() && _windows.GetWindow(WindowKey::MainPanel).State() != WindowState::Opened);
    const bool shouldLock = !_allowed.empty() && !isCovered;
    if (shouldLock == _isApplied) return;
    _isApplied = shouldLock;
    if (shouldLock)
        Global<PointerSystem>().LockTouches(_owner, _allowed);
    else
        Global<PointerSystem>().Unlock(_owner);
}

} // namespace greenhold::settlement
