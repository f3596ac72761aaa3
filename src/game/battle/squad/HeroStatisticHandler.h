#pragma once

#include <unordered_set>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/base/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/battle/squad/HeroStatistics.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold {
class HeroesInfoCollection;
}

namespace greenhold::battle {

class Hero;
class HeroesFactory;

// The head icon of a hero, or null for one that the collection does not list, as the default unit.
Sprite* HeadIcon(const HeroesInfoCollection& heroes, HeroName name);

struct HeroResultStatisticParameter {
    int Value = 0;
    // Of the squad's whole, 0..1.
    float Progression = 0;
};

// One line of the victory screen's table.
struct HeroResultStatistic {
    bool IsHero = false;
    Sprite* Icon = nullptr;
    HeroResultStatisticParameter DamageDealt;
    HeroResultStatisticParameter DamageReceived;
    HeroResultStatisticParameter HealthHealed;
};

// Collects what the squad's units did, by hero name and by companion kind, for the end of the run. A service of the
// battle scene; the heroes factory registers each unit that it makes.
class HeroStatisticHandler : public Service {
public:
    struct TotalValues {
        float DamageDealt = 0;
        float DamageReceived = 0;
        float HealthHealed = 0;
    };

    // With the heroes factory, every unit that its squad ever held counts, registered or not.
    explicit HeroStatisticHandler(const HeroesInfoCollection& heroesInfo, HeroesFactory* heroesFactory = nullptr)
        : _heroesInfo(heroesInfo), _heroesFactory(heroesFactory) {}

    // Once for each unit.
    void Add(const Hero& hero);
    // Every unit of one name shares an entry. The unit owns its statistic; one that is destroyed drops out.
    void Add(HeroName name, const Scope& unit, const HeroGameplayStatistic& statistic);
    void Add(AdditionalHeroName name, const Scope& unit, const HeroGameplayStatistic& statistic);

    // Named heroes first, then the rest; each group by damage dealt, most first.
    std::vector<HeroResultStatistic> GetStatistic();
    // Companions alone, against their own totals.
    std::vector<HeroResultStatistic> GetAdditionalStatistic();

private:
    struct Entry {
        Ref<const Scope> Unit;
        const HeroGameplayStatistic* Statistic;
    };
    using Statistics = std::vector<Entry>;

    static TotalValues Sum(const Statistics& statistics);
    static HeroResultStatistic Result(const Statistics& statistics, const TotalValues& totals);

    void AddSquad();
    void AddSquadCompanions();

    const HeroesInfoCollection& _heroesInfo;
    HeroesFactory* _heroesFactory;
    std::unordered_set<Ref<const Hero>> _heroes;
    std::unordered_set<Ref<const Scope>> _companions;
    OrderedMap<HeroName, Statistics> _statistics;
    OrderedMap<AdditionalHeroName, Statistics> _additionalStatistics;
};

} // namespace greenhold::battle
