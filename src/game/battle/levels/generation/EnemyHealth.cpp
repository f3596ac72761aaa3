/*
 * Reads an enemy's base health from its settings, counting 0 where it has none.
 */
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/levels/generation/BattleEnemiesGeneration.h"

namespace greenhold::battle {

float EnemyHealth(const EnemyData& enemy) {
    return enemy.Settings ? enemy.Settings->Base.Health : 0;
}

} // namespace greenhold::battle
