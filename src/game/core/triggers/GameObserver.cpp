/*
 * Reads trigger references from content and loads the game's triggers from a folder, refusing a
 * folder in which two share an id.
 */
#include "game/core/triggers/GameObserver.h"

#include <algorithm>
#include <map>

#include "engine/assets/Content.h"

namespace greenhold {

REGISTER(GameObserversList);
REGISTER(LocationStartedObserver);
REGISTER(ForcedObserver);
REGISTER(FirstDeadWorkerObserver);
REGISTER(CryoCapsuleObserver);

void ObserverTriggerInfo::Read(const Value& value, Reader& reader) {
    // Anything but a map is taken as the trigger alone, and the order fields keep their defaults.
    if (value.IsMap())
        TypeInfoOf<ObserverTriggerInfo>().Read(value, this, reader);
    else
        greenhold::Read(value, Trigger, reader);
}

Value ObserverTriggerInfo::Write(Writer& writer) const {
    return TypeInfoOf<ObserverTriggerInfo>().Write(this, writer);
}

std::vector<GameObserver*> GameObserversList::Observers() const {
    return Content::LoadFolder<GameObserver>(_folder);
}

void GameObserversList::CheckContent() const {
    std::map<int, const GameObserver*> byId;
    // Ids default to 0, so two triggers left without one clash here too.
    for (const GameObserver* trigger : Observers())
        if (const auto [first, isNew] = byId.emplace(trigger->Id, trigger); !isNew)
            throw Error("{} and {} both have the id {}", first->second->Path(), trigger->Path(), trigger->Id);
}

} // namespace greenhold
