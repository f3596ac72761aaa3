/*
 * Raises the entry event for a hero's collider, clearing the flag first so a handler cannot
 * re-trigger it.
 */
#include "game/battle/road/FinishCondition.h"

#include "game/battle/squad/Hero.h"

namespace greenhold::battle {

REGISTER(FinishBattleTrigger);

void HeroEntryTrigger::OnTriggerEnter(Collider& other) {
    if (!_isActive || !other.Owner().GetInParents<Hero>()) return;
    _isActive = false;
    Entered.Raise();
}

} // namespace greenhold::battle
