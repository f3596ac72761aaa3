#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/base/OrderedMap.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/localization/LocalizedLabel.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {

// An on/off switch whose knob slides across. A button that names it among its listeners flips it.
class ToggleSlider : public Component, public IButtonListener {
public:
    bool IsOn() const { return _isOn; }
    // Raises `Changed`, but leaves the knob where it is.
    void SetOn(bool on);
    void Toggle();
    void ToggleImmediate();
    void SetStateSilently(bool on);
    void Validate() const;

    Event<> Changed;

private:
    void OnStart() override { Snap(); }
    void OnButtonClicked() override { Toggle(); }

    void Snap();
    float KnobX() const;
    Colour StateColour() const { return _isOn ? _onColor : _offColor; }

    Ref<Rect> _pointer;
    Ref<Graphic> _background;
    Colour _onColor{0, 1, 0, 1};
    Colour _offColor{1, 0, 0, 1};
    bool _isOn = false;
    float _animationDuration = 0.25f;
    float _horizontalOffsetForPointer = 10;
    Tween _animation;

    DESCRIBE(ToggleSlider, (Component), _pointer, _background, _onColor, _offColor, _isOn, _animationDuration,
             _horizontalOffsetForPointer);
};

// A call to action, beside its `Button`, that looks lively while it can be pressed and dull while it cannot.
class GreenButton : public Component {
public:
    void SetActive(bool active);
    Button& GetButton() const { return Owner().Require<Button>(); }
    void CheckContent() const override;

    Ref<CanvasGroup> Content;
    Ref<Graphic> Background;

private:
    Colour _disabledBg;
    // The background's own colour when absent.
    std::optional<Colour> _normalBg;
    Ref<ClipPlayer> _animator;
    ClipTransition _activeClip;
    Ref<LocalizedLabel> _label;
    TextKey _enabledLabelKey;
    TextKey _disabledLabelKey;

    DESCRIBE(GreenButton, (Component), Content, Background, _disabledBg, _normalBg, _animator, _activeClip, _label,
             _enabledLabelKey, _disabledLabelKey);
};

// Shrinks a container under a finger.
class ClickAnimation : public Component, public IPressHandler {
public:
    void SetActive(bool active) { _isActive = active; }
    bool IsActive() const { return _isActive; }
    void Validate() const;

    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override { ScaleTo(1); }
    void OnPointerExit(const PointerEvent&) override { ScaleTo(1); }

private:
    void ScaleTo(float scale);

    bool _isActive = false;
    float _targetScale = 0.92f;
    Ref<Object> _container;
    float _animationDuration = 0.075f;
    Tween _animation;

    DESCRIBE(ClickAnimation, (Component), _isActive, _targetScale, _container, _animationDuration);
};

// Reveals each of its buttons once that button's trigger has fired.
class MainButtonsVisibilitySwitcher : public Component {
public:
    void Inject(GameObserversUpdater& triggers) { _triggers = &triggers; }
    void Validate() const;

private:
    void OnEnable() override { Refresh(); }
    void OnStart() override;
    void Refresh();

    OrderedMap<Ref<Object>, ObserverTriggerInfo> _buttons;
    GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(MainButtonsVisibilitySwitcher, (Component), _buttons);
};

} // namespace greenhold
