/*
 * Runs crowds whose units hold places in a shared formation and move as one body. The factory
 * hands out pooled units, the crowd ties each to a point, and in each physics step it turns the
 * gap to that point into a velocity and steps the unit along it. A death frees the point and
 * starts a countdown in the bounds; when that runs out, the units left move up into the gaps. The
 * state machine decides what the crowd does as a whole, and the fight state switches the pull off
 * and sets the velocities itself.
 */
#include "game/crowd/Crowd.h"

#include "engine/async/Waits.h"
#include "engine/base/Global.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/Movement.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/crowd/CrowdRules.h"
#include "game/crowd/FinalFight.h"
#include "game/presentation/combat/Guns.h"

namespace greenhold::crowd {
namespace {

// Formation offsets are one apart; units stand this far apart, a little closer front to back.
constexpr float CrowdPointSpacing = 1.7f;
constexpr float CrowdPointDepth = 0.9f;
// A crowd's outermost units stand this far inside the lane's bounds, so that it can still be steered a little.
constexpr float CrowdLaneMargin = 1;
constexpr int CrowdBatchSize = 10;
constexpr int CrowdFlyInSteps = 6;

} // namespace

// With a lane half width of 6 the units may reach 5 from the centre. A formation 2 offsets wide
// needs 3.4 and keeps the full spacing, 1.7 by 1.53; one 4 offsets wide would need 6.8, so it gets
// 5 / 4 = 1.25 across and sqrt(1.25 * 1.7) * 0.9, about 1.31, in depth. A half width of zero takes
// the first return, which keeps it out of the division.
Vec2 FormationSpacing(float halfWidthInOffsets, float laneHalfWidth) {
    const float fit = std::max(laneHalfWidth - CrowdLaneMargin, 0.f);
    if (halfWidthInOffsets * CrowdPointSpacing <= fit) return {CrowdPointSpacing, CrowdPointSpacing * CrowdPointDepth};
    const float across = fit / halfWidthInOffsets;
    // Squeezed across, the rows part less than the units do, so that a big crowd stays a crowd in view, not a column.
    return {across, std::sqrt(across * CrowdPointSpacing) * CrowdPointDepth};
}

namespace {} // namespace

void HexPoints::Validate() const {
    // The empty check must come first, since the next one reads the front element. That one
    // compares squares, so the first point may lie up to 0.01 from zero.
    if (Positions.empty()) throw Error("positions needs at least the centre");
    if (SqrLength(Positions.front()) > 0.0001f) throw Error("the first position must be the centre, [0, 0, 0]");
}

// Units.

void CrowdUnit::OnCreate() {
    _collider = Owner().Get<SphereCollider>();
    // Switched-off children are searched too, so a gun that is hidden at this moment is still
    // found.
    _weapon = Owner().GetInChildren<Weapon>(Inactive::Include);
    _health = _baseHealth;
}

// Asks about the gun and its timer only; whether the crowd as a whole may shoot is the separate
// flag `Crowd::CanShoot`.
bool CrowdUnit::CanShoot() const {
    return _weaponConfig && _weapon && _isShootReady;
}

void CrowdUnit::Reload(float seconds) {
    // Drops a timer that is still running, which would otherwise end the new pause too early. A
    // pause of zero or less makes the gun ready at once.
    _reloading.CancelWork();
    _isShootReady = seconds <= 0;
    if (!_isShootReady) After(&_reloading, seconds, [this] { _isShootReady = true; });
}

void CrowdUnit::RefreshShootingTimer() {
    Reload(_weaponConfig ? _weaponConfig->Stats.ShootingDelay : 0);
}

// As if the last shot were a random while ago, so that a line that opens fire together does not fire as one.
void CrowdUnit::RefreshShootingTimerToRandom() {
    const float delay = _weaponConfig ? _weaponConfig->Stats.ShootingDelay : 0;
    // With a delay of 3 the time already passed is 2 to 3 seconds, which leaves a wait of 0 to 1.
    // With a delay of 1 it is 1 to 2, so nothing is left and the unit can fire at once.
    Reload(delay - Random::Range(std::min(2.f, delay), std::max(2.f, delay)));
}

// A pooled unit comes back with whatever its last life left behind, so each value that changes in
// play is set again here: a pending reload, the old velocity, the old place, and a model still
// offset by an unfinished `FlyIn`.
void CrowdUnit::Activate() {
    _isAlive = true;
    _health = _baseHealth;
    Reload(0);
    _forcePower = Random::Range(0.5f, 1.f);
    _isKinematic = false;
    _velocity = {};
    PointIndex = -1;
    if (_collider) _collider->SetRadius(Random::Range(0.4f, 0.65f));
    if (_appearance) _appearance->SetLocalPosition({});
}

void CrowdUnit::TakeDamage(float damage) {
    if (!_isAlive) return;
    _health -= damage;
    if (_health <= 0) Die();
}

void CrowdUnit::Die() {
    if (!_isAlive) return;
    // Cleared before the events are raised, so that a second hit or touch during them returns
    // early. By the end of `Died` the crowd may have put this unit back in the pool, so nothing
    // may use it after that.
    _isAlive = false;
    if (_events) _events->CallDied(*this);
    Died.Raise(*this);
}

void CrowdUnit::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    // Without this, a unit that is let go again would carry on with the velocity it had before it
    // was held.
    if (kinematic) _velocity = {};
}

