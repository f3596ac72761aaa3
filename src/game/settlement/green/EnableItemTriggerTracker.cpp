/*
 * Switches a list of objects off at the start and asks each frame whether a trigger has happened,
 * switching them on once it has.
 */
#include "game/settlement/green/EnableItemTriggerTracker.h"

#include "engine/scene/Object.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold::settlement {

REGISTER(EnableItemTriggerTracker);

void EnableItemTriggerTracker::ShowItems() {
    _isShown = true;
    for (const Ref<Object>& item : _items)
        if (item) item->SetActive(true);
}

void EnableItemTriggerTracker::HideItems() {
    _isShown = false;
    for (const Ref<Object>& item : _items)
        if (item) item->SetActive(false);
}

void EnableItemTriggerTracker::OnUpdate() {
    // The flag is tested first, so the trigger is asked no more once the items are shown.
    if (!_isShown && _observer && _triggers && _triggers->IsHappened(*_observer)) ShowItems();
}

} // namespace greenhold::settlement
