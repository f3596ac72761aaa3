#include "game/battle/enemies/EnemyData.h"

#include "engine/base/Error.h"

namespace greenhold::battle {

void EnemyData::Validate() const {
    if (!Template) throw Error("template is needed");
    if (!Settings) throw Error("settings are needed");
}

REGISTER(EnemyData);
// Their field `type` is the kind of enemy.
REGISTER_FOLDER(EnemyData, "balance/battle/enemies/kinds");

} // namespace greenhold::battle