void CrowdUnit::SetVelocity(Vec3 velocity) {
    if (!_isKinematic) _velocity = velocity;
}

void CrowdUnit::Step(float seconds) {
    if (_isKinematic || _velocity == Vec3{}) return;
    Owner().SetPosition(Owner().Position() + _velocity * seconds);
}

// Both partners of a contact may get this call. The first one kills both, and the second then
// stops at the check that it is alive, so one contact costs one of each.
void CrowdUnit::Touch(const greenhold::Collider& other) {
    if (!_isAlive) return;
    if (CrowdUnit* unit = other.Owner().GetInParents<CrowdUnit>()) {
        // Units of the same side pass through each other, and a dead partner takes nobody with it.
        if (unit->_isHero == _isHero || !unit->IsAlive()) return;
        unit->Die();
        Die();
    } else if (CrowdEnemy* enemy = other.Owner().GetInParents<CrowdEnemy>()) {
        if (!enemy->IsAlive()) return;
        enemy->Die();
        Die();
    }
}

CrowdUnitsFactory::CrowdUnitsFactory(const CrowdUnitsCollection& collection)
    : _collection(collection),
      _store(&Object::Create("Crowd Units")),
      _units(MakeUnitsPool(collection.DefaultUnit)),
      _enemies(MakeUnitsPool(collection.Enemy)) {}

CallbackPool<Ref<CrowdUnit>> CrowdUnitsFactory::MakeUnitsPool(TemplateOf<CrowdUnit> source) {
    return CallbackPool<Ref<CrowdUnit>>({
        .Make =
            [this, source] {
                // The pool's functions keep `this` and read `_store` when they run, so the factory
                // has to stay at one address while its pools are in use.
                CrowdUnit& unit = Instantiate(source, _store.Get());
                // `Crowd::HandleDeath` reads this mark to choose between giving the unit back and
                // merely switching it off.
                unit._isPooled = true;
                return Ref<CrowdUnit>(&unit);
            },
        .OnTake = [](const Ref<CrowdUnit>& unit) { unit->Owner().SetActive(true); },
        .OnReturn =
            [this](const Ref<CrowdUnit>& unit) {
                unit->Owner().SetActive(false);
                // Moves the unit out of the crowd's container, so that it no longer depends on
                // that crowd. The store itself may already be gone when a scene is torn down,
                // hence the check.
                if (_store) unit->Owner().SetParent(_store.Get(), Keep::LocalPose);
            },
        .OnDestroy = [](const Ref<CrowdUnit>& unit) { Destroy(unit->Owner()); },
    });
}

void CrowdUnitsFactory::Preload() {
    constexpr int PlayerUnits = 60;
    constexpr int EnemyUnits = 25;
    std::vector<Ref<CrowdUnit>> made;
    // All are taken before the first is returned; returning each one straight away would hand out
    // the same unit again and leave the pool with one.
    for (int i = 0; i < PlayerUnits; ++i) made.push_back(_units.Take());
    for (Ref<CrowdUnit>& unit : made) _units.Return(std::move(unit));
    made.clear();
    for (int i = 0; i < EnemyUnits; ++i) made.push_back(_enemies.Take());
    for (Ref<CrowdUnit>& unit : made) _enemies.Return(std::move(unit));
}

