#pragma once

#include <optional>

#include "engine/assets/Asset.h"
#include "engine/base/Curve.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Area.h"
#include "game/presentation/windows/WindowKey.h"

namespace greenhold {

class Camera;
class Canvas;
class CanvasGroup;
class WindowsManager;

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

// A bar of the interface, by its window and its name there: the controls and counters in it stand over the world.
struct InterfaceBar {
    WindowKey Window = WindowKey::MainPanel;
    std::string Bar;

    DESCRIBE(InterfaceBar, (), Window, Bar);
};

// Keeps what floats over the world clear of the bars of the interface: while a good part of one would pass beneath a
// control or a counter of a bar, it fades out and takes no touch, and it comes back once clear. Each child of the
// canvas that is attached to the world floats by itself; of another child, each of its own children does.
class WorldCanvasClearOfBars : public Component {
public:
    void Inject(WindowsManager* windows) { _windows = windows; }

    // Whether it is held out of sight now.
    bool IsHidden(const Object& floating) const;

private:
    struct Held {
        Ref<Object> Floating;
        Ref<CanvasGroup> Group;
        Tween Fade;
    };

    void OnLateUpdate() override;
    void GatherCovers();
    void Cover(const Camera* camera, const Object& control);
    void Keep(Object& floating, const Camera* camera);

    std::vector<InterfaceBar> _bars;
    float _fadeSeconds = 0.12f;

    WindowsManager* _windows = nullptr;
    // The bars' objects, as found in their windows.
    std::vector<Ref<Object>> _found;
    std::vector<Area> _covers;
    std::vector<Held> _held;

    DESCRIBE(WorldCanvasClearOfBars, (Component), _bars, _fadeSeconds);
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
