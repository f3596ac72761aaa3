#pragma once

#include <span>
#include <vector>

#include "engine/di/Context.h"
#include "engine/scene/Object.h"
#include "game/campaign/heroes/BattlePower.h"

namespace greenhold {
class HeroesInfoCollection;
}

namespace greenhold::battle {

class SquadBuildPlacePoint;

// The summed power of a squad's heroes.
struct SquadPowerInfo {
    void Add(const HeroPowerInfo& hero);
    void Remove(const HeroPowerInfo& hero);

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
    void SetInitialBattlePower(float value) { _power.AverageInitialBattlePower = value / static_cast<float>(_heroes); }
    const SquadPowerInfo& PowerInfo() const { return _power; }
    int HeroesCount() const { return _heroes; }

private:
    friend class HeroesFactory;

    SquadPowerInfo _power;
    int _heroes = 0;
};

// Makes the heroes' figures and the squad. Owned by the battle scene's context.
class HeroesFactory : public Service {
public:
    explicit HeroesFactory(const HeroesInfoCollection& heroes) : _heroes(heroes) {}

    // A figure of the hero that stands there without joining the squad.
    Object& Create(HeroName name, Vec3 position, int level);
    // The hero of every occupied point joins the squad at the point of the same index.
    void SetupHeroes(std::span<SquadBuildPlacePoint* const> points);
    void SetupAdditionalHeroes() {}
    HeroesSquad& Squad() { return _squad; }

private:
    const HeroesInfoCollection& _heroes;
    HeroesSquad _squad;
};

} // namespace greenhold::battle
