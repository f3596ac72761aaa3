#pragma once

#include <vector>

#include "engine/animation/Clip.h"
#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "game/battle/combat/Projectiles.h"
#include "game/core/utility/Ranges.h"
#include "game/story/Dialogues.h"

namespace greenhold {
class Sprite;
}

namespace greenhold::battle {

struct EnemyData;

// Which basic attack the boss uses between its skills.
enum class ArenaBossAttackType { Melee = 0, Shooting = 1 };
DESCRIBE_ENUM(ArenaBossAttackType, Melee, Shooting)

// The boss's special skills, one for each step of its cycle.
enum class BossFightStates { Rush = 0, Hook = 1, DamageZoneAttack = 2, Rage = 3, Shoot = 4 };
DESCRIBE_ENUM(BossFightStates, Rush, Hook, DamageZoneAttack, Rage, Shoot)

// One step of the boss's cycle: the basic attack and the skill while the step lasts.
struct ArenaBossStateInfo {
    ArenaBossAttackType AttackType = ArenaBossAttackType::Melee;
    BossFightStates SpecialState = BossFightStates::Rush;

    DESCRIBE(ArenaBossStateInfo, (), AttackType, SpecialState);
};

// A basic attack of a boss. The damage and the pause come from the boss's settings, not from here.
// Its kind says its type, the key under which the boss keeps it.
struct ArenaBossAttackConfig : Asset {
    void Validate() const;
    virtual ArenaBossAttackType Type() const { return ArenaBossAttackType::Melee; }

    // How near the squad's centre must be for the attack to start.
    float AttackRange = 3;
    float CriticalChance = 0;
    float CriticalMultiplier = 1;
    // With a radius above 0, a blow hits every member of the squad.
    float AoeDamage = 0;
    float AoeRadius = 0;

    DESCRIBE(ArenaBossAttackConfig, (Asset), AttackRange, CriticalChance, CriticalMultiplier, AoeDamage, AoeRadius);
};

struct MeleeArenaBossAttackConfig : ArenaBossAttackConfig {
    ArenaBossAttackType Type() const override { return ArenaBossAttackType::Melee; }

    DESCRIBE(MeleeArenaBossAttackConfig, (ArenaBossAttackConfig));
};

struct ShootingArenaBossAttackConfig : ArenaBossAttackConfig {
    void Validate() const;
    ArenaBossAttackType Type() const override { return ArenaBossAttackType::Shooting; }

    TemplateOf<battle::Projectile> Projectile;
    float ProjectileSpeed = 20;
    float ProjectileLifetime = 2;
    // Degrees: the width of a volley's fan, or the bound of a burst's jitter.
    int ShootingSpreadAngle = 0;
    int ProjectilesPerShot = 1;
    // Above 0, the shots come one after another with this pause.
    float DelayBetweenProjectiles = 0;
    int ProjectilePenetration = 1;

    DESCRIBE(ShootingArenaBossAttackConfig, (ArenaBossAttackConfig), Projectile, ProjectileSpeed, ProjectileLifetime,
             ShootingSpreadAngle, ProjectilesPerShot, DelayBetweenProjectiles, ProjectilePenetration);
};

// The tuning that every boss shares: its health and basic damage, and one record for each skill.
struct ArenaBossBaseSettings {
    float HealthFirstModifier = 1;
    float HealthSecondModifier = 1;
    float DamageMultiplier = 1;
    // Seconds: the basic attacks' pause, and the divisor of their damage.
    float AttackDelay = 1;

    DESCRIBE(ArenaBossBaseSettings, (), HealthFirstModifier, HealthSecondModifier, DamageMultiplier, AttackDelay);
};

struct BossSkillBaseSettings {
    float Cooldown = 5;
    // The divisor of the skill's damage.
    float Delay = 1;
    Sprite* Icon = nullptr;

    DESCRIBE(BossSkillBaseSettings, (), Cooldown, Delay, Icon);
};

struct RageSkillSettings : BossSkillBaseSettings {
    float Duration = 5;
    float MoveSpeedMultiplier = 1.5f;
    float AttackSpeedMultiplier = 1.5f;
    float StunDuration = 2;

    DESCRIBE(RageSkillSettings, (BossSkillBaseSettings), Duration, MoveSpeedMultiplier, AttackSpeedMultiplier,
             StunDuration);
};

struct BossDamageZoneSkillSettings : BossSkillBaseSettings {
    int ProjectilesPerShoot = 1;
    // The zones of one salvo; the maximum is excluded.
    IntRange ProjectilesCount{3, 5};
    float TimeToDealDamage = 1.2f;
    float DelayBetweenSpawn = 0.3f;
    float DamageZoneRadius = 2.5f;
    float DamageMultiplier = 1;
    const greenhold::Template* DamageZonePrefab = nullptr;

    DESCRIBE(BossDamageZoneSkillSettings, (BossSkillBaseSettings), ProjectilesPerShoot, ProjectilesCount,
             TimeToDealDamage, DelayBetweenSpawn, DamageZoneRadius, DamageMultiplier, DamageZonePrefab);
};

struct BossSkillHookSettings : BossSkillBaseSettings {
    float HookPickDamageMultiplier = 0.5f;
    float AfterHookDamageMultiplier = 1;
    int HooksCount = 1;
    float DelayBeforeHook = 0.8f;
    float HookMoveDuration = 0.5f;
    float Range = 14;
    // Degrees over which the hooks are fanned.
    int Angles = 30;
    Ease Easing = Ease::OutQuad;
    const greenhold::Template* HookZonePrefab = nullptr;

