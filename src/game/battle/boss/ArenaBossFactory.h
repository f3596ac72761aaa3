#pragma once

#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/physics/Collider.h"
#include "game/battle/arena/ArenaBossData.h"
#include "game/battle/boss/ArenaBossStates.h"
#include "game/battle/combat/HealthBars.h"
#include "game/battle/road/FinishCondition.h"

namespace greenhold {
class BattleLevelsProgression;
class ObjectPool;
} // namespace greenhold

namespace greenhold::battle {

class ArenaBoss;
class BossFightZoneTile;
class BridgeRoadGenerator;
class EnemyEvents;
class HealthTracker;
class HeroesFactory;
class UIFactory;

// Makes the boss of a fight: its body at its place, its health and bar, its attacks, its cycle and its states.
class ArenaBossFactory : public Service {
public:
    ArenaBossFactory(const ArenaBossStatesFactory& states, HeroesFactory& heroes, UIFactory& ui, HealthTracker& health,
                     EnemyEvents& events, ObjectPool& pool)
        : _statesFactory(states),
          _heroesFactory(heroes),
          _uiFactory(ui),
          _healthTracker(health),
          _events(events),
          _pool(pool) {}

    ArenaBoss& Create(const ArenaBossLevelInfo& info, Vec3 position, BossFightZoneTile& zone);

private:
    void SetupHealth(ArenaBoss& boss, const ArenaBossLevelInfo& info, FightStateProgression& progression);
    static void SetupAttacks(ArenaBoss& boss, const ArenaBossData& data, ArenaBossAttackType first, ObjectPool& pool);

    const ArenaBossStatesFactory& _statesFactory;
    HeroesFactory& _heroesFactory;
    UIFactory& _uiFactory;
    HealthTracker& _healthTracker;
    EnemyEvents& _events;
    ObjectPool& _pool;
    UIFollowTracker _follow;
};

// The arena's trigger at the road's end: the first hero in starts the fight.
class BossZoneTrigger : public HeroEntryTrigger {
    DESCRIBE(BossZoneTrigger, (HeroEntryTrigger));
};

} // namespace greenhold::battle
