#pragma once

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/ui/BaseUI.h"

namespace greenhold {
class BattleLevelsProgression;
class LevelsRewardsDistributor;
} // namespace greenhold

namespace greenhold::battle {

class EnemiesFactory;
class UIFactory;

// The banner that warns of the level's boss: it shows for a while from the moment it is enabled, bows out and goes.
class StrongEnemyAlertView : public BaseUI {
private:
    void OnEnable() override { Run(); }
    Task<> Run();

    float _activeTime = 2;
    Ref<Object> _content;

    DESCRIBE(StrongEnemyAlertView, (BaseUI), _activeTime, _content);
};

// On a level whose reward names a boss, warns as the first boss of the road comes, once a battle. Owned by the battle's
// context.
class StrongEnemyAlert : public Service, public IInitializable {
public:
    StrongEnemyAlert(const BattleLevelsProgression& progression, const LevelsRewardsDistributor& rewards, UIFactory& ui,
                     EnemiesFactory& enemies)
        : _levelsProgression(progression), _levelsRewards(rewards), _uiFactory(ui), _enemiesFactory(enemies) {}

    void Initialize() override;
    // Whether this battle waits for its boss to warn of it.
    bool IsTracking() const { return _isTracking; }
    void TryShowView(EnemyPowerType type);

private:
    void SetTrackingType();

    const BattleLevelsProgression& _levelsProgression;
    const LevelsRewardsDistributor& _levelsRewards;
    UIFactory& _uiFactory;
    EnemiesFactory& _enemiesFactory;
    EnemyPowerType _trackingType = EnemyPowerType::Common;
    bool _isTracking = false;
};

} // namespace greenhold::battle
