#pragma once

#include <functional>

#include "engine/base/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/ui/BaseUI.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/Interface.h"

namespace greenhold::battle {

// The player places heroes into the squad's points before the run.
class SquadBuildingPanel : public Panel {
public:
    void SetLevel(int level) { _levelText->SetText(fmt::format("{} {}", Localize("Fight_Screen_Lvl"), level)); }
    void SetEnemiesBattlePower(int power) { _enemyPowerText->SetText(std::to_string(power)); }
    void SetMenuClickAction(std::function<void()>) {}
    Button& StartButton() const { return *_startButton; }

private:
    Ref<Button> _startButton;
    Ref<Text> _levelText;
    Ref<Text> _enemyPowerText;

    DESCRIBE(SquadBuildingPanel, (Panel), _startButton, _levelText, _enemyPowerText);
};

// Owned by the battle's context.
class SquadBuilder : public Service {
public:
    void Load() {}
    void SetupPanel(SquadBuildingPanel& panel, std::function<void()> start) {
        SetClickHandler(panel.StartButton(), this, std::move(start));
    }
    void Clear() {}
    // Makes the cards again, for heroes unlocked meanwhile.
    void RefreshPanel() {}

    Event<> HeroAdded;
    Event<> HeroRemoved;
};

} // namespace greenhold::battle
