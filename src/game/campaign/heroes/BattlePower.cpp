/*
 * Turns a hero's stats, and the buildings obtained in the settlement, into power figures. The two
 * sums are independent of each other.
 */
#include "game/campaign/heroes/BattlePower.h"

#include "game/economy/estates/LevelEstates.h"

namespace greenhold {

// The grade's damage is added first, so it also raises the critical and piercing shares. Damage
// 10, speed 2, chance 0.1, multiplier 2, penetration 1, range 6 and no area damage give 20 + 4 +
// 10 = 34.
HeroPowerInfo BattlePowerUtility::GetBattlePower(const HeroStats& stats, const HeroGradeStats& grade) {
    const float damage = stats.AttackDamage + grade.AttackDamage;
    const float critical = stats.CriticalChance * stats.AttackSpeed * damage * stats.CriticalMultiplier;
    const float piercing = static_cast<float>(stats.Penetration) * damage * stats.AttackRange / 6;
    const float attack = damage * stats.AttackSpeed + critical + piercing + stats.AoeDamage * stats.AoeRange;
    const float survive = (stats.Health + grade.Health) * 0.5f;
    return {attack, survive, attack + survive};
}

int BattlePower::GetCurrentBattlePowerFromEstates() const {
    int power = 0;
    // Summed afresh on each call; records of other kinds and buildings not yet obtained add
    // nothing.
    for (const EstateRecord* record : _levelEstates.GetAllRecords())
        if (const auto* row = dynamic_cast<const ConstructableEstateRecord*>(record);
            row && _levelEstates.IsObtained(*row->Estate))
            power += row->BattlePower;
    return power;
}

} // namespace greenhold
