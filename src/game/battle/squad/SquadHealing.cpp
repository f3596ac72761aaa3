#include "game/battle/squad/SquadHealing.h"

#include "engine/async/Waits.h"
#include "game/battle/combat/Health.h"
#include "game/battle/road/HeroStatistics.h"
#include "game/battle/road/HeroesUpgrade.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesFactory.h"

namespace greenhold::battle {

REGISTER(SquadHealing);
REGISTER(IconPresentationItem);

void SquadHealing::Activate() {
    _hero = Owner().GetInParents<Hero>();
    if (!_hero || !_factory || !_factory->Squad())
        throw Error("'{}' heals only a hero of the battle's squad", Owner().Path());
    _healingLoop.CancelWork();
    HealingLoop(&_healingLoop);
}

Task<> SquadHealing::HealingLoop(Scope*) {
    while (_hero && _hero->IsAlive()) {
        HealOnce();
        co_await Delay(_timeToHeal);
    }
}

void SquadHealing::HealOnce() {
    HeroesSquad& squad = *_factory->Squad();
    for (const Ref<Hero>& hero : std::vector(squad.Heroes)) {
        Health& health = *hero->Health;
        const float amount = health.MaxValue() * _healPercent;
        _hero->Statistic->AddHealthHealed(std::min(amount, health.MaxValue() - health.Value()));
        health.Heal(amount);
        if (!hero->Effects) continue;
        hero->Effects->ShowHeal();
        if (hero->UpgradeProgression->IsUpgraded()) hero->Effects->ShowUpgradeLoopEffect();
    }

    // Room for the named heroes to come back: dead default units are given up, latest first, and no more than that.
    std::vector<Ref<Hero>>& dead = squad.DeadHeroes;
    while (squad.Heroes.size() + dead.size() >= static_cast<std::size_t>(SquadPoints::MaxCount)) {
        const auto unit = std::find_if(dead.rbegin(), dead.rend(),
                                       [](const Ref<Hero>& each) { return each && each->Name == HeroName::Default; });
        if (unit == dead.rend()) break;
        dead.erase(std::next(unit).base());
    }

    for (auto each = dead.size(); each-- > 0 && !squad.IsFull();) {
        const Ref<Hero> hero = dead[each];
        dead.erase(dead.begin() + static_cast<std::ptrdiff_t>(each));
        if (!hero) continue;
        Object& body = hero->Owner();
        body.SetActive(true);
        body.SetParent(squad.UnitsContainer.Get());
        hero->Revive(hero->Health->MaxValue() * _healPercent);
        if (hero->Effects) hero->Effects->ShowResurrect();
        squad.AddResurrected(*hero);
    }
}

} // namespace greenhold::battle
