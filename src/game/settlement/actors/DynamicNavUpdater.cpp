#include <cmath>
#include <numbers>

#include "engine/navigation/Pathfinder.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/core/utility/Vectors.h"

namespace greenhold::settlement {
namespace {

// Points on the outline that a round area paints.
constexpr int RoundOutlinePoints = 16;

// Keeps the walkers' ground up to date with the collider on its object: it has the ground looked at again when the
// collider comes, goes or is moved elsewhere. Rising on the spot, as a building does with each blow, is not worth
// that. An obstacle is walked round; an area, whose collider becomes a trigger, is walked over and may paint its
// ground with a tag that walkers can be told to keep off. The ground that an area leaves, moved, shrunk or gone, is
// given the plain tag 0 again before the new area is painted.
class DynamicNavUpdater : public Component {
public:
    void CheckContent() const override {
        Owner().Require<Collider>();
        if (_tagIndex < 0 || _tagIndex >= NavTagCount) throw Error("the tag must be from 0 to {}", NavTagCount - 1);
    }

private:
    void OnEnable() override {
        if (!_isObstacle) Owner().Require<Collider>().SetTrigger(true);
    }

    void OnFixedUpdate() override {
        const Vec3 place = To3XZ(Owner().Position());
        if (place == _place) return;
        if (_place) Forget();
        _place = place;
        _previous = UpdateOver(Owner().Require<Collider>().WorldBounds());
        Apply(_previous);
    }

    void OnDisable() override {
        if (!_place) return;
        Forget();
        _place.reset();
    }

    // The ground of the last update is looked at again, and an area's goes back to the plain tag.
    void Forget() {
        if (_previous.Tag) _previous.Tag = 0;
        Apply(_previous);
    }

    GraphUpdate UpdateOver(const Bounds& box) const {
        GraphUpdate update{.Box = box};
        if (_isObstacle || !_setTag) return update;
        update.Tag = _tagIndex;
        if (const auto* sphere = Owner().Get<SphereCollider>()) {
            const Vec3 centre = Owner().Position();
            const float radius = sphere->Radius();
            for (int i = 0; i < RoundOutlinePoints; ++i) {
                const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / RoundOutlinePoints;
                update.Outline.push_back(centre + Vec3(std::cos(angle), 0, std::sin(angle)) * radius);
            }
        }
        return update;
    }

    static void Apply(const GraphUpdate& update) {
        if (Pathfinder* pathfinder = Pathfinder::Active()) pathfinder->Apply(update);
    }

    // Walked round, rather than marked as an area.
    bool _isObstacle = true;
    // An area paints its ground with this tag.
    bool _setTag = false;
    int _tagIndex = 0;

    // As of the last update.
    std::optional<Vec3> _place;
    GraphUpdate _previous;

    DESCRIBE(DynamicNavUpdater, (Component), _isObstacle, _setTag, _tagIndex);
};

REGISTER(DynamicNavUpdater);

} // namespace
} // namespace greenhold::settlement
