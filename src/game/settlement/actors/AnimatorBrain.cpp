/*
 * Settles which layer of a character may animate and sends a clip's events to the animation that
 * played it last. A play goes from AnimatorState::Play to PlayingAnimation::Play, which asks
 * CanPlayNow, has the layer adopt it, starts the clip on the common player and registers through
 * the brain's GiveEvents. Inject must come first, since a layer's player and brain are null until
 * then. A refused animation is still returned, without a clip state, so callers can wait on it
 * without a null check.
 */
#include "game/settlement/actors/AnimatorBrain.h"

namespace greenhold::settlement {

bool AnimatorBrain::PlayRequest(AnimatorState& layer) {
    // A holder that is gone or has ended blocks nobody. While Impacting (100) runs, Base (0) is
    // refused, but another Impacting takes over.
    if (_currentAnimator && _currentAnimator->IsPlaying() && layer.Priority < _currentAnimator->Priority) return false;
    _currentAnimator = layer;
    return true;
}

void AnimatorBrain::GiveEvents(ClipState& state, PlayingAnimation& animation) {
    std::erase_if(_listeners, [](const auto& listener) { return !listener.first || !listener.second; });
    const auto known = std::ranges::find(_listeners, Ref<ClipState>(state), &decltype(_listeners)::value_type::first);
    if (known == _listeners.end()) {
        _listeners.emplace_back(state, animation);
    } else {
        // The animation that played this clip before stops hearing it, or both would react to one
        // hit.
        if (known->second.Get() != &animation) known->second->_listening.CancelWork();
        known->second = animation;
    }
    animation.Listen(state);
}

PlayingAnimation::PlayingAnimation(AnimatorState& layer, const ClipTransition& transition, bool isOneLoopForced)
    : _layer(layer), _transition(transition), _isOneLoopForced(isOneLoopForced) {}

PlayingAnimation& PlayingAnimation::Play(float speed) {
    if (!_layer || !_transition || !_layer->CanPlayNow()) return *this;
    // Read before _isLost is cleared and the clip restarted, either of which could hide that it
    // had ended.
    const bool isAgain = _state && IsEnded();
    _layer->Adopt(shared_from_this());
    _isLost = false;
    ClipState& state = _layer->_player->Play(_transition);
    // A single loop is measured from 0: a shared state left at 2.4 would read as ended at once.
    if (isAgain || _isOneLoopForced) state.SetNormalizedTime(0);
    state.SetSpeed(_transition.Speed * speed);
    _state = state;
    _layer->_brain->GiveEvents(state, *this);
    return *this;
}

void PlayingAnimation::Listen(ClipState& state) {
    _listening.CancelWork();
    state.EventFired.Subscribe(&_listening, [this](const std::string& name) {
        if (name == "Hit") React(AnimationReactionType::Hit);
    });
    state.Ended.Subscribe(&_listening, [this] { OnClipEnded(); });
}

PlayingAnimation& PlayingAnimation::AddReaction(AnimationReactionType type, Scope* owner,
                                                std::function<void()> reaction) {
    _reactions.push_back({type, owner->WorkStamp(), std::move(reaction)});
    return *this;
}

void PlayingAnimation::SetSpeed(float speed) {
    if (_state) _state->SetSpeed(speed);
}

void PlayingAnimation::Stop() {
    _isLost = true;
    _listening.CancelWork();
}

bool PlayingAnimation::IsEnded() const {
    return !_state || _isLost || !_state->IsPlaying() || (_isOneLoopForced && _state->NormalizedTime() >= 1);
}

// A reaction may stop this animation or start another; those after it still hear this hit.
void PlayingAnimation::React(AnimationReactionType type) {
    // A reaction may drop the last other share of this animation.
    const std::shared_ptr<PlayingAnimation> keep = shared_from_this();
    for (const Reaction& reaction : std::vector(_reactions))
        if (reaction.Type == type && reaction.Alive.IsCurrent()) reaction.React();
}

void PlayingAnimation::OnClipEnded() {
    if (!_isOneLoopForced && _transition.Clip->Loop) return;
    // Set before the reactions run, so that one calling Play finds it ended and its restart is not
    // undone afterwards.
    _isLost = true;
    _listening.CancelWork();
    React(AnimationReactionType::End);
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
    // The former animation is let go even if the new one is then refused.
    Stop();
    _playingAnimation = std::make_shared<PlayingAnimation>(*this, clip, isOneLoopForced);
    _playingAnimation->Play(speed);
    return _playingAnimation;
}

void AnimatorState::Adopt(Playing animation) {
    if (_playingAnimation != animation) Stop();
    _playingAnimation = std::move(animation);
}

} // namespace greenhold::settlement
