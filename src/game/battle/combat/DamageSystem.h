#pragma once

#include "engine/scene/Object.h"

namespace greenhold::battle {

// Shows the damage numbers of the battle in the container that the game panel gives. Owned by the battle's context.
class DamageSystem : public Service {
public:
    void SetContainer(Object& container) { _container = &container; }

private:
    Ref<Object> _container;
};

} // namespace greenhold::battle
