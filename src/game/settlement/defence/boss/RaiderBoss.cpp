#include "game/settlement/defence/boss/RaiderBoss.h"

#include "engine/assets/Colour.h"
#include "engine/base/Time.h"
#include "engine/navigation/SplineFollower.h"
#include "engine/physics/Collider.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/utility/Colors.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/defence/Destructible.h"

namespace greenhold::settlement {
namespace {

constexpr float GaugeHeight = 3.5f;
constexpr float AttackFade = 0.1f;
// The share of the attack clip at which the blow lands.
constexpr float BlowAt = 0.25f;

} // namespace

REGISTER(RaidBossData);
REGISTER(RaiderBossEffects);
REGISTER(RaiderBoss);

void RaidBossData::Validate() const {
    if (!CommonEnemy) throw Error("a boss needs its commonEnemy");
    if (!CommonEnemy->AnimationSet || !CommonEnemy->AnimationSet->Die || CommonEnemy->AnimationSet->Idles.empty())
        throw Error("the boss's commonEnemy needs an animationSet with die and idles");
    if (Armor < 0 || HealthDivider < 0) throw Error("armor and healthDivider cannot be negative");
    if (StunnedDuration <= 0) throw Error("stunnedDuration must be above 0");
    if (!VisibleData) throw Error("a boss needs visibleData for the timeline");
}

CapsuleColliderInfo CapsuleColliderInfo::From(const CapsuleCollider& collider) {
    return {collider.Radius(), collider.Height(), collider.Centre()};
}

void CapsuleColliderInfo::ApplyTo(CapsuleCollider& collider) const {
    collider.SetCentre(Center);
    collider.SetHeight(Height);
    collider.SetRadius(Radius);
}

void RaiderBossEffects::ShowStunnedEffect() {
    if (_stunned) _stunned->SetActive(true);
}

void RaiderBossEffects::HideStunnedEffect() {
    if (_stunned) _stunned->SetActive(false);
}

// The boss

void RaiderBoss::Init(const RaidBossData& data, ClipPlayer* player, ArmoredDestructible& destructible,
                      InWorldIndicatorsFactory& indicators) {
    Data = &data;
    _indicators = &indicators;
    _destructible = &destructible;
    _player = player;
    destructible.Health.Changed.Subscribe(this, [this](float health, Destructible*) { OnHealthChanged(health); });
    destructible.Armor.Changed.Subscribe(this, [this](float armor, Destructible*) { OnArmorChanged(armor); });
    destructible.ArmorTapHit.Subscribe(this, [this] { ShowArmorIndicator(); });
    StartWalk();
    if (_hpBar) {
        _hpBar->Owner().SetLocalPosition({0, destructible.Height, 0});
        _hpBar->SetProgress(1);
        if (auto* bar = dynamic_cast<ArmoredHpBar*>(_hpBar.Get()))
            bar->SetArmorProgress(
                destructible.MaxArmor > 0 ? Clamp01(destructible.Armor.Value() / destructible.MaxArmor) : 0);
    }
    if (const auto* capsule = Owner().Get<CapsuleCollider>()) ColliderInfo = CapsuleColliderInfo::From(*capsule);
}

ArmoredDestructible& RaiderBoss::Own(std::unique_ptr<ArmoredDestructible> destructible) {
    return *(_owned = std::move(destructible));
}

Destructible* RaiderBoss::GetDestructible() const {
    return _destructible.Get();
}

bool RaiderBoss::IsHitable() const {
    return _destructible && _destructible->Armor.Value() <= 0;
}

bool RaiderBoss::IsDead() const {
    return dynamic_cast<const DeathRaiderBossState*>(_current.get()) != nullptr;
}

SplineFollower& RaiderBoss::Follower() const {
    return Owner().Require<SplineFollower>();
}

Skin* RaiderBoss::CurrentSkin() const {
    return Owner().GetInChildren<Skin>(Inactive::Include);
}

void RaiderBoss::AttackTarget(Destructible& target) {
    Gates = &target;
    SwitchTo(std::make_shared<AttackRaiderBossState>(*this));
}

void RaiderBoss::SwitchTo(std::shared_ptr<RaiderBossState> state) {
    // Nothing brings it back from its death.
    if (IsDead()) return;
    std::shared_ptr<RaiderBossState> previous = std::move(_current);
    if (previous) previous->Exit();
    _current = std::move(state);
    if (previous) _replaced.push_back(std::move(previous));
    _current->Enter();
}

void RaiderBoss::Clear() {
    RemoveArmorIndicator(true);
    if (!_destructible) return;
    _destructible->Health.Changed.Unsubscribe(this);
    _destructible->Armor.Changed.Unsubscribe(this);
    _destructible->ArmorTapHit.Unsubscribe(this);
}

void RaiderBoss::OnUpdate() {
    // No state call is under way here, so those replaced since the last frame can go.
    _replaced.clear();
    if (!_current) return;
    if (_destructible && _destructible->Health.Value() <= 0 && !IsDead()) Die();
    const std::shared_ptr<RaiderBossState> current = _current;
    current->Tick();
}

void RaiderBoss::OnHealthChanged(float health) {
    if (_hpBar) _hpBar->SetProgress(Clamp01(health / Data->MaxHealth()));
}

void RaiderBoss::OnArmorChanged(float armor) {
    if (auto* bar = dynamic_cast<ArmoredHpBar*>(_hpBar.Get()))
        bar->SetArmorProgress(_destructible->MaxArmor > 0 ? Clamp01(armor / _destructible->MaxArmor) : 0);
    if (_destructible->Health.Value() > 0) {
        ShowArmorIndicator();
        if (ArmorIndicator) ArmorIndicator->SetProgress(Clamp01(armor / _destructible->MaxArmor), true);
    }
    if (armor <= 0 && !IsDead()) SwitchTo(std::make_shared<StunnedRaiderBossState>(*this));
}

Vec3 RaiderBoss::GaugeOffset() const {
    return {0, _destructible->Height + GaugeHeight, 0};
}

void RaiderBoss::ShowArmorIndicator() {
    if (ArmorIndicator) {
        ArmorIndicator->Owner().SetActive(true);
        return;
    }
    const float share =
        _destructible->MaxArmor > 0 ? Clamp01(_destructible->Armor.Value() / _destructible->MaxArmor) : 0;
    ArmorIndicator =
        &_indicators->Create(*_destructible->Transform, GaugeOffset(), Data->ArmorIcon, Colors::BossShieldBlue, share);
}

void RaiderBoss::RemoveArmorIndicator(bool immediately) {
    if (!ArmorIndicator) return;
    _indicators->Remove(ArmorIndicator, immediately);
    ArmorIndicator = nullptr;
}

InWorldIndicator& RaiderBoss::CreateTimer() {
    return _indicators->Create(*_destructible->Transform, GaugeOffset(), Data->Icon(), Colors::BossRed, 1);
}

void RaiderBoss::SetCollidersEnabled(bool enabled) {
    for (Collider* collider : Owner().GetAll<Collider>()) collider->SetEnabled(enabled);
}

void RaiderBoss::PlayIdle() {
    if (_player) _player->Play({Data->AnimationSet().Idles.front(), AttackFade});
}

// Walk

void WalkRaiderBossState::Enter() {
    SplineFollower& follower = Boss.Follower();
    follower.FollowDirection = SplineFollower::Direction::Forward;
    follower.Follow = true;
    if (ClipPlayer* player = Boss.Player()) player->Play(Boss.Data->AnimationSet().Walk);
}

void WalkRaiderBossState::Tick() {
    if (Boss.Follower().Percent() >= 1) Boss.CallArrived();
}

// Attack

void AttackRaiderBossState::Tick() {
    Destructible* gates = Boss.Gates.Get();
    if (!gates || !gates->IsAlive) return Boss.CallFinished(false);
    // The blow lands a quarter into the swing, read each frame so that a long frame cannot skip it.
    if (!_hitDealt && _attack && _attack->NormalizedTime() >= BlowAt) {
        _hitDealt = true;
        gates->Hit(Boss.Data->Damage(), Boss.Data->DamageType(), Boss.Owner().Position());
    }
    if (_attack && _attack->NormalizedTime() >= 1 && Boss.Player() && Boss.Player()->Current() == _attack.Get())
        Boss.PlayIdle();
    if (_nextAttackTime <= Time::Now()) Attack();
}

void AttackRaiderBossState::Attack() {
    Boss.Follower().Follow = false;
    _nextAttackTime = Time::Now() + Boss.Data->AttackCountdown();
    ClipPlayer* player = Boss.Player();
    if (!player) {
        _attack = nullptr;
        _hitDealt = true;
        Boss.Gates->Hit(Boss.Data->Damage(), Boss.Data->DamageType(), Boss.Owner().Position());
        return;
    }
    // From its start, so that every blow shows its wind-up; one that was still under way has missed its hit.
    ClipState& attack = player->Play({Boss.Data->AnimationSet().Attack, AttackFade});
    attack.SetNormalizedTime(0);
    _attack = &attack;
    _hitDealt = false;
}

// Stunned

void StunnedRaiderBossState::Enter() {
    ArmoredDestructible& target = Boss.Target();
    target.IsHittable = false;
    Boss.RemoveArmorIndicator(false);
    // A divider of 0 gives an endless share, so that only the time ends the stun.
    _healthToExit = target.Health.Value() - target.MaxHealth / static_cast<float>(Boss.Data->HealthDivider);
    _currentTime = Boss.Data->StunnedDuration;
    Boss.Follower().Follow = false;
    if (ClipPlayer* player = Boss.Player(); player && Boss.Data->AnimationSet().Stunned.Clip)
        player->Play(Boss.Data->AnimationSet().Stunned);
    else
        Boss.PlayIdle();
    if (RaiderBossEffects* effects = Boss.Effects()) effects->ShowStunnedEffect();
    _timerView = &Boss.CreateTimer();
}

void StunnedRaiderBossState::Tick() {
    _currentTime -= Time::Delta();
    if (_timerView) _timerView->SetProgress(Clamp01(_currentTime / Boss.Data->StunnedDuration), true);
    if (_currentTime <= 0 || Boss.Target().Health.Value() <= _healthToExit) Boss.StartWalk();
}

void StunnedRaiderBossState::Exit() {
    ArmoredDestructible& target = Boss.Target();
    target.IsHittable = true;
    target.RestoreArmor();
    if (RaiderBossEffects* effects = Boss.Effects()) effects->HideStunnedEffect();
    if (_timerView) Boss.Indicators().Remove(_timerView, false);
    _timerView = nullptr;
}

// Move away

void MoveAwayRaiderBossState::Enter() {
    SplineFollower& follower = Boss.Follower();
    follower.FollowDirection = SplineFollower::Direction::Backward;
    follower.Follow = true;
    if (ClipPlayer* player = Boss.Player()) player->Play(Boss.Data->AnimationSet().Walk);
    if (HpBar* bar = Boss.HealthBar()) bar->Owner().SetActive(false);
    Boss.SetCollidersEnabled(false);
}

void MoveAwayRaiderBossState::Tick() {
    if (Boss.Follower().Percent() <= 0) Boss.CallFinished(false);
}

// Death

void DeathRaiderBossState::Enter() {
    Boss.Follower().Follow = false;
    if (ClipPlayer* player = Boss.Player()) player->Play({Boss.Data->AnimationSet().Die});
    if (HpBar* bar = Boss.HealthBar()) bar->Owner().SetActive(false);
    Boss.SetCollidersEnabled(false);
    Boss.RemoveArmorIndicator(false);
}

void DeathRaiderBossState::Tick() {
    if (_reported) return;
    _finishIn -= Time::Delta();
    if (_finishIn > 0) return;
    // Once: its body is taken away on this report.
    _reported = true;
    Boss.CallFinished(true);
}

} // namespace greenhold::settlement
