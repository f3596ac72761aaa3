/*
 * Answers the road's questions about visitors, quest parts and capsules, and passes its actions on
 * to the systems that carry them out. It keeps no state of its own, so each answer is asked for
 * afresh. Where a lookup finds no character, the methods here that read its fields return a
 * neutral value instead.
 */
#include "game/settlement/specials/RoadSpecials.h"

#include "game/settlement/capsules/CryoCapsules.h"
#include "game/settlement/specials/SpecialCharacterPanels.h"

namespace greenhold::settlement {

// Having a character is not enough: the level must also be the one that unlocks it.
bool RoadSpecials::IsHeroLevel(int level) const {
    const SpecialCharacterData* character = _characters.GetSpecialCharacter(level);
    return character && character->UnlockHeroLevel == level;
}

// Any other level with a character counts as a part, so a level is never both hero and part.
bool RoadSpecials::IsPartLevel(int level) const {
    return _characters.HasSpecialCharacter(level) && !IsHeroLevel(level);
}

bool RoadSpecials::IsCapsuleLevel(int level) const {
    return _capsules.HasCapsule(level);
}

bool RoadSpecials::CanPlaceSpecial(int levelToPlay, int level) const {
    return _characters.CanPlaceSpecial(levelToPlay, level);
}

Template* RoadSpecials::HeroFigure(int level) const {
    return _characters.GetMapPrefab(level);
}

SpecialPartType RoadSpecials::IndicatorType(int level) const {
    const SpecialCharacterData* character = _characters.GetSpecialCharacter(level);
    return character ? character->IndicatorType : SpecialPartType::None;
}

// Returns a copy of the levels, or an empty list when there is no current character.
std::vector<int> RoadSpecials::CurrentQuestPartLevels(int levelIndex) const {
    // Asked with the index, as the road has always asked it.
    const SpecialCharacterData* character = _characters.GetCurrentData(levelIndex);
    return character ? character->UnlockPartsLevels : std::vector<int>{};
}

bool RoadSpecials::HasActiveQuest(int level) const {
    return _characters.GetActiveQuestData(level).has_value();
}

int RoadSpecials::NextPartStep(int level) const {
    return _characters.GetNextPartIndex(level);
}

void RoadSpecials::SetQuestButtonClick(std::function<void()> action) {
    _quests.SetClickHandler(std::move(action));
}

Task<> RoadSpecials::MeetHero(int level) {
    co_await _quests.PlayHeroMet(level);
}

Task<> RoadSpecials::PickPart(int level) {
    co_await _quests.PlayPartPicked(level);
}

// The road gets the capsule's object, not its behaviour, and null when none was created.
Object* RoadSpecials::CreateCapsule(int level, Object& step) {
    CryoCapsuleBehaviour* capsule = _capsuleSystem.CreateCapsule(level, step);
    return capsule ? &capsule->Owner() : nullptr;
}

} // namespace greenhold::settlement