CrowdUnit& CrowdUnitsFactory::Create(Object& container, Vec3 position, bool isEnemy) {
    Ref<CrowdUnit> unit = (isEnemy ? _enemies : _units).Take();
    Object& object = unit->Owner();
    object.SetParent(&container, Keep::LocalPose);
    object.SetLocalPosition(position);
    object.SetLocalRotation(NoRotation);
    unit->Activate();
    return *unit;
}

// The pool is chosen by the unit's own side, while `Create` chooses by its argument. The default
// template must therefore be a hero and the enemy template not, or units would end up in the wrong
// pool.
void CrowdUnitsFactory::Return(CrowdUnit& unit) {
    (unit.IsHero() ? _units : _enemies).Return(Ref<CrowdUnit>(&unit));
}

// The formation.

void UnitPoint::Place(CrowdUnit& unit) {
    // Links both ways: the point knows its unit, and the unit knows its index, by which
    // `HandleDeath` finds the point. `Free` clears the point's side only, so a moved unit must be
    // placed again at once.
    Unit = &unit;
    unit.PointIndex = Index;
}

void CrowdBounds::RemovePosition(const CrowdUnit& unit) {
    std::erase_if(_units, [&](const Ref<CrowdUnit>& each) { return !each || each.Get() == &unit; });
    // Each loss starts the 20 frames anew, so during a run of losses the formation stays open
    // until the last one is 20 frames old.
    _countdown = CountdownFrames;
}

void CrowdBounds::UpdateBoundaries() {
    std::erase_if(_units, [](const Ref<CrowdUnit>& each) { return !each; });
    // Leaves before the mean is taken, which would divide by zero, and before the extreme start
    // values could remain as edges.
    if (_units.empty()) {
        Left = Right = Up = Down = 0;
        Center = {};
        return;
    }
    Left = Down = FloatMax;
    Right = Up = -FloatMax;
    Vec3 sum{};
    for (const Ref<CrowdUnit>& unit : _units) {
        const Vec3 position = unit->Owner().LocalPosition();
        Left = std::min(Left, position.x);
        Right = std::max(Right, position.x);
        Down = std::min(Down, position.z);
        Up = std::max(Up, position.z);
        sum += position;
    }
    WidthHalf = (Right - Left) / 2;
    // The mean of the positions, not the middle between the edges: units at x 0, 0 and 3 give a
    // centre of 1, but a half width of 1.5.
    Center = sum / static_cast<float>(_units.size());
}

bool CrowdBounds::Tick() {
    // While the bounds are inactive the countdown stands still, and it goes on from the same
    // number afterwards.
    if (!_isActive || _countdown <= 0) return false;
    if (--_countdown > 0) return false;
    UpdateBoundaries();
    return true;
}

// The crowd.

void Crowd::OnCreate() {
    if (!_points) throw Error("'{}' needs its points", Owner().Path());
    if (Owner().ChildCount() == 0) throw Error("'{}' needs a container as its first child", Owner().Path());
    _container = &Owner().Child(0);
    FitFormation();
    // Comes last because the machine starts in the idle state with a reference to this crowd;
    // there are no units yet for that state to act on.
    _stateMachine = std::make_unique<CrowdStateMachine>(*this);
}

void Crowd::OnUpdate() {
    // A developer's key: close the formation's gaps now.
    if (IsCheats::Enabled() && Global<greenhold::Input>().WasPressed(Key::Space)) Rebuild();
    _stateMachine->Tick();
    // Shooting units stand in firing rows, not on their points. Going on would let a finished
    // countdown switch the pull on and drag them out of the rows.
    if (_stateMachine->IsIn<ShootingCrowdState>()) return;
    if (_bounds.Tick()) Rebuild();
    MoveCounterPoint();
}

