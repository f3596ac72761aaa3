#pragma once

#include "engine/base/Scope.h"

namespace greenhold::battle {

class HeroesSquad;

// Makes the squad and its heroes. Owned by the battle scene's context.
class HeroesFactory : public Service {
public:
    HeroesSquad* Squad() const { return _squad; }
    void SetSquad(HeroesSquad* squad) { _squad = squad; }

private:
    HeroesSquad* _squad = nullptr;
};

} // namespace greenhold::battle
