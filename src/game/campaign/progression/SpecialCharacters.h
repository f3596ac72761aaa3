#pragma once

#include <vector>

#include "engine/ui/Sprite.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold {

// A visitor whom battles bring to the settlement: the level that unlocks the hero, and those that bring its parts.
// Levels are numbered from 1.
struct SpecialCharacterData {
    int UnlockHeroLevel = 0;
    Sprite* HeroIcon = nullptr;
    Sprite* PartIcon = nullptr;
    std::vector<int> UnlockPartsLevels;

    DESCRIBE(SpecialCharacterData, (), UnlockHeroLevel, HeroIcon, PartIcon, UnlockPartsLevels);
};

// One location's visitors.
struct SpecialCharactersDataCollection : GenericItemsCollection<SpecialCharacterData> {
    void Validate() const;

    DESCRIBE(SpecialCharactersDataCollection, (GenericItemsCollection<SpecialCharacterData>));
};

} // namespace greenhold
