#pragma once

#include <optional>

#include "engine/assets/Asset.h"
#include "engine/base/Curve.h"
#include "engine/scene/Object.h"

namespace greenhold {

class Camera;

// Bound for the whole game.
struct WorldCanvasSettings : Asset {
    // From the camera's height to the canvas's scale.
    Curve ScaleCurve;

    DESCRIBE(WorldCanvasSettings, (Asset), ScaleCurve);
};

// Keeps a world canvas readable as the camera zooms. That moves its children, so they must be placed after it.
class WorldCanvasScaler : public Component {
public:
    void Inject(const WorldCanvasSettings& settings) { _worldCanvasSettings = &settings; }

private:
    void OnEnable() override;

    const WorldCanvasSettings* _worldCanvasSettings = nullptr;

    DESCRIBE(WorldCanvasScaler, (Component));
};

// Orders its object's children by their distance from the main camera, the nearest first.
class WorldCanvasSorting : public Component {
private:
    void OnUpdate() override;

    DESCRIBE(WorldCanvasSorting, (Component));
};

// Keeps an element of a canvas over an object or a place of the world. An object outside the canvas's own tree is
// followed across the view, which suits a canvas that fills the screen; on the world canvas, give it a place.
class ToWorldAttacher : public Component {
public:
    void ForceUpdate(const Camera& camera);

    // Followed instead of the object while it is set.
    std::optional<Vec3> AttachedPosition;
    Ref<Object> AttachedTransform;
    Vec3 Offset{0};
    // Added on the canvas that shows it, in its units, as when it moves aside for another.
    Vec2 CanvasShift{0};

private:
    void OnEnable() override;

    // Takes `_target` and `_inspectorOffset` whenever it is enabled.
    bool _inspectorPreset = false;
    Ref<Object> _target;
    Vec3 _inspectorOffset{0};

    DESCRIBE(ToWorldAttacher, (Component), _inspectorPreset, _target, _inspectorOffset);
};

} // namespace greenhold
