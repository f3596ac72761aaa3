/*
 * Drives the boss's health bar and the two panels of the fight. A hit reaches the bar through
 * UpdateHealth or UpdateLayer, which set the texts at once and leave the fill to a tween. Delayed
 * hiding runs in scopes, so newer input can cancel it before it comes due. The panels start their
 * own timing when they are enabled.
 */
#include "game/battle/boss/BossFightViews.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"
#include "game/core/utility/NumberConverter.h"

namespace greenhold::battle {

REGISTER(ArenaBossHealthView);
REGISTER(BossFightPreparePanel);
REGISTER(BossFightPanel);

void ArenaBossHealthView::Load(int value, int layers) {
    if (_valueText) _valueText->SetText(NumberConverter::ToAbbreviationString(value, true));
    if (_layerText) _layerText->SetText("X" + std::to_string(layers));
}

void ArenaBossHealthView::SetSkillIcon(Sprite* icon) {
    if (!_skillIcon) return;
    _skillIcon->SetSprite(icon);
    // The icon sits on a badge of its own, which goes with it.
    Object& badge = _skillIcon->Owner().Parent() ? *_skillIcon->Owner().Parent() : _skillIcon->Owner();
    badge.SetActive(icon != nullptr);
    if (icon) Tween::PunchScale(this, &badge, Vec3(0.35f), 0.4f);
}

// The bar is first put where it was asked to be, because its area is measured in place; only then
// is it moved by the shift that brings it back into the room.
void ArenaBossHealthView::SetPosition(Vec3 screen) {
    Owner().SetPosition(screen);
    Object* layer = Owner().Parent();
    if (!layer) return;
    const Rect& rect = Rect::Of(Owner());
    Area reach = rect.WorldArea();
    // The layer's units, in pixels.
    const float scale = rect.Height() > 0 ? reach.Size().y / rect.Height() : 1;
    // Children may stick out of the bar's own rect, so the area to keep on screen grows to hold
    // them as well.
    for (const Rect* part : Owner().GetAllInChildren<Rect>()) reach = reach.Enclosing(part->WorldArea());
    // It keeps clear of the screen's sides.
    reach = reach.Grown(SideClearance * scale);
    Area room = Rect::Of(*layer).WorldArea();
    // Clearances are in layer units and the areas in pixels: at a scale of 2, a top clearance of
    // 230 takes 460 pixels off the room.
    room.Max.y -= _topClearance * scale;
    room.Min.y += _bottomClearance * scale;
    const Vec2 shift = reach.ShiftInto(room);
    if (shift != Vec2(0)) Owner().SetPosition(screen + Vec3(shift, 0));
}

void ArenaBossHealthView::UpdateValueText(float health) {
    if (!_valueText) return;
    // Halves go to the even neighbour.
    const int value = std::max(0, static_cast<int>(std::nearbyint(health)));
    _valueText->SetText(NumberConverter::ToAbbreviationString(value, true));
}

void ArenaBossHealthView::UpdateFillTarget(float fraction) {
    _targetValue = Clamp01(fraction);
    // Any new value calls off a pending hide, so a bar that is refilled in time stays visible.
    _hiding.CancelWork();
    if (fraction <= 0 && ActiveInHierarchy()) RefreshHide();
    if (!_fillImage) return;
    // The old tween must go first, or two of them would pull the fill to different targets. The
    // new one starts from the fill shown now: at a speed of 1, going from 1 to 0.25 takes 0.75
    // seconds.
    _filling.Kill();
    _filling = Tween::To(this, _fillImage, &Graphic::Fill, &Graphic::SetFill, _targetValue, _fillSpeed)
                   .SpeedBased()
                   .Ease(Ease::Linear)
                   .OnComplete([this] {
                       if (_targetValue <= 0) Owner().SetActive(false);
                   });
}

void ArenaBossHealthView::RefreshHide() {
    _hiding.CancelWork();
    After(&_hiding, _hideDelay, [this] { Owner().SetActive(false); });
}

void ArenaBossHealthView::UpdateHealth(float health, float fraction) {
    UpdateValueText(health);
    UpdateFillTarget(fraction);
}

void ArenaBossHealthView::UpdateLayer(float health, float fraction, int layer) {
    UpdateValueText(health);
    // Jumps to full before the target is set, so the drain starts from the top of the new layer
    // and not from what was left of the old one.
    if (_fillImage) _fillImage->SetFill(1);
    UpdateFillTarget(fraction);
    if (_layerText) _layerText->SetText("X" + std::to_string(layer));
}

void BossFightPreparePanel::OnEnable() {
    HideLater();
}

Task<> BossFightPreparePanel::HideLater() {
    co_await RealDelay(_activeTime);
    if (auto* animator = Owner().Get<Animator>()) {
        animator->SetTrigger("Hide");
        // Gives the animator a frame to act on the trigger before the length of its state is read.
        co_await NextFrame();
        co_await RealDelay(animator->StateLength());
    } else {
        auto& group = Owner().GetOrAdd<CanvasGroup>();
        co_await Tween::Sequence(this)
            .Append(Tween::Scale(this, &Owner(), 1.2f, HideSeconds).Ease(Ease::InBack))
            .Join(Tween::To(this, Ref<CanvasGroup>(&group), &CanvasGroup::Alpha, 0.f, HideSeconds))
            .Unscaled();
    }
    Destroy(Owner());
}

void BossFightPanel::OnEnable() {
    if (!_descriptionContainer) return;
    // Enabling the panel again restarts the timing. Both waits share this scope, so the cancel
    // works at either stage; undisturbed, the description shows from 0.25 to 3.75 seconds after
    // enabling.
    _description.CancelWork();
    _descriptionContainer->SetActive(false);
    After(&_description, DescriptionDelay, [this] {
        _descriptionContainer->SetActive(true);
        After(&_description, DescriptionTime, [this] { _descriptionContainer->SetActive(false); });
    });
}

} // namespace greenhold::battle