void Crowd::OnFixedUpdate() {
    const float step = Time::Delta();
    // Runs before the units are stepped, so that velocities set by the fight state count in this
    // same step. With the magnet deactivated the loop leaves those velocities as they are.
    _stateMachine->FixedTick();
    for (const UnitPoint& point : _usedPoints) {
        if (point.IsFree()) continue;
        CrowdUnit& unit = *point.Unit;
        if (_magnetState != MagnetState::Deactivated) {
            // A held unit ignores `SetVelocity`, so it has to be let go first.
            unit.SetKinematic(false);
            const Vec3 offset = point.Position - unit.Owner().LocalPosition();
            // A spring towards the point; while the crowd grows, a steady walk there that closes the formation
            // from every side at once, since units pass through each other.
            Vec3 velocity = offset * _magnetForce;
            if (_magnetState == MagnetState::Center) {
                const float distance = glm::length(offset);
                // At a force of 6 and a step of 0.02 a unit walks 0.12 per step; a gap no larger
                // than that is covered exactly. This prevents overshooting and also keeps a
                // distance of zero out of the division.
                velocity = distance <= _magnetForce * step ? offset / step : offset / distance * _magnetForce;
            }
            unit.SetVelocity(velocity);
        }
        unit.Step(step);
    }
}

void Crowd::MoveCounterPoint() {
    // Measured afresh: while losses go on the formation waits to close up, but its number follows what is left.
    _bounds.UpdateBoundaries();
    // `Up` is the front edge along z but is used as a height here, so the counter rises as the
    // crowd gets deeper.
    if (_counterFollowPoint) _counterFollowPoint->SetLocalPosition(_bounds.Center + Vec3(0, _bounds.Up, 0));
}

void Crowd::PlayEffect(const Ref<ParticleSystem>& effect) const {
    if (!effect) return;
    effect->Stop();
    effect->Play();
}

void Crowd::AddInitialUnits() {
    Add(_initialCount, false);
}

void Crowd::Add(int count, bool isEnemy) {
    // Counts units still on their way as present. With room for 61 and a count of 55, a request
    // for 10 adds 6.
    count = std::min(count, Capacity() - _count);
    if (count <= 0) return;
    if (_count > 0) PlayEffect(_addEffect);
    // Raised before the units exist, so that the formation is spaced for the final number and a
    // further call sees how much room is really left.
    _count += count;
    FitFormation();
    AddSequence(count, isEnemy);
    SetMagnet(MagnetState::Center);
    MoveCounterPoint();
    CountChanged.Raise(*this);
}

void Crowd::Add(CrowdUnit& unit) {
    if (_count >= Capacity()) return;
    PlayEffect(_addEffect);
    SetMagnet(MagnetState::Center);
    ++_count;
    FitFormation();
    UnitPoint& point = GetOrCreatePoint();
    // A small scatter around the point, which the pull evens out in the following steps.
    const Vec2 offset = Random::InsideUnitCircle() * 0.1f;
    unit.Owner().SetParent(_container.Get(), Keep::WorldPose);
    unit.Owner().SetLocalPosition(point.Position + Vec3(offset.x, 0, offset.y));
    unit.Owner().SetRotation(NoRotation);
    Attach(unit, point);
    _bounds.UpdateBoundaries();
    MoveCounterPoint();
    CountChanged.Raise(*this);
}

void Crowd::Attach(CrowdUnit& unit, UnitPoint& point) {
    // `HandleDeath` undoes this; a pooled unit that kept the subscription would report its next
    // death here as well.
    unit.Died.Subscribe(this, &Crowd::HandleDeath);
    // Lets a newcomer do what the others are doing, such as start to run in a running crowd.
    _stateMachine->Current().ApplyStateToUnits(unit);
    point.Place(unit);
    _bounds.AddPosition(unit);
}

