/*
 * Drives a raid boss through a state machine that starts in the walk and moves between attack,
 * stun, retreat and death. The boss's frame update checks its health first and then ticks the
 * current state, while armor and health events update the gauges and armor at zero brings the
 * stun. The states hold no link to the raid: they raise Arrived and Finished on the boss and read
 * its shared Data, Gates and destructible. Init must run before the first state can tick, and
 * AttackTarget supplies the gate before the attack begins.
 */
#include "game/settlement/defence/boss/RaiderBoss.h"

#include "engine/assets/Colour.h"
#include "engine/async/Waits.h"
#include "engine/navigation/SplineFollower.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/utility/Colors.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/combat/Destructible.h"

namespace greenhold::settlement {
namespace {

// Added to the destructible's own height, so a body 2 high carries its gauge at 5.5.
constexpr float GaugeHeight = 3.5f;
// PlayIdle passes this too, so changing it alters the blend into idle as well as into the attack.
constexpr float BossAttackFade = 0.1f;
// The share of the attack clip at which the blow lands.
constexpr float BlowAt = 0.25f;

} // namespace

REGISTER(RaidBossData);
REGISTER(RaiderBossEffects);
REGISTER(RaiderBoss);

// CommonEnemy is checked first because the later checks and the data's getters dereference it.
// Idles must not be empty, since PlayIdle takes the front one without looking.
void RaidBossData::Validate() const {
    if (!CommonEnemy) throw Error("a boss needs its commonEnemy");
    if (!CommonEnemy->AnimationSet || !CommonEnemy->AnimationSet->Die || CommonEnemy->AnimationSet->Idles.empty())
        throw Error("the boss's commonEnemy needs an animationSet with die and idles");
    if (Armor < 0 || HealthDivider < 0) throw Error("armor and healthDivider cannot be negative");
    if (StunnedDuration <= 0) throw Error("stunnedDuration must be above 0");
    if (!VisibleData) throw Error("a boss needs visibleData for the timeline");
}

CapsuleColliderInfo CapsuleColliderInfo::From(const CapsuleCollider& collider) {
    // The values fill the struct by position, so they must keep the order of its fields: radius,
    // height, center.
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
    // All three subscriptions are keyed by this boss, which is how Clear can take them off again.
    destructible.Health.Changed.Subscribe(this, [this](float health, Destructible*) { OnHealthChanged(health); });
    destructible.Armor.Changed.Subscribe(this, [this](float armor, Destructible*) { OnArmorChanged(armor); });
    destructible.ArmorTapHit.Subscribe(this, [this] { ShowArmorIndicator(); });
    StateMachine::States states;
    states[TypeId::Of<WalkRaiderBossState>()] = std::make_unique<WalkRaiderBossState>(*this);
    states[TypeId::Of<AttackRaiderBossState>()] = std::make_unique<AttackRaiderBossState>(*this);
    states[TypeId::Of<StunnedRaiderBossState>()] = std::make_unique<StunnedRaiderBossState>(*this);
    states[TypeId::Of<MoveAwayRaiderBossState>()] = std::make_unique<MoveAwayRaiderBossState>(*this);
    states[TypeId::Of<DeathRaiderBossState>()] = std::make_unique<DeathRaiderBossState>(*this);
    // Entering the walk reads Data and _player, so both are set above. The states are kept for the
    // boss's life and hold a reference to it.
    _machine.ReplaceStates(std::move(states), TypeId::Of<WalkRaiderBossState>());
    if (_hpBar) {
        _hpBar->Owner().SetLocalPosition({0, destructible.Height, 0});
        _hpBar->SetProgress(1);
        // A plain HpBar is allowed here; it just shows no armor.
        if (auto* bar = dynamic_cast<ArmoredHpBar*>(_hpBar.Get()))
            bar->SetArmorProgress(
                destructible.MaxArmor > 0 ? Clamp01(destructible.Armor.Value() / destructible.MaxArmor) : 0);
    }
    if (const auto* capsule = Owner().Get<CapsuleCollider>()) ColliderInfo = CapsuleColliderInfo::From(*capsule);
}

// Only takes ownership. Init still has to be given the returned reference, and a second call
// destroys the destructible held before.
ArmoredDestructible& RaiderBoss::Own(std::unique_ptr<ArmoredDestructible> destructible) {
    return *(_owned = std::move(destructible));
}

Destructible* RaiderBoss::GetDestructible() const {
    return _destructible.Get();
}

// True only once the armor is gone. This differs from the destructible's own IsHittable flag,
// which the stun turns off at that same time.
bool RaiderBoss::IsHitable() const {
    return _destructible && _destructible->Armor.Value() <= 0;
}

bool RaiderBoss::IsDead() const {
    return _machine.IsIn<DeathRaiderBossState>();
}

SplineFollower& RaiderBoss::Follower() const {
    return Owner().Require<SplineFollower>();
}

Skin* RaiderBoss::CurrentSkin() const {
    return Owner().GetInChildren<Skin>(Inactive::Include);
}

void RaiderBoss::AttackTarget(Destructible& target) {
    // Set before the switch, as the attack state reads it. On a dead boss the switch does nothing.
    Gates = &target;
    SwitchTo<AttackRaiderBossState>();
}

void RaiderBoss::Clear() {
    RemoveArmorIndicator(true);
    if (!_destructible) return;
    _destructible->Health.Changed.Unsubscribe(this);
    _destructible->Armor.Changed.Unsubscribe(this);
    _destructible->ArmorTapHit.Unsubscribe(this);
}

void RaiderBoss::OnUpdate() {
    if (!_machine.CurrentState()) return;
    // Death is found here by polling, ahead of the tick, so a blow that both kills and passes the
    // stun's health limit leads to death and not to a new walk.
    if (_destructible && _destructible->Health.Value() <= 0 && !IsDead()) Die();
    _machine.Tick();
}

void RaiderBoss::OnHealthChanged(float health) {
    if (_hpBar) _hpBar->SetProgress(Clamp01(health / Data->MaxHealth()));
}

void RaiderBoss::OnArmorChanged(float armor) {
    if (auto* bar = dynamic_cast<ArmoredHpBar*>(_hpBar.Get()))
        bar->SetArmorProgress(_destructible->MaxArmor > 0 ? Clamp01(armor / _destructible->MaxArmor) : 0);
    // Without health left no gauge is made, so armor that changes during death does not bring one
    // back.
    if (_destructible->Health.Value() > 0) {
        ShowArmorIndicator();
        if (ArmorIndicator) ArmorIndicator->SetProgress(Clamp01(armor / _destructible->MaxArmor), true);
    }
    if (armor <= 0) SwitchTo<StunnedRaiderBossState>();
}

Vec3 RaiderBoss::GaugeOffset() const {
    return {0, _destructible->Height + GaugeHeight, 0};
}

void RaiderBoss::ShowArmorIndicator() {
    // An existing gauge keeps its progress, which OnArmorChanged maintains; the share below is
    // only for a new one.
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

// The boss does not keep this gauge: the caller must hold it and remove it through Indicators().
InWorldIndicator& RaiderBoss::CreateTimer() {
    return _indicators->Create(*_destructible->Transform, GaugeOffset(), Data->Icon(), Colors::BossRed, 1);
}

void RaiderBoss::SetCollidersEnabled(bool enabled) {
    for (Collider* collider : Owner().GetAll<Collider>()) collider->SetEnabled(enabled);
}

void RaiderBoss::PlayIdle() {
    if (_player) _player->Play({Data->AnimationSet().Idles.front(), BossAttackFade});
}

// Walk

void WalkRaiderBossState::Enter(std::optional<TypeId>) {
    // Both settings are needed, as a retreat leaves the direction backward and a stun or an attack
    // leaves Follow off.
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
    // Raised again on each tick until the state changes, so listeners must cope with repeats.
    if (!gates || !gates->IsAlive) return Boss.CallFinished(false);
    // The blow lands a quarter into the swing, read each frame so that a long frame cannot skip it.
    if (!_hitDealt && _attack && _attack->NormalizedTime() >= BlowAt) {
        _hitDealt = true;
        gates->Hit(Boss.Data->Damage(), Boss.Data->DamageType(), Boss.Owner().Position());
    }
    // At normal speed a 2-second clip lands its blow at 0.5 seconds and gives way to idle at 2. If
    // another clip has taken over, it is left alone.
    if (_attack && _attack->NormalizedTime() >= 1 && Boss.Player() && Boss.Player()->Current() == _attack.Get())
        Boss.PlayIdle();
}

void AttackRaiderBossState::Enter(std::optional<TypeId>) {
    // The state object is reused, so a swing left from the last visit is dropped here and cannot
    // land late.
    _attack = nullptr;
    _hitDealt = true;
    Boss.Follower().Follow = false;
    Swing();
}

Task<> AttackRaiderBossState::Swing() {
    // Its first tick, as the state is often entered from inside the walk's.
    co_await NextFrame();
    while (true) {
        // A gate that has fallen meanwhile is reported by the tick.
        if (Boss.Gates && Boss.Gates->IsAlive) Attack();
        // The loop has no end of its own; leaving the state cancels it. A countdown under a
        // quarter of the clip would restart each swing before its blow.
        co_await Delay(Boss.Data->AttackCountdown());
    }
}

void AttackRaiderBossState::Attack() {
    ClipPlayer* player = Boss.Player();
    // With no clip to time the blow by, it lands at once, and the cleared fields leave the tick
    // nothing to deal.
    if (!player) {
        _attack = nullptr;
        _hitDealt = true;
        Boss.Gates->Hit(Boss.Data->Damage(), Boss.Data->DamageType(), Boss.Owner().Position());
        return;
    }
    // From its start, so that every blow shows its wind-up; one that was still under way has missed its hit.
    ClipState& attack = player->Play({Boss.Data->AnimationSet().Attack, BossAttackFade});
    attack.SetNormalizedTime(0);
    _attack = &attack;
    _hitDealt = false;
}

// Stunned

void StunnedRaiderBossState::Enter(std::optional<TypeId>) {
    ArmoredDestructible& target = Boss.Target();
    target.IsHittable = false;
    Boss.RemoveArmorIndicator(false);
    // A divider of 0 gives an endless share, so that only the time ends the stun.
    _healthToExit = target.Health.Value() - target.MaxHealth / static_cast<float>(Boss.Data->HealthDivider);
    Boss.Follower().Follow = false;
    if (ClipPlayer* player = Boss.Player(); player && Boss.Data->AnimationSet().Stunned.Clip)
        player->Play(Boss.Data->AnimationSet().Stunned);
    else
        Boss.PlayIdle();
    if (RaiderBossEffects* effects = Boss.Effects()) effects->ShowStunnedEffect();
    _timerView = &Boss.CreateTimer();
    CountDown();
}

Task<> StunnedRaiderBossState::CountDown() {
    const float seconds = Boss.Data->StunnedDuration;
    // Linear easing keeps the gauge equal to the time left: 1.5 seconds into a 6-second stun it
    // shows 0.75.
    co_await Tween::Between(this, 1.f, 0.f, seconds, [this](float share) {
        if (_timerView) _timerView->SetProgress(share, true);
    }).Ease(Ease::Linear);
    Boss.StartWalk();
}

void StunnedRaiderBossState::Tick() {
    if (Boss.Target().Health.Value() <= _healthToExit) Boss.StartWalk();
}

void StunnedRaiderBossState::Exit(TypeId to) {
    // Cancels the countdown first, so a stun cut short by lost health cannot start another walk
    // later.
    RaiderBossState::Exit(to);
    ArmoredDestructible& target = Boss.Target();
    target.IsHittable = true;
    target.RestoreArmor();
    if (RaiderBossEffects* effects = Boss.Effects()) effects->HideStunnedEffect();
    if (_timerView) Boss.Indicators().Remove(_timerView, false);
    _timerView = nullptr;
}

// Move away

void MoveAwayRaiderBossState::Enter(std::optional<TypeId>) {
    SplineFollower& follower = Boss.Follower();
    follower.FollowDirection = SplineFollower::Direction::Backward;
    follower.Follow = true;
    if (ClipPlayer* player = Boss.Player()) player->Play(Boss.Data->AnimationSet().Walk);
    // No state here turns the bar or the colliders back on, so a retreat is meant to end in
    // Finished.
    if (HpBar* bar = Boss.HealthBar()) bar->Owner().SetActive(false);
    Boss.SetCollidersEnabled(false);
}

void MoveAwayRaiderBossState::Tick() {
    if (Boss.Follower().Percent() <= 0) Boss.CallFinished(false);
}

// Death

void DeathRaiderBossState::Enter(std::optional<TypeId>) {
    Boss.Follower().Follow = false;
    if (ClipPlayer* player = Boss.Player()) player->Play({Boss.Data->AnimationSet().Die});
    if (HpBar* bar = Boss.HealthBar()) bar->Owner().SetActive(false);
    Boss.SetCollidersEnabled(false);
    Boss.RemoveArmorIndicator(false);
    // The wait belongs to this state's scope, and as SwitchTo refuses any change after death, no
    // later switch can cancel the report.
    Report();
}

Task<> DeathRaiderBossState::Report() {
    co_await Delay(FinishDelay);
    // Once, as the death is final: its body is taken away on this report.
    Boss.CallFinished(true);
}

} // namespace greenhold::settlement
