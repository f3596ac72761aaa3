#pragma once

#include "engine/base/Event.h"
#include "engine/base/Scope.h"
#include "game/battle/BattleTypes.h"

// The battle's shared events. Units, barrels and gates report through them, and the damage numbers, health bars,
// statistics and feedbacks only listen. One of each is bound in the battle's scene.
namespace greenhold::battle {

struct DamagedInfo;
class Enemy;
class ISquadMember;

class HeroesEvents : public Service {
public:
    // The member, the damage that its shields took and the damage to its health.
    Event<ISquadMember&, int, int> Damaged;
    Event<ISquadMember&> Died;
    // A hero's upgrade in the battle is complete.
    Event<> Upgraded;
};

class EnemyEvents : public Service {
public:
    Event<Enemy&> Died;
    Event<const DamagedInfo&> Damaged;
};

class BarrelEvents : public Service {
public:
    Event<const DamagedInfo&> Damaged;
    Event<BarrelRewardType> Destroyed;
};

class GatesEvents : public Service {
public:
    Event<GateType> Entered;
};

} // namespace greenhold::battle