Task<> Crowd::AddSequence(int count, bool isEnemy) {
    // The new spacing may have shifted the points, so the present units are put straight onto
    // theirs before the new ones arrive.
    for (const UnitPoint& point : _usedPoints)
        if (!point.IsFree()) point.Unit->Owner().SetLocalPosition(point.Position);
    std::vector<Ref<CrowdUnit>> batch;
    for (int i = 0; i < count; ++i) {
        if (i % CrowdBatchSize == 0) {
            co_await NextFrame();
            if (_animate && !batch.empty()) FlyIn(std::exchange(batch, {}));
        }
        UnitPoint& point = GetOrCreatePoint();
        const Vec3 direction = Normalized(point.Position);
        // Just the model starts near the centre; the body is on its point from the beginning. For
        // a point at x 3.4 and a start at x 1, the model is offset by -2.4 and flies outwards.
        const Vec3 start = direction * Random::Range(0.25f, 1.5f);
        CrowdUnit& unit = _factory->Create(*_container, point.Position, isEnemy);
        if (_animate) {
            if (Object* appearance = unit.Appearance()) appearance->SetLocalPosition(start - point.Position);
            batch.emplace_back(&unit);
        }
        Attach(unit, point);
    }
    _bounds.UpdateBoundaries();
    if (!batch.empty()) FlyIn(std::move(batch));
}

Task<> Crowd::FlyIn(std::vector<Ref<CrowdUnit>> batch) {
    co_await Frames(2);
    for (int step = 1; step <= CrowdFlyInSteps; ++step) {
        const float t = static_cast<float>(step) / CrowdFlyInSteps;
        // Each step goes a growing share of the way that is still left: after the six steps 5/6,
        // 5/9, 5/18, 5/54, 5/324 and then nothing of the first offset remains. The last share is
        // 1, so the model ends exactly on its body.
        for (const Ref<CrowdUnit>& unit : batch)
            if (unit && unit->Appearance())
                unit->Appearance()->SetLocalPosition(Lerp(unit->Appearance()->LocalPosition(), Vec3{}, t));
        co_await NextFrame();
    }
}

// Reuses the lowest free point before it lengthens the list, which keeps the crowd dense around
// the centre. The reference is good only until the list grows again, so callers must not hold it
// across another call or a wait.
UnitPoint& Crowd::GetOrCreatePoint() {
    if (_hasFreePoints) {
        for (; _freePointStart < static_cast<int>(_usedPoints.size()); ++_freePointStart)
            if (_usedPoints[_freePointStart].IsFree()) return _usedPoints[_freePointStart];
    }
    // Adding never asks for more points than the formation has (see `Add`).
    const int index = static_cast<int>(_usedPoints.size());
    _usedPoints.push_back({.Index = index, .Position = PointPosition(index)});
    return _usedPoints.back();
}

Vec3 Crowd::PointPosition(int index) const {
    const Vec3 offset = _points->Positions.at(index);
    return {offset.x * _spacing.x, offset.y, offset.z * _spacing.y};
}

void Crowd::FitFormation() {
    if (_halfWidths.empty()) {
        float widest = 0;
        // A running maximum: for x offsets 0, 1, -0.5 and 2 it stores 0, 1, 1 and 2, so the width
        // for any count is a single lookup.
        for (const Vec3& offset : _points->Positions)
            _halfWidths.push_back(widest = std::max(widest, std::abs(offset.x)));
    }
    // An empty crowd is measured like a crowd of one, which keeps the index below from becoming
    // -1.
    const int count = std::clamp(_count, 1, Capacity());
    const Vec2 spacing = FormationSpacing(_halfWidths[count - 1], _roadBounds);
    if (spacing == _spacing) return;
    _spacing = spacing;
    // Moves the points only; the units follow by the pull in the next physics steps.
    for (UnitPoint& point : _usedPoints) point.Position = PointPosition(point.Index);
}

void Crowd::HandleDeath(CrowdUnit& unit) {
    --_count;
    unit.Died.Unsubscribe(this, &Crowd::HandleDeath);
    if (unit.PointIndex >= 0 && unit.PointIndex < static_cast<int>(_usedPoints.size())) {
        // Keeps the search in `GetOrCreatePoint` from starting beyond the gap that opens here.
        _freePointStart = std::min(_freePointStart, unit.PointIndex);
        _usedPoints[unit.PointIndex].Free();
    }
    _hasFreePoints = true;
    _bounds.RemovePosition(unit);
    CountChanged.Raise(*this);
    // Listeners hear of the loss before the unit is switched off and moved to the store, so they
    // can still read where it stood.
    UnitDied.Raise(unit);
    if (unit.IsPooled())
        _factory->Return(unit);
    else
        unit.Owner().SetActive(false);
    // The count includes units that are still being added, so the crowd is not declared dead while
    // some are on their way. It is already idle when `Died` is raised.
    if (_count == 0) {
        _stateMachine->Idle();
        Died.Raise();
    }
}

