/*
 * Turns state into looks for a sliding switch, a call-to-action button, a press shrink and a set
 * of buttons revealed by triggers. The switch stores its new state first and derives the knob's
 * place and colour from it. The switch and the press shrink each keep their running tween, which
 * is killed before another writes the same properties.
 */
#include "game/presentation/widgets/Switches.h"

#include "game/core/utility/Objects.h"

namespace greenhold {
namespace {

constexpr float InactiveContentAlpha = 0.5f;

} // namespace

REGISTER(ToggleSlider);
REGISTER(GreenButton);
REGISTER(ClickAnimation);
REGISTER(MainButtonsVisibilitySwitcher);

void ToggleSlider::Validate() const {
    if (!_pointer || !_background) throw Error("A slider needs a pointer and a background");
}

void ToggleSlider::SetOn(bool on) {
    _isOn = on;
    Changed.Raise();
}

void ToggleSlider::Toggle() {
    // The state is set before the targets are computed, so a listener of Changed that sets it
    // again still decides where the knob goes.
    SetOn(!_isOn);
    _animation.Kill();
    _animation = Tween::Sequence(this).Unscaled();
    _animation.Append(Tween::LocalMoveX(this, _pointer->Owner(), KnobX(), _animationDuration).Ease(Ease::Linear));
    _animation.Join(
        Tween::To(this, _background, &Graphic::GetColour, &Graphic::SetColour, StateColour(), _animationDuration)
            .Ease(Ease::Linear));
}

void ToggleSlider::ToggleImmediate() {
    SetOn(!_isOn);
    Snap();
}

void ToggleSlider::SetStateSilently(bool on) {
    _isOn = on;
    Snap();
}

void ToggleSlider::Snap() {
    _animation.Kill();
    SetLocalX(_pointer->Owner(), KnobX());
    _background->SetColour(StateColour());
}

float ToggleSlider::KnobX() const {
    // The place is symmetric about zero: a pointer 40 wide with an offset of 10 rests at 30 when
    // on and at -30 when off.
    return (_isOn ? 1.f : -1.f) * (_pointer->Width() / 2 + _horizontalOffsetForPointer);
}

void GreenButton::CheckContent() const {
    GetButton();
    if (!Content || !Background) throw Error("A green button needs a content and a background");
    if (_animator && !_activeClip) throw Error("A green button with an animator needs an activeClip");
}

void GreenButton::SetActive(bool active) {
    // The colour must be captured before the next line first overwrites it; a colour set in the
    // description wins over the captured one.
    if (!_normalBg) _normalBg = Background->GetColour();
    Background->SetColour(active ? *_normalBg : _disabledBg);
    Content->Alpha = active ? 1 : InactiveContentAlpha;
    GetButton().Interactable = active;
    if (_label) _label->SetLocalizationKey(active ? _enabledLabelKey : _disabledLabelKey);
    if (!_animator) return;
    if (active)
        _animator->Play(_activeClip);
    else
        _animator->Stop();
}

void ClickAnimation::Validate() const {
    if (!_container) throw Error("'container' is missing");
}

void ClickAnimation::OnPointerDown(const PointerEvent&) {
    // Only the press asks for _isActive. Release and exit restore the scale regardless, so
    // switching off mid-press cannot leave the container shrunk.
    if (_isActive) ScaleTo(_targetScale);
}

void ClickAnimation::ScaleTo(float scale) {
    _animation.Kill();
    _animation = Tween::Scale(this, _container, scale, _animationDuration).Unscaled();
}

void MainButtonsVisibilitySwitcher::Validate() const {
    for (const auto& [button, info] : _buttons)
        if (!info.Trigger) throw Error("Every button needs a trigger");
}

// Only by now are the saved triggers loaded.
void MainButtonsVisibilitySwitcher::OnStart() {
    // OnEnable may have refreshed from triggers that were not loaded yet, so the states are read
    // again before listening for later ones.
    Refresh();
    for (const auto& [button, info] : _buttons) info.AddListener(*_triggers, this, [button] { Show(*button); });
}

void MainButtonsVisibilitySwitcher::Refresh() {
    for (const auto& [button, info] : _buttons) button->SetActive(_triggers->IsHappened(*info.Trigger));
}

} // namespace greenhold
