#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/async/Waits.h"

namespace greenhold::settlement {

class AnimatorState;
class PlayingAnimation;

enum class PriorityLayer { Base = 0, OverrideBase = 10, Impacting = 100, Special = 200, Die = 300 };
DESCRIBE_ENUM(PriorityLayer, Base, OverrideBase, Impacting, Special, Die);

// Decides which of a character's layers may start a clip: a layer holds the character only while its own animation
// runs, and an equal priority takes over. Owned by the character's context.
class AnimatorBrain : public Service {
public:
    bool PlayRequest(AnimatorState& layer);
    // A clip's state is shared by every layer that plays the clip: its events go to the animation that played it last.
    void GiveEvents(ClipState& state, PlayingAnimation& animation);

private:
    Ref<AnimatorState> _currentAnimator;
    std::vector<std::pair<Ref<ClipState>, Ref<PlayingAnimation>>> _listeners;
};

enum class AnimationReactionType { Hit, End };
DESCRIBE_ENUM(AnimationReactionType, Hit, End);

// One clip as a layer started it, with what is to happen at its hits and at its end. One that was refused never
// plays, and reads as ended. Shared by the layer and by whoever waits for it.
class PlayingAnimation : public Scope, public std::enable_shared_from_this<PlayingAnimation> {
public:
    PlayingAnimation(AnimatorState& layer, const ClipTransition& transition, bool isOneLoopForced);

    // One that has ended starts again from the beginning, and becomes its layer's animation once more.
    PlayingAnimation& Play(float speed = 1);
    // For as long as `owner` lasts, in the order added. A hit comes at each "Hit" of the clip; the end when a clip
    // that plays once, or is made to, reaches its end, and never for one that was stopped or replaced first.
    PlayingAnimation& AddReaction(AnimationReactionType type, Scope* owner, std::function<void()> reaction);
    PlayingAnimation& OnHit(Scope* owner, std::function<void()> reaction) {
        return AddReaction(AnimationReactionType::Hit, owner, std::move(reaction));
    }
    PlayingAnimation& OnEnd(Scope* owner, std::function<void()> reaction) {
        return AddReaction(AnimationReactionType::End, owner, std::move(reaction));
    }
    void SetSpeed(float speed);
    void Stop();
    bool IsEnded() const;
    bool IsPlaying() const { return !IsEnded(); }
    bool IsLost() const { return _isLost; }
    // How far into the clip it is, counting on past 1; 0 before it has played.
    float NormalizedTime() const { return _state ? _state->NormalizedTime() : 0; }

private:
    struct Reaction {
        AnimationReactionType Type;
        Stamp Alive;
        std::function<void()> React;
    };

    friend AnimatorBrain;

    void Listen(ClipState& state);
    void React(AnimationReactionType type);
    void OnClipEnded();

    Ref<AnimatorState> _layer;
    ClipTransition _transition;
    Ref<ClipState> _state;
    bool _isOneLoopForced;
    bool _isLost = false;
    std::vector<Reaction> _reactions;
    // The clip's state is shared by every play of that clip, so each play listens to it anew.
    Scope _listening{this};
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

    // Each made and played at once. A looping clip that is played once ends after its first loop.
    Playing PlayLooping(const ClipTransition& clip, float speed = 1) { return Play(clip, speed, false); }
    Playing PlayOnce(const ClipTransition& clip, float speed = 1) { return Play(clip, speed, true); }

    PriorityLayer Priority = PriorityLayer::Base;

protected:
    // Holds nothing, so any layer may follow it. Null when it is refused.
    ClipState* PlaySimple(const ClipTransition& clip);

private:
    friend PlayingAnimation;

    Playing Play(const ClipTransition& clip, float speed, bool isOneLoopForced);
    // The one before lets go of the character and of its events.
    void Adopt(Playing animation);

    ClipPlayer* _player = nullptr;
    AnimatorBrain* _brain = nullptr;
    Playing _playingAnimation;

    DESCRIBE(AnimatorState, (Component), Priority);
};

} // namespace greenhold::settlement
