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

void SimpleRaider::Init(const RaiderData& data, ClipPlayer* player, Destructible& destructible, VFXFactory& effects) {
    _effects = &effects;
    Data = &data;
    _destructible = &destructible;
    _state = State::Idle;
    MoveSpeed = data.MoveSpeed;
    _player = player;
    if (player) {
        for (Object* at = &player->Owner(); at && !_skin; at = at->Parent()) _skin = at->Get<Skin>();
    }
    _isInit = true;
    const EnemyAnimationSet& set = data.AnimationSet();
    _walk = set.Walk;
    if (!set.WalkClips.empty()) _walk.Clip = Random::Pick(set.WalkClips);
    destructible.Hitted.Subscribe(this, [this](float, DamageType, Vec3, Destructible&) { OnHit(); });
    destructible.Die.Subscribe(this, [this](Destructible&, Destructible::DieArgs) { OnDie(); });
}

void SimpleRaider::SetAttackTarget(Destructible& target) {
    _destinationBuilding = &target;
    if (_player) _player->Play({Data->AnimationSet().Attack, AttackFade});
    _state = State::Attacking;
}

void SimpleRaider::OnUpdate() {
    if (!_isInit || _state == State::Dead) return;
    if (_state == State::Attacking) return AttackStep();
    if (MoveSpeed > 0) {
        if (_player) {
            ClipState& walk = _player->Play(_walk);
            if (_state != State::Moving) walk.SetTime(Random::Range(0.f, 1.f));
        }
        _state = State::Moving;
    } else {
        if (_player) _player->Play({Data->AnimationSet().Idles.front()});
        _state = State::Idle;
    }
}

void SimpleRaider::AttackStep() {
    // The blow lands a quarter into the swing, read each frame so that a long frame cannot skip it.
    if (!_hitDealt && _attack && _attack->NormalizedTime() >= BlowAt) {
        _hitDealt = true;
        if (_destinationBuilding)
            _destinationBuilding->Hit(Data->Damage(), Data->CommonEnemy->DamageType, Owner().Position());
    }
    if (_attack && _attack->NormalizedTime() >= 1 && _player && _player->Current() == _attack.Get())
        _player->Play({Data->AnimationSet().Idles.front(), AttackFade});
    const float now = Time::Now();
    if (_nextAttackTime > now) return;
    _nextAttackTime = now + Data->AttackCountdown();
    _hitDealt = false;
    if (!_player) {
        _attack = nullptr;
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

void SimpleRaider::OnDie() {
    _state = State::Dead;
    for (Collider* collider : Owner().GetAll<Collider>()) collider->SetEnabled(false);
    if (_player) _player->Play({Data->AnimationSet().Die});
    Sink();
    if (_skin && _effects) _effects->Create(_skin->DeathEffect, Owner().Position(), true);
    Disposed.Raise(*this);
}

Task<> SimpleRaider::Sink() {
    co_await Delay(SinkDelay);
    co_await Tween::MoveY(this, &Owner(), SinkDepth, SinkSeconds);
    IsBurried = true;
}

void SimpleRaider::OnDestroy() {
    Disposed.Clear();
}

} // namespace greenhold::settlement
