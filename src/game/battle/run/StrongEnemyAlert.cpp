/*
 * Warns of the level's boss the first time one is created in a battle. The service reads the enemy
 * grade from the current level's reward and listens to the enemies factory only when that grade is
 * a boss. The first match ends the listening and puts up the view, which plays its animation by
 * itself and then destroys its own object.
 */
#include "game/battle/run/StrongEnemyAlert.h"

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"
#include "game/battle/levels/EnemiesFactory.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"

namespace greenhold::battle {
namespace {

class StrongEnemyAlertInstaller : public Installer {
    void Install(Container& container) override { container.Bind<StrongEnemyAlert>(); }

    DESCRIBE(StrongEnemyAlertInstaller, (Installer));
};

REGISTER(StrongEnemyAlertInstaller);

} // namespace

REGISTER(StrongEnemyAlertView);

Task<> StrongEnemyAlertView::Run() {
    Ref<Object> content = _content ? _content : Ref<Object>(&Owner());
    // Not awaited, so the active time starts together with the pop-in: of the default 2, the first
    // 0.35 is the growing.
    Tween::Scale(this, content, 1.f, 0.35f).From(0.f).Ease(Ease::OutBack);
    co_await Delay(_activeTime);
    auto& group = content->GetOrAdd<CanvasGroup>();
    co_await Tween::Sequence(this)
        .Append(Tween::Scale(this, content, 1.2f, 0.3f).Ease(Ease::InBack))
        .Join(Tween::To(this, Ref<CanvasGroup>(&group), &CanvasGroup::Alpha, 0.f, 0.3f));
    Destroy(Owner());
}

void StrongEnemyAlert::Initialize() {
    SetTrackingType();
    _isTracking = _trackingType == EnemyPowerType::Boss;
    if (_isTracking) _enemiesFactory.Created.Subscribe(this, &StrongEnemyAlert::TryShowView);
}

void StrongEnemyAlert::SetTrackingType() {
    // In the intro the type stays Common, so Initialize never subscribes.
    if (!_levelsProgression.IntroFinished()) return;
    const greenhold::EnemyPowerType grade = _levelsRewards.GetReward(_levelsProgression.CurrentLevelIndex()).Enemy;
    // Converts between two enums by number alone, so their values must be kept in step.
    _trackingType = static_cast<EnemyPowerType>(static_cast<int>(grade));
}

void StrongEnemyAlert::TryShowView(EnemyPowerType type) {
    if (!_isTracking || type != _trackingType) return;
    _isTracking = false;
    _enemiesFactory.Created.Unsubscribe(this, &StrongEnemyAlert::TryShowView);
    _uiFactory.GetOrCreateItem<StrongEnemyAlertView>();
}

} // namespace greenhold::battle