// Walks down from the highest index, as later points lie further out. It calls `HandleDeath`
// directly, so the unit's own `Died` and the shared death event stay silent, while the crowd's
// events are raised. Asking for more than there are empties the crowd.
void Crowd::Remove(int count) {
    PlayEffect(_removeEffect);
    for (int i = static_cast<int>(_usedPoints.size()) - 1; i >= 0 && count > 0; --i) {
        if (_usedPoints[i].IsFree()) continue;
        HandleDeath(*_usedPoints[i].Unit);
        --count;
    }
    _bounds.UpdateBoundaries();
}

void Crowd::ApplyToUnits(const std::function<void(CrowdUnit&)>& action) const {
    for (const UnitPoint& point : _usedPoints)
        if (!point.IsFree()) action(*point.Unit);
}

void Crowd::Rebuild() {
    // What is left may stand wider again.
    FitFormation();
    SetMagnet(MagnetState::Points);
    // A pass still under way is stopped, so that two of them do not shift the same units.
    _compacting.CancelWork();
    Compact().Within(&_compacting);
}

// Fills each gap from the inside out with the nearest unit of a higher index. If points 1 and 3 of
// 0 to 4 are free and the unit on 4 is nearest to 1, it moves there; at point 3 no unit is left
// further out, and the pass ends with 0 to 2 filled.
Task<> Crowd::Compact() {
    for (std::size_t i = 0; i < _usedPoints.size(); ++i) {
        if (!_usedPoints[i].IsFree()) continue;
        std::size_t nearest = 0;
        float nearestDistance = FloatMax;
        for (std::size_t j = i + 1; j < _usedPoints.size(); ++j) {
            if (_usedPoints[j].IsFree()) continue;
            const float distance = SqrLength(_usedPoints[j].Unit->Owner().LocalPosition() - _usedPoints[i].Position);
            if (distance < nearestDistance) {
                nearestDistance = distance;
                nearest = j;
            }
        }
        // The search begins at i + 1, so zero can never be a real find and means that no occupied
        // point follows.
        if (nearest == 0) co_return;
        CrowdUnit& unit = *_usedPoints[nearest].Unit;
        _usedPoints[nearest].Free();
        _usedPoints[i].Place(unit);
        // The point just left is free now, so a unit that joins during the pass can be given it.
        _freePointStart = std::min(_freePointStart, static_cast<int>(nearest));
        co_await NextFrame();
    }
}

void Crowd::UpdateCenter() {
    _bounds.UpdateBoundaries();
    const Vec3 before = _container->LocalPosition();
    const Vec3 centre = _bounds.Center;
    const Vec3 shift = centre - before;
    _container->SetLocalPosition(before + shift);
    ApplyToUnits([&](CrowdUnit& unit) { unit.Owner().SetLocalPosition(unit.Owner().LocalPosition() - shift); });
    // The units' local positions have just changed, so the bounds are measured again.
    _bounds.UpdateBoundaries();
}

void Crowd::SetMagnet(MagnetState state) {
    _magnetState = state;
    // Deactivating also holds the units and drops their velocity. A state that wants to drive them
    // itself has to let them go afterwards.
    const bool kinematic = state == MagnetState::Deactivated;
    ApplyToUnits([&](CrowdUnit& unit) { unit.SetKinematic(kinematic); });
}

Vec3 Crowd::Center() const {
    // A plain sum, which holds as long as the container is neither turned nor scaled.
    return _container->Position() + _bounds.Center;
}

