#include "game/settlement/survivors/ScenarioHacks.h"

#include "engine/scene/World.h"
#include "game/core/ads/Ads.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {

REGISTER(ScenarioHacksSettings);

void ScenarioHacks::Initialize() {
    _settings.ZezezivTurnOff.AddListener(_triggers, this, &ScenarioHacks::TurnOffZezeziv);
    TurnOffAdsFreeMode();
}

void ScenarioHacks::TurnOffAdsFreeMode() {
    if (Global<World>().ActiveScene().Name() == SceneNames::Main && _estates.GetGroupLevel(EstateGroup::GEC) < 2)
        _estates.GroupUpgraded.Subscribe(this, &ScenarioHacks::OnGroupUpgraded);
    else
        Ads::temp_forcedFreeMode() = false;
}

void ScenarioHacks::OnGroupUpgraded(EstateGroup group, int level) {
    if (group != EstateGroup::GEC || level <= 1) return;
    Ads::temp_forcedFreeMode() = false;
    _estates.GroupUpgraded.Unsubscribe(this);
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
