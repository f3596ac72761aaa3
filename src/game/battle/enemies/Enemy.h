#pragma once

#include "engine/scene/Component.h"
#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

// One enemy of the road, and the road's boss.
class Enemy : public Component {
public:
    EnemyVariation Type() const { return _type; }
    EnemyPowerType Grade() const { return _grade; }

private:
    EnemyVariation _type = EnemyVariation::Zombie;
    EnemyPowerType _grade = EnemyPowerType::Common;

    DESCRIBE(Enemy, (Component), _type, _grade);
};

} // namespace greenhold::battle
