/*
 * Keeps one state for each clip it has played and shows the current one through the latest
 * playback of layer 0. A state reads its time from that playback while it is current, and from
 * `_leftAt` afterwards. So `Leave` has to run before the layer is started anew or cleared, or the
 * time reached would be lost.
 */
#include "engine/animation/ClipPlayer.h"

#include <algorithm>

namespace greenhold {

REGISTER(ClipPlayer);

bool ClipState::IsPlaying() const {
    return Shown() && (_clip->Loop || NormalizedTime() < 1);
}

float ClipState::NormalizedTime() const {
    const Playback* playback = Shown();
    return playback ? static_cast<float>(playback->Progress) : _leftAt;
}

void ClipState::SetNormalizedTime(float normalizedTime) {
    _leftAt = normalizedTime;
    // A jump to 1 or beyond counts the end as raised, so `Ended` stays silent; a jump back below 1
    // arms it again.
    _endRaised = normalizedTime >= 1;
    if (Playback* playback = Shown()) playback->Seek(normalizedTime);
}

void ClipState::SetSpeed(float speed) {
    _speed = speed;
    if (Playback* playback = Shown()) playback->Speed = speed;
}

Playback* ClipState::Shown() const {
    return _player._current == this ? _player._layers[0].Current() : nullptr;
}

ClipState& ClipPlayer::Play(const ClipTransition& transition) {
    if (!transition) throw Error("The transition has no clip to play");
    const auto known = std::ranges::find(_states, transition.Clip, &ClipState::_clip);
    ClipState& state =
        known != _states.end() ? **known : *_states.emplace_back(std::make_unique<ClipState>(*this, *transition.Clip));

    if (!state.IsPlaying()) {
        Leave();
        _layers[0].Start(transition.Fade).Clips = {{transition.Clip, 1}};
        _current = &state;
        state._endRaised = false;
    }
    state.SetSpeed(transition.Speed);
    return state;
}

void ClipPlayer::Stop() {
    Leave();
    _layers[0].Clear();
}

void ClipPlayer::OnEnable() {
    Animation::OnEnable();
    if (!_autoPlay) return;
    Stop();
    Play(_autoPlay);
    Apply();
}

void ClipPlayer::OnEvent(const std::string& name) {
    _current->EventFired.Raise(name);
}

void ClipPlayer::AfterStep() {
    if (!_current || _current->_endRaised || _current->NormalizedTime() < 1) return;
    // Set before the listeners run, as one of them may play this clip again, which clears the flag
    // for the new play.
    _current->_endRaised = true;
    _current->Ended.Raise();
}

void ClipPlayer::Leave() {
    if (_current) _current->_leftAt = _current->NormalizedTime();
    _current = nullptr;
}

} // namespace greenhold
