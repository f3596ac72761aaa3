#pragma once

#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "game/settlement/actors/NavAgent.h"

namespace greenhold::settlement {

// The doctor in the scene: he walks to his place, shakes his drink at the camera and calls out, until he is sent away.
class DrAlbertBehaviour : public Component {
public:
    // The destination carries an interactable.
    void Come(Object& destination);
    // From there he walks on, away from the camp, for as long as he exists.
    void MoveAway(Vec3 position);
    // A tap then gets a remark instead of his offer.
    void TurnOffReaction();

    bool IsMoveAway() const { return _isMoveAway; }
    bool IsMoving() const { return _moving && !_moving->IsDone(); }
    void CheckContent() const override;

    // Only in the camp.
    Event<> Arrived;

private:
    void OnUpdate() override;

    INavAgent& Agent() const { return Owner().Require<INavAgent>(); }
    Task<> AnnounceArrival();
    Task<> CallOut();

    ClipTransition _walking;
    ClipTransition _idle;
    ClipTransition _shaking;
    Ref<ClipPlayer> _player;
    Ref<AudioSource> _audioSource;
    std::vector<const AudioClip*> _audioClip;
    float _delayBetweenRepeat = 5;

    Ref<Object> _destination;
    Move _moving;
    bool _isMoveAway = false;

    DESCRIBE(DrAlbertBehaviour, (Component), _walking, _idle, _shaking, _player, _audioSource, _audioClip,
             _delayBetweenRepeat);
};

} // namespace greenhold::settlement