    DESCRIBE(BossSkillHookSettings, (BossSkillBaseSettings), HookPickDamageMultiplier, AfterHookDamageMultiplier,
             HooksCount, DelayBeforeHook, HookMoveDuration, Range, Angles, Easing, HookZonePrefab);
};

struct BossRushSkillSettings : BossSkillBaseSettings {
    float RushDamageMultiplier = 1;
    float RushDistance = 18;
    // Seconds for the whole distance.
    float RushDuration = 0.8f;
    const greenhold::Template* RushZone = nullptr;
    const greenhold::Template* RushDamageDealer = nullptr;
    float StunDuration = 2;

    DESCRIBE(BossRushSkillSettings, (BossSkillBaseSettings), RushDamageMultiplier, RushDistance, RushDuration, RushZone,
             RushDamageDealer, StunDuration);
};

struct BossShootSkillSettings : BossSkillBaseSettings {
    float ProjectileSpeed = 18;
    float ProjectileLifetime = 2;
    int ShootingSpreadAngle = 40;
    int ProjectilesPerShot = 5;
    int ProjectilePenetration = 1;
    float DelayBetweenProjectiles = 0;

    DESCRIBE(BossShootSkillSettings, (BossSkillBaseSettings), ProjectileSpeed, ProjectileLifetime, ShootingSpreadAngle,
             ProjectilesPerShot, ProjectilePenetration, DelayBetweenProjectiles);
};

// The boss-wide tuning: one asset shared by the boss's body and its states.
struct ArenaBossGeneralSettings : Asset {
    void Validate() const;
    const BossSkillBaseSettings& SkillSettings(BossFightStates skill) const;

    ArenaBossBaseSettings Base;
    BossDamageZoneSkillSettings DamageZone;
    BossSkillHookSettings Hook;
    BossRushSkillSettings Rush;
    RageSkillSettings Rage;
    BossShootSkillSettings Shoot;

    DESCRIBE(ArenaBossGeneralSettings, (Asset), Base, DamageZone, Hook, Rush, Rage, Shoot);
};

// A clip of the boss, with the clips that lead into it and out of it where a skill has them.
struct ArenaBossAnimationData {
    ClipTransition Clip;
    ClipTransition EntryClip;
    ClipTransition ExitClip;

    DESCRIBE(ArenaBossAnimationData, (), Clip, EntryClip, ExitClip);
};

// Every clip that the boss's states play.
struct ArenaBossAnimationsSet : Asset {
    void Validate() const;

    ArenaBossAnimationData Idle;
    ArenaBossAnimationData Walk;
    ArenaBossAnimationData Death;
    ArenaBossAnimationData Angry;
    ArenaBossAnimationData MeleeAttack;
    ArenaBossAnimationData RangeAttack;
    ArenaBossAnimationData SwitchWeapons;
    ArenaBossAnimationData AirShoot;
    ArenaBossAnimationData Hook;
    ArenaBossAnimationData Rush;
    ArenaBossAnimationData AttackAfterHook;
    ArenaBossAnimationData Stun;

    DESCRIBE(ArenaBossAnimationsSet, (Asset), Idle, Walk, Death, Angry, MeleeAttack, RangeAttack, SwitchWeapons,
             AirShoot, Hook, Rush, AttackAfterHook, Stun);
};

// The pieces that a boss's skills make: its hook, the shell that falls on a damage zone, and its shot.
struct ArenaBossItemsData : Asset {
    void Validate() const;

    const greenhold::Template* HookPrefab = nullptr;
    const greenhold::Template* ProjectilePrefab = nullptr;
    TemplateOf<Projectile> ShootProjectile;

    DESCRIBE(ArenaBossItemsData, (Asset), HookPrefab, ProjectilePrefab, ShootProjectile);
};

// Which boss appears: its basic attacks, at most one of each type, and its body.
struct ArenaBossData : Asset {
    void Validate() const;
    // The blows land, and the shots are fired, at events of their clips: without them a boss would wait for ever.
    void CheckContent() const override;
    // Null when the boss has no attack of that type.
    const ArenaBossAttackConfig* FindAttack(ArenaBossAttackType type) const;

    std::vector<ArenaBossAttackConfig*> AttackConfigs;
    const ArenaBossAnimationsSet* AnimationsSet = nullptr;
    const greenhold::Template* BossPrefab = nullptr;

    DESCRIBE(ArenaBossData, (Asset), AttackConfigs, AnimationsSet, BossPrefab);
};

// A kind of enemy that the boss calls into the arena, and its weight in a wave.
struct SpawnEnemyInfo {
    EnemyData* Enemy = nullptr;
    int Percent = 1;

    DESCRIBE(SpawnEnemyInfo, (), Enemy, Percent);
};

// The waves of the arena: wave n brings `EnemiesInWavesPercent[n]` × `EnemiesInWave` enemies, and the last repeats.
struct ArenaEnemiesInfo {
    int EnemiesInWave = 0;
    std::vector<SpawnEnemyInfo> Enemies;
    std::vector<float> EnemiesInWavesPercent;

    DESCRIBE(ArenaEnemiesInfo, (), EnemiesInWave, Enemies, EnemiesInWavesPercent);
};

// The boss section of a level that ends in the arena.
struct ArenaBossLevelInfo {
    // For a level that ends in the arena: names what is wrong.
    void CheckContent() const;

    int BattlePower = 0;
    int HealthLayers = 1;
    ArenaBossData* BossData = nullptr;
    std::vector<ArenaBossStateInfo> StatesInfo;
    ArenaEnemiesInfo EnemiesInfo;
    // Told as the squad reaches the ring, with the game paused; none starts the fight at once.
    const DialoguePhrasesSequence* Dialogue = nullptr;

    DESCRIBE(ArenaBossLevelInfo, (), BattlePower, HealthLayers, BossData, StatesInfo, EnemiesInfo, Dialogue);
};

} // namespace greenhold::battle
