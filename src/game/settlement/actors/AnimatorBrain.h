#pragma once

#include <functional>
#include <memory>

#include "engine/animation/ClipPlayer.h"
#include "engine/async/Waits.h"

namespace greenhold::settlement {

class AnimatorState;

enum class PriorityLayer { Base = 0, OverrideBase = 10, Impacting = 100, Special = 200, Die = 300 };
DESCRIBE_ENUM(PriorityLayer, Base, OverrideBase, Impacting, Special, Die);

// Decides which of a character's layers may start a clip: a layer holds the character only while its own animation
// runs, and an equal priority takes over. Owned by the character's context.
class AnimatorBrain : public Service {
public:
    bool PlayRequest(AnimatorState& layer);

private:
    Ref<AnimatorState> _currentAnimator;
};

// One started clip. One that was refused never plays, and reads as ended.
class PlayingAnimation : public Scope {
public:
    PlayingAnimation(ClipState* state, bool isOneLoopForced);

    // At each hit of the clip, for as long as this animation lasts and `owner` does.
    void OnHit(Scope* owner, std::function<void()> reaction);
    void SetSpeed(float speed);
    void Stop();
    bool IsEnded() const;
    bool IsPlaying() const { return !IsEnded(); }

private:
    Ref<ClipState> _state;
    bool _isOneLoopForced;
};

using Playing = std::shared_ptr<PlayingAnimation>;

// `co_await End(animation)`
PolledWait End(Playing animation);

// One kind of a character's motion. All layers play on its one clip player.
class AnimatorState : public Component {
public:
    void Inject(ClipPlayer& player, AnimatorBrain& brain);

    virtual bool CanPlayNow() { return _brain->PlayRequest(*this); }
    bool IsPlaying() const { return _playingAnimation && _playingAnimation->IsPlaying(); }
    // Lets go of the character; the clip runs on until another replaces it.
    void Stop();

    Playing PlayLooping(const ClipTransition& clip, float speed = 1) { return Play(clip, speed, false); }
    Playing PlayOnce(const ClipTransition& clip, float speed = 1) { return Play(clip, speed, true); }

    PriorityLayer Priority = PriorityLayer::Base;

protected:
    // Holds nothing, so any layer may follow it. Null when it is refused.
    ClipState* PlaySimple(const ClipTransition& clip);

private:
    Playing Play(const ClipTransition& clip, float speed, bool isOneLoopForced);

    ClipPlayer* _player = nullptr;
    AnimatorBrain* _brain = nullptr;
    Playing _playingAnimation;

    DESCRIBE(AnimatorState, (Component), Priority);
};

} // namespace greenhold::settlement
