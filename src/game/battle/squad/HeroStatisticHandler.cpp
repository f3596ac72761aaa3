/*
 * Collects the battle statistics of heroes and companions and turns them into result rows with
 * values and shares. Units are registered first, grouped by name, and the rows are computed afresh
 * from those groups on each request. Registration keeps pointers to live statistics, so damage
 * dealt after it still counts. Sets of units already seen let the squad be gathered again and
 * again without counting anyone twice. `GetStatistic` gathers the squad's heroes itself but takes
 * companions as they were registered before.
 */
#include "game/battle/squad/HeroStatisticHandler.h"

#include <algorithm>

#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold::battle {

namespace {

// The share uses the value before rounding: 7.5 of 30 gives 7 and 0.25. A total of 0 gives a share
// of 0 instead of a division by zero.
HeroResultStatisticParameter Share(float value, float total) {
    return {FloorToInt(value), total == 0 ? 0.f : value / total};
}

} // namespace

// The first entry with the name wins; null when there is none.
Sprite* HeadIcon(const HeroesInfoCollection& heroes, HeroName name) {
    for (const HeroInfo* info : heroes)
        if (info && info->Name == name) return info->Icons.Head;
    return nullptr;
}

void HeroStatisticHandler::Add(const Hero& hero) {
    // The statistic is checked before the insertion, so a hero without one is not marked as seen
    // and can still be added later.
    if (hero.Statistic && _heroes.insert(&hero).second) _statistics[hero.Name].push_back({&hero, hero.Statistic.get()});
}

void HeroStatisticHandler::AddSquad() {
    const HeroesSquad* squad = _heroesFactory ? _heroesFactory->Squad() : nullptr;
    if (!squad) return;
    // The dead are gathered too, so that what they did before falling stays in the result.
    for (const auto* list : {&squad->Heroes(), &squad->DeadHeroes()})
        for (const auto& hero : *list)
            if (hero && hero->Statistic && _heroes.insert(hero.Get()).second)
                _statistics[hero->Name].push_back({hero.Get(), hero->Statistic.get()});
}

void HeroStatisticHandler::Add(HeroName name, const Scope& unit, const HeroGameplayStatistic& statistic) {
    _statistics[name].push_back({&unit, &statistic});
}

void HeroStatisticHandler::Add(AdditionalHeroName name, const Scope& unit, const HeroGameplayStatistic& statistic) {
    // The set is keyed by the unit, not by its name, so two companions of one name both count.
    if (_companions.insert(Ref<const Scope>(&unit)).second) _additionalStatistics[name].push_back({&unit, &statistic});
}

void HeroStatisticHandler::AddSquadCompanions() {
    const HeroesSquad* squad = _heroesFactory ? _heroesFactory->Squad() : nullptr;
    if (!squad) return;
    for (const auto* list : {&squad->AdditionalHeroes(), &squad->DeadAdditionalHeroes()})
        for (const auto& companion : *list)
            if (companion) Add(companion->Name, *companion, *companion->Statistic);
}

HeroStatisticHandler::TotalValues HeroStatisticHandler::Sum(const Statistics& statistics) {
    TotalValues sum;
    for (const auto& [unit, each] : statistics) {
        // Skips a unit that is gone before its statistic is read, as that pointer may have died
        // with it.
        if (!unit) continue;
        sum.DamageDealt += each->DamageDealt;
        sum.DamageReceived += each->DamageReceived;
        sum.HealthHealed += each->HealthHealed;
    }
    return sum;
}

HeroResultStatistic HeroStatisticHandler::Result(const Statistics& statistics, const TotalValues& totals) {
    // Units of one name are pooled into one row, so all default units share a single one.
    const TotalValues sum = Sum(statistics);
    HeroResultStatistic result;
    result.DamageDealt = Share(sum.DamageDealt, totals.DamageDealt);
    result.DamageReceived = Share(sum.DamageReceived, totals.DamageReceived);
    result.HealthHealed = Share(sum.HealthHealed, totals.HealthHealed);
    return result;
}

std::vector<HeroResultStatistic> HeroStatisticHandler::GetStatistic() {
    AddSquad();
    Statistics all;
    for (const auto& [name, statistics] : _statistics) all.insert(all.end(), statistics.begin(), statistics.end());
    for (const auto& [name, statistics] : _additionalStatistics)
        all.insert(all.end(), statistics.begin(), statistics.end());
    // Heroes and companions share these totals: a companion with 50 damage beside heroes with 150
    // gets 0.25.
    const TotalValues totals = Sum(all);

    std::vector<HeroResultStatistic> results;
    for (const auto& [name, statistics] : _statistics) {
        auto& result = results.emplace_back(Result(statistics, totals));
        result.Icon = HeadIcon(_heroesInfo, name);
        result.IsHero = name != HeroName::Default;
    }
    for (const auto& [name, statistics] : _additionalStatistics) {
        auto& result = results.emplace_back(Result(statistics, totals));
        result.Icon = _heroesInfo[name];
    }
    // Named heroes come first, then higher damage. The rounded values are compared, so 10.2 and
    // 10.9 tie, and the stable sort leaves them in the order they were added.
    std::ranges::stable_sort(results, [](const HeroResultStatistic& a, const HeroResultStatistic& b) {
        if (a.IsHero != b.IsHero) return a.IsHero;
        return a.DamageDealt.Value > b.DamageDealt.Value;
    });
    return results;
}

std::vector<HeroResultStatistic> HeroStatisticHandler::GetAdditionalStatistic() {
    AddSquadCompanions();
    Statistics all;
    for (const auto& [name, statistics] : _additionalStatistics)
        all.insert(all.end(), statistics.begin(), statistics.end());
    // Totals over companions only, unlike in `GetStatistic`: a lone companion with 50 damage has a
    // share of 1 here, whatever the heroes dealt. The rows keep the order of the groups, unsorted.
    const TotalValues totals = Sum(all);
    std::vector<HeroResultStatistic> results;
    for (const auto& [name, statistics] : _additionalStatistics) {
        auto& result = results.emplace_back(Result(statistics, totals));
        result.Icon = _heroesInfo[name];
    }
    return results;
}

} // namespace greenhold::battle
