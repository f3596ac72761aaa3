/*
 * Counts a hero's points towards its upgrade and, once they fill, changes the hero's stats and
 * runs its specials. A filled progression raises the shared event first and then the hero's own;
 * both paths lead to Complete, whose set lets a hero through once. The shared event names no hero,
 * so its handler searches the squad's living and dead. Initialize must have indexed the
 * configurations by then, since Upgrade throws for a living hero whose name it cannot find.
 */
#include "game/battle/squad/HeroesUpgrade.h"

#include <algorithm>

#include "game/battle/BattleEvents.h"
#include "game/battle/BattlePhases.h"
#include "game/battle/combat/AreaWeapons.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroStatistics.h"
#include "game/battle/squad/HeroUpgradeView.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/SquadHealing.h"

namespace greenhold::battle {

REGISTER(HeroUpgradeConfig);
REGISTER(HeroUpgradeConfigsCollection);

// One event covers the whole jump and carries the index of the last point: at 2 points, a count of
// 2 gives min(2 + 2, 3) = 3 and index 2, and completion follows at once.
void HeroUpgradeProgression::Increment(int upgradeCount) {
    if (IsUpgraded()) return;
    // Points beyond the last would light marks that the hero's bar does not have.
    _currentProgression = std::min(_currentProgression + std::max(upgradeCount, 1), MaxProgression);
    ProgressionUpdated.Raise(_hero, _currentProgression - 1);
    if (IsUpgraded()) Complete();
}

// ProgressionUpdated is not raised here, so listeners for single points hear nothing. Completion
// is raised on every call; HeroesUpgrade filters out the repeats.
void HeroUpgradeProgression::Upgrade() {
    _currentProgression = MaxProgression;
    Complete();
}

void HeroUpgradeProgression::Complete() {
    _events.Upgraded.Raise();
    Upgraded.Raise(_hero);
}

float HeroStatsUpgrade::Apply(float value) const {
    switch (Operation) {
        case OperationType::Add: return value + Value;
        case OperationType::Multiply: return value * Value;
        case OperationType::Subtract: return value - Value;
        case OperationType::Divide: return value / Value;
    }
    return value;
}

void HeroStatsUpgrade::ApplyTo(UnitStats& stats) const {
    auto& attack = stats.Attack;
    auto& base = stats.Base;
    using enum HeroStatsUpgradeType;
    // For AttackSpeed, a Value of 2 cuts a delay of 1 to 0.5.
    switch (Type) {
        // Whatever the operation, the value is the factor of the speed.
        case AttackSpeed: attack.AttackDelay /= Value; break;
        case Damage: attack.Damage = Apply(attack.Damage); break;
        case AttackRange: attack.AttackRange = Apply(attack.AttackRange); break;
        case AoeRadius: attack.AoeRadius = Apply(attack.AoeRadius); break;
        case AoeDamage: attack.AoeDamage = Apply(attack.AoeDamage); break;
        case CriticalChance: attack.CriticalChance = Apply(attack.CriticalChance); break;
        case CriticalMultiplier: attack.CriticalMultiplier = Apply(attack.CriticalMultiplier); break;
        case Health: base.Health = Apply(base.Health); break;
        case Armor: base.Armor = Apply(base.Armor); break;
        case ArmorHealth: base.ArmorHealth = Apply(base.ArmorHealth); break;
    }
}

void HeroUpgradeConfigsCollection::Validate() const {
    for (std::size_t i = 0; i < _items.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (_items[i]->HeroName == _items[j]->HeroName)
                throw Error("{} has two upgrade configurations", _items[i]->HeroName);
}

// A check that is already set wins over the battle's flow. The phases are asked afresh at each
// upgrade, so they must outlive this service.
void HeroesUpgrade::Inject(IBattlePhases* phases) {
    if (!phases || _isBossFight) return;
    _isBossFight = [phases] { return phases->IsBossFight(); };
}

void HeroesUpgrade::Initialize() {
    for (const HeroUpgradeConfig* config : _upgradeConfigs) {
        if (_configs.Contains(config->HeroName)) throw Error("{} has two upgrade configurations", config->HeroName);
        _configs[config->HeroName] = config;
    }
    if (_events) _events->Upgraded.Subscribe(this, &HeroesUpgrade::CompleteFilled);
}

void HeroesUpgrade::Bind(Hero& hero) {
    hero.UpgradeProgression->Upgraded.Subscribe(this, &HeroesUpgrade::Complete);
}

void HeroesUpgrade::Bind(Hero& hero, HeroUpgradeView& view) {
    Bind(hero);
    hero.UpgradeProgression->ProgressionUpdated.Subscribe(&view, &HeroUpgradeView::ActivatePoint);
}

void HeroesUpgrade::CompleteFilled() {
    const HeroesSquad* squad = _heroesFactory ? _heroesFactory->Squad() : nullptr;
    if (!squad) return;
    const auto completeFilled = [this](Hero& hero) {
        if (hero.UpgradeProgression && hero.UpgradeProgression->IsUpgraded()) Complete(hero);
    };
    // An upgrade may bring new units along; they are not among those filled now.
    squad->ApplyToUnits(completeFilled);
    // The dead are marked as done, so that one revived later is not upgraded then.
    for (const Ref<Hero>& hero : std::vector(squad->DeadHeroes()))
        if (hero) completeFilled(*hero);
}

// The hero is recorded before the upgrade runs, so an event raised during it cannot start a second
// one. A dead hero is recorded too, though Upgrade then returns without changing it.
void HeroesUpgrade::Complete(Hero& hero) {
    if (_completed.insert(&hero).second) Upgrade(hero);
}

// The once-only guard lies in Complete: a direct call neither consults nor records it.
void HeroesUpgrade::Upgrade(Hero& hero) {
    if (!hero.IsAlive()) return;
    if (hero.Effects) hero.Effects->ShowUpgradeEffect();
    // An upgrade is applied once.
    hero.UpgradeProgression->Upgraded.Unsubscribe(this, &HeroesUpgrade::Complete);
    const auto* config = _configs.Find(hero.Name);
    if (!config) throw Error("{} has no upgrade configuration", hero.Name);
    // Changes build on each other in list order: 10 with Add 5 and then Multiply 2 gives 30, the
    // other way round 25.
    for (const auto& change : (*config)->Stats) change.ApplyTo(hero.Stats);
    const HeroSpecialContext context{.Upgraded = hero,
                                     .Config = **config,
                                     .Squad = hero.Owner().GetInParents<HeroesSquad>(),
                                     .Factory = _heroesFactory,
                                     .IsBossFight = _isBossFight && _isBossFight()};
    // Specials run after the stat changes and share one reading of the boss fight, which is false
    // when no check is set.
    for (const auto& special : (*config)->Specials)
        if (special) special->Apply(context);
}

} // namespace greenhold::battle
