#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"

namespace greenhold {

// A change to the ground inside a box: the colliders there are looked at again, and it may be given a tag.
struct GraphUpdate {
    Bounds Box;
    std::optional<int> Tag;
    // A convex outline to tag in place of the whole box.
    std::vector<Vec3> Outline;
};

// A scene's navigation mesh, made from its solid colliders; those under a Rigidbody or a PathFollower move about,
// and do not count. Whoever adds, moves or removes an obstacle must Apply an update over it.
class Pathfinder : public Component {
public:
    // Null while the scene has none.
    static Pathfinder* Active();

    void Apply(const GraphUpdate& update);
    // Changes with every update.
    int Revision() const { return _revision; }
    NavMesh& Mesh();

    void Validate() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Convex> SolidsIn(const Bounds& bounds) const;

    // In world space. Ground is sought inside this box only, so keep its top below the roofs.
    Vec3 _centre{0};
    Vec3 _size{160, 1, 160};
    LayerMask _layers = LayerMask::Of(Layer{});
    float _cellSize = 0.25f;
    float _walkerRadius = 0.25f;
    std::unique_ptr<NavMesh> _mesh;
    int _revision = 0;

    DESCRIBE(Pathfinder, (Component), _centre, _size, _layers, _cellSize, _walkerRadius);
};

} // namespace greenhold
