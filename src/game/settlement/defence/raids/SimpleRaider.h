#pragma once

#include "engine/animation/ClipPlayer.h"
#include "engine/async/Task.h"
#include "engine/flow/StateMachine.h"
#include "game/settlement/defence/raids/RaidsSettings.h"

namespace greenhold {
class VFXFactory;
}

namespace greenhold::settlement {

// One walker of a raid. The raid places it on its unit of the line; it plays its clips, beats on the gate once sent to,
// and sinks into the ground after its death. It stands, walks, attacks and lies dead as the states of its machine.
class SimpleRaider : public Component, public IDestructibleProvider {
public:
    // After death: the wait before the body sinks, and the sinking.
    static constexpr float SinkDelay = 5;
    static constexpr float SinkSeconds = 7;

    void Init(const RaiderData& data, ClipPlayer* player, Destructible& destructible, VFXFactory& effects);
    // Beats on it from the next frame on, once each attack countdown.
    void SetAttackTarget(Destructible& target);

    Destructible* GetDestructible() const override { return _destructible.Get(); }
    bool IsHitable() const override { return true; }
    bool IsAlive() const { return _destructible && _destructible->IsAlive; }
    bool IsAttacking() const;
    float GetCurrentMoveSpeed() const { return MoveSpeed; }
    // The health that it walks with; it goes with the raider to the enemy that it may become.
    std::unique_ptr<Destructible> TakeDestructible() { return std::move(_owned); }
    Destructible& Own(std::unique_ptr<Destructible> destructible) { return *(_owned = std::move(destructible)); }
    Skin* CurrentSkin() const { return _skin.Get(); }

    const RaiderData* Data = nullptr;
    float MoveSpeed = 0;
    bool IsBurried = false;

    // At its death.
    Event<SimpleRaider&> Disposed;

private:
    class Standing;
    class Walking;
    class Attacking;
    class Lying;

    void OnUpdate() override;
    void OnDestroy() override;

    // Lands the blow of the current swing once its clip comes to it.
    void Strike();
    // Starts a blow.
    void Swing();
    void OnHit();

    Ref<ClipPlayer> _player;
    Ref<Skin> _skin;
    Ref<Destructible> _destructible;
    std::unique_ptr<Destructible> _owned;
    Ref<Destructible> _destinationBuilding;
    Ref<ClipState> _attack;
    ClipTransition _walk;
    VFXFactory* _effects = nullptr;
    bool _hitDealt = true;
    StateMachine _machine{StateMachine::States{}};

    DESCRIBE(SimpleRaider, (Component));
};

} // namespace greenhold::settlement
