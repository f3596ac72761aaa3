/*
 * Checks the visitors' level data and answers questions about it by level number. Validation gives
 * every hero and part level to one visitor only, and the storage's level map relies on that, since
 * it keeps a single visitor per key. Initialize fills the map, so it has to run before lookups
 * that need an exact hero or part level; lookups about a stretch of road walk the collection
 * instead. The observer at the end builds a watch that compares campaign progress with a visitor's
 * last level.
 */
#include "game/story/SpecialCharacters.h"

#include <algorithm>
#include <set>

#include "engine/di/Container.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/story/Dialogues.h"

namespace greenhold {

REGISTER(SpecialCharacterData);
REGISTER(SpecialCharactersDataCollection);
REGISTER(SpecialHeroUnlockedObserver);

// The comparison is strict: with parts at 5 and 7, level 5 gives 0 and level 6 gives 1. GetModel
// passes level + 1 to count the level's own part too.
int SpecialCharacterData::PartsBelow(int level) const {
    return static_cast<int>(std::ranges::count_if(UnlockPartsLevels, [level](int part) { return part < level; }));
}

void SpecialCharacterData::Validate() const {
    if (UnlockHeroLevel < 1) throw Error("unlockHeroLevel must be 1 or more");
    if (UnlockPartsLevels.empty()) throw Error("the quest needs at least one part level");
    // The road shows the hero's step and its first part apart.
    if (UnlockPartsLevels.front() == UnlockHeroLevel + 1)
        throw Error("the first part may not come right after the hero, at level {}", UnlockPartsLevels.front());
    // Starting from the hero level holds the first part to the same rule as the rest. The strictly
    // rising order is what lets LastLevel take the back of the list and GetNextPartIndex take the
    // first match.
    int previous = UnlockHeroLevel;
    for (const int level : UnlockPartsLevels) {
        if (level <= previous) throw Error("part level {} must come after level {}", level, previous);
        previous = level;
    }
    if (IndicatorType == SpecialPartType::None || IndicatorType == SpecialPartType::CarFull)
        throw Error("indicatorType must name the quest's own part");
}

void SpecialCharactersDataCollection::Validate() const {
    // The road shows one picture per level.
    std::set<int> levels;
    for (const SpecialCharacterData* character : *this) {
        if (!character) throw Error("a visitor is missing");
        // Hero and part levels share one set, so a hero may not stand on another visitor's part
        // level either.
        if (!levels.insert(character->UnlockHeroLevel).second)
            throw Error("level {} brings two visitors", character->UnlockHeroLevel);
        for (const int level : character->UnlockPartsLevels)
            if (!levels.insert(level).second) throw Error("level {} brings two visitors", level);
    }
}

void SpecialCharactersDataStorage::Initialize() {
    _items = {};
    for (const SpecialCharacterData* character : _collection) {
        _items[character->UnlockHeroLevel] = character;
        for (const int level : character->UnlockPartsLevels) _items[level] = character;
    }
}

// With a hero at 3 and a part at 5, level 3 qualifies whatever the current level, level 5 only
// once the current level is 4 or more, and level 4 never, as the map has no entry for it.
bool SpecialCharactersDataStorage::CanPlaceSpecial(int currentLevel, int level) const {
    const SpecialCharacterData* const* character = _items.Find(level);
    return character && ((*character)->UnlockHeroLevel == level || (*character)->UnlockHeroLevel < currentLevel);
}

const SpecialCharacterData* SpecialCharactersDataStorage::GetSpecialCharacter(int level) const {
    // Levels between two parts match here, though the map lacks them. Where two visitors'
    // stretches overlap, the earlier one in the collection wins.
    const auto found =
        std::ranges::find_if(_collection, [level](const SpecialCharacterData* data) { return data->Spans(level); });
    return found == _collection.end() ? nullptr : *found;
}

Template* SpecialCharactersDataStorage::GetMapPrefab(int level) const {
    const SpecialCharacterData* const* character = _items.Find(level);
    return character && (*character)->UnlockHeroLevel == level ? (*character)->HeroMapPrefab : nullptr;
}

std::optional<SpecialHeroQuestButtonModel> SpecialCharactersDataStorage::GetActiveQuestData(int level) const {
    for (const SpecialCharacterData* character : _collection) {
        // With a hero at 3 and parts at 5 and 7, the quest runs for levels 4 to 7. Level 6 shows 1
        // of 2, and the full count never appears, because the last part is not yet below the
        // level.
        if (character->UnlockHeroLevel >= level || level > character->LastLevel()) continue;
        const int parts = static_cast<int>(character->UnlockPartsLevels.size());
        return SpecialHeroQuestButtonModel{{character->PartsBelow(level), parts}, character->IndicatorType};
    }
    return std::nullopt;
}

std::optional<SpecialPartMissionModel> SpecialCharactersDataStorage::GetModel(int level) const {
    const SpecialCharacterData* const* found = _items.Find(level);
    if (!found) return std::nullopt;
    const SpecialCharacterData& character = **found;
    const int collected = character.PartsBelow(level + 1);
    SpecialPartMissionModel model;
    model.Progress = {collected, static_cast<int>(character.UnlockPartsLevels.size())};
    model.IconType = character.IndicatorType;
    model.Description = Localize(character.PartDescriptionKey);
    // Parts all come after the hero, and the map holds only hero and part levels, so a count of
    // zero means the hero level itself.
    model.QuestActivated = collected == 0;
    return model;
}

int SpecialCharactersDataStorage::GetNextPartIndex(int level) const {
    const SpecialCharacterData* character = GetSpecialCharacter(level);
    if (!character) return 1;
    // A part on the level itself still counts as next: with parts at 5 and 7, level 5 gives 4 and
    // level 6 gives 6.
    const auto next = std::ranges::find_if(character->UnlockPartsLevels, [level](int part) { return part >= level; });
    return next == character->UnlockPartsLevels.end() ? 1 : *next - 1;
}

namespace {

struct QuestDone : TriggerWatch {
    QuestDone(const SpecialHeroUnlockedObserver& trigger, BattleLevelsProgression& progression, IObserversState& state)
        : Trigger(trigger), Progression(progression), State(state) {}

    bool Holds() const override {
        // With the last part at 7, this stays false at index 6 and can hold from 7 on. An empty
        // list of conditions counts as met.
        if (!Trigger.Data || Progression.CurrentLevelIndex() < Trigger.Data->LastLevel()) return false;
        return std::ranges::all_of(Trigger.AdditionalConditions,
                                   [this](const GameObserver* condition) { return State.IsHappened(*condition); });
    }

    const SpecialHeroUnlockedObserver& Trigger;
    BattleLevelsProgression& Progression;
    IObserversState& State;
};

} // namespace

// The watch keeps a reference to this observer, which must therefore outlive it.
std::unique_ptr<TriggerWatch> SpecialHeroUnlockedObserver::Watch(Container& scene) const {
    return scene.Create<QuestDone>(*this);
}

void SpecialHeroUnlockedObserver::CheckContent() const {
    if (!Data) throw Error("it needs the visitor whose quest it waits for");
    for (const GameObserver* condition : AdditionalConditions)
        if (!condition) throw Error("an additional condition is missing");
}

} // namespace greenhold
