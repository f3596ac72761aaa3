/*
 * Keeps the heroes' progress and decides when a locked hero may be unlocked. Every hero has one
 * record in _records, and the other maps only point into it, so a change made through one is seen
 * through all. The constructor restores the unlocked heroes from the save, then sorts the defined
 * ones into locked and unlocked by rarity. Methods that change a hero go through Unlocked, which
 * throws for a locked one, and end in Save. The rules at the end hold no state and work from the
 * completed locations and triggers passed in.
 */
#include "game/campaign/heroes/HeroesStorage.h"

#include "engine/base/Random.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {
namespace {

using enum HeroName;

constexpr std::string_view HeroesKey = "HeroesStorageData";
constexpr std::string_view NewHeroKey = "NewHeroData";

// Beyond every authored level and grade; it only keeps a damaged save from overflowing the sums made with them.
constexpr int HighestRank = 10'000;

struct HeroesStorageData {
    OrderedMap<HeroName, HeroStorageInfo> Items;

    DESCRIBE(HeroesStorageData, (), Items);
};

struct Requirement {
    std::string_view Key;
    int Level = 1;
};

// The location lock outranks a hero's own requirement. Eli asks for level 2 with the location's
// text while no location is completed, and for 5 with his own text afterwards.
Requirement RequirementOf(HeroName name, int completedLocations) {
    if (UnlockHeroesConditions::IsLockedByLocation(name, completedLocations))
        return {"Screen_Choice_Heroes_Block_01", 2};
    switch (name) {
        case Cowghoul: return {"Screen_Choice_Heroes_Block_05"};
        case Simon: return {"Screen_Choice_Heroes_Block_02", 2};
        case Aizek: return {"IgTask_Build_IronStorage"};
        case Micoela: return {"IgTask_BuildWaterPurificator"};
        case BlackWidow: return {"Screen_Choice_Heroes_Block_04", 2};
        case Laslo: return {"IgTask_Craft_Catapult"};
        case Sparrow: return {"Screen_Choice_Heroes_Block_03"};
        case Rain: return {"IgTask_Craft_BrickMill"};
        case Friday: return {"IgTask_Build_LamberMill"};
        // No text and a negative number: his card then shows neither a description nor a level.
        case Riruded: return {{}, -1};
        case Robert: return {"Screen_Choice_Heroes_Block_05", 3};
        case Eli: return {"IgTask_BuildRadioTower", 5};
        // An empty key with level 1; the missing description is what keeps the requirement hidden.
        default: return {};
    }
}

} // namespace

HeroesStorage::HeroesStorage(const HeroesInfoCollection& definitions, ISaveLoad& saves)
    : _definitions(definitions), _saves(saves), _hasNewHero(saves.Load(NewHeroKey, false)) {
    HeroesStorageData saved = saves.Load(HeroesKey, HeroesStorageData());
    // Makes sure that at least one hero is unlocked, also on a first start.
    if (saved.Items.empty()) saved.Items[Zezeziv] = {};
    for (const auto& [name, info] : saved.Items) {
        // The name comes from the map's key, not from the saved value, which is blank for the hero
        // added above. Values out of range are pulled in: level 0 becomes 1, and -3 cards become
        // 0.
        _records[name] = {name, Clamp(info.Level, 1, HighestRank), Clamp(info.Grade, 0, HighestRank),
                          std::max(info.CardsCount, 0), info.IsWorking};
        // Keeping this pointer is sound because std::map never moves its elements, whatever is
        // inserted later.
        _allUnlockedHeroes[name] = &_records[name];
    }

    // Creates the groups even where they stay empty, since the accessors use at(), which throws
    // for a missing rarity.
    for (const HeroRarity rarity : {HeroRarity::Rare, HeroRarity::Epic, HeroRarity::Legendary})
        _lockedHeroes[rarity] = _unlockedHeroes[rarity] = {};
    for (const HeroInfo* hero : definitions) {
        // Keeps the record of a saved hero and creates a fresh one for the others.
        HeroStorageInfo& record = _records.try_emplace(hero->Name, HeroStorageInfo{hero->Name}).first->second;
        _allHeroes[hero->Name] = &record;
        (IsUnlocked(hero->Name) ? _unlockedHeroes : _lockedHeroes)[hero->Rarity][hero->Name] = &record;
    }
    AddCheat(this, "reset-heroes-progression", &HeroesStorage::ResetHeroesProgression);
}

void HeroesStorage::UnlockHero(HeroRarity rarity, HeroName name) {
    if (IsUnlocked(name)) return;
    // A wrong rarity throws here, before anything has been changed.
    if (!_lockedHeroes.at(rarity).Remove(name)) throw Error("{} is no {} hero", name, rarity);
    // The record stays where it is, so cards and level are kept. Being added last also gives the
    // hero his place in the order of unlocking.
    _unlockedHeroes[rarity][name] = _allUnlockedHeroes[name] = &_records.at(name);
    SetHasNewHero(true);
    Save();
}

