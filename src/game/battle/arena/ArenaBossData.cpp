/*
 * Checks the data of arena bosses and looks up their skills and attacks. The `Validate` methods
 * look at an asset's own fields, while the `CheckContent` methods follow its references into clips
 * and attacks. The second kind relies on the first: `ArenaBossData::CheckContent` uses
 * `AnimationsSet` without a null check, and `FindAttack` does the same with each attack. A check
 * throws at the first problem it finds, so one error may hide others.
 */
#include "game/battle/arena/ArenaBossData.h"

#include <algorithm>

#include "engine/base/Error.h"

namespace greenhold::battle {

REGISTER(MeleeArenaBossAttackConfig);
REGISTER(ArenaBossGeneralSettings);
REGISTER(ArenaBossData);
REGISTER(ArenaBossItemsData);
REGISTER(ShootingArenaBossAttackConfig);

void ArenaBossItemsData::Validate() const {
    if (!HookPrefab || !ProjectilePrefab || !ShootProjectile)
        throw Error("the hook, the shell and the shot are needed");
}
REGISTER(ArenaBossAnimationsSet);

// Clips outside this list may be empty here, as may all entry and exit clips. `AttackAfterHook` is
// still needed, because `ArenaBossData::CheckContent` looks for an event in it.
void ArenaBossAnimationsSet::Validate() const {
    for (const auto* data : {&Idle, &Walk, &Angry, &MeleeAttack, &RangeAttack, &Stun})
        if (!data->Clip) throw Error("every basic clip of the boss is needed");
}

void ArenaBossAttackConfig::Validate() const {
    if (AttackRange <= 0) throw Error("attackRange must be above 0");
    // A fraction, not a percentage: a quarter is 0.25, and 25 is refused.
    if (CriticalChance < 0 || CriticalChance > 1) throw Error("criticalChance must be from 0 to 1");
}

void ShootingArenaBossAttackConfig::Validate() const {
    // This method hides the base's `Validate`, so the range and critical chance are checked for
    // shooting attacks only through this call.
    ArenaBossAttackConfig::Validate();
    if (!Projectile) throw Error("a shooting attack needs its projectile");
    if (ProjectilesPerShot < 1) throw Error("projectilesPerShot must be at least 1");
    if (ProjectileSpeed <= 0 || ProjectileLifetime <= 0) throw Error("shots need a speed and a lifetime above 0");
}

void ArenaBossGeneralSettings::Validate() const {
    // Every damage of the boss is divided by one of these.
    if (Base.AttackDelay <= 0) throw Error("base.attackDelay must be above 0");
    // The list is written out by hand, so a new skill has to be added here as well as in
    // `SkillSettings`, or its delay goes unchecked.
    for (const BossFightStates skill : {BossFightStates::Rush, BossFightStates::Hook, BossFightStates::DamageZoneAttack,
                                        BossFightStates::Rage, BossFightStates::Shoot})
        if (SkillSettings(skill).Delay <= 0) throw Error("the delay of {} must be above 0", skill);
    // Only zero and negative values are refused; a multiplier below 1, such as 0.5, passes.
    if (Rage.AttackSpeedMultiplier <= 0 || Rage.MoveSpeedMultiplier <= 0)
        throw Error("rage's multipliers must be above 0");
    if (DamageZone.ProjectilesPerShoot < 1) throw Error("damageZone.projectilesPerShoot must be at least 1");
    // The shell falls for 0.8 s at the end of the zone's fill.
    if (DamageZone.TimeToDealDamage < 0.8f) throw Error("damageZone.timeToDealDamage must be at least 0.8");
    if (!DamageZone.DamageZonePrefab) throw Error("damageZone.damageZonePrefab is needed");
    if (!Hook.HookZonePrefab || !Rush.RushZone || !Rush.RushDamageDealer)
        throw Error("the hook's and the rush's arrows and the rush's dealer are needed");
    if (Hook.HooksCount < 1 || Hook.HookMoveDuration <= 0 || Hook.Range <= 0)
        throw Error("hook needs at least one hook, a range and a flight above 0");
    // The two together give the pace of the rush: 18 in 0.8 s is 22.5 a second. A duration of zero
    // would leave no finite speed.
    if (Rush.RushDistance <= 0 || Rush.RushDuration <= 0) throw Error("rush needs a distance and a duration above 0");
    if (Shoot.ProjectilesPerShot < 1) throw Error("shoot.projectilesPerShot must be at least 1");
}

// Returns a reference into this asset, seen as the settings common to all skills. What belongs to
// one skill, such as `RushDistance`, is reached through its own member.
const BossSkillBaseSettings& ArenaBossGeneralSettings::SkillSettings(BossFightStates skill) const {
    switch (skill) {
        case BossFightStates::Rush: return Rush;
        case BossFightStates::Hook: return Hook;
        case BossFightStates::DamageZoneAttack: return DamageZone;
        case BossFightStates::Rage: return Rage;
        case BossFightStates::Shoot: return Shoot;
    }
    // Reached by a value that no case names, which is why the message gives its number.
    throw Error("no boss skill {}", static_cast<int>(skill));
}

void ArenaBossData::Validate() const {
    if (!BossPrefab) throw Error("bossPrefab is needed");
    if (!AnimationsSet) throw Error("animationsSet is needed");
    for (std::size_t i = 0; i < AttackConfigs.size(); ++i) {
        // This comes before the comparison, so all entries up to `i` are known to be set when
        // their types are read. For melee, shooting, melee, the third entry fails against the
        // first. An empty list passes.
        if (!AttackConfigs[i]) throw Error("attackConfigs[{}] is empty", i);
        for (std::size_t j = 0; j < i; ++j)
            if (AttackConfigs[j]->Type() == AttackConfigs[i]->Type())
                throw Error("attackConfigs holds two {} attacks", AttackConfigs[i]->Type());
    }
}

void ArenaBossData::CheckContent() const {
    const auto hasEvent = [](const ClipTransition& clip, std::string_view name) {
        // An empty clip counts as having no event, and names must match exactly: "hit" is not
        // "Hit".
        return clip && std::ranges::any_of(clip.Clip->Events, [&](const auto& event) { return event.second == name; });
    };
    const ArenaBossAnimationsSet& clips = *AnimationsSet;
    if (!hasEvent(clips.MeleeAttack.Clip, "Hit") || !hasEvent(clips.AttackAfterHook.Clip, "Hit"))
        throw Error("the boss's meleeAttack and attackAfterHook clips need a Hit event");
    // Asked of every boss, even one whose `AttackConfigs` holds no shooting attack.
    if (!hasEvent(clips.RangeAttack.Clip, "Shoot")) throw Error("the boss's rangeAttack clip needs a Shoot event");
}

// `Validate` allows one attack of each type, so the first match is the only one and the order of
// the list doesn't matter.
const ArenaBossAttackConfig* ArenaBossData::FindAttack(ArenaBossAttackType type) const {
    for (const ArenaBossAttackConfig* config : AttackConfigs)
        if (config->Type() == type) return config;
    return nullptr;
}

void ArenaBossLevelInfo::CheckContent() const {
    // Has to come first, as the steps below are looked up through `BossData`.
    if (!BossData) throw Error("a level that ends in the arena needs its arenaBossLevelInfo.bossData");
    if (BattlePower <= 0) throw Error("the arena boss needs a battlePower above 0");
    if (HealthLayers < 1) throw Error("the arena boss needs at least one health layer");
    if (StatesInfo.empty()) throw Error("the arena boss needs at least one step in statesInfo");
    // Ties the level's cycle to the boss it names: a step with a shooting attack fails for a boss
    // that has only melee. The step's `SpecialState` isn't checked here.
    for (const ArenaBossStateInfo& step : StatesInfo)
        if (!BossData->FindAttack(step.AttackType))
            throw Error("the boss has no {} attack for its cycle", step.AttackType);
    for (const SpawnEnemyInfo& kind : EnemiesInfo.Enemies)
        if (!kind.Enemy) throw Error("an arena enemy has no kind");
    // An arena without waves may leave both lists empty, and kinds without waves pass too. Only
    // waves with no kinds to draw from are refused.
    if (!EnemiesInfo.EnemiesInWavesPercent.empty() && EnemiesInfo.Enemies.empty())
        throw Error("arena waves need at least one kind of enemy");
}

} // namespace greenhold::battle
