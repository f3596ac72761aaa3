#pragma once

#include <vector>

#include "engine/base/Scope.h"

namespace greenhold {
class Sprite;
}

namespace greenhold::battle {

struct HeroResultStatisticParameter {
    int Value = 0;
    // The bar's fill at the end of the count.
    float Progression = 0;
};

// One line of the victory screen.
struct HeroResultStatistic {
    bool IsHero = true;
    Sprite* Icon = nullptr;
    HeroResultStatisticParameter DamageDealt;
    HeroResultStatisticParameter DamageReceived;
    HeroResultStatisticParameter HealthHealed;
};

// What each member of the squad did in the battle. Owned by the battle's context.
class HeroStatisticHandler : public Service {
public:
    // One line per hero and extra member.
    std::vector<HeroResultStatistic> GetStatistic() const { return {}; }
};

} // namespace greenhold::battle
