/*
 * Looks up hero definitions by name or rarity, reads their battle stats by level and grade, and
 * rejects definitions that are incomplete.
 */
#include "game/campaign/heroes/HeroInfo.h"

#include <algorithm>

#include "engine/assets/Content.h"

namespace greenhold {

REGISTER(HeroConfig);
REGISTER(HeroInfo);
REGISTER(HeroesInfoCollection);

HeroStats HeroConfig::Stats(int level) const {
    // Must come before the clamp, which has no valid range when the top level is 0. With 30
    // entries, level 0 reads the first and level 35 the last.
    if (_stats.empty()) return {};
    return _stats[static_cast<std::size_t>(Clamp(level, 1, TopLevel()) - 1)];
}

// Grades count from 0, so unlike a level the grade is the index itself.
HeroGradeStats HeroConfig::GradeStats(int grade) const {
    if (_gradeStats.empty()) return {};
    return _gradeStats[static_cast<std::size_t>(Clamp(grade, 0, static_cast<int>(_gradeStats.size()) - 1))];
}

void HeroInfo::Validate() const {
    if (Name == HeroName::Default || Rarity == HeroRarity::Common) throw Error("a hero has a name, and is not Common");
    if (!HeroConfig) throw Error("it needs a heroConfig");
    // Looking inside the config would load it, so these two checks run only while the content is
    // being checked.
    if (Global<Content>().IsChecking()) {
        if (HeroConfig->Name != Name) throw Error("its heroConfig is of another hero");
        if (!HeroConfig->HasStats()) throw Error("its heroConfig needs the stats of its levels and grades");
    }
    if (!Icons.Head || !Icons.Half || !Icons.Full || !Icons.Card || !Icons.SkillIcon)
        throw Error("it needs all five pictures");
}

const HeroInfo& HeroesInfoCollection::operator[](HeroName name) const {
    const auto found = std::ranges::find(_items, name, &HeroInfo::Name);
    if (found == _items.end()) throw Error("There is no hero {}", name);
    return **found;
}

// Keeps the order of display and does not leave out `OnlyFromOffer` heroes; a caller that must not
// give them away has to filter them.
std::vector<const HeroInfo*> HeroesInfoCollection::GetByRarity(HeroRarity rarity) const {
    std::vector<const HeroInfo*> heroes;
    std::ranges::copy_if(_items, std::back_inserter(heroes),
                         [&](const HeroInfo* hero) { return hero->Rarity == rarity; });
    return heroes;
}

} // namespace greenhold