void Crowd::Move(float additionalSide) {
    const float dt = Time::Delta();
    Object& object = Owner();
    Vec3 local = _container->LocalPosition();
    float forward = _moveSpeed.y * dt;
    // A container that `UpdateCenter` left ahead of its owner slips back at one unit a second,
    // while the owner goes forward that much faster, so the units keep their pace in the world.
    if (local.z != 0) {
        local.z = MoveTowards(local.z, 0, dt);
        forward += dt;
    }
    object.Translate({0, 0, forward});

    const float x = _container->Position().x;
    // Both edges of the formation keep to the lane, also while a ring is half filled and one side stands wider.
    const float wider = std::max({_bounds.WidthHalf, _bounds.Right, -_bounds.Left});
    float limit = _roadBounds - wider;
    // With bounds of 6 and a wider side of 2.5 the limit is 3.5. A crowd that has grown and
    // already stands at 4 gets a limit of 4 instead of being pushed in; as it comes back, the
    // limit shrinks with it.
    if (x > limit)
        limit = x;
    else if (x < -limit)
        limit = -x;
    // The drag moves a target in world x, and the container follows no faster than the sideways
    // speed. The limits are symmetric, so the lane has to be centred on x 0.
    _sideTarget = std::clamp(_sideTarget + additionalSide, -limit, limit);
    const float worldX = MoveTowards(x, _sideTarget, _moveSpeed.x * dt);
    local.x += worldX - x;
    _container->SetLocalPosition(local);
}

void Crowd::ResetMovement() {
    // Without this, the crowd would run sideways to a target from before the fight.
    _sideTarget = _container->Position().x;
}

Crowd* TryPickCrowd(const Collider& collider) {
    return collider.Owner().GetInParents<Crowd>();
}

CrowdUnit* TryPickAliveUnit(const Collider& collider) {
    CrowdUnit* unit = collider.Owner().GetInParents<CrowdUnit>();
    return unit && unit->IsAlive() ? unit : nullptr;
}

// The crowd's states.

void IdleCrowdState::Enter(std::optional<TypeId>) {
    Owner.ApplyToUnits([](CrowdUnit& unit) {
        if (battle::PlayerAnimator* animator = unit.Animator()) animator->TriggerIdle();
    });
}

void IdleCrowdState::Exit(TypeId) {
    Owner.ApplyToUnits([](CrowdUnit& unit) { unit.SetKinematic(false); });
}

void RunningCrowdState::Enter(std::optional<TypeId>) {
    Owner.ApplyToUnits([this](CrowdUnit& unit) { ApplyStateToUnits(unit); });
}

void RunningCrowdState::ApplyStateToUnits(CrowdUnit& unit) {
    if (battle::PlayerAnimator* animator = unit.Animator()) {
        animator->StartRun();
        animator->StartRunRandomOffset();
    }
    unit.Owner().SetRotation(NoRotation);
}

void RunningCrowdState::Tick() {
    float side = 0;
    // A crowd without an input handler still runs, straight ahead. The handler is ticked before
    // its delta is read.
    if (battle::InputHandler* input = Owner.Input()) {
        input->Tick();
        side = input->DeltaX();
    }
    Owner.Move(side);
}

void ForwardRunCrowdState::Enter(std::optional<TypeId>) {
    Owner.ApplyToUnits([this](CrowdUnit& unit) { ApplyStateToUnits(unit); });
}

void ForwardRunCrowdState::ApplyStateToUnits(CrowdUnit& unit) {
    if (battle::PlayerAnimator* animator = unit.Animator()) {
        animator->StartRun();
        animator->StartRunRandomOffset();
    }
    unit.Owner().SetRotation(NoRotation);
    // The units are carried along by their container. The hold lasts only while the magnet is
    // deactivated, as the firing rows leave it; otherwise `OnFixedUpdate` lets them go again.
    unit.SetKinematic(true);
}

void ForwardRunCrowdState::Tick() {
    Owner.Move(0);
}

void FightCrowdState::Enter(std::optional<TypeId>) {
    // This also holds the units, so it must come before they are let go below.
    Owner.SetMagnet(MagnetState::Deactivated);
    // Stops the countdown, so that losses in the fight do not set off a `Rebuild`, which would
    // switch the pull back on.
    Owner.Bounds().Deactivate();
    Owner.ApplyToUnits([](CrowdUnit& unit) {
        if (battle::PlayerAnimator* animator = unit.Animator()) {
            animator->StartRun();
            animator->StartRunRandomOffset();
        }
        unit.SetKinematic(false);
    });
    Owner.CanShoot = false;
}

