#pragma once

#include <optional>

#include "game/battle/combat/UnitStats.h"

namespace greenhold::battle {

class Hero;
class SquadPowerInfo;

// Battle power is attack power plus survive power; armour counts nowhere.
namespace BattlePowerUtility {
using greenhold::BattlePowerUtility::GetBattlePower;
// Of a unit in play: its damage and critical chance with the squad's modifiers, the rest from its own gun.
HeroPowerInfo GetBattlePower(const Hero& hero);
float GetAttackPower(const BattlePowerStats& stats);
inline float GetSurvivePower(float health, float /*armor*/) {
    return health * 0.5f;
}
} // namespace BattlePowerUtility

// The stats of the units that are not named heroes, sized by the squad's power.
namespace DefaultUnitStatsCalculator {
HeroStats GetStats(float battlePower);
// None for a kind without a formula.
std::optional<HeroStats> GetStats(AdditionalHeroName name, const SquadPowerInfo& info, int heroCount);
HeroStats GetStatsBuddy(const SquadPowerInfo& info, int heroCount);
HeroStats GetStatsBattleRobot(const SquadPowerInfo& info, int heroCount);
} // namespace DefaultUnitStatsCalculator

} // namespace greenhold::battle
