#include "game/battle/squad/HeroesFactory.h"

#include "engine/scene/Template.h"
#include "game/battle/lineup/SquadBuildingPanel.h"

namespace greenhold::battle {

void SquadPowerInfo::Add(const HeroPowerInfo& hero) {
    TotalBattlePower += hero.BattlePower;
    TotalAttackPower += hero.AttackPower;
    TotalSurvivePower += hero.SurvivePower;
}

void SquadPowerInfo::Remove(const HeroPowerInfo& hero) {
    TotalBattlePower -= hero.BattlePower;
    TotalAttackPower -= hero.AttackPower;
    TotalSurvivePower -= hero.SurvivePower;
}

std::vector<Vec3> HeroesSquad::GetPointsPositions(int count) const {
    constexpr float Step = 2.5f;
    std::vector<Vec3> points;
    for (int row = 0, left = std::max(count, 5); left > 0; ++row) {
        const int inRow = row == 0 ? 2 : std::min(left, row + 2);
        for (int i = 0; i < inRow; ++i)
            points.push_back({(static_cast<float>(i) - static_cast<float>(inRow - 1) / 2) * Step, 0, -Step * row});
        left -= inRow;
    }
    points.resize(static_cast<std::size_t>(count));
    return points;
}

Object& HeroesFactory::Create(HeroName name, Vec3 position, int /*level*/) {
    return Instantiate(*_heroes[name].HeroConfig->Prefab, position, NoRotation);
}

void HeroesFactory::SetupHeroes(std::span<SquadBuildPlacePoint* const> points) {
    _squad._heroes = 0;
    for (const SquadBuildPlacePoint* point : points)
        if (!point->IsFree()) ++_squad._heroes;
}

} // namespace greenhold::battle
