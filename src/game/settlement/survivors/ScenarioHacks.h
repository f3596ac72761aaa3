#pragma once

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/estates/EstateGroup.h"

namespace greenhold {
class GameObserversUpdater;
class LevelEstates;
} // namespace greenhold

namespace greenhold::settlement {

class LocationSurvivors;

struct ScenarioHacksSettings : Asset {
    // When Zezeziv leaves the settlement; a scene without it keeps him.
    ObserverTriggerInfo ZezezivTurnOff;

    DESCRIBE(ScenarioHacksSettings, (Asset), ZezezivTurnOff);
};

// Fixes of the story that the scene needs once its survivors are there: Zezeziv goes when the story takes him, and
// the ads' forced free mode ends once the green is past its first level. Owned by the settlement's context.
class ScenarioHacks : public Service, public IInitializable {
public:
    static constexpr int Order = 2147483646;

    ScenarioHacks(const ScenarioHacksSettings& settings, LocationSurvivors& survivors, LevelEstates& estates,
                  GameObserversUpdater& triggers)
        : _settings(settings), _survivors(survivors), _estates(estates), _triggers(triggers) {}

    void Initialize() override;

private:
    void TurnOffAdsFreeMode();
    void TurnOffZezeziv();
    void OnGroupUpgraded(EstateGroup group, int level);

    const ScenarioHacksSettings& _settings;
    LocationSurvivors& _survivors;
    LevelEstates& _estates;
    GameObserversUpdater& _triggers;
};

} // namespace greenhold::settlement
