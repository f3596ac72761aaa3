#pragma once

#include "engine/base/Event.h"

namespace greenhold::battle {

class Hero;
class HeroesEvents;

// A hero's points towards its one upgrade in a battle. Owned by its hero.
class HeroUpgradeProgression {
public:
    HeroUpgradeProgression(Hero& hero, HeroesEvents& events) : _hero(hero), _events(events) {}

    bool IsUpgraded() const { return _currentProgression >= _maxProgression; }

    Event<Hero&> Upgraded;

private:
    [[maybe_unused]] Hero& _hero;
    [[maybe_unused]] HeroesEvents& _events;
    int _currentProgression = 0;
    int _maxProgression = 3;
};

} // namespace greenhold::battle
