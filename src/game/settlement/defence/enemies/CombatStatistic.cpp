#include "game/settlement/defence/enemies/CombatStatistic.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view KilledTapKey = "killedTap";
constexpr std::string_view KilledSurvKey = "killedSurv";
constexpr std::string_view DefendRaidKey = "defendRaid";
constexpr SaveGroup Group = SaveGroup::Stats;

} // namespace

CombatStatistic::CombatStatistic(Enemies& enemies) : _enemies(enemies) {
    _enemies.Added.Subscribe(this, &CombatStatistic::OnEnemyAdded);
}

void CombatStatistic::OnEnemyAdded(Destructible& enemy) {
    // After the registry's own handler, so a death is counted once the enemy has left the registry.
    enemy.Die.Subscribe(this, &CombatStatistic::OnDie);
}

void CombatStatistic::OnDie(Destructible& enemy, Destructible::DieArgs args) {
    enemy.Die.Unsubscribe(this, &CombatStatistic::OnDie);
    auto& counts = args.LastHitType == DamageType::PlayerTap ? KilledByTap : KilledBySurvivors;
    ++counts[_enemies.GetTempData(enemy).EnemyType];
}

LoadingResultType CombatStatisticSaveBehaviour::Load() {
    using Counts = OrderedMap<EnemyType, int>;
    _statistic.KilledByTap = _saveLoad.Load(KilledTapKey, Counts(), Group);
    _statistic.KilledBySurvivors = _saveLoad.Load(KilledSurvKey, Counts(), Group);
    _statistic.SuccessDefendRaidCount = _saveLoad.Load(DefendRaidKey, 0, Group);
    return LoadingResultType::OK;
}

void CombatStatisticSaveBehaviour::OnAppSave() {
    _saveLoad.Save(KilledTapKey, _statistic.KilledByTap, Group);
    _saveLoad.Save(KilledSurvKey, _statistic.KilledBySurvivors, Group);
    _saveLoad.Save(DefendRaidKey, _statistic.SuccessDefendRaidCount, Group);
}

} // namespace greenhold::settlement
