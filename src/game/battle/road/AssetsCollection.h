#pragma once

#include "engine/assets/Asset.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold::battle {

// The battle's templates of short-lived things.
class AssetsCollection : public Asset {
public:
    TemplateOf<PoolItem> EnemyTakeDamageEffect;
    TemplateOf<PoolItem> EnemyDeathEffect;
    TemplateOf<PoolItem> BossDamageEffect;
    TemplateOf<PoolItem> BossMoveStepEffect;

    DESCRIBE(AssetsCollection, (Asset), EnemyTakeDamageEffect, EnemyDeathEffect, BossDamageEffect, BossMoveStepEffect);
};

} // namespace greenhold::battle
