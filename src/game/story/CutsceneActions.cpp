/*
 * Small pieces that a cutscene's timeline drives. The components act when their object is switched
 * on, and the bubble is given back when it is switched off; the clip acts in each frame it plays
 * and once more as it stops.
 */
#include "game/story/CutsceneActions.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/story/CloudsDissolver.h"

namespace greenhold {

REGISTER(Dialogue);
REGISTER(HpBarCutsceneAnimation);
REGISTER(DissolveCloudAction);
REGISTER(ComponentControl);

void Dialogue::CheckContent() const {
    if (!_puppet) throw Error("a bubble needs a puppet to stand over");
    if (_localKey.IsEmpty()) throw Error("a bubble needs a text");
}

void Dialogue::OnEnable() {
    if (!_bubblesFactory || !_puppet) return;
    const std::string text = Localize(_localKey);
    ChatBubble& bubble = _bubblesFactory->Get(*_puppet, _chatType);
    bubble.SetText(*_puppet, text, false, true, _offsett);
    bubble.Owner().SetActive(true);
    _chatbubble = &bubble;
    _bubblesFactory->PlaySoundFor(text);
}

void Dialogue::OnDisable() {
    if (_bubblesFactory && _chatbubble) _bubblesFactory->Release(_puppet, _chatbubble);
    // Cleared so that a second disable does not release the same bubble again.
    _chatbubble = {};
}

void HpBarCutsceneAnimation::OnEnable() {
    if (_hpBar) Animate().Within(WhileActive());
}

Task<> HpBarCutsceneAnimation::Animate() {
    co_await Tween::To(this, _hpBar, &HpBar::Progress, &HpBar::SetProgress, Progress, Seconds).Ease(Ease::OutCubic);
}

void DissolveCloudAction::OnEnable() {
    // The forced call leaves the clouds' `CurrentIndex` as it is, so a cutscene shows a stage
    // without counting it as opened.
    if (_clouds) _clouds->HideForcedWithAnimation(CloudIndex);
}

void ComponentControl::CheckContent() const {
    if (!_targetComponent) throw Error("no component to control");
}

void ComponentControl::OnClipFrame(const TimelineClipContext&) {
    // Set anew in each frame, so a component that something else disables comes back while the
    // clip plays.
    if (_targetComponent) _targetComponent->SetEnabled(true);
}

void ComponentControl::OnClipStop(const TimelineClipContext&) {
    if (_targetComponent) _targetComponent->SetEnabled(false);
}

} // namespace greenhold
