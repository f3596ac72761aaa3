#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold::battle {

class SquadBuildPlacePoint;

// The battle's templates of short-lived things, and the places of squad building.
class AssetsCollection : public Asset {
public:
    TemplateOf<PoolItem> EnemyTakeDamageEffect;
    TemplateOf<PoolItem> EnemyDeathEffect;
    TemplateOf<PoolItem> BossDamageEffect;
    TemplateOf<PoolItem> BossMoveStepEffect;
    TemplateOf<SquadBuildPlacePoint> BuildPlacePoint;

    DESCRIBE(AssetsCollection, (Asset), EnemyTakeDamageEffect, EnemyDeathEffect, BossDamageEffect, BossMoveStepEffect,
             BuildPlacePoint);
};

} // namespace greenhold::battle
