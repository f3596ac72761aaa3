/*
 * Runs a single raider as a machine of four states: standing, walking, attacking and lying dead.
 * Speed moves it between the first two, `SetAttackTarget` starts the attack, and the death of its
 * `Destructible` lays it down from whichever state it is in. The states play clips and time blows
 * but do not move the raider along its way; the raid sets its position from outside. `Init` must
 * come first, as it builds the states and gives the data that they read.
 */
#include "game/settlement/defence/raids/SimpleRaider.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/presentation/effects/DamagedPainter.h"
#include "game/presentation/effects/VFXFactory.h"
#include "game/settlement/actors/CharacterRig.h"

namespace greenhold::settlement {
namespace {

constexpr float AttackFade = 0.1f;
// The share of the attack clip at which the blow lands.
constexpr float BlowAt = 0.25f;
constexpr float SinkDepth = -3;

} // namespace

REGISTER(SimpleRaider);

// Stands while it has no speed, and walks as soon as it has.
class SimpleRaider::Standing : public StateMachineState {
public:
    explicit Standing(SimpleRaider& raider) : _raider(raider) {}
    void Enter(std::optional<TypeId>) override {
        if (_raider._player) _raider._player->Play({_raider.Data->AnimationSet().Idles.front()});
    }
    void Exit(TypeId) override {}
    void Tick() override {
        if (_raider.MoveSpeed > 0) _raider._machine.SwitchTo<Walking>();
    }

private:
    SimpleRaider& _raider;
};

class SimpleRaider::Walking : public StateMachineState {
public:
    explicit Walking(SimpleRaider& raider) : _raider(raider) {}
    // From a random point of the stride, so that a line of raiders does not march in step.
    void Enter(std::optional<TypeId>) override {
        // The time is in the clip's own measure, so the random start falls within its first
        // second.
        if (_raider._player) _raider._player->Play(_raider._walk).SetTime(Random::Range(0.f, 1.f));
    }
    void Exit(TypeId) override {}
    void Tick() override {
        if (_raider.MoveSpeed <= 0) _raider._machine.SwitchTo<Standing>();
    }

private:
    SimpleRaider& _raider;
};

// A blow on the next frame, then one each attack countdown.
class SimpleRaider::Attacking : public StateMachineState {
public:
    explicit Attacking(SimpleRaider& raider) : _raider(raider) {}
    void Enter(std::optional<TypeId>) override {
        if (_raider._player) _raider._player->Play({_raider.Data->AnimationSet().Attack, AttackFade});
        // Not awaited: the loop runs beside the state and has no end of its own. `CancelWork` in
        // `Exit` is what stops it, or a dead raider would go on swinging.
        Blows();
    }
    void Exit(TypeId) override { CancelWork(); }
    void Tick() override { _raider.Strike(); }

private:
    Task<> Blows() {
        co_await NextFrame();
        while (true) {
            _raider.Swing();
            // Counted from the start of one swing to the start of the next, whatever the length of
            // the clip.
            co_await Delay(_raider.Data->AttackCountdown());
        }
    }

    SimpleRaider& _raider;
};

// Sinks into the ground a while after its death.
class SimpleRaider::Lying : public StateMachineState {
public:
    explicit Lying(SimpleRaider& raider) : _raider(raider) {}
    void Enter(std::optional<TypeId>) override {
        SimpleRaider& raider = _raider;
        // Off at the moment of death, so that the body no longer blocks or catches anything while
        // it lies there.
        for (Collider* collider : raider.Owner().GetAll<Collider>()) collider->SetEnabled(false);
        if (raider._player) raider._player->Play({raider.Data->AnimationSet().Die});
        Sink();
        if (raider._skin && raider._effects)
            raider._effects->Create(raider._skin->DeathEffect, raider.Owner().Position(), true);
        // Raised as the raider falls, about 12 seconds before the body is buried: 5 of waiting and
        // 7 of sinking.
        raider.Disposed.Raise(raider);
    }
    void Exit(TypeId) override {}

private:
    Task<> Sink() {
        co_await Delay(SinkDelay);
        co_await Tween::MoveY(this, &_raider.Owner(), SinkDepth, SinkSeconds);
        // The raid polls this flag and destroys the body once it is set.
        _raider.IsBurried = true;
    }

