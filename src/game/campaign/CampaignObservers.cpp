/*
 * Defines triggers over the campaign's progress: levels reached, a first battle started, a hero
 * unlocked. Each observer holds the settings, and its `Watch` has the scene's container make a
 * `Check` from them and the scene's services. `Holds` reads the present state and remembers
 * nothing, so a trigger whose state was reached in an earlier scene holds at the first question.
 */
#include "engine/di/Container.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {
namespace {

// Fires once that many levels of the campaign are won.
class BattleLevelsCompletedObserver : public GameObserver {
public:
    // The container supplies the progression. The check keeps a reference to this observer, which
    // must therefore outlive it.
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override { return scene.Create<Check>(*this); }

    int Level = 0;

private:
    struct Check : TriggerWatch {
        Check(const BattleLevelsCompletedObserver& trigger, BattleLevelsProgression& progression)
            : Trigger(trigger), Progression(progression) {}
        // The index counts from 0: with `Level` 3, index 2 does not hold and index 3 does. The
        // default of 0 holds from the very first level.
        bool Holds() const override { return Progression.CurrentLevelIndex() >= Trigger.Level; }

        const BattleLevelsCompletedObserver& Trigger;
        BattleLevelsProgression& Progression;
    };

    DESCRIBE(BattleLevelsCompletedObserver, (GameObserver), Level);
};

// Fires once the player has started a battle of the campaign, as its scene began.
class BattleStartedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override { return scene.Create<Check>(); }

private:
    struct Check : TriggerWatch {
        explicit Check(BattleLevelsProgression& progression) : Progression(progression) {}
        bool Holds() const override { return Progression.IsFirstLevelStarted(); }

        BattleLevelsProgression& Progression;
    };

    DESCRIBE(BattleStartedObserver, (GameObserver));
};

// Fires once the hero is unlocked, by whatever means.
class PremiumCharacterUnlockedObserver : public GameObserver {
public:
    // The hero is handed over by value, so this check does not refer back to its observer.
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override { return scene.Create<Check>(_heroName); }

private:
    struct Check : TriggerWatch {
        Check(HeroName hero, HeroesStorage& heroes) : Hero(hero), Heroes(heroes) {}
        bool Holds() const override { return Heroes.IsUnlocked(Hero); }

        HeroName Hero;
        HeroesStorage& Heroes;
    };

    HeroName _heroName = HeroName::Default;

    DESCRIBE(PremiumCharacterUnlockedObserver, (GameObserver), _heroName);
};

} // namespace

REGISTER(BattleLevelsCompletedObserver);
REGISTER(BattleStartedObserver);
REGISTER(PremiumCharacterUnlockedObserver);

} // namespace greenhold
