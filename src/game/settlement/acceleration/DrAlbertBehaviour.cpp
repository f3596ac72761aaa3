/*
 * Walks the doctor through the scene and picks his animation on each update. Come must be called
 * first: it sets the destination that the later walk away is measured from, and starts the calls
 * and the wait for his arrival. MoveAway sets a flag that does not go back, and from then on each
 * finished walk is followed by another.
 */
#include "game/settlement/acceleration/DrAlbertBehaviour.h"

#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "game/settlement/actors/CommentaryReaction.h"

namespace greenhold::settlement {

REGISTER(DrAlbertBehaviour);

void DrAlbertBehaviour::Come(Object& destination) {
    _destination = destination;
    _moving = Agent().MoveTo(destination);
    CallOut();
    AnnounceArrival();
}

void DrAlbertBehaviour::MoveAway(Vec3 position) {
    _isMoveAway = true;
    Agent().CanFinalRotate = false;
    _moving = Agent().MoveTo(position);
}

void DrAlbertBehaviour::TurnOffReaction() {
    Owner().Require<ClickToOpenWindow>().SetEnabled(false);
    Owner().Require<CommentaryReaction>().SetEnabled(true);
}

void DrAlbertBehaviour::CheckContent() const {
    if (!_player || !_audioSource) throw Error("player and audioSource are needed");
    Owner().Require<INavAgent>();
    Owner().Require<ClickToOpenWindow>();
    Owner().Require<CommentaryReaction>();
}

void DrAlbertBehaviour::OnUpdate() {
    constexpr float Leg = 30;
    const Vec3 position = Owner().Position();
    if (IsMoving()) {
        _player->Play(Agent().IsMoving() ? _walking : _idle);
    } else if (_isMoveAway) {
        // Goes 30 further along the line from his place in the camp: with that place at x = 0 and
        // him at x = 10, the next target is x = 40.
        MoveAway(position + Normalized(position - _destination->Position()) * Leg);
    } else {
        _player->Play(_shaking);
        if (const Camera* camera = Camera::Main())
            Owner().SetRotation(LookRotation((camera->Owner().Position() - position) * Vec3(1, 0, 1)));
    }
}

Task<> DrAlbertBehaviour::AnnounceArrival() {
    co_await Arrival(_moving);
    // A walk that was cut short by MoveAway must not count as an arrival, or his stay would start
    // again.
    if (!_isMoveAway) Arrived.Raise();
}

Task<> DrAlbertBehaviour::CallOut() {
    while (!_audioClip.empty()) {
        _audioSource->Clip = Random::Pick(_audioClip);
        _audioSource->Play();
        co_await Delay(_audioSource->Clip->Length() + _delayBetweenRepeat);
    }
}

} // namespace greenhold::settlement
