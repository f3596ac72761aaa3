/*
 * Runs one enemy's life on the map. Each frame a living enemy bites a target in range, runs after
 * one that is farther off, or wanders round MoveCenter when it has none. The factory must call
 * SetSkin, set Data and call Init before updates have any effect; the target is chosen elsewhere
 * and arrives through SetTarget. Two rest flags, cleared by timers, pace the bites and the walks.
 * Death stops the follower, raises Die at once and destroys the object only after the body has
 * sunk, which raises Disposed.
 */
#include "game/settlement/defence/enemies/Enemy.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/presentation/effects/VFXFactory.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/survivors/InGameSurvivor.h"

namespace greenhold::settlement {
namespace {

// Added to the attack range, so that a body that stops short of its target still reaches it.
constexpr float RangeSlack = 0.7f;
// The chase stops this share of the attack range short of the target.
constexpr float ChaseStopShare = 0.95f;
constexpr float EnemyAttackFade = 0.25f;
// The body lies for 3 seconds and then sinks for 3, so its object goes about 6 seconds after the
// death.
constexpr float SinkDelay = 3;
constexpr float SinkSeconds = 3;
constexpr float EnemySinkDepth = -5;

// Gives nothing for points that practically coincide, where dividing by the distance would yield
// no usable direction.
std::optional<Vec3> DirectionBetween(Vec3 from, Vec3 to) {
    const Vec3 way = to - from;
    const float distance = glm::length(way);
    if (distance <= 1e-5f) return std::nullopt;
    return way / distance;
}

} // namespace

REGISTER(Enemy);

void Enemy::OnCreate() {
    _follower = &Owner().Require<PathFollower>();
    _follower->PathCompleted.Subscribe(this, &Enemy::OnPathCompleted);
}

// A look without a ClipPlayer is allowed: _player is then empty, and the enemy moves, bites and
// dies without clips.
void Enemy::SetSkin(Skin& skin) {
    _skin = &skin;
    skin.Owner().SetParent(&Owner());
    skin.Owner().SetLocalPosition({});
    skin.Owner().SetLocalRotation(NoRotation);
    _player = skin.Owner().GetInChildren<ClipPlayer>(Inactive::Include);
}

void Enemy::Init(Destructible& destructible, VFXFactory& effects) {
    _destructible = &destructible;
    _effects = &effects;
    destructible.Die.Subscribe(this, &Enemy::OnDied);
    destructible.Hitted.Subscribe(this, &Enemy::OnHitted);
}

void Enemy::SetTarget(InGameSurvivor* target) {
    Target = target;
}

// With an attack range of 2 it bites at anything under 2.7, while the chase aims for 1.9 from the
// target. The gap keeps a body that halts a little early from standing there unable to bite.
bool Enemy::IsTargetInRange() const {
    return Target && Distance(Target->Position(), Owner().Position()) < Data->AttackRange + RangeSlack;
}

void Enemy::OnUpdate() {
    if (!IsAlive()) return;
    if (HasTarget()) {
        _follower->MaxSpeed = Data->InFightMoveSpeed;
        // Returns even while the attack is resting, so the walk and idle clips do not cut off the
        // bite's clip.
        if (IsTargetInRange()) {
            Attack();
            return;
        }
        RequestChasePath();
    }
    PlayWalk();
    _follower->MaxSpeed = HasTarget() ? Data->InFightMoveSpeed : Data->IdleMoveSpeed;
    TryBuildWanderPath();
}

void Enemy::Attack() {
    if (_isAttackResting) return;
    if (const auto direction = DirectionBetween(Owner().Position(), Target->Position())) {
        // Height is dropped so that the body turns without tilting towards a target above or below
        // it. If the target is straight overhead nothing is left to normalise, and the rotation
        // stays as it was.
        const Vec3 flat = *direction * Vec3(1, 0, 1);
        if (glm::length(flat) > 1e-5f) Owner().SetRotation(LookRotation(glm::normalize(flat), Axis::Up));
    }
    // The damage lands as the bite starts, without waiting for the clip, and so a look with no
    // attack clip hurts just as much.
    Target->Hit(Data->Damage, Data->DamageType);
    _isAttackResting = true;
    After(&_attackRest, Data->AttackCountdown, [this] { _isAttackResting = false; });
    // Set back to the start so that a second bite in a row plays the clip from its beginning.
    if (_player && Data->AnimationSet->Attack)
        _player->Play({Data->AnimationSet->Attack, EnemyAttackFade}).SetNormalizedTime(0);
}

// Aims short of the target along the line between them. With a range of 2 and a target 10 away,
// the path ends 8.1 from the enemy. If both stand on one spot, the target's own position is used.
void Enemy::RequestChasePath() {
    const Vec3 target = Target->Position();
    const Vec3 away = DirectionBetween(Owner().Position(), target).value_or(Vec3(0));
    _follower->RequestPath(target - away * (Data->AttackRange * ChaseStopShare));
}

// The clip follows the follower's real velocity, not the wish to move. A set without AggressiveRun
// falls back to Walk in a chase, and Idles must hold at least one clip.
void Enemy::PlayWalk() {
    if (!_player) return;
    const EnemyAnimationSet& set = *Data->AnimationSet;
    if (glm::length(_follower->Velocity()) > 0) {
        _player->Play(HasTarget() && set.AggressiveRun ? set.AggressiveRun : set.Walk);
    } else {
        _player->Play({set.Idles.front()});
    }
}

// Alternates between asking for a path and resting at its end. _pathInProgress stops a new request
// every frame until the follower answers, and a MoveRadius of 0 means that no walk is requested.
// Clearing the path at the end is what lets the next walk be asked for after the rest.
void Enemy::TryBuildWanderPath() {
    if (_isWanderResting) return;
    if (!_follower->HasPath()) {
        if (_pathInProgress || MoveRadius == 0) return;
        _follower->RequestPath(RandomDestination());
        _pathInProgress = true;
    } else if (_follower->ReachedEndOfPath()) {
        // Whole seconds of rest, 3 to 9 inclusive.
        _isWanderResting = true;
        After(&_wanderRest, static_cast<float>(Random::Range(3, 10)), [this] { _isWanderResting = false; });
        _follower->ClearPath();
    }
}

// The radius only scales a random point inside the circle, so the goal can lie nearer the centre
// than half of MoveRadius. For a MoveRadius of 20 the radius is between 10 and 20; with 16 and the
// point (0.5, 0) the goal is 8 along x from the centre.
Vec3 Enemy::RandomDestination() const {
    const float radius = Random::Range(std::max(MoveRadius * 0.5f, 5.f), MoveRadius);
    const Vec2 point = Random::InsideUnitCircle();
    return MoveCenter + Vec3(point.x * radius, 0, point.y * radius);
}

void Enemy::OnPathCompleted(bool) {
    // The follower walks a path that it has found by itself; one that failed leaves none, and the next frame asks
    // again.
    _pathInProgress = false;
}

void Enemy::OnHitted() {
    if (_skin && _effects) _effects->Create(_skin->HitEffect, Owner().Position(), true);
}

void Enemy::OnDied() {
    // A body takes no taps from the living around it.
    for (Collider* collider : Owner().GetAll<Collider>()) collider->SetEnabled(false);
    _follower->CanMove = false;
    _follower->ClearPath();
    // With a clip player only its object sinks; otherwise the whole body does.
    Ref<Object> sunk = _player ? &_player->Owner() : &Owner();
    if (_skin && _effects) _effects->Create(_skin->DeathEffect, Owner().Position(), true);
    if (_player && Data->AnimationSet->Die) _player->Play({Data->AnimationSet->Die});
    // Not awaited: the sinking goes on by itself, while Die reaches its listeners in the same
    // frame as the death.
    SinkAndGo(sunk);
    Die.Raise(*this);
}

Task<> Enemy::SinkAndGo(Ref<Object> sunk) {
    co_await Delay(SinkDelay);
    co_await Tween::MoveY(this, sunk, EnemySinkDepth, SinkSeconds);
    Destroy(Owner());
}

// Also reached by an enemy removed alive, so Disposed can come without Die before it. Listeners
// that must let go of the enemy in every case need Disposed.
void Enemy::OnDestroy() {
    if (_destructible) _destructible->Die.Unsubscribe(this, &Enemy::OnDied);
    Disposed.Raise(*this);
    Disposed.Clear();
    Die.Clear();
}

} // namespace greenhold::settlement
