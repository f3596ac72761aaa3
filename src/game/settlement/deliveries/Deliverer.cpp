/*
 * Drives a carrier to its drop point and then its exit, as a state machine polled in OnUpdate,
 * beside two effects that react to hits and death. The moves are the state: a finished _moveToDrop
 * with no _moveToExit means unloading, and a set _moveToExit means leaving. Hits and death only
 * change the hold, the speed and these moves, and later updates act on them. DropPoint must be set
 * before StartDelivery, and ExitPoint before the carrier arrives.
 */
#include "game/settlement/deliveries/Deliverer.h"

#include "engine/async/Waits.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace greenhold::settlement {
namespace {

// How far past its exit a carrier goes on, until it is out of sight.
constexpr float Beyond = 100;

// A rider who takes fright when the carrier is knocked down.
class AlfredAnimation : public Component {
    void OnCreate() override { _player->Play(_idle); }
    void OnStart() override {
        Owner().GetInParents<CommonDestructibleGameObject>()->GetDestructible()->Die.Subscribe(
            this, [this] { _player->Play(_scared); });
    }

    Ref<ClipPlayer> _player;
    ClipTransition _idle;
    ClipTransition _scared;

    DESCRIBE(AlfredAnimation, (Component), _player, _idle, _scared);
};

// Swells the balloon at each hit, and tears a hole in it at the last.
class BalloonHitAnimation : public Component {
    void OnStart() override {
        Target().Hitted.Subscribe(this, [this] {
            // Hits during a running sequence start no new one. With the default 0.15 s, one lasts
            // 4 × 0.15 = 0.6 s.
            if (_sequence.IsDone()) _sequence = Play();
        });
    }

    Task<> Play() {
        co_await Morph(_renderer, 0, 100);
        co_await Delay(_duration);
        if (!Target().IsAlive) {
            _hole->Owner().SetActive(true);
            // Not awaited, so the hole changes while the balloon shrinks back.
            Morph(_hole, 100, 0);
        }
        co_await Morph(_renderer, 100, 0);
        co_await Delay(_duration);
    }

    Tween Morph(Ref<Renderer> renderer, float from, float to) {
        renderer->SetMorphWeight(0, from);
        return Tween::Between(this, from, to, _duration,
                              [renderer](float weight) { renderer->SetMorphWeight(0, weight); });
    }
    Destructible& Target() const { return *Owner().Require<CommonDestructibleGameObject>().GetDestructible(); }

    float _duration = 0.15f;
    Ref<Renderer> _renderer;
    Ref<Renderer> _hole;
    Task<> _sequence;

    DESCRIBE(BalloonHitAnimation, (Component), _duration, _renderer, _hole);
};

} // namespace

REGISTER(Deliverer);
REGISTER(AlfredAnimation);
REGISTER(BalloonHitAnimation);

void Deliverer::StartDelivery() {
    _moveToDrop = _navAgent->MoveTo(DropPoint);
}

void Deliverer::OnCreate() {
    for (const auto& object : _enableAfterDead) object->SetActive(false);
}

void Deliverer::OnStart() {
    _navAgent->SetMovingSpeed(_moveSpeed);
    if (!_destructible) return void(After(this, 0, [this] { DropCargo(); }));
    _destructible->GetDestructible()->Hitted.Subscribe(this, &Deliverer::OnHit);
    _destructible->GetDestructible()->Die.Subscribe(this, &Deliverer::OnDied);
}

void Deliverer::OnUpdate() {
    if (IsHolding()) {
        _navAgent->SetMovingSpeed(0);
        // Taking both shares ends the wait early.
        if (Box && Box->IsFullyGathered()) HoldFor(0);
    }
    if (!IsLeaving() && _moveToDrop && _moveToDrop->IsDone()) Unload();
    // The exchange runs only on arrival, so Left is raised once although the finished _moveToExit
    // stays set and is seen again each frame.
    if (IsLeaving() && _moveToExit->IsDone() && !std::exchange(_hasLeft, true)) {
        Left.Raise(*this);
        _navAgent->MoveTo(ExitPoint + Owner().Forward() * Beyond);
    }
    // A hold leaves the speed at 0, so it has to be restored here once the hold ends.
    if (!IsHolding() && _navAgent->MovingSpeed() == 0) _navAgent->SetMovingSpeed(IsDead() ? _runSpeed : _moveSpeed);
    if (_player) Animate();
}

void Deliverer::OnHit() {
    _navAgent->SetMovingSpeed(0);
    if (_idleTime > 0) HoldFor(_idleTime);
}

void Deliverer::OnDied() {
    _navAgent->SetMovingSpeed(_runSpeed);
    // Clearing the exit move makes IsLeaving false again, so that Unload runs once more on
    // arrival.
    _moveToExit = nullptr;
    StartDelivery();
    for (const auto& object : _enableAfterDead) object->SetActive(true);
    if (_audioSource) PlayDeathSound();
    if (!_die || !_player) return;
    _holdingAnimation = _player->Play(_die);
    HoldFor(_holdingAnimation->Duration());
    _wasKilledBeforeDrop = IsMultiDropType(DeliveryType) && _dropCount == 0;
}

Task<> Deliverer::PlayDeathSound() {
    co_await FadeOutSound(this, _audioSource);
    if (_dieAudioClipInfo) _dieAudioClipInfo->PlayOn(*_audioSource);
}

void Deliverer::DropCargo() {
    // A multi-drop carrier keeps its visible cargo at the first drop (_dropCount 0) and loses it
    // at the second.
    if (_cargo && (!IsMultiDropType(DeliveryType) || _dropCount > 0)) _cargo->SetActive(false);
    ++_dropCount;
    CargoDrop.Raise(*this);
}

void Deliverer::Unload() {
    if (IsMultiDropType(DeliveryType) && _dropCount == 0) {
        DropCargo();
        if (_wasKilledBeforeDrop) DropCargo();
    }
    // The flag allows one stay per carrier, though Unload is repeated each frame while it holds.
    // This comes after the first drop, because the dispatcher assigns Box in its CargoDrop
    // handler.
    if (!std::exchange(_hasStayed, true) && _idleAtDropPoint > 0 && Box && !Box->IsFullyGathered())
        HoldFor(_idleAtDropPoint);
    if (_cargo && _cargo->IsActive() && (!_destructible || IsDead())) DropCargo();
    if (!IsHolding()) _moveToExit = _navAgent->MoveTo(ExitPoint);
}

void Deliverer::Animate() {
    if (!IsHolding() && _navAgent->IsMoving())
        _player->Play(_navAgent->MovingSpeed() > _moveSpeed ? _run : _walk);
    else if (!_holdingAnimation || !_holdingAnimation->IsPlaying())
        _player->Play(_idle);
}

void Deliverer::HoldFor(float seconds) {
    // Drops the earlier timer, which would otherwise end the new hold too soon: hit at 0 s and 2 s
    // with _idleTime 3, the carrier stands until 5 s, not 3 s.
    _hold.CancelWork();
    _isHolding = seconds > 0;
    if (_isHolding) After(&_hold, seconds, [this] { _isHolding = false; });
}

bool Deliverer::IsDead() const {
    return _destructible && !_destructible->GetDestructible()->IsAlive;
}

} // namespace greenhold::settlement
