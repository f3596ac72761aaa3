/*
 * Carries a hero's one upgrade in a battle from its points to its effects. A filled progression
 * raises the shared event and then the hero's own, and both lead to Complete, which keeps a set of
 * the heroes it has handled so that neither route applies an upgrade twice. Upgrade then looks up
 * the configuration by the hero's name, applies its stat changes and, after them, what is special
 * to that hero. Initialize has to run before the first upgrade, since it fills the lookup, and
 * Bind has to reach a hero before its progression fills if the hero's own event is to count.
 */
#include "game/battle/road/HeroesUpgrade.h"

#include <algorithm>

#include "game/battle/BattleEvents.h"
#include "game/battle/combat/AreaWeapons.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/road/HeroStatistics.h"
#include "game/battle/run/BossFightStates.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/SquadHealing.h"
#include "game/battle/ui/HeroUpgradeView.h"

namespace greenhold::battle {

REGISTER(HeroUpgradeConfig);
REGISTER(HeroUpgradeConfigsCollection);

// A count of zero or less still adds one point. With a maximum of 3, a count of 5 on top of 1
// point stops at 3 and raises the update once, with the index 2, so listeners get the last point's
// index and not one call for each point.
void HeroUpgradeProgression::Increment(int upgradeCount) {
    if (IsUpgraded()) return;
    // Points beyond the last would light marks that the hero's bar does not have.
    _currentProgression = std::min(_currentProgression + std::max(upgradeCount, 1), MaxProgression);
    ProgressionUpdated.Raise(_hero, _currentProgression - 1);
    if (IsUpgraded()) Complete();
}

// Fills the progression at once, without raising ProgressionUpdated, so a view that listens to it
// lights no points on this path.
void HeroUpgradeProgression::Upgrade() {
    _currentProgression = MaxProgression;
    Complete();
}

void HeroUpgradeProgression::Complete() {
    // The shared event comes first, so CompleteFilled has usually upgraded a squad hero by the
    // time its own event is raised. The hero's own event serves a hero that the squad's lists do
    // not hold.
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
    // Reached only when Operation holds none of the listed values; the stat then stays as it was.
    return value;
}

void HeroUpgradeConfigsCollection::Validate() const {
    // Compares each item with those before it, so each pair is checked once. The items are read
    // without a null check, so an empty slot must not get this far.
    for (std::size_t i = 0; i < _items.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (_items[i]->HeroName == _items[j]->HeroName)
                throw Error("{} has two upgrade configurations", _items[i]->HeroName);
}

void HeroesUpgrade::Inject(GameStatesManager* gameStatesManager) {
    // The first manager given stays; a later call or a null one changes nothing.
    if (!gameStatesManager || _isBossFight) return;
    _isBossFight = [gameStatesManager] {
        // Asked at the time of each upgrade, not when injected, so the answer follows the current
        // state. With no current state the cast gives null and the answer is no.
        return dynamic_cast<const BossFightState*>(gameStatesManager->CurrentState()) != nullptr;
    };
}

void HeroesUpgrade::Initialize() {
    for (const HeroUpgradeConfig* config : _upgradeConfigs) {
        // The check has to come before the assignment, which would otherwise silently replace the
        // earlier configuration.
        if (_configs.Contains(config->HeroName)) throw Error("{} has two upgrade configurations", config->HeroName);
        _configs[config->HeroName] = config;
    }
    if (_events) _events->Upgraded.Subscribe(this, &HeroesUpgrade::CompleteFilled);
}

void HeroesUpgrade::Bind(Hero& hero) {
    hero.UpgradeProgression->Upgraded.Subscribe(this, &HeroesUpgrade::Complete);
}

// The view gets the zero-based index of the newest point, as Increment raises it.
void HeroesUpgrade::Bind(Hero& hero, HeroUpgradeView& view) {
    Bind(hero);
    hero.UpgradeProgression->ProgressionUpdated.Subscribe(&view, &HeroUpgradeView::ActivatePoint);
}

void HeroesUpgrade::CompleteFilled() {
    const HeroesSquad* squad = _heroesFactory ? _heroesFactory->Squad() : nullptr;
    if (!squad) return;
    // A copy keeps the loop valid if an upgrade changes the squad's lists, as one that creates
    // units may do.
    std::vector<Ref<Hero>> heroes(squad->Heroes);
    heroes.insert(heroes.end(), squad->DeadHeroes.begin(), squad->DeadHeroes.end());
    for (const auto& hero : heroes)
        if (hero && hero->UpgradeProgression && hero->UpgradeProgression->IsUpgraded()) Complete(*hero);
}

void HeroesUpgrade::Complete(Hero& hero) {
    // The hero is recorded before the upgrade starts, so an event raised in the middle of it
    // cannot begin a second one.
    if (_completed.insert(&hero).second) Upgrade(hero);
}

void HeroesUpgrade::Upgrade(Hero& hero) {
    if (!hero.IsAlive()) return;
    if (hero.Effects) hero.Effects->ShowUpgradeEffect();
    // An upgrade is applied once.
    hero.UpgradeProgression->Upgraded.Unsubscribe(this, &HeroesUpgrade::Complete);
    const auto* config = _configs.Find(hero.Name);
    if (!config) throw Error("{} has no upgrade configuration", hero.Name);
    // The order matters, because the special part builds on the changed stats. If the
    // configuration adds 0.1 to Friday's critical chance of 0.1, doubling afterwards gives 0.4;
    // the other way round it would be 0.3.
    ApplyStats(hero, **config);
    ApplySpecial(hero, **config);
}

void HeroesUpgrade::ApplyStats(Hero& hero, const HeroUpgradeConfig& config) const {
    auto& attack = hero.Stats.Attack;
    auto& base = hero.Stats.Base;
    // Changes apply in list order, each to the result of the last: a damage of 10 with "add 5" and
    // then "multiply by 2" becomes 30, in reverse order 25.
    for (const auto& change : config.Stats) {
        using enum HeroStatsUpgradeType;
        // For AttackSpeed a value of 1.25 shortens a delay of 0.5 to 0.4. It divides, so it must
        // not be zero.
        switch (change.Type) {
            // Whatever the operation, the value is the factor of the speed.
            case AttackSpeed: attack.AttackDelay /= change.Value; break;
            case Damage: attack.Damage = change.Apply(attack.Damage); break;
            case AttackRange: attack.AttackRange = change.Apply(attack.AttackRange); break;
            case AoeRadius: attack.AoeRadius = change.Apply(attack.AoeRadius); break;
            case AoeDamage: attack.AoeDamage = change.Apply(attack.AoeDamage); break;
            case CriticalChance: attack.CriticalChance = change.Apply(attack.CriticalChance); break;
            case CriticalMultiplier: attack.CriticalMultiplier = change.Apply(attack.CriticalMultiplier); break;
            // The maximum grows; the health that the hero has now stays.
            case Health: base.Health = change.Apply(base.Health); break;
            case Armor: base.Armor = change.Apply(base.Armor); break;
            case ArmorHealth: base.ArmorHealth = change.Apply(base.ArmorHealth); break;
        }
    }
}

// Without an injected states manager there is no boss fight to detect, and the aiming stays as it
// is.
void HeroesUpgrade::AutoAimInBossFight(Hero& hero) const {
    if (_isBossFight && _isBossFight() && hero.Shooting) hero.Shooting->SetAiming(ShootingAiming::AutoAim);
}

void HeroesUpgrade::ApplySpecial(Hero& hero, const HeroUpgradeConfig& config) {
    auto* squad = hero.Owner().GetInParents<HeroesSquad>();
    // Falls back to the hero alone when it stands under no squad. The list is a copy taken at the
    // call, so heroes who join later do not get the bonuses given through it.
    const auto everyone = [&] { return squad ? std::vector(squad->Heroes) : std::vector<Ref<Hero>>{&hero}; };
    switch (hero.Name) {
        case HeroName::Zezeziv:
            hero.UpgradeAppearance();
            hero.SetUpgradeWeapon(config.Weapon);
            if (squad) squad->ApplyCurrentState(hero);
            AutoAimInBossFight(hero);
            break;
        case HeroName::Cowghoul:
            if (config.Weapon) {
                // Works on a copy, so the weapon asset keeps its own stats. The lifetime and
                // penetration of projectiles carry over from the gun in hand, and have to be read
                // before SetUpgradeWeapon replaces it.
                WeaponStats stats = config.Weapon->Stats;
                const auto& current = hero.GetWeaponConfig().Stats;
                stats.ProjectileLifetime = current.ProjectileLifetime;
                stats.ProjectilePenetration = current.ProjectilePenetration;
                hero.SetUpgradeWeapon(*config.Weapon, stats);
            }
            AutoAimInBossFight(hero);
            break;
        case HeroName::Aizek:
            if (config.Weapon) {
                WeaponStats stats = config.Weapon->Stats;
                stats.ProjectilesPerShot = 2;
                hero.SetUpgradeWeapon(*config.Weapon, stats);
            }
            AutoAimInBossFight(hero);
            break;
        case HeroName::Eli:
            // The healing may sit on an object that is still switched off, so inactive ones are
            // searched too.
            if (auto* healing = hero.Owner().GetInChildren<SquadHealing>(Inactive::Include)) healing->Activate();
            hero.SetUpgradeWeapon(config.Weapon);
            AutoAimInBossFight(hero);
            break;
        case HeroName::Simon:
            // The shield is measured after the stat changes: a health of 200 gives it 100.
            if (hero.Shield) hero.Shield->AddShield({.Health = hero.Stats.Health() * 0.5f, .Armor = 0.2f});
            break;
        case HeroName::Micoela:
            if (hero.Shooting) hero.Shooting->SetPenetration(6);
            // A flat addition on top of the configuration's own change: 0.1 becomes 0.5.
            hero.Stats.Attack.CriticalChance += 0.4f;
            break;
        case HeroName::Laslo:
            if (auto* flames = hero.Owner().GetInChildren<FlameThrower>()) flames->MultiplyAttackRange(1.5f, 2.6f);
            for (const auto& each : everyone()) {
                // Only shields that are active at this moment become impenetrable; the upgrade
                // does not give anyone a new one.
                if (!each || !each->Shield || !each->Shield->IsActive()) continue;
                each->Shield->SetImpenetrable();
                if (each->Effects) each->Effects->ShowImpenetrableShieldTag();
            }
            break;
        case HeroName::Dance:
            for (const auto& each : everyone()) {
                if (!each) continue;
                if (each->Shield) each->Shield->AddShield({.Health = each->Stats.Health() * 0.5f, .Armor = 1});
                each->Stats.Attack.Damage *= 1.3f;
            }
            break;
        case HeroName::Sparrow:
            for (const auto& each : everyone()) {
                if (!each) continue;
                auto& health = each->GetHealth();
                const float amount = health.MaxValue() * 0.5f;
                // Taken before Heal, which would shrink it. With 80 of 100 health the heal is 50
                // but only 20 is missing, so the statistic counts 20. Health below zero counts as
                // zero here. The credit goes to the upgraded hero, not to the one healed.
                const float missing = health.MaxValue() - std::max(health.Value(), 0.f);
                health.Heal(amount);
                if (each->Effects) each->Effects->ShowHealOnce();
                if (hero.Statistic) hero.Statistic->AddHealthHealed(std::min(amount, missing));
                each->Stats.Attack.Damage *= 1.1f;
            }
            break;
        case HeroName::Friday:
            hero.Stats.Attack.CriticalChance *= 2;
            if (hero.Shooting) {
                hero.Shooting->SetProjectilesCount(2);
                hero.Shooting->SetSpreadAngle(4);
            }
            break;
        case HeroName::Riruded:
            for (int i = 0; i < 4; ++i) {
                Hero* unit = _heroesFactory ? _heroesFactory->CreateDefaultGreenUnit() : nullptr;
                if (!unit) continue;
                unit->SetWeapon(hero.GetWeaponConfig());
                // Based on InitialDamage, not on the attack damage that ApplyStats changes, so
                // damage changes in the configuration do not reach the units. An initial damage of
                // 100 gives each unit about 27.
                unit->Stats.Attack.Damage = hero.Stats.InitialDamage * 0.27299997f;
                unit->Stats.Base.Health = hero.Stats.Health() * 0.39000002f;
                // Setting the base health moves only the maximum, so the current health has to be
                // set to match.
                unit->GetHealth().SetValue(unit->Stats.Base.Health);
            }
            break;
        case HeroName::Robert:
            if (auto* ring = hero.Owner().GetInChildren<PoisonRing>(Inactive::Include)) {
                // The ring can report damage after the hero is gone, so the callback checks its
                // reference to the hero before it touches the hero's statistic.
                ring->Load(hero.Stats, 1, 0.6f, 1, [statistic = hero.Statistic.get(), self = Ref(&hero)](float damage) {
                    if (self) statistic->AddDealtDamage(damage);
                });
                // Switched on only after loading, so the ring does not start without its stats.
                ring->Owner().SetActive(true);
            }
            if (auto* flames = hero.Owner().GetInChildren<FlameThrower>()) flames->MultiplyAttackRange(1.5f, 2.6f);
            for (const auto& each : everyone())
                if (each) each->GetHealth().SetRegenerationPercent(0.05f, &hero);
            break;
        default: break;
    }
}

} // namespace greenhold::battle
