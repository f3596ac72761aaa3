#include "game/battle/enemies/EnemyData.h"

#include "engine/base/Error.h"

namespace greenhold::battle {

void EnemyData::Validate() const {
    if (!Template) throw Error("template is needed");
    if (!Settings) throw Error("settings are needed");
}

REGISTER(EnemyData);

} // namespace greenhold::battle
