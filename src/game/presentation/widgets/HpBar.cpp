/*
 * Draws health and armour as shares of the border's width, so progress is not stored but read back
 * from the widths. The bar takes the camera's rotation late in each frame.
 */
#include "game/presentation/widgets/HpBar.h"

#include "engine/render/Camera.h"

namespace greenhold {
namespace {

constexpr float LeastShown = 0.1f;

} // namespace

REGISTER(HpBar);
REGISTER(ArmoredHpBar);

void HpBar::Validate() const {
    if (!_border || !_fill || !_rad) throw Error("A health bar needs a border, a fill and a rad");
}

void HpBar::OnLateUpdate() {
    if (const Camera* camera = Camera::Main()) Owner().SetRotation(camera->Owner().Rotation());
}

void HpBar::SetProgress(float progress) {
    // With a border 2 wide, a progress of 0.03 draws 0.2, and `Progress` then gives 0.1. The
    // gradient still gets 0.03.
    _fill->Width = std::max(Clamp01(progress), LeastShown) * _border->Width;
    if (_changeColorByProgress) _fill->Tint = _progressionGradient.Evaluate(progress);
}

void ArmoredHpBar::Validate() const {
    HpBar::Validate();
    if (!_armorFill) throw Error("An armoured health bar needs an armour fill");
}

void ArmoredHpBar::SetProgress(float progress) {
    // No least width here: a progress of 0 gives a width of 0.
    _fill->Width = Clamp01(progress) * _border->Width;
    if (_changeColorByProgress) _fill->Tint = _progressionGradient.Evaluate(progress);
}

void ArmoredHpBar::SetArmorProgress(float progress) {
    _armorFill->Width = Clamp01(progress) * _border->Width;
}

} // namespace greenhold
