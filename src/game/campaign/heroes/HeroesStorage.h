#pragma once

#include <map>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {

class IObserversState;

class BattleLevelsProgression;
class HeroesInfoCollection;
struct HeroInfo;

struct HeroStorageInfo {
    HeroName Name = HeroName::Default;
    int Level = 1;
    int Grade = 0;
    int CardsCount = 0;
    bool IsWorking = false;

    DESCRIBE(HeroStorageInfo, (), Name, Level, Grade, CardsCount, IsWorking);
};

// Each hero's level, grade and cards, written back at every change. Owned by the scene's context, and whole from its
// construction. Changing a hero that is locked throws.
class HeroesStorage : public Service {
public:
    // The records belong to the storage, and each stays the same object when its hero is unlocked.
    using Heroes = OrderedMap<HeroName, HeroStorageInfo*>;

    HeroesStorage(const HeroesInfoCollection& definitions, ISaveLoad& saves);

    const Heroes& AllHeroes() const { return _allHeroes; }
    // In the order of unlocking.
    const Heroes& AllUnlockedHeroes() const { return _allUnlockedHeroes; }
    const Heroes& LockedHeroes(HeroRarity rarity) const { return _lockedHeroes.at(rarity); }
    const Heroes& UnlockedHeroes(HeroRarity rarity) const { return _unlockedHeroes.at(rarity); }
    bool IsUnlocked(HeroName name) const { return _allUnlockedHeroes.Contains(name); }
    // From an unlock until the heroes shop is next opened.
    bool HasNewHero() const { return _hasNewHero; }
    void ClearHasNewHero() { SetHasNewHero(false); }

    // Does nothing for one that is unlocked.
    void UnlockHero(HeroRarity rarity, HeroName name);
    void UnlockHero(HeroName name);
    void AddCards(HeroName name, int count);
    void AddRandomCards(HeroRarity rarity, int count);
    // The cap is the caller's to check.
    void LevelUp(HeroName name);
    void GradeUp(HeroName name, int cardsSpent = 0);
    void ResetHeroesProgression();

    Event<HeroName, int> OnLevelUp;

private:
    HeroStorageInfo& Unlocked(HeroName name) const;
    void SetHasNewHero(bool hasNewHero);
    void Save() const;

    const HeroesInfoCollection& _definitions;
    ISaveLoad& _saves;
    std::map<HeroName, HeroStorageInfo> _records;
    Heroes _allHeroes;
    Heroes _allUnlockedHeroes;
    std::map<HeroRarity, Heroes> _lockedHeroes;
    std::map<HeroRarity, Heroes> _unlockedHeroes;
    bool _hasNewHero;
};

// When a locked hero may be unlocked, and what its card says until then.
namespace UnlockHeroesConditions {

bool IsAvailableByLocation(int completedLocations);
bool IsLockedByLocation(HeroName name, int completedLocations);
// By its own conditions alone, which are unmet in a scene that knows no triggers.
bool IsAvailableToUnlock(const HeroInfo& info, const IObserversState* triggers);
bool AvailableToUnlock(const HeroInfo& info, const BattleLevelsProgression& progression,
                       const IObserversState* triggers);
std::string GetDescription(HeroName name, int completedLocations);
// The number beside the requirement; -1 for none.
int GetLevel(HeroName name, int completedLocations);

} // namespace UnlockHeroesConditions
} // namespace greenhold
