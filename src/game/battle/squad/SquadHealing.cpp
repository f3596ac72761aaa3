/*
 * Runs a repeating heal for the squad from one hero. Activation finds that hero among the parents
 * and starts a loop in a scope that deactivation cancels. A round first heals the units in the
 * squad, then fills the free places with fallen heroes.
 */
#include "game/battle/squad/SquadHealing.h"

#include "engine/async/Waits.h"
#include "game/battle/combat/Health.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroStatistics.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesUpgrade.h"

namespace greenhold::battle {

REGISTER(SquadHealing);
REGISTER(IconPresentationItem);

void SquadHealing::Activate() {
    _hero = Owner().GetInParents<Hero>();
    if (!_hero || !_factory || !_factory->Squad())
        throw Error("'{}' heals only a hero of the battle's squad", Owner().Path());
    // Cancelling first keeps a second activation from running two loops side by side.
    _healingLoop.CancelWork();
    HealingLoop(&_healingLoop);
}

Task<> SquadHealing::HealingLoop(Scope*) {
    while (_hero && _hero->IsAlive()) {
        // The first round comes at once, the wait only after it.
        HealOnce();
        co_await Delay(_timeToHeal);
    }
}

void SquadHealing::HealOnce() {
    HeroesSquad& squad = *_factory->Squad();
    squad.ApplyToUnits([this](Hero& hero) {
        Health& health = *hero.Health;
        const float amount = health.MaxValue() * _healPercent;
        // Credited before the heal, while the missing health can still be read, and without the
        // excess: at 90 of 100 with a share of 0.2, the heal is 20 but 10 is counted.
        _hero->Statistic->AddHealthHealed(std::min(amount, health.MaxValue() - health.Value()));
        health.Heal(amount);
        if (!hero.Effects) return;
        hero.Effects->ShowHeal();
        if (hero.UpgradeProgression->IsUpgraded()) hero.Effects->ShowUpgradeLoopEffect();
    });

    // Room for the named heroes to come back.
    squad.ForgetDeadDefaultUnits();
    while (!squad.IsFull()) {
        const std::optional<Ref<Hero>> taken = squad.TakeLastDead();
        if (!taken) break;
        const Ref<Hero>& hero = *taken;
        // An empty reference is a fallen hero whose object is gone; it takes no place and the
        // search goes on.
        if (!hero) continue;
        Object& body = hero->Owner();
        body.SetActive(true);
        body.SetParent(squad.UnitsContainer());
        hero->Revive(hero->Health->MaxValue() * _healPercent);
        if (hero->Effects) hero->Effects->ShowResurrect();
        squad.AddResurrected(*hero);
    }
}

} // namespace greenhold::battle
