/*
 * Keeps a Bullet bounding-volume tree with one leaf per collider, each box widened by Slack.
 * Insert hands out the leaf that Move and Remove need later, and the Near queries walk the tree,
 * collecting into one shared Search whose buffers are reused.
 */
#include "engine/physics/BoundsTree.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/physics/BulletMath.h"

namespace greenhold {
namespace {

constexpr float Slack = 0.4f;

btDbvtVolume VolumeOf(const Bounds& bounds, float slack = 0) {
    return btDbvtVolume::FromMM(ToBullet(bounds.Min - slack), ToBullet(bounds.Max + slack));
}

} // namespace

// Bullet calls Process for each leaf that a query reaches; the leaf's data is the collider given
// to Insert.
struct BoundsTree::Search : btDbvt::ICollide {
    void Process(const btDbvtNode* leaf) override { Found.push_back(static_cast<Collider*>(leaf->data)); }

    std::vector<Collider*> Found;
    btNodeStack Stack;
};

BoundsTree::BoundsTree() : _tree(std::make_unique<btDbvt>()), _search(std::make_unique<Search>()) {}

BoundsTree::~BoundsTree() = default;

BoundsTree::Leaf* BoundsTree::Insert(Collider& collider, const Bounds& bounds) {
    return _tree->insert(VolumeOf(bounds, Slack), &collider);
}

void BoundsTree::Move(Leaf* leaf, const Bounds& bounds) {
    // The widened box is compared with the bare new one: a shift of 0.3 still fits within a slack
    // of 0.4, one of 0.5 does not and widens a new box.
    if (leaf->volume.Contain(VolumeOf(bounds))) return;
    btDbvtVolume volume = VolumeOf(bounds, Slack);
    _tree->update(leaf, volume);
}

void BoundsTree::Remove(Leaf* leaf) {
    _tree->remove(leaf);
}

const std::vector<Collider*>& BoundsTree::Near(const Bounds& bounds) {
    _search->Found.clear();
    _tree->collideTVNoStackAlloc(_tree->m_root, VolumeOf(bounds), _search->Stack, *_search);
    return _search->Found;
}

const std::vector<Collider*>& BoundsTree::Near(const Ray& ray) {
    // Bullet tests a segment, so the ray is cut off at this multiple of its direction.
    constexpr float BeyondTheWorld = 1e4f;
    _search->Found.clear();
    btDbvt::rayTest(_tree->m_root, ToBullet(ray.Origin), ToBullet(ray.Origin + ray.Direction * BeyondTheWorld),
                    *_search);
    return _search->Found;
}

} // namespace greenhold
