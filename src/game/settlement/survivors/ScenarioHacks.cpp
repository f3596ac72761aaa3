#include "game/settlement/survivors/ScenarioHacks.h"

#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {

REGISTER(ScenarioHacksSettings);

void ScenarioHacks::Initialize() {
    _settings.ZezezivTurnOff.AddListener(_triggers, this, &ScenarioHacks::TurnOffZezeziv);
}

void ScenarioHacks::TurnOffZezeziv() {
    for (const Ref<InGameSurvivor>& survivor : _survivors.InGame) {
        if (!survivor || survivor->Soul().Data.NameKey != "zezeziv") continue;
        // Kept out of the world rather than destroyed, since the rest of the scene may still hold him.
        Object& shelf = Object::Create("Away");
        shelf.SetActive(false);
        survivor->Owner().SetActive(false);
        survivor->Owner().SetParent(&shelf);
        return;
    }
}

} // namespace greenhold::settlement
