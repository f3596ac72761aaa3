#pragma once

#include "engine/scene/Object.h"
#include "game/battle/squad/HeroesSquad.h"

namespace greenhold::battle {

// Makes the squad and its members. Owned by the battle's context.
class HeroesFactory : public Service {
public:
    HeroesSquad& CreateSquad() {
        _squad = &Object::Create("Squad").Add<HeroesSquad>();
        return *_squad;
    }
    // Null before `CreateSquad`.
    HeroesSquad* Squad() const { return _squad.Get(); }

private:
    Ref<HeroesSquad> _squad;
};

} // namespace greenhold::battle
