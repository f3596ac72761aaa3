/*
 * Plays windows and their parts in and out through tweens that ignore the time scale. A caller
 * starts an effect with a scope that can cancel it and gets a task that ends with the animation,
 * or forces an end state at once. The base effect fans calls out to its nested effects, while the
 * fade, scale and slide effects animate their own targets. Slides share a remembered home
 * position, from which the hidden one is computed; fades and scalings read both ends from their
 * settings.
 */
#include "game/presentation/windows/AnimationEffects.h"

#include "engine/async/Waits.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"
#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold {
namespace {

enum class Way { In, Out };

// The way out swaps the two ends: with the default settings, In runs from 0 to 1 and Out from 1 to
// 0. From makes each play begin at its own end, whatever the alpha was before. The settings are
// held by pointer and must outlive the task.
Task<> Fade(Scope* operation, Ref<CanvasGroup> group, const FadeAnimationSettings* settings, Way way) {
    const float from = way == Way::In ? settings->StartAlpha : settings->EndAlpha;
    const float to = way == Way::In ? settings->EndAlpha : settings->StartAlpha;
    co_await Tween::To(operation, group, &CanvasGroup::Alpha, to, settings->Duration)
        .From(from)
        .Ease(settings->EaseCurve)
        .Unscaled();
}

Task<> Scale(Scope* operation, Ref<Object> target, const ScaleAnimationSettings* settings, Way way) {
    const Vec3 from = way == Way::In ? settings->StartScale : settings->EndScale;
    const Vec3 to = way == Way::In ? settings->EndScale : settings->StartScale;
    co_await Tween::Scale(operation, target, to, settings->Duration).From(from).Ease(settings->EaseCurve).Unscaled();
}

} // namespace

REGISTER(FadeAnimationSettings);
REGISTER(ScaleAnimationSettings);
REGISTER(SlideAnimationSettings);
REGISTER(BounceHeaderSettings);
REGISTER(AnimationEffect);
REGISTER(MainPanelSlideAnimation);
REGISTER(FadeAnimation);
REGISTER(ScaleAnimation);
REGISTER(DefaultWindowShowHideEffect);
REGISTER(SlideAnimation);
REGISTER(SlideWithHeaderAnimation);
REGISTER(BounceHeaderAnimation);
REGISTER(PlayEffectOnEnable);

Task<> AnimationEffect::PlayForward(Scope* operation) {
    std::vector<Task<>> plays;
    for (AnimationEffect* effect : ActiveNested()) plays.push_back(effect->PlayForward(operation));
    // All nested tasks are started before any is waited for, so they run together and the whole
    // lasts as long as the longest.
    return WhenAll(operation, std::move(plays));
}

Task<> AnimationEffect::PlayBackward(Scope* operation) {
    std::vector<Task<>> plays;
    for (AnimationEffect* effect : ActiveNested()) plays.push_back(effect->PlayBackward(operation));
    return WhenAll(operation, std::move(plays));
}

void AnimationEffect::ForceForward() {
    for (AnimationEffect* effect : ActiveNested()) effect->ForceForward();
}

void AnimationEffect::ForceBackward() {
    for (AnimationEffect* effect : ActiveNested()) effect->ForceBackward();
}

// Chosen afresh on each call: an effect that was inactive during one play is not caught up later,
// and one that has since been switched off is left out of the next.
std::vector<AnimationEffect*> AnimationEffect::ActiveNested() const {
    std::vector<AnimationEffect*> active;
    for (const Ref<AnimationEffect>& effect : _nestedEffects)
        if (effect && effect->Owner().IsActiveInHierarchy()) active.push_back(effect.Get());
    return active;
}

Task<> FadeAnimation::PlayForward(Scope* operation) {
    return Fade(operation, _canvasGroup, _settings, Way::In);
}

Task<> FadeAnimation::PlayBackward(Scope* operation) {
    return Fade(operation, _canvasGroup, _settings, Way::Out);
}

void FadeAnimation::Validate() const {
    if (!_settings || !_canvasGroup) throw Error("A fade needs settings and a canvasGroup");
}

Task<> ScaleAnimation::PlayForward(Scope* operation) {
    return Scale(operation, Owner(), _settings, Way::In);
}

Task<> ScaleAnimation::PlayBackward(Scope* operation) {
    return Scale(operation, Owner(), _settings, Way::Out);
}

void ScaleAnimation::Validate() const {
    if (!_settings) throw Error("A scaling needs settings");
}

Task<> DefaultWindowShowHideEffect::PlayForward(Scope* operation) {
    // Both parts get the same scope, so cancelling it stops the scaling and the fade together.
    return WhenAll(operation, {Scale(operation, _targetTransform, _scaleAnimationSettings, Way::In),
                               Fade(operation, _canvasGroup, _fadeAnimationSettings, Way::In)});
}

Task<> DefaultWindowShowHideEffect::PlayBackward(Scope* operation) {
    return WhenAll(operation, {Scale(operation, _targetTransform, _scaleAnimationSettings, Way::Out),
                               Fade(operation, _canvasGroup, _fadeAnimationSettings, Way::Out)});
}

