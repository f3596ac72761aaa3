#pragma once

#include "engine/base/CallbackPool.h"
#include "engine/di/Lifecycle.h"
#include "engine/render/VectorShapes.h"

namespace greenhold {
class Collider;
}

namespace greenhold::settlement {

class ConstructionOverlay;
struct ConstructionSettings;

// Marks the object under which polygons outline the ground that buildings may be moved to.
class TowersConstructionOverlay : public Component {
public:
    void Inject(ConstructionOverlay& overlay);

private:
    DESCRIBE(TowersConstructionOverlay, (Component));
};

// Makes the polygon on its object, which lies on the ground at unit scale, a zone that a footprint must be wholly in.
// Once there is one such zone, the other polygons no longer count.
class WatchTowerZone : public Component {
public:
    bool IsInside(const Collider& collider) const;

    void CheckContent() const override;

private:
    DESCRIBE(WatchTowerZone, (Component));
};

// Shows, during a move, where a building may go and where things stand already. Owned by the settlement's context.
class ConstructionOverlay : public Service, public IInitializable {
public:
    explicit ConstructionOverlay(const ConstructionSettings& settings) : _settings(settings) {}

    // The scene's area, as it is injected; the first one counts.
    void SetArea(TowersConstructionOverlay& area);
    void Initialize() override;

    // Gives the polygons of the allowed area.
    std::vector<PolygonShape*> ShowOverlay();
    void HideOverlay();

private:
    const ConstructionSettings& _settings;
    Ref<Object> _areaOverlay;
    std::optional<CallbackPool<Ref<RectangleShape>>> _wholesPool;
    std::vector<Ref<RectangleShape>> _activeWholes;
};

// Whether a point of the ground is inside a polygon, wherever that stands.
bool Covers(const PolygonShape& polygon, Vec3 point);

} // namespace greenhold::settlement
