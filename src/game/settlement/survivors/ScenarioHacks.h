#pragma once

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {
class GameObserversUpdater;
} // namespace greenhold

namespace greenhold::settlement {

class LocationSurvivors;

struct ScenarioHacksSettings : Asset {
    // When Zezeziv leaves the settlement; a scene without it keeps him.
    ObserverTriggerInfo ZezezivTurnOff;

    DESCRIBE(ScenarioHacksSettings, (Asset), ZezezivTurnOff);
};

// Fixes of the story that the scene needs once its survivors are there: Zezeziv goes when the story takes him. Owned by
// the settlement's context.
class ScenarioHacks : public Service, public IInitializable {
public:
    static constexpr int Order = 2147483646;

    ScenarioHacks(const ScenarioHacksSettings& settings, LocationSurvivors& survivors, GameObserversUpdater& triggers)
        : _settings(settings), _survivors(survivors), _triggers(triggers) {}

    void Initialize() override;

private:
    void TurnOffZezeziv();

    const ScenarioHacksSettings& _settings;
    LocationSurvivors& _survivors;
    GameObserversUpdater& _triggers;
};

} // namespace greenhold::settlement