void DefaultWindowShowHideEffect::Validate() const {
    if (!_canvasGroup || !_fadeAnimationSettings || !_targetTransform || !_scaleAnimationSettings)
        throw Error("The effect needs a canvasGroup, a targetTransform and the settings for both");
}

Task<> SlideAnimation::PlayForward(Scope* operation) {
    return SlideTo(operation, HomePosition());
}

Task<> SlideAnimation::PlayBackward(Scope* operation) {
    return SlideTo(operation, OffScreenPosition());
}

void SlideAnimation::ForceForward() {
    // HomePosition is evaluated before the rectangle is moved, so a first call records the place
    // it was laid out in.
    Owner().Require<Rect>().SetAnchoredPosition(HomePosition());
}

void SlideAnimation::ForceBackward() {
    Owner().Require<Rect>().SetAnchoredPosition(OffScreenPosition());
}

void SlideAnimation::Validate() const {
    if (!_settings) throw Error("A slide needs settings");
}

void SlideAnimation::CheckContent() const {
    Owner().Require<Rect>();
}

void SlideAnimation::OnCreate() {
    // One that was forced to an end while it slept stays there.
    if (!_originalPosition) SlideAnimation::ForceBackward();
}

Task<> SlideAnimation::SlideTo(Scope* operation, Vec2 position) {
    // There is no From, so a slide reversed halfway continues from where the rectangle is, though
    // it still takes the full duration.
    co_await Tween::To(operation, Owner().Require<Rect>(), &Rect::AnchoredPosition, &Rect::SetAnchoredPosition,
                       position, _settings->Duration)
        .Ease(_settings->EaseCurve)
        .Unscaled();
}

Vec2 SlideAnimation::HomePosition() {
    // Recorded once, on first use. This must come before anything moves the rectangle, or the
    // moved place would count as home from then on.
    if (!_originalPosition) _originalPosition = Owner().Require<Rect>().AnchoredPosition();
    return *_originalPosition;
}

// Measured each time, because the screen can change its size.
Vec2 SlideAnimation::OffScreenPosition() {
    const Vec2 size = Owner().Require<Rect>().Size();
    switch (_direction) {
        // With home at y 50 and a height of 200, Down hides it at -150; if the height grows to
        // 300, the next call gives -250.
        case SlideDirection::Down: return HomePosition() - Vec2(0, size.y);
        case SlideDirection::Top: return HomePosition() + Vec2(0, size.y);
        case SlideDirection::Left: return HomePosition() - Vec2(size.x, 0);
        case SlideDirection::Right: return HomePosition() + Vec2(size.x, 0);
    }
    return HomePosition();
}

Task<> SlideWithHeaderAnimation::PlayForward(Scope* operation) {
    // The base's task is dropped on purpose: the nested effects run under the same scope, but the
    // returned task ends with the slide alone.
    AnimationEffect::PlayForward(operation);
    Swish();
    return SlideAnimation::PlayForward(operation);
}

Task<> SlideWithHeaderAnimation::PlayBackward(Scope* operation) {
    AnimationEffect::PlayBackward(operation);
    Swish();
    return SlideAnimation::PlayBackward(operation);
}

void SlideWithHeaderAnimation::Swish() {
    if (_feedbacks) _feedbacks->Play(FeedbackType::SlideWindowShown);
}

Task<> BounceHeaderAnimation::PlayForward(Scope* operation) {
    const auto scale = [this](float t) {
        _headerRectTransform->Owner().SetLocalScale(_settings->ScaleCurve.Evaluate(t));
    };
    const auto lift = [this](float t) {
        // The curve gives the height itself, not an offset to add, while x keeps its current
        // value.
        _headerRectTransform->SetAnchoredPosition(
            {_headerRectTransform->AnchoredPosition().x, _settings->MoveCurve.Evaluate(t)});
    };
    // The sequence below is targeted at the owner so that this call finds it on a replay;
    // otherwise two bounces would write the same scale and height.
    Tween::KillAll(Owner());
    // Both parts are inserted at the same moment, so they start together after the delay. With a
    // delay of 0.25, a scale of 0.3 and a move of 0.5 seconds, the sequence ends at 0.75.
    Tween::Sequence(operation)
        .Insert(_settings->SequenceDelay, Tween::Between(operation, 0.f, 1.f, _settings->ScaleDuration, scale))
        .Insert(_settings->SequenceDelay, Tween::Between(operation, 0.f, 1.f, _settings->MoveDuration, lift))
        .Target(&Owner())
        .Unscaled();
    // An empty task comes back at once, so a window that waits for its effects is not held up by
    // the bounce.
    return {};
}

void BounceHeaderAnimation::Validate() const {
    if (!_settings || !_headerRectTransform) throw Error("A bounce needs settings and a headerRectTransform");
}

void PlayEffectOnEnable::OnEnable() {
    // The scope ends when the component is disabled, which stops the effect where it is; enabling
    // it again plays it anew.
    Owner().Require<AnimationEffect>().PlayForward(WhileEnabled());
}

} // namespace greenhold
