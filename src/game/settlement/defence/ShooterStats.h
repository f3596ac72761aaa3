#pragma once

#include "game/settlement/defence/Destructible.h"

namespace greenhold::settlement {

// How one shooter of the settlement fires: what a hit deals, how often and how far.
struct ShooterStats {
    float Damage = 1;
    // Seconds between two shots.
    float Countdown = 1;
    float Range = 10;
    float CritChance = 0;
    float CritDamageMultiplier = 1;
    float AoeRadius = 0;
    settlement::DamageType DamageType = DamageType::Bullet;
    // How near a blow must be to land.
    float MeleeAttackRange = 2;
    // Degrees about the vertical that a shot and its aim are turned aside by.
    float RotationOffset = 0;

    DESCRIBE(ShooterStats, (), Damage, Countdown, Range, CritChance, CritDamageMultiplier, AoeRadius, DamageType,
             MeleeAttackRange, RotationOffset);
};

} // namespace greenhold::settlement
