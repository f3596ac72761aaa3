#pragma once

#include "engine/base/OrderedMap.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/combat/Enemies.h"

namespace greenhold::settlement {

// Kills per kind of enemy, by the player's taps and by anything else, and the raids won, for the tasks to read. Owned
// by the settlement's context.
class CombatStatistic : public Service {
public:
    explicit CombatStatistic(Enemies& enemies);

    // A kind that is missing counts 0.
    int KilledByTapOf(EnemyType type) const { return CountOf(KilledByTap, type); }
    int KilledBySurvivorsOf(EnemyType type) const { return CountOf(KilledBySurvivors, type); }

    OrderedMap<EnemyType, int> KilledBySurvivors;
    OrderedMap<EnemyType, int> KilledByTap;
    int SuccessDefendRaidCount = 0;

private:
    static int CountOf(const OrderedMap<EnemyType, int>& counts, EnemyType type) {
        const int* found = counts.Find(type);
        return found ? *found : 0;
    }
    void OnEnemyAdded(Destructible& enemy);
    void OnDie(Destructible& enemy, Destructible::DieArgs args);

    Enemies& _enemies;
};

// Keeps the kill counts and the raids won of the location between runs. Owned by the settlement's context.
class CombatStatisticSaveBehaviour : public Service, public ISaveBehaviour {
public:
    CombatStatisticSaveBehaviour(CombatStatistic& statistic, ISaveLoad& saveLoad)
        : _statistic(statistic), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    CombatStatistic& _statistic;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
