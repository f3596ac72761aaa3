#include "game/battle/run/UpgradeHeroHint.h"

#include "engine/async/Waits.h"
#include "engine/ui/PointerSystem.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/tutorials/TutorialsConfig.h"

namespace greenhold::battle {

void BattleUpgradeHeroTutorial::Initialize() {
    _states.StateChanged.Subscribe(this, [this](GameState*, GameState* to) {
        if (to && typeid(*to) == typeid(GameOverState)) OnGameOver();
    });
}

void BattleUpgradeHeroTutorial::OnGameOver() {
    // The intro's simple panel has no rows.
    if (!_progression.IntroFinished() || _record) return;
    _record = UpgradeHeroRecord::Load(_saves);
    if (_record->IsCompleted) return;
    if (GameOverPanel* panel = _ui.FindItem<GameOverPanel>()) Activate(panel);
}

Task<> BattleUpgradeHeroTutorial::Activate(Ref<GameOverPanel> panel) {
    // The rows are laid out as this frame's panel is filled.
    co_await EndOfFrame();
    GameOverTaskRow* row = panel ? panel->UpgradeHeroRow() : nullptr;
    if (!row) co_return;
    Ref<Object> button = &row->GetButton().Owner();
    // From here on nothing else of the panel takes a touch; the hand comes after a moment.
    Global<PointerSystem>().LockTouches(_walk, {button});
    co_await Delay(HandDelaySeconds);
    if (!panel || !button) co_return;
    Rect& hand = Instantiate(_config.HandPrefab, &panel->Owner());
    // The finger rests low on the button's right, so that its word stays in sight.
    const Vec2 at = Rect::Of(*button).WorldArea().At(HandAt);
    hand.Owner().SetPosition({at.x, at.y, button->Position().z});
    _hand = hand;
}

void BattleUpgradeHeroTutorial::Dispose() {
    if (_record && !_record->IsCompleted) SetStarted();
}

void BattleUpgradeHeroTutorial::SetStarted() {
    _record->IsStarted = true;
    _record->Save(_saves);
}

} // namespace greenhold::battle
