#include "game/battle/squad/HeroUpgradeView.h"

#include "engine/tween/Tween.h"
#include "game/battle/squad/Hero.h"

namespace greenhold::battle {

REGISTER(HeroUpgradePoint);
REGISTER(HeroUpgradeView);

void HeroUpgradePoint::Activate() {
    // A mark that lights now jumps, so that the eye finds it.
    if (!IsActivated()) Tween::PunchScale(this, &Owner(), Vec3(0.7f), 0.45f, 6);
    if (_activated) _activated->SetActive(true);
    if (_deactivated) _deactivated->SetActive(false);
}

void HeroUpgradePoint::Deactivate() {
    if (_activated) _activated->SetActive(false);
    if (_deactivated) _deactivated->SetActive(true);
}

void HeroUpgradeView::Load(Sprite* icon) {
    if (_icon) _icon->SetSprite(icon);
    for (const auto& point : _progressionPoints)
        if (point) point->Deactivate();
}

void HeroUpgradeView::ActivatePoint(Hero& hero, int index) {
    // The fallen earn their marks out of sight, so that no bar rises over a body.
    if (hero.IsAlive()) {
        Owner().SetActive(true);
        if (_healthView) _healthView->RefreshHide();
    }
    // The marks count the points: two earned at once light two.
    for (int i = 0; i <= index && i < PointsCount(); ++i)
        if (_progressionPoints[i]) _progressionPoints[i]->Activate();
}

bool HeroUpgradeView::IsPointActivated(int index) const {
    return index >= 0 && index < PointsCount() && _progressionPoints[index] && _progressionPoints[index]->IsActivated();
}

} // namespace greenhold::battle
