#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {
namespace {

// Fires once that many levels of the campaign are won.
class BattleLevelsCompletedObserver : public GameObserver {
public:
    void Inject(BattleLevelsProgression& progression) { _progression = &progression; }
    bool Tick() const override { return _progression->CurrentLevelIndex() >= Level; }

    int Level = 0;

private:
    BattleLevelsProgression* _progression = nullptr;

    DESCRIBE(BattleLevelsCompletedObserver, (GameObserver), Level);
};

// Fires once the player has started a battle of the campaign, as its scene began.
class BattleStartedObserver : public GameObserver {
public:
    void Inject(BattleLevelsProgression& progression) { _progression = &progression; }
    bool Tick() const override { return _progression->IsFirstLevelStarted(); }

private:
    BattleLevelsProgression* _progression = nullptr;

    DESCRIBE(BattleStartedObserver, (GameObserver));
};

// Fires once the hero is unlocked, by whatever means.
class PremiumCharacterUnlockedObserver : public GameObserver {
public:
    void Inject(HeroesStorage& heroes) { _heroes = &heroes; }
    bool Tick() const override { return _heroes->IsUnlocked(_heroName); }

private:
    HeroName _heroName = HeroName::Default;

    HeroesStorage* _heroes = nullptr;

    DESCRIBE(PremiumCharacterUnlockedObserver, (GameObserver), _heroName);
};

} // namespace

REGISTER(BattleLevelsCompletedObserver);
REGISTER(BattleStartedObserver);
REGISTER(PremiumCharacterUnlockedObserver);

} // namespace greenhold
