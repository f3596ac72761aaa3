#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "game/core/utility/ObjectPool.h"

namespace greenhold::battle {

class Barrel;
class DamageableObstacle;
class ExplosionBarrelsRow;
class ExplosionTrigger;
class FinishBattleTrigger;
class Hero;
class HeroesSquad;
class Trap;

// The templates that the battle's factories make things from.
class AssetsCollection : public Asset {
public:
    TemplateOf<HeroesSquad> Squad;
    TemplateOf<Hero> DefaultUnit;
    TemplateOf<Hero> DefaultGreenUnit;
    TemplateOf<battle::Trap> Trap;
    TemplateOf<battle::Barrel> Barrel;
    TemplateOf<battle::Barrel> ExplosionBarrel;
    TemplateOf<battle::ExplosionBarrelsRow> ExplosionBarrelsRow;
    // Pooled effects that hide themselves.
    TemplateOf<PoolItem> BossMoveStepEffect;
    TemplateOf<PoolItem> BossDamageEffect;
    TemplateOf<PoolItem> EnemyDeathEffect;
    TemplateOf<PoolItem> EnemyTakeDamageEffect;
    Template* BuildPlacePoint = nullptr;
    // The zone of the final shooting.
    Template* FiringZone = nullptr;
    // The line that ends a run won by reaching it.
    TemplateOf<battle::FinishBattleTrigger> Finish;
    TemplateOf<DamageableObstacle> Fence;
    Template* OpenChestSequence = nullptr;
    TemplateOf<battle::ExplosionTrigger> ExplosionTrigger;

    DESCRIBE(AssetsCollection, (Asset), Squad, DefaultUnit, DefaultGreenUnit, Trap, Barrel, ExplosionBarrel,
             ExplosionBarrelsRow, BossMoveStepEffect, BossDamageEffect, EnemyDeathEffect, EnemyTakeDamageEffect,
             BuildPlacePoint, FiringZone, Finish, Fence, OpenChestSequence, ExplosionTrigger);
};

} // namespace greenhold::battle
