#pragma once

#include <optional>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace greenhold {

class CameraController;

// A marker on the world canvas that hangs over an object of the settlement: a ring that fills, round a picture.
// Owned by the `InWorldIndicatorsFactory`, which lends it out. A button that names it among its listeners clicks it.
class InWorldIndicator : public Component, public IButtonListener {
public:
    void Inject(CameraController& camera) { _camera = &camera; }
    void Validate() const;

    void AttachTo(Object& target, Vec3 offset);
    void SetIcon(Sprite* icon) { _icon->SetSprite(icon); }
    Colour FillColor() const { return _fill->GetColour(); }
    void SetFillColor(Colour colour) { _fill->SetColour(colour); }
    float Progress() const { return _fill->Fill(); }
    void SetProgress(float progress, bool immediately = false);
    // While the ring is on its way to a new progress.
    bool IsPlaying() const { return _activeTween.IsPlaying(); }
    // Crosses it out, with a full red ring.
    void SetNo(bool no);
    void OnClicked() { Clicked.Raise(Progress()); }

    // Forgets its borrower.
    virtual void Dispose();
    // Its work is cancelled by `Dispose`.
    Scope* WhileLent() { return &_loan; }

    Event<float> Clicked;

protected:
    void OnEnable() override;

private:
    void OnButtonClicked() override { OnClicked(); }
    void UpdatePosition();

    Ref<Graphic> _fill;
    Ref<Image> _icon;
    Ref<Object> _noLine;
    float _baseYOffset = 0.8f;
    // How many pixels it is lifted at the foot of the screen, where the camera looks down on its target.
    float _maxVerticalScreenOffset = 100;

    CameraController* _camera = nullptr;
    Ref<Object> _target;
    Vec3 _offset{0};
    Vec3 _position{0};
    Tween _activeTween;
    std::optional<Colour> _prevColor;
    Scope _loan{this};

    DESCRIBE(InWorldIndicator, (Component), _fill, _icon, _noLine, _baseYOffset, _maxVerticalScreenOffset);
};

// The call-out over the cryo capsule, which pops in.
class CryoCapsuleInWorldIndicator : public InWorldIndicator {
public:
    void Click() { Clicked.Raise(); }
    void Dispose() override;

    Event<> Clicked;

private:
    void OnEnable() override;
    void OnButtonClicked() override { Click(); }

    DESCRIBE(CryoCapsuleInWorldIndicator, (InWorldIndicator));
};

} // namespace greenhold
