#include "game/settlement/actors/AnimatorBrain.h"

namespace greenhold::settlement {

bool AnimatorBrain::PlayRequest(AnimatorState& layer) {
    if (_currentAnimator && _currentAnimator->IsPlaying() && layer.Priority < _currentAnimator->Priority) return false;
    _currentAnimator = layer;
    return true;
}

PlayingAnimation::PlayingAnimation(ClipState* state, bool isOneLoopForced)
    : _state(state), _isOneLoopForced(isOneLoopForced) {}

void PlayingAnimation::OnHit(Scope* owner, std::function<void()> reaction) {
    if (!_state) return;
    _state->EventFired.Subscribe(this, [alive = owner->WorkStamp(), reaction](const std::string& name) {
        if (name == "Hit" && alive.IsCurrent()) reaction();
    });
}

void PlayingAnimation::SetSpeed(float speed) {
    if (_state) _state->SetSpeed(speed);
}

void PlayingAnimation::Stop() {
    _state = nullptr;
    CancelWork();
}

bool PlayingAnimation::IsEnded() const {
    return !_state || !_state->IsPlaying() || (_isOneLoopForced && _state->NormalizedTime() >= 1);
}

PolledWait End(Playing animation) {
    return Until([animation] { return animation->IsEnded(); });
}

void AnimatorState::Inject(ClipPlayer& player, AnimatorBrain& brain) {
    _player = &player;
    _brain = &brain;
}

void AnimatorState::Stop() {
    if (const Playing playing = std::exchange(_playingAnimation, nullptr)) playing->Stop();
}

ClipState* AnimatorState::PlaySimple(const ClipTransition& clip) {
    return clip && CanPlayNow() ? &_player->Play(clip) : nullptr;
}

Playing AnimatorState::Play(const ClipTransition& clip, float speed, bool isOneLoopForced) {
    // The clip's state is shared by every play of it, so the one before must let go of its events.
    Stop();
    ClipState* state = PlaySimple(clip);
    if (state) state->SetSpeed(clip.Speed * speed);
    if (state && isOneLoopForced) state->SetNormalizedTime(0);
    return _playingAnimation = std::make_shared<PlayingAnimation>(state, isOneLoopForced);
}

} // namespace greenhold::settlement
