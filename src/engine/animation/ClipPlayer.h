#pragma once

#include <memory>
#include <vector>

#include "engine/animation/Animation.h"

namespace greenhold {

class ClipPlayer;

// One clip on one player, which owns it and hands out the same state whenever that clip is played.
class ClipState : public Scope {
public:
    ClipState(ClipPlayer& player, const Clip& clip) : _player(player), _clip(&clip) {}

    const Clip* GetClip() const { return _clip; }
    // False once another clip has taken over, the player was stopped, or a clip that does not loop has reached its end.
    bool IsPlaying() const;
    float Length() const { return _clip->Length; }
    // Seconds for one pass at the present speed.
    float Duration() const { return Length() / std::abs(_speed); }

    // Counts on past 1 for as long as the clip is shown.
    float NormalizedTime() const;
    float Time() const { return NormalizedTime() * Length(); }
    // A jump fires none of the events that it passes over.
    void SetNormalizedTime(float normalizedTime);
    void SetTime(float seconds) { SetNormalizedTime(seconds / Length()); }

    float Speed() const { return _speed; }
    void SetSpeed(float speed);

    // With the event's name.
    Event<const std::string&> EventFired;
    // Once in each play, after the events, when the normalised time reaches 1.
    Event<> Ended;

private:
    friend class ClipPlayer;

    // Null unless this is the player's current clip.
    Playback* Shown() const;

    ClipPlayer& _player;
    const Clip* _clip;
    float _speed = 1;
    float _leftAt = 0;
    bool _endRaised = false;
};

// Plays one clip at a time, cross-fading from the one before. A clip that does not loop holds its last pose.
class ClipPlayer : public Animation {
public:
    ClipPlayer() { _layers.resize(1); }

    // Starts the clip from its beginning, unless it is playing already. Either way it takes the transition's speed.
    ClipState& Play(const ClipTransition& transition);
    // Goes back to the rest pose.
    void Stop();
    // Null before the first play and after a stop.
    ClipState* Current() const { return _current; }

protected:
    void OnEnable() override;

private:
    friend class ClipState;

    void OnEvent(const std::string& name) override;
    void AfterStep() override;
    void Leave();

    // Played from its beginning whenever the component is enabled.
    ClipTransition _autoPlay;
    std::vector<std::unique_ptr<ClipState>> _states;
    ClipState* _current = nullptr;

    DESCRIBE(ClipPlayer, (Animation), _autoPlay);
};

} // namespace greenhold
