/*
 * Drives the alpha of the owner's CanvasGroup: enabling starts a delayed fade-in, a first touch
 * fades it out, and disabling stops the running fade.
 */
#include "game/story/TapPrompt.h"

#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"

namespace greenhold {

REGISTER(TapPrompt);

namespace {
constexpr float PromptShowSeconds = 0.4f;
constexpr float PromptHideSeconds = 0.15f;
} // namespace

void TapPrompt::CheckContent() const {
    if (!Owner().Get<CanvasGroup>()) throw Error("a tap prompt needs a CanvasGroup to fade");
    if (AfterSeconds < 0) throw Error("afterSeconds must not be below 0");
}

void TapPrompt::OnEnable() {
    _group = Owner().Require<CanvasGroup>();
    _group->Alpha = 0;
    FadeTo(1, PromptShowSeconds, AfterSeconds);
}

void TapPrompt::OnDisable() {
    _fading.CancelWork();
}

void TapPrompt::OnUpdate() {
    if (Global<Input>().FirstTouchBegan()) FadeTo(0, PromptHideSeconds);
}

void TapPrompt::FadeTo(float alpha, float seconds, float delay) {
    // Dropping the earlier fade keeps two tweens from writing the same alpha, and lets a tap
    // during the delay call off the fade-in still waiting.
    _fading.CancelWork();
    Tween::To(&_fading, _group, &CanvasGroup::Alpha, alpha, seconds).Delay(delay).Ease(Ease::Linear);
}

} // namespace greenhold
