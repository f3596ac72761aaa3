#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Global.h"
#include "engine/physics/BoundsTree.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Dynamics.h"
#include "engine/scene/Layer.h"

namespace greenhold {

class Rigidbody;

// Knows every enabled collider and body, and runs the physics step. Behind `Global<PhysicsWorld>()`; the game talks
// to it through Physics.h and the components.
class PhysicsWorld : public Scope {
public:
    PhysicsWorld();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void NoteMoved(Collider& collider);
    // It is to be looked at again in the next pass, as if it had moved, though its reach is the same.
    void NoteChanged(Collider& collider);
    void Add(Rigidbody& body) { _bodies.push_back(&body); }
    void Remove(Rigidbody& body) { std::erase(_bodies, &body); }
    // Counted, because the scene that comes and the scene that goes may both ask for a pair.
    void KeepApart(Layer layer, LayerMask others, int change);

    // With every move so far worked in.
    BoundsTree& Tree();

    Vec3 Gravity{0, -9.81f, 0};

private:
    void Step();
    bool GatherSolidParts();
    void PlaceObstacles();
    void FindTriggerContacts();
    struct Meeting;
    std::optional<float> FirstTouch(Meeting& meeting);
    bool CanMeet(const Collider& a, const Collider& b) const;
    static bool IsCarried(const Collider& collider);
    static Vec3 Travelled(const Collider& collider);
    bool HasMoved(const Collider& collider) const;

    std::vector<Collider*> _colliders;
    std::vector<Collider*> _moved;
    std::vector<Rigidbody*> _bodies;
    std::uint32_t _lastSerial = 0;
    // Trigger passes so far. A collider notes the count when it moves, so a pair that kept still since the last pass
    // has the same answer: most triggers lie on the ground and overlap their neighbours for good.
    std::uint32_t _passes = 0;
    // The pairs whose reaches met in the last pass, a trigger first: a pair that kept still meets again, so only what
    // moved looks for its neighbours. Kept in the order of their pairs' serials, as the contacts order them.
    struct Meeting {
        Collider* Trigger;
        Collider* Other;
        std::uint64_t Pair;
        // Whether the last pass tested the shapes of the two at rest, and what it found.
        bool IsTested = false;
        bool Touches = false;
    };
    std::vector<Meeting> _meetings;
    std::array<std::array<int, Layer::Limit>, Layer::Limit> _apart{};
    std::array<std::uint32_t, Layer::Limit> _meets;
    BoundsTree _tree;
    Dynamics _dynamics;
    Contacts _contacts;
};

} // namespace greenhold
