#include "game/battle/squad/HeroesFactory.h"

#include "engine/scene/Template.h"
#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold::battle {

REGISTER(Hero);

void SquadPowerInfo::Add(const HeroPowerInfo& info) {
    TotalBattlePower += info.BattlePower;
    TotalAttackPower += info.AttackPower;
    TotalSurvivePower += info.SurvivePower;
}

void SquadPowerInfo::Remove(const HeroPowerInfo& info) {
    TotalBattlePower -= info.BattlePower;
    TotalAttackPower -= info.AttackPower;
    TotalSurvivePower -= info.SurvivePower;
}

std::vector<Vec3> HeroesSquad::GetPointsPositions(int count) const {
    constexpr float Step = 2.5f;
    std::vector<Vec3> points;
    for (const auto& [row, inRow] : {std::pair{0, 2}, {1, 3}})
        for (int i = 0; i < inRow; ++i)
            points.push_back({(static_cast<float>(i) - static_cast<float>(inRow - 1) / 2) * Step, 0, -Step * row});
    points.resize(static_cast<std::size_t>(count));
    return points;
}

Hero& HeroesFactory::Create(HeroName name, Vec3 position, int level) {
    Hero& hero = Instantiate(*_heroes[name].HeroConfig->Prefab, position, NoRotation).Require<Hero>();
    hero.Name = name;
    hero.Level = level;
    return hero;
}

void HeroesFactory::SetupHeroes(std::span<const Ref<Hero>> placed) {
    _squad.Heroes.clear();
    for (const Ref<Hero>& hero : placed)
        if (hero) _squad.Heroes.push_back(hero);
}

} // namespace greenhold::battle
