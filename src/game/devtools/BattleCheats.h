#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"

namespace greenhold::battle {

struct SpeedUpCheats {
    // The time scale while sped up.
    float SpeedMultiplier = 2;
    TemplateOf<greenhold::Button> Button;

    DESCRIBE(SpeedUpCheats, (), SpeedMultiplier, Button);
};

// What a battle offers to hurry it along. Not tied to developer mode: when it is on, every player sees it.
struct BattleCheatsConfig : Asset {
    bool IsEnabled = false;
    battle::SpeedUpCheats SpeedUpCheats;

    void Validate() const {
        if (IsEnabled && !SpeedUpCheats.Button) throw Error("speedUpCheats needs a button");
        if (SpeedUpCheats.SpeedMultiplier <= 0) throw Error("speedMultiplier must be above 0");
    }
    DESCRIBE(BattleCheatsConfig, (Asset), IsEnabled, SpeedUpCheats);
};

} // namespace greenhold::battle
