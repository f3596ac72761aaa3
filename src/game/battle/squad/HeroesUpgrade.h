#pragma once

#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "game/battle/squad/HeroSpecials.h"
#include "game/battle/squad/HeroStatsUpgrade.h"
#include "game/campaign/heroes/HeroName.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold::battle {

class Hero;
class IBattlePhases;
class HeroesEvents;
class HeroesFactory;
class HeroUpgradeView;
struct WeaponConfig;

// A hero's points towards its one upgrade of the battle. Owned by the hero.
class HeroUpgradeProgression {
public:
    static constexpr int MaxProgression = 3;

    HeroUpgradeProgression(Hero& hero, HeroesEvents& events) : _hero(hero), _events(events) {}

    // A count of 2 or more is added whole; anything less counts as one point.
    void Increment(int upgradeCount);
    // Fills it at once.
    void Upgrade();
    bool IsUpgraded() const { return _currentProgression >= MaxProgression; }
    int Current() const { return _currentProgression; }

    Event<Hero&> Upgraded;
    // With the index of the last point filled.
    Event<Hero&, int> ProgressionUpdated;

private:
    void Complete();

    Hero& _hero;
    HeroesEvents& _events;
    int _currentProgression = 0;
};

// What a hero's upgrade in the battle changes.
struct HeroUpgradeConfig : Asset {
    greenhold::HeroName HeroName = greenhold::HeroName::Default;
    std::vector<HeroStatsUpgrade> Stats;
    // The gun that some heroes take up.
    WeaponConfig* Weapon = nullptr;
    // What the hero does beyond its numbers, after them.
    std::vector<std::shared_ptr<HeroSpecial>> Specials;

    DESCRIBE(HeroUpgradeConfig, (Asset), HeroName, Stats, Weapon, Specials);
};

class HeroUpgradeConfigsCollection : public GenericItemsCollection<HeroUpgradeConfig*> {
public:
    void Validate() const;
    DESCRIBE(HeroUpgradeConfigsCollection, (GenericItemsCollection<HeroUpgradeConfig*>));
};

// Applies each hero's upgrade once, when its progression fills. A service of the battle scene.
class HeroesUpgrade : public Service, public IInitializable {
public:
    // With the shared events and the heroes factory it finds by itself each hero of the squad whose progression
    // fills; `Bind` does the same for one hero.
    explicit HeroesUpgrade(const HeroUpgradeConfigsCollection& configs, HeroesEvents* events = nullptr,
                           HeroesFactory* heroesFactory = nullptr)
        : _upgradeConfigs(configs), _events(events), _heroesFactory(heroesFactory) {}

    // The battle's flow, whose boss fight makes some upgraded heroes aim by themselves.
    void Inject(IBattlePhases* phases);
    void Initialize() override;
    void SetHeroesFactory(HeroesFactory& factory) { _heroesFactory = &factory; }
    // Whether the boss fight is on; the battle's flow is asked when none is given.
    void SetBossFightCheck(std::function<bool()> isBossFight) { _isBossFight = std::move(isBossFight); }

    // The hero is upgraded when its progression fills.
    void Bind(Hero& hero);
    // And the view lights a mark for each point.
    void Bind(Hero& hero, HeroUpgradeView& view);
    void Upgrade(Hero& hero);

private:
    // Once for each hero, alive or not when its progression filled.
    void Complete(Hero& hero);
    void CompleteFilled();

    const HeroUpgradeConfigsCollection& _upgradeConfigs;
    OrderedMap<HeroName, const HeroUpgradeConfig*> _configs;
    HeroesEvents* _events;
    HeroesFactory* _heroesFactory;
    std::function<bool()> _isBossFight;
    std::unordered_set<Ref<Hero>> _completed;
};

} // namespace greenhold::battle
