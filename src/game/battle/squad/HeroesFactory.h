#pragma once

#include <span>
#include <vector>

#include "engine/di/Context.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/campaign/heroes/BattlePower.h"

namespace greenhold {
class HeroesInfoCollection;
}

namespace greenhold::battle {

// A unit of the squad.
class Hero : public Component {
public:
    HeroName Name = HeroName::Default;
    int Level = 1;

    DESCRIBE(Hero, (Component));
};

class SquadPowerInfo {
public:
    void Add(const HeroPowerInfo& info);
    void Remove(const HeroPowerInfo& info);

    float TotalBattlePower = 0;
    float TotalAttackPower = 0;
    float TotalSurvivePower = 0;
    float AverageInitialBattlePower = 0;
};

// The player's squad in formation.
class HeroesSquad {
public:
    // Row by row from the front, 2.5 apart, each row centred on x = 0; up to five units stand as two and three.
    std::vector<Vec3> GetPointsPositions(int count) const;
    void SetInitialBattlePower(float battlePower) {
        PowerInfo.AverageInitialBattlePower = battlePower / static_cast<float>(Heroes.size());
    }

    std::vector<Ref<Hero>> Heroes;
    SquadPowerInfo PowerInfo;
};

// Makes the squad and its units. Owned by the battle scene's context.
class HeroesFactory : public Service {
public:
    explicit HeroesFactory(const HeroesInfoCollection& heroes) : _heroes(heroes) {}

    // A named hero standing at squad building, not yet in the squad.
    Hero& Create(HeroName name, Vec3 position, int level);
    // The heroes of squad building's place points, by the points' indices; a free point is null.
    void SetupHeroes(std::span<const Ref<Hero>> placed);
    HeroesSquad* Squad() { return &_squad; }

private:
    const HeroesInfoCollection& _heroes;
    HeroesSquad _squad;
};

} // namespace greenhold::battle
