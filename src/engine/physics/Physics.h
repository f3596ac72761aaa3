#pragma once

#include <optional>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layer.h"

namespace greenhold {

enum class Triggers { Include, Ignore };

struct RaycastHit {
    greenhold::Collider* Collider = nullptr;
    Vec3 Point{};
    Vec3 Normal{};
    float Distance = 0;
};

// Questions to the enabled colliders of all scenes, as they stand at this very moment.
// The colliders in an answer are good until the end of the frame.
namespace Physics {

// All but "Ignore Raycast".
LayerMask RaycastLayers();

// A ray does not hit a collider that it starts in.
std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity, LayerMask layers = RaycastLayers(),
                                  Triggers triggers = Triggers::Include);
// Nearest first.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity, LayerMask layers = RaycastLayers(),
                                   Triggers triggers = Triggers::Include);

// In the order in which the colliders were enabled.
std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask layers = LayerMask::All(),
                                     Triggers triggers = Triggers::Include);
std::vector<Collider*> OverlapBox(Vec3 centre, Vec3 halfSize, Quat rotation, LayerMask layers = LayerMask::All(),
                                  Triggers triggers = Triggers::Include);

Vec3 Gravity();
void SetGravity(Vec3 gravity);

} // namespace Physics

// A scene's collision matrix, in force while it is enabled. Without one every layer meets every other.
class CollisionMatrix : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;

    // Pairs of layers that neither collide nor trigger; each pair needs naming only one way round.
    OrderedMap<Layer, LayerMask> _apart;

    DESCRIBE(CollisionMatrix, (Component), _apart);
};

} // namespace greenhold
