/*
 * Keeps a marker over its target by placing it again on each update of the camera rig, and shows
 * progress and refusal on its ring. Tweens of the ring run under the loan's scope, so `Dispose`
 * ends them along with the borrower's own work.
 */
#include "game/presentation/widgets/InWorldIndicator.h"

#include "engine/render/VirtualCamera.h"
#include "game/presentation/camera/CameraController.h"

namespace greenhold {
namespace {

constexpr float FillSeconds = 0.4f;
constexpr float PopSeconds = 0.35f;
constexpr Colour Refused{1, 0, 0, 1};

} // namespace

REGISTER(InWorldIndicator);
REGISTER(CryoCapsuleInWorldIndicator);

void InWorldIndicator::Validate() const {
    if (!_fill || !_icon) throw Error("An indicator needs a fill and an icon");
}

void InWorldIndicator::OnEnable() {
    CameraRig::Updated().Subscribe(WhileEnabled(), [this] { UpdatePosition(); });
}

void InWorldIndicator::AttachTo(Object& target, Vec3 offset) {
    _target = target;
    _offset = offset;
    UpdatePosition();
}

void InWorldIndicator::UpdatePosition() {
    // The canvas's scale changes with the zoom, so one whose target is gone must be held in its place.
    if (!_target) return Owner().SetPosition(_position);
    const Camera& camera = _camera->CameraComponent();
    const Vec3 anchor = _target->Position() + Axis::Up * (_camera->CurrentScale() + _baseYOffset);
    // The lift grows from none at mid-screen to its full size at the foot: a target at a viewport
    // height of 0.25 gives 1 - 0.5, half of the 100 pixels.
    const float lift = Clamp01(1 - 2 * camera.WorldToViewportPoint(_target->Position()).y) * _maxVerticalScreenOffset;
    // The lift is added in pixels, between the two conversions, while `_offset` is added after
    // them, in world units.
    _position = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(anchor) + Axis::Up * lift) + _offset;
    Owner().SetPosition(_position);
}

void InWorldIndicator::SetProgress(float progress, bool immediately) {
    // A tween still running would go on to overwrite the new value.
    _activeTween.Kill();
    if (immediately)
        _fill->SetFill(progress);
    else
        _activeTween = Tween::To(&_loan, _fill, &Graphic::Fill, &Graphic::SetFill, progress, FillSeconds);
}

void InWorldIndicator::SetNo(bool no) {
    if (!_noLine) return;
    _noLine->SetActive(no);
    if (no) {
        // Saved once only, or a second refusal in a row would store the red as the colour to
        // return to.
        if (!_prevColor) _prevColor = FillColor();
        SetFillColor(Refused);
        SetProgress(1, true);
    } else if (_prevColor) {
        SetFillColor(*_prevColor);
    }
}

void InWorldIndicator::Dispose() {
    // Must come before the reset, since it needs the saved colour to undo the red.
    SetNo(false);
    _prevColor.reset();
    Clicked.Clear();
    _loan.CancelWork();
}

void CryoCapsuleInWorldIndicator::OnEnable() {
    InWorldIndicator::OnEnable();
    Tween::Scale(WhileEnabled(), Owner(), 1.f, PopSeconds).From(0).Ease(Ease::InOutBack);
}

void CryoCapsuleInWorldIndicator::Dispose() {
    InWorldIndicator::Dispose();
    // This is the class's own event, which hides the one of the same name in the base; the base
    // call clears only that other one.
    Clicked.Clear();
}

} // namespace greenhold
