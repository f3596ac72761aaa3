#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"

struct btDbvt;
struct btDbvtNode;

namespace greenhold {

class Collider;

// Finds the colliders near a box or a ray without looking at all of them. Owned by PhysicsWorld.
// It keeps boxes with some slack, so it finds a few too many, and small moves cost nothing.
class BoundsTree {
public:
    using Leaf = btDbvtNode;

    BoundsTree();
    ~BoundsTree();

    Leaf* Insert(Collider& collider, const Bounds& bounds);
    void Move(Leaf* leaf, const Bounds& bounds);
    void Remove(Leaf* leaf);

    // Both answers hold until the next question.
    const std::vector<Collider*>& Near(const Bounds& bounds);
    const std::vector<Collider*>& Near(const Ray& ray);

private:
    struct Search;

    std::unique_ptr<btDbvt> _tree;
    std::unique_ptr<Search> _search;
};

} // namespace greenhold
