#include "game/battle/enemies/EnemyData.h"

#include "engine/base/Error.h"
#include "game/battle/enemies/Enemy.h"

namespace greenhold::battle {

void EnemyData::Validate() const {
    if (!Template) throw Error("template is needed");
    if (!Settings) throw Error("settings are needed");
    // The factory divides by both.
    if (Settings->Base.MoveDuration <= 0) throw Error("settings need a moveDuration above 0");
    if (Settings->Attack.AttackDelay <= 0) throw Error("settings need an attackDelay above 0");
}

void EnemyData::CheckContent() const {
    // Only a boss is given a boss's script and bar, and its template says what it is.
    if (IsBoss() != (Template.Prototype().Grade == EnemyPowerType::Boss))
        throw Error("isBoss and the grade of its template's enemy must agree");
}

REGISTER(EnemyData);
// Their field `type` is the kind of enemy.
REGISTER_FOLDER(EnemyData, "balance/battle/enemies/kinds");

} // namespace greenhold::battle
