#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

int LayerOf(const Collider& collider) {
    return collider.Owner().GetLayer().Index;
}

// The older first, as the contacts order them: the overlaps are then told in their order.
std::uint64_t PairOf(const Collider& a, const Collider& b) {
    const std::uint64_t older = std::min(a.Serial(), b.Serial());
    return older << 32 | std::max(a.Serial(), b.Serial());
}

} // namespace

PhysicsWorld::PhysicsWorld() {
    _meets.fill(~0u);
    Frame::On(Phase::Physics).Subscribe(this, &PhysicsWorld::Step);
}

void PhysicsWorld::Add(Collider& collider) {
    collider._reach = collider.WorldShape().WorldBounds();
    collider._serial = ++_lastSerial;
    collider._movedInPass = _passes;
    collider._leaf = _tree.Insert(collider, collider._reach);
    _colliders.push_back(&collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (std::exchange(collider._isReachStale, false)) std::erase(_moved, &collider);
    std::erase(_colliders, &collider);
    std::erase_if(_meetings, [&](const Meeting& each) { return each.Trigger == &collider || each.Other == &collider; });
    _tree.Remove(collider._leaf);
    collider._serial = 0;
    collider._obstacle.reset();
}

void PhysicsWorld::NoteMoved(Collider& collider) {
    collider._isReachStale = true;
    collider._movedInPass = _passes;
    _moved.push_back(&collider);
}

void PhysicsWorld::NoteChanged(Collider& collider) {
    collider._movedInPass = _passes;
}

void PhysicsWorld::KeepApart(Layer layer, LayerMask others, int change) {
    const auto count = [&](int a, int b) {
        _apart[a][b] += change;
        _meets[a] = _apart[a][b] > 0 ? _meets[a] & ~(1u << b) : _meets[a] | 1u << b;
    };
    const auto before = _meets;
    for (int other = 0; other < Layer::Limit; ++other) {
        if (!others.Contains(Layer{other})) continue;
        count(layer.Index, other);
        count(other, layer.Index);
    }
    // The pairs are found only of layers that meet, so all look again for neighbours when that changes.
    if (_meets != before)
        for (Collider* collider : _colliders) NoteChanged(*collider);
}

BoundsTree& PhysicsWorld::Tree() {
    for (Collider* collider : _moved) {
        const Bounds here = collider->WorldShape().WorldBounds();
        const Vec3 travelled = Travelled(*collider);
        collider->_reach = {glm::min(here.Min, here.Min - travelled), glm::max(here.Max, here.Max - travelled)};
        collider->_isReachStale = false;
        _tree.Move(collider->_leaf, collider->_reach);
    }
    _moved.clear();
    return _tree;
}

void PhysicsWorld::Step() {
    const bool anySolidMoves = GatherSolidParts();
    for (Rigidbody* body : _bodies) body->BeginStep(_dynamics, Gravity);
    if (anySolidMoves) {
        PlaceObstacles();
        _dynamics.Step(Time::FixedStep);
        for (const auto& [a, b] : _dynamics.Touching()) _contacts.AddCollision(*a, *b);
    }
    for (Rigidbody* body : _bodies) body->EndStep();

    FindTriggerContacts();
    for (Rigidbody* body : _bodies) body->_travelled = {};
    _contacts.Report();
}

bool PhysicsWorld::GatherSolidParts() {
    for (Rigidbody* body : _bodies) {
        body->_solidParts.clear();
        body->_traits = {};
    }
    bool any = false;
    for (Collider* collider : _colliders) {
        if (collider->IsTrigger() || !IsCarried(*collider)) continue;
        Rigidbody& body = *collider->AttachedRigidbody();
        body._solidParts.push_back({collider, collider->WorldShape()});
        body._traits.Layers |= 1u << LayerOf(*collider);
        body._traits.Meets |= _meets[LayerOf(*collider)];
        any = true;
    }
    return any;
}

void PhysicsWorld::PlaceObstacles() {
    for (Collider* collider : _colliders) {
        if (collider->IsTrigger() || IsCarried(*collider)) {
            collider->_obstacle.reset();
            continue;
        }
        const int layer = LayerOf(*collider);
        const Dynamics::Traits traits{.Layers = 1u << layer, .Meets = _meets[layer]};
        // One that has not moved since the pass in which it was placed, as the same, lies where it was put: a move in
        // that pass, before or after its placing, has it placed again.
        if (collider->_obstacle && collider->_movedInPass < collider->_placedInPass && collider->_placedAs == traits)
            continue;
        if (!collider->_obstacle) collider->_obstacle = std::make_unique<Dynamics::Body>(_dynamics);
        const Dynamics::Part part{collider, collider->WorldShape()};
        collider->_obstacle->Place({&part, 1}, traits);
        collider->_placedInPass = _passes;
        collider->_placedAs = traits;
    }
}

void PhysicsWorld::FindTriggerContacts() {
    BoundsTree& tree = Tree();
    // Two triggers find each other; the older one speaks for both.
    const auto speaksFor = [](const Collider& trigger, const Collider& other) {
        return trigger.IsTrigger() && !(other.IsTrigger() && other.Serial() <= trigger.Serial());
    };
    const auto meet = [&](Collider& trigger, Collider& other) {
        _meetings.push_back({&trigger, &other, PairOf(trigger, other)});
    };
    std::erase_if(_meetings, [&](const Meeting& each) { return HasMoved(*each.Trigger) || HasMoved(*each.Other); });
    const auto kept = std::ssize(_meetings);
    for (Collider* moved : _colliders) {
        if (!HasMoved(*moved)) continue;
        // Only layers that meet are paired (in a crowd most neighbours are of its own), so a collider whose object
        // goes into another layer, or whose layer comes to meet others, looks again as if it had moved.
        const std::uint32_t meets = _meets[LayerOf(*moved)];
        for (Collider* other : tree.Near(moved->_reach)) {
            if (other == moved || (meets >> LayerOf(*other) & 1) == 0 || !moved->_reach.Intersects(other->_reach))
                continue;
            // A trigger that kept still hears of what came to it from what came.
            if (speaksFor(*moved, *other))
                meet(*moved, *other);
            else if (!HasMoved(*other) && speaksFor(*other, *moved))
                meet(*other, *moved);
        }
    }
    if (kept < std::ssize(_meetings)) {
        const auto fresh = _meetings.begin() + kept;
        std::ranges::sort(fresh, _meetings.end(), {}, &Meeting::Pair);
        std::ranges::inplace_merge(_meetings, fresh, {}, &Meeting::Pair);
    }
    for (Meeting& meeting : _meetings) {
        if (!CanMeet(*meeting.Trigger, *meeting.Other)) {
            meeting.IsTested = false;
            continue;
        }
        if (const auto when = FirstTouch(meeting)) _contacts.AddOverlap(*meeting.Trigger, *meeting.Other, *when);
    }
    ++_passes;
}

// A meeting kept from the last pass is of two that have not moved since, so what that pass found of their shapes at
// rest holds still.
std::optional<float> PhysicsWorld::FirstTouch(Meeting& meeting) {
    const Collider& trigger = *meeting.Trigger;
    const Collider& other = *meeting.Other;
    const Vec3 move = Travelled(trigger) - Travelled(other);
    if (move != Vec3(0)) {
        meeting.IsTested = false;
        return trigger.WorldShape().FirstTouch(move, other.WorldShape());
    }
    if (!std::exchange(meeting.IsTested, true)) meeting.Touches = trigger.WorldShape().Overlaps(other.WorldShape());
    return meeting.Touches ? std::optional(1.f) : std::nullopt;
}

bool PhysicsWorld::CanMeet(const Collider& a, const Collider& b) const {
    if (&a.Owner() == &b.Owner() || (a.AttachedRigidbody() && a.AttachedRigidbody() == b.AttachedRigidbody()))
        return false;
    return (_meets[LayerOf(a)] >> LayerOf(b) & 1) != 0;
}

bool PhysicsWorld::IsCarried(const Collider& collider) {
    return collider.AttachedRigidbody() && collider.AttachedRigidbody()->IsDynamic();
}

bool PhysicsWorld::HasMoved(const Collider& collider) const {
    return collider._movedInPass == _passes;
}

Vec3 PhysicsWorld::Travelled(const Collider& collider) {
    return collider.AttachedRigidbody() ? collider.AttachedRigidbody()->_travelled : Vec3(0);
}

} // namespace greenhold