void HeroesStorage::UnlockHero(HeroName name) {
    UnlockHero(_definitions[name].Rarity, name);
}

void HeroesStorage::AddCards(HeroName name, int count) {
    // Comes before the lock check, so adding nothing to a locked hero is ignored rather than an
    // error.
    if (count <= 0) return;
    int& cards = Unlocked(name).CardsCount;
    // Summed in 64 bits and then limited, so a huge gift stops at the largest int instead of
    // overflowing.
    cards = SaturateToInt(std::int64_t{cards} + count);
    Save();
}

// Draws anew for each card, so one hero can come up several times. A locked hero is unlocked by
// his first draw and still gets that card.
void HeroesStorage::AddRandomCards(HeroRarity rarity, int count) {
    const std::vector<const HeroInfo*> heroes = _definitions.GetByRarity(rarity);
    for (int i = 0; i < count && !heroes.empty(); ++i) {
        const HeroName name = Random::Pick(heroes)->Name;
        UnlockHero(rarity, name);
        AddCards(name, 1);
    }
}

void HeroesStorage::LevelUp(HeroName name) {
    const int level = ++Unlocked(name).Level;
    Save();
    // Raised after saving, so listeners find the new level already stored.
    OnLevelUp.Raise(name, level);
}

void HeroesStorage::GradeUp(HeroName name, int cardsSpent) {
    HeroStorageInfo& hero = Unlocked(name);
    hero.CardsCount -= cardsSpent;
    ++hero.Grade;
    Save();
}

// Cards and unlocked heroes are kept, and OnLevelUp is not raised.
void HeroesStorage::ResetHeroesProgression() {
    for (const auto& [name, hero] : _allUnlockedHeroes) {
        hero->Level = 1;
        hero->Grade = 0;
    }
    Save();
}

HeroStorageInfo& HeroesStorage::Unlocked(HeroName name) const {
    if (!IsUnlocked(name)) throw Error("{} is locked", name);
    return *_allUnlockedHeroes.At(name);
}

void HeroesStorage::SetHasNewHero(bool hasNewHero) {
    _hasNewHero = hasNewHero;
    _saves.Save(NewHeroKey, hasNewHero);
}

// Writes unlocked heroes only: being in the save is what marks a hero as unlocked at the next
// load.
void HeroesStorage::Save() const {
    HeroesStorageData data;
    for (const auto& [name, hero] : _allUnlockedHeroes) data.Items[name] = *hero;
    _saves.Save(HeroesKey, data);
}

bool UnlockHeroesConditions::IsAvailableByLocation(int completedLocations) {
    return completedLocations > 0;
}

// Concerns only the heroes listed, and only until the first location is completed: Rain is locked
// at 0 and free of this lock at 1.
bool UnlockHeroesConditions::IsLockedByLocation(HeroName name, int completedLocations) {
    constexpr std::array Later{Aizek, Micoela, Laslo, Rain, Eli, Stranger, Chitman};
    return !IsAvailableByLocation(completedLocations) && std::ranges::find(Later, name) != Later.end();
}

bool UnlockHeroesConditions::IsAvailableToUnlock(const HeroInfo& info, const IObserversState* triggers) {
    // A hero without conditions passes even when triggers is null, as all_of is true for an empty
    // list.
    return std::ranges::all_of(info.UnlockConditions, [triggers](const auto& each) {
        return triggers && triggers->IsHappened(*each.Condition);
    });
}

bool UnlockHeroesConditions::AvailableToUnlock(const HeroInfo& info, const BattleLevelsProgression& progression,
                                               const IObserversState* triggers) {
    // The third level's chest is to be the first sight of him.
    if (info.Name == Cowghoul && progression.CurrentLevelIndex() < 3) return false;
    return !info.OnlyFromOffer && !IsLockedByLocation(info.Name, progression.CompletedLocations()) &&
           IsAvailableToUnlock(info, triggers);
}

std::string UnlockHeroesConditions::GetDescription(HeroName name, int completedLocations) {
    const std::string_view key = RequirementOf(name, completedLocations).Key;
    if (key.empty()) return {};
    // These two texts are given an empty argument in place of a number, but only when their own
    // text is shown and not the location's.
    const bool dropsNumber = (name == Laslo || name == Rain) && !IsLockedByLocation(name, completedLocations);
    return dropsNumber ? Localize(key, "") : Localize(key);
}

int UnlockHeroesConditions::GetLevel(HeroName name, int completedLocations) {
    return RequirementOf(name, completedLocations).Level;
}

} // namespace greenhold
