#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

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
    for (int other = 0; other < Layer::Limit; ++other) {
        if (!others.Contains(Layer{other})) continue;
        count(layer.Index, other);
        count(other, layer.Index);
    }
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
        if (!collider->_obstacle) collider->_obstacle = std::make_unique<Dynamics::Body>(_dynamics);
        const Dynamics::Part part{collider, collider->WorldShape()};
        const int layer = LayerOf(*collider);
        collider->_obstacle->Place({&part, 1}, {.Layers = 1u << layer, .Meets = _meets[layer]});
    }
}

void PhysicsWorld::FindTriggerContacts() {
    BoundsTree& tree = Tree();
    _testedBefore.swap(_tested);
    _tested.clear();
    // Two triggers find each other; the older one speaks for both.
    const auto speaksFor = [](const Collider& trigger, const Collider& other) {
        return trigger.IsTrigger() && !(other.IsTrigger() && other.Serial() <= trigger.Serial());
    };
    std::erase_if(_meetings, [&](const Meeting& each) { return HasMoved(*each.Trigger) || HasMoved(*each.Other); });
    for (Collider* moved : _colliders) {
        if (!HasMoved(*moved)) continue;
        for (Collider* other : tree.Near(moved->_reach)) {
            if (other == moved || !moved->_reach.Intersects(other->_reach)) continue;
            // A trigger that kept still hears of what came to it from what came.
            if (speaksFor(*moved, *other))
                _meetings.push_back({moved, other});
            else if (!HasMoved(*other) && speaksFor(*other, *moved))
                _meetings.push_back({other, moved});
        }
    }
    for (const auto& [trigger, other] : _meetings) {
        if (!CanMeet(*trigger, *other)) continue;
        if (const auto when = FirstTouch(*trigger, *other)) _contacts.AddOverlap(*trigger, *other, *when);
    }
    std::ranges::sort(_tested, {}, &Test::Pair);
    ++_passes;
}

std::optional<float> PhysicsWorld::FirstTouch(const Collider& trigger, const Collider& other) {
    const Vec3 move = Travelled(trigger) - Travelled(other);
    if (move != Vec3(0)) return trigger.WorldShape().FirstTouch(move, other.WorldShape());

    const std::uint64_t pair = std::uint64_t{trigger.Serial()} << 32 | other.Serial();
    const auto before = std::ranges::lower_bound(_testedBefore, pair, {}, &Test::Pair);
    const bool isStill = trigger._movedInPass < _passes && other._movedInPass < _passes;
    const bool touches = isStill && before != _testedBefore.end() && before->Pair == pair
                             ? before->Touches
                             : trigger.WorldShape().Overlaps(other.WorldShape());
    _tested.push_back({pair, touches});
    return touches ? std::optional(1.f) : std::nullopt;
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
