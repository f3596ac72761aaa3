/*
 * Carries out the extra effects of a hero's upgrade, each a small object that reads its own
 * settings and acts on the context it is given. Effects hold no state between calls, so what one
 * leaves behind on the hero, such as a weapon or a shield, is what the next one finds, and their
 * order matters. Those that can reach the whole squad go through `ForEach`; the others touch the
 * upgraded hero, its children or the units they create. Parts that a hero may lack are mostly
 * checked first, and the effect is then skipped.
 */
#include "game/battle/squad/HeroSpecials.h"

#include <algorithm>

#include "game/battle/combat/AreaWeapons.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroStatistics.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/battle/squad/SquadHealing.h"

namespace greenhold::battle {

REGISTER(WearUpgradedAppearance);
REGISTER(TakeUpgradeWeapon);
REGISTER(RejoinSquadState);
REGISTER(AimByItselfInBossFight);
REGISTER(ChangeStat);
REGISTER(AddShield);
REGISTER(MakeShieldsImpenetrable);
REGISTER(SetPenetration);
REGISTER(SetProjectiles);
REGISTER(LengthenFlames);
REGISTER(HealSquad);
REGISTER(CallGreenUnits);
REGISTER(LightPoisonRing);
REGISTER(RegenerateSquad);
REGISTER(ActivateSquadHealing);

// Without a squad, a request for the whole squad falls back to the upgraded hero alone, so callers
// need no case of their own. The actions passed here hold locals by reference and have to finish
// before `Apply` returns.
void HeroSpecialContext::ForEach(bool wholeSquad, const std::function<void(Hero&)>& action) const {
    if (wholeSquad && Squad)
        Squad->ApplyToUnits(action);
    else
        action(Upgraded);
}

void WearUpgradedAppearance::Apply(const HeroSpecialContext& context) const {
    context.Upgraded.UpgradeAppearance();
}

void TakeUpgradeWeapon::Apply(const HeroSpecialContext& context) const {
    const WeaponConfig* weapon = context.Config.Weapon;
    Hero& hero = context.Upgraded;
    // With nothing to override, the configuration's weapon goes to the hero as it is.
    if (!KeepFlightAndPenetration && ProjectilesPerShot == 0) {
        hero.SetUpgradeWeapon(weapon);
        return;
    }
    if (!weapon) return;
    // A copy, so that the overrides below stay with this hero and leave the shared configuration
    // as it was.
    WeaponStats stats = weapon->Stats;
    if (KeepFlightAndPenetration) {
        // Has to be read before `SetUpgradeWeapon`, while the hero's configuration is still that
        // of the gun in hand.
        const auto& current = hero.GetWeaponConfig().Stats;
        stats.ProjectileLifetime = current.ProjectileLifetime;
        stats.ProjectilePenetration = current.ProjectilePenetration;
    }
    if (ProjectilesPerShot > 0) stats.ProjectilesPerShot = ProjectilesPerShot;
    hero.SetUpgradeWeapon(*weapon, stats);
}

void RejoinSquadState::Apply(const HeroSpecialContext& context) const {
    if (context.Squad) context.Squad->ApplyCurrentState(context.Upgraded);
}

void AimByItselfInBossFight::Apply(const HeroSpecialContext& context) const {
    if (context.IsBossFight && context.Upgraded.Shooting) context.Upgraded.Shooting->SetAiming(ShootingAiming::AutoAim);
}

void ChangeStat::Apply(const HeroSpecialContext& context) const {
    const HeroStatsUpgrade change{.Type = Stat, .Operation = Operation, .Value = Value};
    context.ForEach(WholeSquad, [&](Hero& each) { change.ApplyTo(each.Stats); });
}

// The share is taken of the health in each one's stats, not of what it has left: 200 with a share
// of 0.5 gives a shield of 100.
void AddShield::Apply(const HeroSpecialContext& context) const {
    context.ForEach(WholeSquad, [&](Hero& each) {
        if (each.Shield) each.Shield->AddShield({.Health = each.Stats.Health() * HealthShare, .Armor = Armor});
    });
}

void MakeShieldsImpenetrable::Apply(const HeroSpecialContext& context) const {
    context.ForEach(true, [](Hero& each) {
        // Heroes without a standing shield get neither the property nor the tag, so an effect that
        // adds shields has to be listed before this one.
        if (!each.Shield || !each.Shield->IsActive()) return;
        each.Shield->SetImpenetrable();
        if (each.Effects) each.Effects->ShowImpenetrableShieldTag();
    });
}

void SetPenetration::Apply(const HeroSpecialContext& context) const {
    if (context.Upgraded.Shooting) context.Upgraded.Shooting->SetPenetration(Count);
}

void SetProjectiles::Apply(const HeroSpecialContext& context) const {
    if (!context.Upgraded.Shooting) return;
    context.Upgraded.Shooting->SetProjectilesCount(Count);
    context.Upgraded.Shooting->SetSpreadAngle(SpreadAngle);
}

// Acts on the flame thrower found below the hero at this moment; one that a later effect brings in
// is not lengthened.
void LengthenFlames::Apply(const HeroSpecialContext& context) const {
    if (auto* flames = context.Upgraded.Owner().GetInChildren<FlameThrower>())
        flames->MultiplyAttackRange(Factor, EffectScale);
}

void HealSquad::Apply(const HeroSpecialContext& context) const {
    Hero& healer = context.Upgraded;
    context.ForEach(true, [&](Hero& each) {
        auto& health = each.GetHealth();
        const float amount = health.MaxValue() * Share;
        // Measured before the heal, which would change it. At 70 of 100 with a share of 0.5 the
        // amount is 50 but only 30 is missing, so the healer is credited with 30. Health below 0
        // counts as 0.
        const float missing = health.MaxValue() - std::max(health.Value(), 0.f);
        health.Heal(amount);
        if (each.Effects) each.Effects->ShowHealOnce();
        if (healer.Statistic) healer.Statistic->AddHealthHealed(std::min(amount, missing));
    });
}

void CallGreenUnits::Apply(const HeroSpecialContext& context) const {
    const Hero& caller = context.Upgraded;
    for (int i = 0; i < Count; ++i) {
        // A missing factory or a unit that was not created skips just this round of the loop.
        Hero* unit = context.Factory ? context.Factory->CreateDefaultGreenUnit() : nullptr;
        if (!unit) continue;
        unit->SetWeapon(caller.GetWeaponConfig());
        // Based on the caller's initial damage, so damage gained since does not pass on: 10 with a
        // share of 0.5 gives 5.
        unit->Stats.Attack.Damage = caller.Stats.InitialDamage * DamageShare;
        unit->Stats.Base.Health = caller.Stats.Health() * HealthShare;
        // The stat alone does not fill the unit's health, so the current value is set to match it.
        unit->GetHealth().SetValue(unit->Stats.Base.Health);
    }
}

void LightPoisonRing::Apply(const HeroSpecialContext& context) const {
    Hero& hero = context.Upgraded;
    // The ring may be switched off until now, hence the search among inactive children too.
    auto* ring = hero.Owner().GetInChildren<PoisonRing>(Inactive::Include);
    if (!ring) return;
    ring->Load(hero.Stats, Time, DamageMultiplier, DamageDelay,
               [statistic = hero.Statistic.get(), self = Ref(&hero)](float damage) {
                   // The hero owns the statistic, so the raw pointer is good only while the hero
                   // lives; the `Ref` tells whether it still does.
                   if (self) statistic->AddDealtDamage(damage);
               });
    // Switched on last, when its stats and damage callback are already loaded.
    ring->Owner().SetActive(true);
}

void RegenerateSquad::Apply(const HeroSpecialContext& context) const {
    Hero& source = context.Upgraded;
    // The percentage is applied to each hero's own health, while the source stays the upgraded
    // hero for all of them.
    context.ForEach(true, [&](Hero& each) { each.GetHealth().SetRegenerationPercent(Percent, &source); });
}

void ActivateSquadHealing::Apply(const HeroSpecialContext& context) const {
    if (auto* healing = context.Upgraded.Owner().GetInChildren<SquadHealing>(Inactive::Include)) healing->Activate();
}

} // namespace greenhold::battle
