#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/ui/BaseUI.h"

namespace greenhold {
class BattleLevelsProgression;
class ISaveLoad;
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

// The levels whose warning has been shown, in the file outside the save groups, for the location they belong to.
struct StrongEnemyAlertRecord {
    static constexpr const char* Key = "StrongEnemyAlertSeen";

    int Location = 0;
    std::vector<int> Levels;

    DESCRIBE(StrongEnemyAlertRecord, (), Location, Levels);
};

// On a level whose reward names a boss, warns once as the first boss of the road comes; the same level warns no more
// on later visits. Owned by the battle's context.
class StrongEnemyAlert : public Service, public IInitializable {
public:
    StrongEnemyAlert(const BattleLevelsProgression& progression, const LevelsRewardsDistributor& rewards, UIFactory& ui,
                     EnemiesFactory& enemies, ISaveLoad& saves)
        : _levelsProgression(progression),
          _levelsRewards(rewards),
          _uiFactory(ui),
          _enemiesFactory(enemies),
          _saves(saves) {}

    void Initialize() override;
    // Whether this battle waits for its boss to warn of it.
    bool IsTracking() const { return _isTracking; }
    void TryShowView(EnemyPowerType type);

private:
    void SetTrackingType();
    bool WasShownHere() const;
    void RememberShown();

    const BattleLevelsProgression& _levelsProgression;
    const LevelsRewardsDistributor& _levelsRewards;
    UIFactory& _uiFactory;
    EnemiesFactory& _enemiesFactory;
    ISaveLoad& _saves;
    EnemyPowerType _trackingType = EnemyPowerType::Common;
    bool _isTracking = false;
};

} // namespace greenhold::battle
