#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/combat/UnitStats.h"

namespace greenhold::battle {

class Enemy;

// One kind of enemy: its look, its stats and the factors that scale them with the level's power.
struct EnemyData : Asset {
    bool IsBoss() const { return _isBoss; }
    void Validate() const;
    void CheckContent() const override;

    EnemyType Type = EnemyType::Small;
    bool IsAngrySingle = true;
    // Seconds between two pushes back.
    float PushDelay = 0;
    TemplateOf<Enemy> Template;
    // The figure shown for this enemy outside the battle.
    greenhold::Template* MapTemplate = nullptr;
    UnitSettings* Settings = nullptr;
    float HealthFirstMultiplier = 1;
    float HealthSecondMultiplier = 1;
    float AttackMultiplier = 1;

private:
    bool _isBoss = false;

    DESCRIBE(EnemyData, (Asset), Type, IsAngrySingle, PushDelay, Template, MapTemplate, Settings, HealthFirstMultiplier,
             HealthSecondMultiplier, AttackMultiplier, _isBoss);
};

} // namespace greenhold::battle
