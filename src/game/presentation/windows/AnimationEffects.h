#pragma once

#include <optional>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Curve.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace greenhold {

class CanvasGroup;
class Feedbacks;
class Rect;

struct FadeAnimationSettings : Asset {
    float Duration = 1;
    Easing EaseCurve;
    float StartAlpha = 0;
    float EndAlpha = 1;

    DESCRIBE(FadeAnimationSettings, (Asset), Duration, EaseCurve, StartAlpha, EndAlpha);
};

struct ScaleAnimationSettings : Asset {
    float Duration = 1;
    Easing EaseCurve;
    Vec3 StartScale{0};
    Vec3 EndScale{1};

    DESCRIBE(ScaleAnimationSettings, (Asset), Duration, EaseCurve, StartScale, EndScale);
};

struct SlideAnimationSettings : Asset {
    float Duration = 0.5f;
    Easing EaseCurve;

    DESCRIBE(SlideAnimationSettings, (Asset), Duration, EaseCurve);
};

struct BounceHeaderSettings : Asset {
    float SequenceDelay = 0.25f;
    float ScaleDuration = 0;
    float MoveDuration = 0;
    Curve ScaleCurve;
    Curve MoveCurve;

    DESCRIBE(BounceHeaderSettings, (Asset), SequenceDelay, ScaleDuration, MoveDuration, ScaleCurve, MoveCurve);
};

// Animates a window, or a part of one, in and out. This base only plays its nested effects, those that are active, all
// at once. An effect stops where it is when the work of its `operation` is cancelled, and runs while time stands still.
class AnimationEffect : public Component {
public:
    virtual Task<> PlayForward(Scope* operation);
    virtual Task<> PlayBackward(Scope* operation);
    // To the shown or the hidden end at once. Only a slide moves anything itself.
    virtual void ForceForward();
    virtual void ForceBackward();

private:
    std::vector<AnimationEffect*> ActiveNested() const;

    std::vector<Ref<AnimationEffect>> _nestedEffects;

    DESCRIBE(AnimationEffect, (Component), _nestedEffects);
};

// Gathers the slides of the main panel's bars.
class MainPanelSlideAnimation : public AnimationEffect {
    DESCRIBE(MainPanelSlideAnimation, (AnimationEffect));
};

class FadeAnimation : public AnimationEffect {
public:
    Task<> PlayForward(Scope* operation) override;
    Task<> PlayBackward(Scope* operation) override;
    void Validate() const;

private:
    const FadeAnimationSettings* _settings = nullptr;
    Ref<CanvasGroup> _canvasGroup;

    DESCRIBE(FadeAnimation, (AnimationEffect), _settings, _canvasGroup);
};

// Scales its own object.
class ScaleAnimation : public AnimationEffect {
public:
    Task<> PlayForward(Scope* operation) override;
    Task<> PlayBackward(Scope* operation) override;
    void Validate() const;

private:
    const ScaleAnimationSettings* _settings = nullptr;

    DESCRIBE(ScaleAnimation, (AnimationEffect), _settings);
};

// Fades a group while it scales a target: the way of popups.
class DefaultWindowShowHideEffect : public AnimationEffect {
public:
    Task<> PlayForward(Scope* operation) override;
    Task<> PlayBackward(Scope* operation) override;
    void Validate() const;

private:
    Ref<CanvasGroup> _canvasGroup;
    const FadeAnimationSettings* _fadeAnimationSettings = nullptr;
    Ref<Object> _targetTransform;
    const ScaleAnimationSettings* _scaleAnimationSettings = nullptr;

    DESCRIBE(DefaultWindowShowHideEffect, (AnimationEffect), _canvasGroup, _fadeAnimationSettings, _targetTransform,
             _scaleAnimationSettings);
};

enum class SlideDirection { Down, Top, Left, Right };
DESCRIBE_ENUM(SlideDirection, Down, Top, Left, Right);

// Slides its own rectangle home from one of its lengths away, which is where it starts out.
class SlideAnimation : public AnimationEffect {
public:
    Task<> PlayForward(Scope* operation) override;
    Task<> PlayBackward(Scope* operation) override;
    void ForceForward() override;
    void ForceBackward() override;
    void Validate() const;
    void CheckContent() const override;

private:
    void OnCreate() override;
    Task<> SlideTo(Scope* operation, Vec2 position);
    Vec2 HomePosition();
    Vec2 OffScreenPosition();

    SlideDirection _direction = SlideDirection::Down;
    const SlideAnimationSettings* _settings = nullptr;
    std::optional<Vec2> _originalPosition;

    DESCRIBE(SlideAnimation, (AnimationEffect), _direction, _settings);
};

// A slide with a swish, which also sets off its nested effects without waiting for them.
class SlideWithHeaderAnimation : public SlideAnimation {
public:
    void Inject(Feedbacks* feedbacks) { _feedbacks = feedbacks; }

    Task<> PlayForward(Scope* operation) override;
    Task<> PlayBackward(Scope* operation) override;
    void ForceForward() override { AnimationEffect::ForceForward(); }
    void ForceBackward() override { AnimationEffect::ForceBackward(); }

private:
    void Swish();

    Feedbacks* _feedbacks = nullptr;

    DESCRIBE(SlideWithHeaderAnimation, (SlideAnimation));
};

// Makes a window's header hop as the window arrives. Nobody waits for it, and it does nothing on the way out.
class BounceHeaderAnimation : public AnimationEffect {
public:
    Task<> PlayForward(Scope* operation) override;
    Task<> PlayBackward(Scope*) override { return {}; }
    void Validate() const;

private:
    Ref<Rect> _headerRectTransform;
    const BounceHeaderSettings* _settings = nullptr;

    DESCRIBE(BounceHeaderAnimation, (AnimationEffect), _headerRectTransform, _settings);
};

// Plays the effect beside it forward each time its object appears, for what is switched on rather than opened.
class PlayEffectOnEnable : public Component {
    void OnEnable() override;

    DESCRIBE(PlayEffectOnEnable, (Component));
};

} // namespace greenhold
