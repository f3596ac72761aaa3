#include "game/battle/road/HeroesUpgrade.h"

namespace greenhold::battle {

REGISTER(HeroUpgradeConfig);
REGISTER(HeroUpgradeConfigsCollection);

} // namespace greenhold::battle
