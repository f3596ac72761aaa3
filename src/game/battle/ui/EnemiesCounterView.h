#pragma once

#include "engine/scene/Component.h"

namespace greenhold::battle {

// The count of enemies left, shown over the battle.
class EnemiesCounterView : public Component {
public:
    void SetMaxCount(int count) { MaxCount = TargetCount = count; }
    void SetTargetCount(int count) { TargetCount = count; }

    int MaxCount = 0;
    int TargetCount = 0;

    DESCRIBE(EnemiesCounterView, (Component));
};

} // namespace greenhold::battle
