#pragma once

#include "engine/base/Describe.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold::settlement {

// How one defender of the settlement fights: what a hit deals, how often and how far.
struct ShooterStats {
    // Taken by the owners that read their damage from here: towers and their weapon pieces.
    float Damage = 1;
    // The blast of a thrower's shot.
    float AoeRadius = 0;
    settlement::DamageType DamageType = DamageType::Bullet;
    // Seconds between two shots or blows.
    float Countdown = 1;
    float CritChance = 0;
    float CritDamageMultiplier = 1;
    // How far it looks for a victim.
    float Range = 10;
    // How near a blow can land.
    float MeleeAttackRange = 2;
    // Degrees that the shot is turned about the vertical.
    float RotationOffset = 0;

    void Validate() const;
    DESCRIBE(ShooterStats, (), Damage, AoeRadius, DamageType, Countdown, CritChance, CritDamageMultiplier, Range,
             MeleeAttackRange, RotationOffset);
};

} // namespace greenhold::settlement
