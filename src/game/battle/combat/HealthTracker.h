#pragma once

#include "engine/scene/Object.h"

namespace greenhold::battle {

class HeroesSquad;

// Keeps the health bars over their units, in the container that the game panel gives. Owned by the battle's context.
class HealthTracker : public Service {
public:
    void Setup(Object& container) { _container = &container; }
    void CreateHealthBarForSquad(HeroesSquad&) {}

private:
    Ref<Object> _container;
};

} // namespace greenhold::battle
