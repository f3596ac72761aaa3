#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"

namespace greenhold {
class TemporaryActivePoolItem;
}

namespace greenhold::battle {

class Barrel;
class DamageableObstacle;
class ExplosionBarrelsRow;
class ExplosionTrigger;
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
    TemplateOf<TemporaryActivePoolItem> BossMoveStepEffect;
    TemplateOf<TemporaryActivePoolItem> BossDamageEffect;
    TemplateOf<TemporaryActivePoolItem> EnemyDeathEffect;
    TemplateOf<TemporaryActivePoolItem> EnemyTakeDamageEffect;
    Template* BuildPlacePoint = nullptr;
    // The zone of the final shooting.
    Template* FiringZone = nullptr;
    TemplateOf<DamageableObstacle> Fence;
    Template* OpenChestSequence = nullptr;
    TemplateOf<battle::ExplosionTrigger> ExplosionTrigger;

    DESCRIBE(AssetsCollection, (Asset), Squad, DefaultUnit, DefaultGreenUnit, Trap, Barrel, ExplosionBarrel,
             ExplosionBarrelsRow, BossMoveStepEffect, BossDamageEffect, EnemyDeathEffect, EnemyTakeDamageEffect,
             BuildPlacePoint, FiringZone, Fence, OpenChestSequence, ExplosionTrigger);
};

} // namespace greenhold::battle
