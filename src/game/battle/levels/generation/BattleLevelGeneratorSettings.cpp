/*
 * Refuses draft settings that have an enemy kind without data or a negative number of waves; zero
 * waves is allowed and makes DraftLevel fill the gaps between road items instead.
 */
#include "game/battle/levels/generation/BattleLevelGeneratorSettings.h"

#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/EnemyData.h"

namespace greenhold::battle {

REGISTER(BattleLevelGeneratorSettings);

void BattleLevelGeneratorSettings::Validate() const {
    for (const GeneratorEnemyInfo& info : Enemies)
        if (!info.Enemy) throw Error("each kind of enemy needs its data");
    if (WavesCount < 0) throw Error("wavesCount cannot be negative");
}

} // namespace greenhold::battle
