/*
 * Counts enemy deaths by kind, split by the type of the last hit, and carries the counts and the
 * raids won from one run to the next. Each enemy that the registry announces gets a death handler,
 * which adds to one of two public maps. The save behaviour reads and writes those same maps
 * directly, so counting and saving share a single state.
 */
#include "game/settlement/defence/enemies/CombatStatistic.h"

namespace greenhold::settlement {
namespace {

// Saved counts are found again by these keys and the group, so changing one cuts off what earlier
// runs have stored.
constexpr std::string_view KilledTapKey = "killedTap";
constexpr std::string_view KilledSurvKey = "killedSurv";
constexpr std::string_view DefendRaidKey = "defendRaid";
constexpr SaveGroup StatsGroup = SaveGroup::Stats;

} // namespace

CombatStatistic::CombatStatistic(Enemies& enemies) : _enemies(enemies) {
    _enemies.Added.Subscribe(this, &CombatStatistic::OnEnemyAdded);
}

void CombatStatistic::OnEnemyAdded(Destructible& enemy) {
    // After the registry's own handler, so a death is counted once the enemy has left the registry.
    enemy.Die.Subscribe(this, &CombatStatistic::OnDie);
}

void CombatStatistic::OnDie(Destructible& enemy, Destructible::DieArgs args) {
    // One death counts once: the handler lets go of the enemy before it adds to a count.
    enemy.Die.Unsubscribe(this, &CombatStatistic::OnDie);
    // Only the last hit decides. An enemy worn down by taps but finished by a bullet goes to the
    // survivors' map.
    auto& counts = args.LastHitType == DamageType::PlayerTap ? KilledByTap : KilledBySurvivors;
    ++counts[_enemies.GetTempData(enemy).EnemyType];
}

LoadingResultType CombatStatisticSaveBehaviour::Load() {
    using Counts = OrderedMap<EnemyType, int>;
    // Load replaces the maps, so kills counted before it would be lost.
    _statistic.KilledByTap = _saveLoad.Load(KilledTapKey, Counts(), StatsGroup);
    _statistic.KilledBySurvivors = _saveLoad.Load(KilledSurvKey, Counts(), StatsGroup);
    _statistic.SuccessDefendRaidCount = _saveLoad.Load(DefendRaidKey, 0, StatsGroup);
    return LoadingResultType::OK;
}

void CombatStatisticSaveBehaviour::OnAppSave() {
    _saveLoad.Save(KilledTapKey, _statistic.KilledByTap, StatsGroup);
    _saveLoad.Save(KilledSurvKey, _statistic.KilledBySurvivors, StatsGroup);
    _saveLoad.Save(DefendRaidKey, _statistic.SuccessDefendRaidCount, StatsGroup);
}

} // namespace greenhold::settlement
