#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/presentation/feedback/ButtonFeedback.h"

namespace greenhold {

// Makes a button bounce when it is clicked, and reports the click so that it is heard.
class ButtonClickHandler : public Component {
public:
    void CheckContent() const override {
        if (!_events) throw Error("a ButtonClickHandler needs its events");
        if (!_button) Owner().Require<Button>();
    }

private:
    void OnCreate() override {
        if (!_button) _button = Owner().Require<Button>();
        if (!_targetTransform) _targetTransform = _button->Owner();
        _button->Feedback.Subscribe(this, &ButtonClickHandler::OnClick);
    }

    void OnClick() {
        if (!IsEnabled()) return;
        AnimatePress();
        _events->CallClicked(_isHardClick);
    }

    // In real time, because a button that pauses the game must still spring back.
    void AnimatePress() {
        if (!_targetTransform) return;
        Tween::KillAll(_targetTransform);
        _targetTransform->SetLocalScale(1);
        Tween::Sequence(this)
            .Append(Tween::Scale(this, _targetTransform, _pressedScale, _animationDuration).Ease(Ease::OutQuad))
            .Append(Tween::Scale(this, _targetTransform, 1.f, _animationDuration).Ease(Ease::OutBack))
            .Target(_targetTransform.Get())
            .Unscaled();
    }

    bool _isHardClick = false;
    const ButtonEvents* _events = nullptr;
    Ref<Button> _button;
    Ref<Object> _targetTransform;
    float _animationDuration = 0.1f;
    float _pressedScale = 0.75f;

    DESCRIBE(ButtonClickHandler, (Component), _isHardClick, _events, _button, _targetTransform, _animationDuration,
             _pressedScale);
};

REGISTER(ButtonClickHandler);

} // namespace greenhold
