/*
 * Runs one dropped reward through its life. `Set` puts it on the ground under physics, and
 * `Collect` or `Merge` takes it up again; all three switch state through `SetLying`. While it
 * lies, forces move it; once taken, its body is kinematic and tweens move it. The dropper arms its
 * ageing and reads the flags that the timers set.
 */
#include "game/settlement/drops/CollectableItem.h"

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/settlement/drops/CollectablesDropper.h"

namespace greenhold::settlement {

REGISTER(CollectableItem);

void CollectableItem::Inject(CollectablesDropper& dropper) {
    dropper.Add(*this);
}

void CollectableItem::StartAging(float lootSeconds, float expireSeconds) {
    _isLootDue = _isExpired = false;
    // Timers left over from the previous drop would otherwise mark a reused item as due too early.
    _aging.CancelWork();
    After(&_aging, lootSeconds, [this] { _isLootDue = true; });
    After(&_aging, expireSeconds, [this] { _isExpired = true; });
}

void CollectableItem::Set(int count) {
    GemsAmount = count;
    _merges.clear();
    SetLying(true);
    Tween::Scale(WhileActive(), _gemBodyParent, 1.f, 0.1f).From(0).Ease(Ease::OutBack);
    DoForcePush().Within(WhileActive());
}

void CollectableItem::Collect() {
    constexpr float Height = 2;
    constexpr float RiseSeconds = 0.8f;
    SetLying(false);
    Tween::MoveY(WhileActive(), Owner(), Height, RiseSeconds);
    // The turn takes 0.8 s and the shrinking 0.4 s after it, so `Collected` is raised about 1.2 s
    // after the tap.
    Tween::Sequence(WhileActive())
        .Append(Tween::Rotate(WhileActive(), _gemBody, Vec3(0, 780, 0), RiseSeconds, Turn::ByWorldAxes))
        .Append(Tween::Scale(WhileActive(), _gemBodyParent, 0.f, 0.4f).Ease(Ease::InBack))
        .OnComplete([this] {
            if (_disappearPS) _disappearPS->Play();
            Collected.Raise(*this);
        });
}

Tween CollectableItem::Merge(CollectableItem& other, float seconds) {
    SetLying(false);
    // The sum is made in 64 bits and capped to an int. Merging 3 into 5 leaves 8 there and 0 here,
    // so no unit counts twice.
    other.GemsAmount = SaturateToInt(std::int64_t{other.GemsAmount} + std::exchange(GemsAmount, 0));
    return other._merges.emplace_back(Tween::Move(WhileActive(), Owner(), other.Owner().Position(), seconds));
}

bool CollectableItem::IsReadyToMerge() const {
    constexpr int MostUnits = 4;
    // At an even scale s the squared length is 3s², so the item passes once s exceeds about 0.55.
    return !_isCollected && GemsAmount <= MostUnits && !_rb->IsKinematic() && Speed() < 1 &&
           SqrLength(_gemBodyParent->LocalScale()) > 0.9f && std::ranges::none_of(_merges, &Tween::IsActive);
}

float CollectableItem::Speed() const {
    return glm::length(_rb->Velocity());
}

void CollectableItem::Validate() const {
    if (!_rb || !_collider || !_gemBody || !_gemBodyParent)
        throw Error("rb, collider, gemBody and gemBodyParent are needed");
}

void CollectableItem::OnUpdate() {
    if (!_isCollected) _gemBody->SetRotation(AngleAxis(_rotateSpeed * Time::Delta(), Axis::Up) * _gemBody->Rotation());
}

Task<> CollectableItem::DoForcePush() {
    co_await NextPhysicsStep();
    // The blast's centre lies `_randomOffset` to a random side, which gives each drop its own
    // direction.
    const Vec2 offset = Normalized(Random::InsideUnitCircle()) * _randomOffset;
    _rb->Stop();
    _rb->AddExplosionForce(Force, Owner().Position() + Vec3(offset.x, 0, offset.y), _radius);
}

void CollectableItem::SetLying(bool isLying) {
    _isCollected = !isLying;
    _rb->SetKinematic(!isLying);
    _collider->SetEnabled(isLying);
    if (_highlightPS) isLying ? _highlightPS->Play() : _highlightPS->Stop();
}

} // namespace greenhold::settlement
