#pragma once

#include <vector>

#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/feedback/AudioClipInfo.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/deliveries/DeliveryBox.h"

namespace greenhold::settlement {

// A carrier: goes to its drop point, drops a box, waits a little and leaves. A hit stops it; knocked down, it hurries
// back and drops the rest of its cargo.
class Deliverer : public Component {
public:
    void StartDelivery();
    bool IsLeaving() const { return _moveToExit != nullptr; }

    // Where a box rides on it.
    Vec3 BoxPlace{0};
    Vec3 DropPoint{0};
    Vec3 ExitPoint{0};
    settlement::DeliveryType DeliveryType = DeliveryType::Cow;
    Ref<DeliveryBox> Box;

    Event<Deliverer&> CargoDrop;
    // Once, at the exit point.
    Event<Deliverer&> Left;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnHit();
    void OnDied();
    Task<> PlayDeathSound();

    void DropCargo();
    void Unload();
    void Animate();
    // Stands still for that long, or until the hold is let go.
    void HoldFor(float seconds);
    bool IsHolding() const { return _isHolding; }
    bool IsDead() const;

    float _moveSpeed = 2;
    float _runSpeed = 7;
    float _idleTime = 3;
    Ref<Object> _cargo;
    std::vector<Ref<Object>> _enableAfterDead;
    float _idleAtDropPoint = 0;
    Ref<CommonDestructibleGameObject> _destructible;
    Ref<ClipPlayer> _player;
    Ref<INavAgent> _navAgent;
    ClipTransition _idle;
    ClipTransition _walk;
    ClipTransition _run;
    ClipTransition _die;
    Ref<AudioSource> _audioSource;
    std::optional<AudioClipInfo> _dieAudioClipInfo;

    Ref<ClipState> _holdingAnimation;
    Move _moveToDrop;
    Move _moveToExit;
    int _dropCount = 0;
    bool _isHolding = false;
    Scope _hold{this};
    bool _wasKilledBeforeDrop = false;
    bool _hasStayed = false;
    bool _hasLeft = false;

    DESCRIBE(Deliverer, (Component), BoxPlace, _moveSpeed, _runSpeed, _idleTime, _cargo, _enableAfterDead,
             _idleAtDropPoint, _destructible, _player, _navAgent, _idle, _walk, _run, _die, _audioSource,
             _dieAudioClipInfo);
};

} // namespace greenhold::settlement
