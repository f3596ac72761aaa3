#include "game/story/CutsceneActions.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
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
    _chatbubble = {};
}

void HpBarCutsceneAnimation::OnEnable() {
    if (_hpBar) Animate().Within(WhileActive());
}

// Each frame closes the share of the gap that the elapsed time says, so the bar lands exactly on its target.
Task<> HpBarCutsceneAnimation::Animate() {
    for (float elapsed = 0; elapsed < Seconds; co_await NextFrame()) {
        elapsed += Time::Delta();
        if (!_hpBar) co_return;
        const float current = _hpBar->Progress();
        _hpBar->SetProgress(current + (Progress - current) * std::clamp(elapsed / Seconds, 0.f, 1.f));
    }
}

void DissolveCloudAction::OnEnable() {
    if (_clouds) _clouds->HideForcedWithAnimation(CloudIndex);
}

void ComponentControl::CheckContent() const {
    if (!_targetComponent) throw Error("no component to control");
}

void ComponentControl::OnClipFrame(const TimelineClipContext&) {
    if (_targetComponent) _targetComponent->SetEnabled(true);
}

void ComponentControl::OnClipStop(const TimelineClipContext&) {
    if (_targetComponent) _targetComponent->SetEnabled(false);
}

} // namespace greenhold
