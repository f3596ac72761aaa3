#pragma once

#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold {

class LevelEstates;

struct HeroPowerInfo {
    float AttackPower = 0;
    float SurvivePower = 0;
    float BattlePower = 0;
};

namespace BattlePowerUtility {

HeroPowerInfo GetBattlePower(const HeroStats& stats, const HeroGradeStats& grade);

} // namespace BattlePowerUtility

// What the settlement's buildings add to the squad's power. Owned by the scene's context.
class BattlePower : public Service {
public:
    explicit BattlePower(LevelEstates& levelEstates) : _levelEstates(levelEstates) {}

    int GetCurrentBattlePowerFromEstates() const;

private:
    LevelEstates& _levelEstates;
};

} // namespace greenhold
