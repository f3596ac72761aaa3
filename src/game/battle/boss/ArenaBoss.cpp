/*
 * Holds the working parts of the arena boss and ties them together: layered health, rage,
 * movement, attacks, choice of target, hand weapons and clips. OnCreate finds or builds the parts,
 * Load hands over the spawner and the battle power, and SetStates supplies the state machine,
 * without which the updates do nothing. Damage runs from the boss to its health, then to the
 * battle events, and at zero to the state machine. Attacks reach the squad through a callback that
 * the animator fires on a clip's event.
 */
#include "game/battle/boss/ArenaBoss.h"

#include <cmath>

#include "engine/async/Waits.h"
#include "engine/base/Error.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/boss/ArenaBossStates.h"
#include "game/battle/combat/TemporaryActiveEffect.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/presentation/effects/DamagedPainter.h"

namespace greenhold::battle {

REGISTER(ArenaBossHealth);
REGISTER(ArenaBossEffects);
REGISTER(BlendShapeHandsSwitcher);
REGISTER(ArenaBossPoints);
REGISTER(AnimatorArenaBoss);
REGISTER(ArenaBoss);

namespace {} // namespace

// At least one layer is kept, so the division holds. A health of 1000 in 4 layers gives 250 each,
// and the count starts at the top layer.
void ArenaBossHealth::Load(float health, int layers) {
    _maxHealth = _currentHealth = health;
    _totalLayers = _currentLayer = std::max(layers, 1);
    _healthPerLayer = health / static_cast<float>(_totalLayers);
}

// Layers are counted from the bottom, and the fraction is how full the current one is. With 1000
// in 4 layers, 600 left gives ceil(2.4) = layer 3, filled to (600 - 500) / 250 = 0.4. Exactly 500
// is layer 2 and full. At 0 the clamp keeps layer 1 with a fraction of 0.
void ArenaBossHealth::TakeDamage(float damage) {
    _currentHealth = std::max(_currentHealth - damage, 0.f);
    if (_healthPerLayer <= 0) return;
    const int layer = std::clamp(static_cast<int>(std::ceil(_currentHealth / _healthPerLayer)), 1, _totalLayers);
    const float fraction = (_currentHealth - _healthPerLayer * static_cast<float>(layer - 1)) / _healthPerLayer;
    // Just one of the two events is raised for a hit, so a listener that wants every change must
    // subscribe to both.
    if (layer == _currentLayer) {
        OnHealthOnlyChanged.Raise(_currentHealth, fraction);
        return;
    }
    // However many layers a hit crosses, the cycle takes one step.
    _currentLayer = layer;
    OnHealthChanged.Raise(_currentHealth, fraction, layer);
}

void ArenaBossHealth::Clear() {
    OnHealthChanged.Clear();
    OnHealthOnlyChanged.Clear();
}

void ArenaBossRageBoost::Activate(const RageSkillSettings& settings) {
    _active = true;
    // The end is a fixed moment, so activating again during a rage restarts the full duration
    // rather than adding to it.
    _endTime = Time::Now() + settings.Duration;
    _moveSpeedMultiplier = settings.MoveSpeedMultiplier;
    _attackSpeedMultiplier = settings.AttackSpeedMultiplier;
    if (_effects) _effects->ActivateRage();
}

void ArenaBossRageBoost::Deactivate() {
    _active = false;
    if (_effects) _effects->DeactivateRage();
}

// False when no rage is on, so once Deactivate has run it does not report the same rage again.
bool ArenaBossRageBoost::IsOver() const {
    return _active && Time::Now() >= _endTime;
}

void MovementArenaBoss::MoveTo(Vec3 target) {
    const float delta = Time::Delta();
    // Speed builds up by the acceleration, but the upper clamp cuts it at once when the maximum
    // falls, without slowing down.
    _currentSpeed = std::clamp(MoveTowards(_currentSpeed, MaxSpeed(), Acceleration() * delta), 0.f, MaxSpeed());
    const Vec3 position = _rigidbody.Owner().Position();
    const Vec3 direction = FlatDirection(target - position);
    const float step = _currentSpeed * delta;
    // A target within one step is taken exactly, so the boss does not overshoot and swing back.
    // This also covers a distance of zero, which could not be normalized.
    Vec3 next = Distance(target, position) <= step ? target : position + Normalized(target - position) * step;
    // The height is forced to the ground whatever the target's own is.
    next.y = 0;
    _rigidbody.MovePosition(next);
    // With no flat direction, as when standing on the target, the boss keeps the way it faces.
    if (direction != Vec3(0)) _rigidbody.Owner().SetRotation(LookRotation(direction));
}

bool BaseArenaBossAttack::CanAttack() const {
    return Time::Now() >= _lastAttackTime + AttackDelay();
}

// Squares are compared to save the root, and the edge counts as in range. Height counts too: a
// reach of 5 covers an offset of 3 along the ground and 4 up.
bool BaseArenaBossAttack::InRange(Vec3 origin, Vec3 target, float additional) const {
    const float reach = AttackRange() + additional;
    return reach * reach >= SqrLength(target - origin);
}

float BaseArenaBossAttack::AttackDelay() const {
    return _boss.Settings->Base.AttackDelay / _boss.Settings->Rage.AttackSpeedMultiplier;
}

// Power is spread over the base delay: a multiplier of 2, a power of 100 and a delay of 4 seconds
// give 50 a hit. The delay must not be zero.
float BaseArenaBossAttack::HitDamage() const {
    const ArenaBossBaseSettings& base = _boss.Settings->Base;
    return base.DamageMultiplier * static_cast<float>(_boss.BattlePower) * (1 / base.AttackDelay);
}

void BaseArenaBossAttack::SetLastAttackTime() {
    _lastAttackTime = Time::Now();
}

const ClipTransition& MeleeBossAttack::Animation() const {
    return _boss.AnimationsSet->MeleeAttack.Clip;
}

void MeleeBossAttack::ExecuteAttack(Object&, IDamageable* target) {
    // The wait for the next attack starts here even if this one finds nobody to hit.
    SetLastAttackTime();
    const float damage = HitDamage();
    if (_config.AoeDamage > 0 && _config.AoeRadius > 0) {
        if (!_boss.Squad) return;
        // The blow shakes the whole ring: every member takes it, wherever it stands.
        std::vector<DamageableRef> members;
        for (const Ref<Hero>& hero : _boss.Squad->Heroes())
            if (hero) members.emplace_back(hero.Get());
        for (const Ref<AdditionalHero>& companion : _boss.Squad->AdditionalHeroes())
            if (companion) members.emplace_back(companion.Get());
        // The blows are dealt from this separate list, so a hit that changes the squad's own lists
        // can't upset the loop. Each reference is tested again just before its blow, as an earlier
        // one may have changed things.
        for (const DamageableRef& member : members)
            if (member && member->IsAlive()) member->TakeDamage({.Damage = damage});
        return;
    }
    if (target && target->IsAlive()) target->TakeDamage({.Damage = damage});
}

void ArenaBossAttackManager::Load(std::map<ArenaBossAttackType, std::unique_ptr<IArenaBossAttack>> attacks) {
    _attacks = std::move(attacks);
}

// A type that was not loaded leaves the current attack running. Otherwise the old one exits before
// the new one enters, also when both are the same.
void ArenaBossAttackManager::SwitchState(ArenaBossAttackType type) {
    auto found = _attacks.find(type);
    if (found == _attacks.end()) return;
    if (_currentAttack) _currentAttack->Exit();
    // This only points into the map, which owns the attack.
    _currentAttack = found->second.get();
    _currentAttack->Enter();
}

// Picks the nearest living companion, the first of equals. When there is none, Target keeps its
// old value, so callers must look at the result.
bool ArenaBossAttackManager::TryFindAdditionalHeroTarget(const HeroesSquad& squad) {
    const Vec3 position = _controller.Position();
    IDamageable* best = nullptr;
    float nearest = Infinity;
    for (const Ref<AdditionalHero>& companion : squad.AdditionalHeroes()) {
        if (!companion || !companion->IsAlive()) continue;
        const float distance = SqrLength(companion->Position() - position);
        if (distance < nearest) {
            nearest = distance;
            best = companion.Get();
        }
    }
    if (!best) return false;
    Target = best;
    return true;
}

// Companions come before heroes whatever the distance: a living companion 10 away is chosen over a
// hero 2 away. Heroes are searched only when no companion lives.
bool ArenaBossAttackManager::FindNewAttackTarget(const HeroesSquad& squad) {
    if (TryFindAdditionalHeroTarget(squad)) return true;
    const Vec3 position = _controller.Position();
    IDamageable* best = nullptr;
    float nearest = Infinity;
    for (const Ref<Hero>& hero : squad.Heroes()) {
        if (!hero || !hero->IsAlive()) continue;
        const float distance = SqrLength(hero->Position() - position);
        if (distance < nearest) {
            nearest = distance;
            best = hero.Get();
        }
    }
    if (!best) return false;
    Target = best;
    return true;
}

void ArenaBossEffects::ActivateRage() {
    for (const Ref<Object>& effect : RageEffects)
        if (effect) effect->SetActive(true);
}

void ArenaBossEffects::DeactivateRage() {
    for (const Ref<Object>& effect : RageEffects)
        if (effect) effect->SetActive(false);
}

void ArenaBossEffects::ShowSkill(Sprite* icon) {
    // Listeners get the icon even when no effect is set.
    SkillShown.Raise(icon);
    if (SkillEffect) SkillEffect->Show();
}

// Both hands fold the old weapon together, and only then does the new one form. Each half takes
// the given duration, so 0.5 makes a switch of 1 second. A weapon missing from a hand takes no
// time.
Task<> BlendShapeHandsSwitcher::Switch(BossFightStates previous, BossFightStates next, float duration) {
    co_await WhenAll(this, {Animate(Find(_leftHand, previous), 1, 0, duration),
                            Animate(Find(_rightHand, previous), 1, 0, duration)});
    co_await WhenAll(this,
                     {Animate(Find(_leftHand, next), 0, 1, duration), Animate(Find(_rightHand, next), 0, 1, duration)});
}

// Sets the sizes at once, without a tween: the parts of the given skill are full, and those of the
// others are shrunk to nothing.
void BlendShapeHandsSwitcher::Show(BossFightStates skill) {
    for (auto* hands : {&_leftHand, &_rightHand})
        for (auto& [state, hand] : *hands)
            for (const Ref<Object>& part : hand.Parts)
                if (part) part->SetLocalScale(Vec3(state == skill ? 1.f : 0.f));
}

Task<> BlendShapeHandsSwitcher::Animate(const ArenaBossHand* hand, float from, float to, float duration) {
    // Each part goes on from the size it has.
    if (!hand || hand->Parts.empty()) co_return;
    // The parts form one after another, and fold back in the reverse order.
    const float each = duration / static_cast<float>(hand->Parts.size());
    // A copy, so that folding back can reverse it without touching the stored order, and so that
    // nothing in the map is read after the first wait. The duration is shared evenly: 3 parts in
    // 0.6 seconds get 0.2 each, and an empty entry is skipped without waiting.
    std::vector<Ref<Object>> parts = hand->Parts;
    if (to < from) std::ranges::reverse(parts);
    for (const Ref<Object>& part : parts) {
        if (!part) continue;
        co_await Tween::Scale(this, part, to, each);
    }
}

const ArenaBossHand* BlendShapeHandsSwitcher::Find(const std::map<BossFightStates, ArenaBossHand>& hands,
                                                   BossFightStates skill) const {
    auto found = hands.find(skill);
    return found == hands.end() ? nullptr : &found->second;
}

void BlendShapeHandsSwitcher::CheckContent() const {
    // The first switch of every fight folds the rush's hands away.
    if (!_rightHand.contains(BossFightStates::Rush) || !_leftHand.contains(BossFightStates::Rush))
        throw Error("both hands need the rush's weapon");
}

void AnimatorArenaBoss::OnCreate() {
    // A player that is already set is kept; the search is only a fallback.
    if (!_player) _player = Owner().GetInChildren<ClipPlayer>(Inactive::Include);
}

ClipPlayer& AnimatorArenaBoss::Player() const {
    if (!_player) throw Error("the boss's animator needs a clip player");
    return *_player;
}

ClipState& AnimatorArenaBoss::Play(const ClipTransition& clip, float speed) {
    ClipState& state = Player().Play(clip);
    // The clip's own speed and the caller's multiply: 1.2 and 1.5 give 1.8.
    state.SetSpeed(clip.Speed * speed);
    // The player may hand back a state that was subscribed before. Without this line each replay
    // would add a handler, and one blow would land several times.
    state.EventFired.Unsubscribe(this);
    state.EventFired.Subscribe(this, [this](const std::string& name) { OnEvent(name); });
    return state;
}

// The new callback replaces one left from an attack that was cut short. The time is set back to 0
// so that the same clip, if it is already playing, starts over and reaches its hit event again.
ClipState& AnimatorArenaBoss::Attack(const ClipTransition& clip, std::function<void()> onHit, float speed) {
    _dealDamageCallback = std::move(onHit);
    ClipState& state = Play(clip, speed);
    state.SetNormalizedTime(0);
    return state;
}

void AnimatorArenaBoss::AngryWithIdle(const ClipTransition& angry, const ClipTransition& idle) {
    // An earlier wait is ended first, or it could put its idle clip over this new one.
    _angry.CancelWork();
    ClipState& state = Play(angry);
    IdleAfterAngry(&_angry, &state, idle);
}

Task<> AnimatorArenaBoss::IdleAfterAngry(Scope*, Ref<ClipState> angry, ClipTransition idle) {
    // Noted before the wait, because the state may be gone when it ends.
    const Clip* angryClip = angry->GetClip();
    // Ends at nine tenths of the clip, so the idle begins before the angry clip has quite run out.
    // It also ends if the state is gone, as there would be nothing left to measure.
    co_await Until([angry] { return !angry || angry->NormalizedTime() >= 0.9f; });
    // Only over the angry clip: a walk that has begun meanwhile goes on.
    ClipState* current = Player().Current();
    if (current && current->GetClip() == angryClip) Play(idle);
}

ClipState& AnimatorArenaBoss::PlaySwitchWeapon() {
    return Play(_switchWeaponAnimation.Clip);
}

void AnimatorArenaBoss::TriggerDie() {
    // Dropped before the death clip starts, so a blow under way can't land after the boss has
    // died.
    _dealDamageCallback = nullptr;
    Play(_deathAnimation.Clip);
}

void AnimatorArenaBoss::OnEvent(const std::string& name) {
    if (name != "Hit" && name != "Shoot") return;
    if (!_dealDamageCallback) return;
    // A blow lands once; a volley's every shot calls it.
    auto callback = _dealDamageCallback;
    // Cleared before the call, not after: if the callback starts another attack, the one that
    // attack sets is kept. The local copy keeps the function alive meanwhile.
    if (name == "Hit") _dealDamageCallback = nullptr;
    callback();
}

void AnimatorArenaBoss::CheckContent() const {
    if (!_deathAnimation.Clip || !_switchWeaponAnimation.Clip)
        throw Error("the boss's animator needs its death and switch clips");
    if (!Owner().GetInChildren<ClipPlayer>(Inactive::Include)) throw Error("the boss's animator needs a clip player");
}

ArenaBoss::ArenaBoss() = default;
ArenaBoss::~ArenaBoss() = default;

void ArenaBoss::OnCreate() {
    Body = &Owner().Require<Rigidbody>();
    Health = &Owner().Require<ArenaBossHealth>();
    Painter = Owner().Get<DamagedPainter>();
    Animator = Owner().GetInChildren<AnimatorArenaBoss>(Inactive::Include);
    Effects = Owner().GetInChildren<ArenaBossEffects>(Inactive::Include);
    Points = Owner().GetInChildren<ArenaBossPoints>(Inactive::Include);
    // The order matters from here: the rage takes the effects found above, and the movement takes
    // the body and the rage.
    RageBoost = std::make_unique<ArenaBossRageBoost>(Effects);
    Movement = std::make_unique<MovementArenaBoss>(*Body, *RageBoost);
    AttackManager = std::make_unique<ArenaBossAttackManager>(*this);
}

void ArenaBoss::OnEnable() {
    // Hits are ignored while this is false, so it must be set before the boss can be hurt.
    _isAlive = true;
    Body->SetKinematic(false);
    if (auto* collider = Owner().GetInChildren<Collider>()) collider->SetEnabled(true);
}

void ArenaBoss::Load(ArenaEnemiesSpawner& spawner, int battlePower) {
    EnemiesSpawner = &spawner;
    BattlePower = battlePower;
}

void ArenaBoss::SetStates(StateMachine::States states, TypeId initial) {
    StateMachine = std::make_unique<ArenaBossStateMachine>(std::move(states), initial);
}

float ArenaBoss::HealthValue() const {
    return Health ? Health->CurrentHealth() : 0;
}

void ArenaBoss::TakeDamage(const DamagedInfo& info) {
    if (!_isAlive) return;
    // The event gets a copy that names the boss itself as the thing hit, whatever the shot had
    // filled in.
    DamagedInfo hit = info;
    hit.HitTransform = &Owner();
    if (Painter) Painter->PaintDamaged();
    Health->TakeDamage(info.Damage);
    // Raised for the killing hit too, and before the state machine is told to die.
    if (_events) _events->Damaged.Raise(hit);
    if (Health->CurrentHealth() <= 0 && StateMachine) StateMachine->Die();
}

void ArenaBoss::HideShadow() {
    if (_shadow) _shadow->SetActive(false);
}

void ArenaBoss::OnUpdate() {
    if (!StateMachine) return;
    StateMachine->Tick();
    // Checked after the tick, which may itself have changed the state. A rage that runs out leads
    // into the stunned state, but a dead boss is never pulled out of its death by it.
    if (RageBoost->IsOver() && !StateMachine->IsDead()) {
        RageBoost->Deactivate();
        StateMachine->SwitchTo<StunnedArenaBossState>();
    }
}

void ArenaBoss::OnFixedUpdate() {
    if (StateMachine) StateMachine->FixedTick();
}

void ArenaBoss::CheckContent() const {
    if (!Settings || !ItemsData) throw Error("the boss needs its settings and its items");
    Owner().Require<Rigidbody>();
    Owner().Require<ArenaBossHealth>();
    // Inactive children are searched as well, just as OnCreate does for the animator, so a part
    // that starts switched off passes.
    if (!Owner().GetInChildren<AnimatorArenaBoss>(Inactive::Include)) throw Error("the boss needs its animator");
    if (!Owner().GetInChildren<Collider>(Inactive::Include)) throw Error("the boss needs a collider to be shot");
}

} // namespace greenhold::battle
