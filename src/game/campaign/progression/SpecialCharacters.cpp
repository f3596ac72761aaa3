/*
 * Makes sure that no level is listed twice among one location's visitors, as a hero's level or as
 * a part's.
 */
#include "game/campaign/progression/SpecialCharacters.h"

#include <set>

namespace greenhold {

REGISTER(SpecialCharactersDataCollection);

void SpecialCharactersDataCollection::Validate() const {
    // The road shows one picture per level.
    std::set<int> levels;
    for (const SpecialCharacterData& character : *this) {
        if (!levels.insert(character.UnlockHeroLevel).second)
            throw Error("level {} brings two visitors", character.UnlockHeroLevel);
        // Parts share the set with heroes, so a part at level 5 clashes even with its own hero at
        // 5.
        for (const int level : character.UnlockPartsLevels)
            if (!levels.insert(level).second) throw Error("level {} brings two visitors", level);
    }
}

} // namespace greenhold
