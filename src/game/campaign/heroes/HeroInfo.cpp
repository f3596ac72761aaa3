#include "game/campaign/heroes/HeroInfo.h"

#include <algorithm>

namespace greenhold {

REGISTER(HeroConfig);
REGISTER(HeroInfo);
REGISTER(HeroesInfoCollection);

HeroStats HeroConfig::Stats(int level) const {
    const auto at = static_cast<float>(Clamp(level, 1, _topLevel));
    HeroStats stats = _stats;
    stats.AttackDamage *= _damageGrowth.Evaluate(at);
    stats.AoeDamage *= _damageGrowth.Evaluate(at);
    stats.Health *= _healthGrowth.Evaluate(at);
    stats.ArmorHealth *= _healthGrowth.Evaluate(at);
    stats.SpecializationMultiplier =
        std::round(stats.SpecializationMultiplier * _specializationGrowth.Evaluate(at) * 100) / 100;
    return stats;
}

HeroGradeStats HeroConfig::GradeStats(int grade) const {
    const float bonus = _gradeBonus.Evaluate(static_cast<float>(grade));
    return {_stats.AttackDamage * bonus, _stats.Health * bonus};
}

void HeroInfo::Validate() const {
    if (Name == HeroName::Default || Rarity == HeroRarity::Common) throw Error("a hero has a name, and is not Common");
    if (!HeroConfig || HeroConfig->Name != Name) throw Error("it needs a heroConfig of the same name");
    if (!Icons.Head || !Icons.Half || !Icons.Full || !Icons.Card || !Icons.SkillIcon)
        throw Error("it needs all five pictures");
}

const HeroInfo& HeroesInfoCollection::operator[](HeroName name) const {
    const auto found = std::ranges::find(_items, name, &HeroInfo::Name);
    if (found == _items.end()) throw Error("There is no hero {}", name);
    return **found;
}

std::vector<const HeroInfo*> HeroesInfoCollection::GetByRarity(HeroRarity rarity) const {
    std::vector<const HeroInfo*> heroes;
    std::ranges::copy_if(_items, std::back_inserter(heroes),
                         [&](const HeroInfo* hero) { return hero->Rarity == rarity; });
    return heroes;
}

} // namespace greenhold
