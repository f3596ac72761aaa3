#include "engine/navigation/Pathfinder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/core/utility/Vectors.h"

namespace greenhold::settlement {
namespace {

// Makes walkers go round the collider on its object: it has the ground looked at again when the collider comes, goes
// or is moved elsewhere. Rising on the spot, as a building does with each blow, is not worth that.
class DynamicNavUpdater : public Component {
public:
    void CheckContent() const override { Owner().Require<Collider>(); }

private:
    void OnFixedUpdate() override {
        const Vec3 place = To3XZ(Owner().Position());
        if (place == _place) return;
        UpdateGround();
        _place = place;
        _prevBounds = Owner().Require<Collider>().WorldBounds();
        UpdateGround();
    }

    void OnDisable() override {
        UpdateGround();
        _place.reset();
    }

    void UpdateGround() const {
        if (Pathfinder* pathfinder = Pathfinder::Active()) pathfinder->Apply({.Box = _prevBounds});
    }

    // Both as of the last update.
    std::optional<Vec3> _place;
    Bounds _prevBounds;

    DESCRIBE(DynamicNavUpdater, (Component));
};

REGISTER(DynamicNavUpdater);

} // namespace
} // namespace greenhold::settlement