    SimpleRaider& _raider;
};

void SimpleRaider::Init(const RaiderData& data, ClipPlayer* player, Destructible& destructible, VFXFactory& effects) {
    _effects = &effects;
    Data = &data;
    _destructible = &destructible;
    MoveSpeed = data.MoveSpeed;
    _player = player;
    if (player) {
        // The player may sit deeper in the look than its `Skin`, so the search climbs from the
        // player through its parents and stops at the first one found. Without a player there is
        // no skin, and so no hit or death effect.
        for (Object* at = &player->Owner(); at && !_skin; at = at->Parent()) _skin = at->Get<Skin>();
    }
    const EnemyAnimationSet& set = data.AnimationSet();
    _walk = set.Walk;
    // Each raider draws one walk clip here and keeps it, while the other settings of the
    // transition stay those of the set.
    if (!set.WalkClips.empty()) _walk.Clip = Random::Pick(set.WalkClips);
    StateMachine::States states;
    states[TypeId::Of<Standing>()] = std::make_unique<Standing>(*this);
    states[TypeId::Of<Walking>()] = std::make_unique<Walking>(*this);
    states[TypeId::Of<Attacking>()] = std::make_unique<Attacking>(*this);
    states[TypeId::Of<Lying>()] = std::make_unique<Lying>(*this);
    _machine.ReplaceStates(std::move(states));
    destructible.Hitted.Subscribe(this, [this](float, DamageType, Vec3, Destructible&) { OnHit(); });
    destructible.Die.Subscribe(this, [this](Destructible&, Destructible::DieArgs) { _machine.SwitchTo<Lying>(); });
}

bool SimpleRaider::IsAttacking() const {
    return _machine.IsIn<Attacking>();
}

void SimpleRaider::SetAttackTarget(Destructible& target) {
    _destinationBuilding = &target;
    _machine.SwitchTo<Attacking>();
}

// A raider that was killed or sent to attack before its first update already has a state and keeps
// it.
void SimpleRaider::OnUpdate() {
    // Its first frame after `Init` finds whether it stands or walks.
    if (!_machine.CurrentState() && Data)
        _machine.SwitchTo(MoveSpeed > 0 ? TypeId::Of<Walking>() : TypeId::Of<Standing>());
    _machine.Tick();
}

void SimpleRaider::Strike() {
    // The blow lands a quarter into the swing, read each frame so that a long frame cannot skip it.
    if (!_hitDealt && _attack && _attack->NormalizedTime() >= BlowAt) {
        // Set before the hit, so that one swing lands at most one blow. With a clip of 2 seconds
        // the blow falls at 0.5.
        _hitDealt = true;
        // The target may be gone by now; the swing then plays out without a hit.
        if (_destinationBuilding)
            _destinationBuilding->Hit(Data->Damage(), Data->CommonEnemy->DamageType, Owner().Position());
    }
    // Idles from the end of the clip to the next swing. The check of the current clip keeps this
    // from cutting off another that has taken over since.
    if (_attack && _attack->NormalizedTime() >= 1 && _player && _player->Current() == _attack.Get())
        _player->Play({Data->AnimationSet().Idles.front(), AttackFade});
}

void SimpleRaider::Swing() {
    _hitDealt = false;
    if (!_player) {
        _attack = nullptr;
        // With no clip to time it, the blow lands at once, and the flag keeps `Strike` from
        // landing it again.
        _hitDealt = true;
        if (_destinationBuilding)
            _destinationBuilding->Hit(Data->Damage(), Data->CommonEnemy->DamageType, Owner().Position());
        return;
    }
    // From its start, so that every blow shows its wind-up.
    ClipState& attack = _player->Play({Data->AnimationSet().Attack, AttackFade});
    attack.SetNormalizedTime(0);
    _attack = &attack;
}

void SimpleRaider::OnHit() {
    if (_skin && _effects) _effects->Create(_skin->HitEffect, Owner().Position(), true);
    if (auto* painter = Owner().Get<DamagedPainter>()) painter->PaintDamaged();
}

void SimpleRaider::OnDestroy() {
    Disposed.Clear();
}

} // namespace greenhold::settlement