void FightCrowdState::FixedTick() {
    const float speed = Owner.AttackMoveSpeed();
    Owner.ApplyToUnits([&](CrowdUnit& unit) {
        Vec3 direction = _target - unit.Owner().Position();
        // Height is left out, so units stay level. One standing right at the target gets no
        // direction and keeps its rotation.
        direction.y = 0;
        direction = Normalized(direction);
        if (direction != Vec3{}) unit.Owner().SetRotation(LookRotation(direction));
        unit.SetVelocity(direction * unit.ForcePower() * speed);
    });
}

void FightCrowdState::Exit(TypeId) {
    Owner.SetMagnet(MagnetState::Points);
    // Comes before `ResetMovement`, which takes over the container's new x as the target.
    Owner.UpdateCenter();
    Owner.Bounds().Activate();
    if (battle::InputHandler* input = Owner.Input()) input->Reset();
    Owner.ResetMovement();
}

void RebuildToShootingCrowdState::Enter(std::optional<TypeId>) {
    const float frontZ = Owner.Owner().Position().z + Owner.Bounds().Up + 2.5f;
    int index = 0;
    for (const UnitPoint& point : Owner.UsedPoints()) {
        // The row index advances for living units only, so gaps in the formation leave none in the
        // rows.
        if (point.IsFree() || !point.Unit->IsAlive()) continue;
        CrowdUnit& unit = *point.Unit;
        const Vec3 target = FiringRowPosition(index++, frontZ);
        unit.SetKinematic(true);
        if (battle::PlayerAnimator* animator = unit.Animator()) {
            animator->StartRun();
            animator->StartRunRandomOffset();
        }
        Ref<Object> object = &unit.Owner();
        const Vec3 facing = target - object->Position();
        Tween::Sequence(this)
            .Append(Tween::Rotate(this, object, LookRotation(Vec3(facing.x, 0, facing.z)), 0.1f))
            .Append(Tween::Move(this, object, target, 0.75f))
            .Append(Tween::Rotate(this, object, NoRotation, 0.1f))
            .OnComplete([animator = Ref<battle::PlayerAnimator>(unit.Animator())] {
                if (animator) animator->TriggerIdle();
            });
    }
    Owner.SetMagnet(MagnetState::Deactivated);
    // Runs on a clock of its own rather than at the end of a unit's tweens, and so is raised even
    // if no unit is left.
    Tween::Call(this, 0.76f, [this] { Owner.RebuildFinished.Raise(); }).Unscaled();
}

void ShootingCrowdState::Enter(std::optional<TypeId>) {
    Owner.ApplyToUnits([](CrowdUnit& unit) {
        unit.SetKinematic(true);
        if (battle::PlayerAnimator* animator = unit.Animator()) animator->StopCrowdMove();
        unit.RefreshShootingTimerToRandom();
    });
}

// Starts idle. The states are made once and kept, so what is set on one lasts between its uses.
CrowdStateMachine::CrowdStateMachine(Crowd& crowd) : StateMachine(CreateStates(crowd), TypeId::Of<IdleCrowdState>()) {}

StateMachine::States CrowdStateMachine::CreateStates(Crowd& crowd) {
    States states;
    states.emplace(TypeId::Of<IdleCrowdState>(), std::make_unique<IdleCrowdState>(crowd));
    states.emplace(TypeId::Of<RunningCrowdState>(), std::make_unique<RunningCrowdState>(crowd));
    states.emplace(TypeId::Of<ForwardRunCrowdState>(), std::make_unique<ForwardRunCrowdState>(crowd));
    states.emplace(TypeId::Of<FightCrowdState>(), std::make_unique<FightCrowdState>(crowd));
    states.emplace(TypeId::Of<RebuildToShootingCrowdState>(), std::make_unique<RebuildToShootingCrowdState>(crowd));
    states.emplace(TypeId::Of<ShootingCrowdState>(), std::make_unique<ShootingCrowdState>(crowd));
    return states;
}

void CrowdStateMachine::StartFight(Vec3 target) {
    // Set before the switch, so that the first physics step of the fight already heads for the new
    // target.
    Get<FightCrowdState>().SetTarget(target);
    SwitchTo<FightCrowdState>();
}

REGISTER(HexPoints);
REGISTER(CrowdUnit);
REGISTER(CrowdUnitsCollection);
REGISTER(Crowd);

} // namespace greenhold::crowd
