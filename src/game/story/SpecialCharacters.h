#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/di/Context.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/campaign/progression/SpecialPartType.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/utility/GenericItemsCollection.h"
#include "game/core/utility/Ranges.h"

namespace greenhold {

class BattleLevelsProgression;
struct DialoguePhrasesSequence;

// A visitor met on the levels road: the level at which the player meets the hero, and the levels after it at which
// the parts of the hero's quest are picked up. Levels are numbered from 1; the last part level ends the quest.
struct SpecialCharacterData : Asset {
    int UnlockHeroLevel = 0;
    Sprite* HeroIcon = nullptr;
    // The figure that waits on the road at the hero level.
    Template* HeroMapPrefab = nullptr;
    const DialoguePhrasesSequence* StartDialogue = nullptr;
    const DialoguePhrasesSequence* CompleteDialogue = nullptr;
    SpecialPartType IndicatorType = SpecialPartType::None;
    Sprite* PartIcon = nullptr;
    std::string PartDescriptionKey;
    std::vector<int> UnlockPartsLevels;

    int LastLevel() const { return UnlockPartsLevels.empty() ? UnlockHeroLevel : UnlockPartsLevels.back(); }
    // Owns the level, as its hero level or one of its parts.
    bool Spans(int level) const { return UnlockHeroLevel <= level && level <= LastLevel(); }
    int PartsBelow(int level) const;

    void Validate() const;
    DESCRIBE(SpecialCharacterData, (Asset), UnlockHeroLevel, HeroIcon, HeroMapPrefab, StartDialogue, CompleteDialogue,
             IndicatorType, PartIcon, PartDescriptionKey, UnlockPartsLevels);
};

// One location's visitors, in the order in which they are asked.
struct SpecialCharactersDataCollection : GenericItemsCollection<const SpecialCharacterData*> {
    void Validate() const;

    DESCRIBE(SpecialCharactersDataCollection, (GenericItemsCollection<const SpecialCharacterData*>));
};

// What the main panel's quest button shows.
struct SpecialHeroQuestButtonModel {
    IntRange Progress;
    SpecialPartType IconType = SpecialPartType::None;
};

// What the mission panel announces: the start of a quest, or one more part of it.
struct SpecialPartMissionModel {
    bool QuestActivated = false;
    std::string Description;
    IntRange Progress;
    SpecialPartType IconType = SpecialPartType::None;

    bool IsComplete() const { return Progress.Max > 0 && Progress.Min >= Progress.Max; }
};

// Answers every question about the visitors by level number. A quest keeps no progress of its own: a part counts as
// collected once its level is passed. Owned by the scene's context.
class SpecialCharactersDataStorage : public Service, public IInitializable {
public:
    explicit SpecialCharactersDataStorage(const SpecialCharactersDataCollection& collection)
        : _collection(collection) {}

    void Initialize() override;
    const SpecialCharactersDataCollection& Collection() const { return _collection; }

    bool HasSpecialCharacter(int level) const { return _items.Contains(level); }
    // The level is a hero level, or the part of a hero already met before currentLevel.
    bool CanPlaceSpecial(int currentLevel, int level) const;
    // The visitor whose stretch of the road holds the level.
    const SpecialCharacterData* GetSpecialCharacter(int level) const;
    const SpecialCharacterData* GetCurrentData(int level) const { return GetSpecialCharacter(level); }
    Template* GetMapPrefab(int level) const;
    // The quest under way when the level is the next to play: met before it, its last part not yet passed.
    std::optional<SpecialHeroQuestButtonModel> GetActiveQuestData(int level) const;
    // The panel of the level's own character, with its parts up to and including the level collected.
    std::optional<SpecialPartMissionModel> GetModel(int level) const;
    // The road step of the next part from the level on; step 1 where no quest runs.
    int GetNextPartIndex(int level) const;

private:
    const SpecialCharactersDataCollection& _collection;
    OrderedMap<int, const SpecialCharacterData*> _items;
};

// Fires once the campaign has passed a visitor's last part, and its other conditions hold.
class SpecialHeroUnlockedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override;
    void CheckContent() const override;

    const SpecialCharacterData* Data = nullptr;
    std::vector<GameObserver*> AdditionalConditions;

private:
    DESCRIBE(SpecialHeroUnlockedObserver, (GameObserver), Data, AdditionalConditions);
};

} // namespace greenhold
