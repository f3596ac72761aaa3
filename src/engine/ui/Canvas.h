#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/input/PointerRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/ui/Rect.h"

namespace greenhold {

class Painter;

enum class CanvasMode {
    // Over all cameras. Its world space is screen pixels.
    Overlay,
    // Fills a camera's view at a distance, so that models can stand in front of it.
    Camera,
    // Stands in the scene wherever its object is.
    World,
};
DESCRIBE_ENUM(CanvasMode, Overlay, Camera, World)

// Draws the widgets at and below its object, parents before children and siblings in order, and finds them under a
// finger. A canvas inside another takes the outer one's mode, and only gives its part an order of its own.
class Canvas : public Drawable {
public:
    // On screen a canvas is at least this large, and grows along one side to match the screen's shape.
    static constexpr Vec2 ReferenceSize{1080, 1920};

    // The outermost canvas at or above an object, or null.
    static Canvas* RootOf(const Object& object);
    // Those that are enabled, in the order in which they were.
    static std::vector<Canvas*> All();

    CanvasMode Mode() const { return Root()._mode; }
    bool IsOverlay() const { return Mode() == CanvasMode::Overlay; }
    // Screen pixels to a unit, for one that fills the screen.
    static float ScaleFactor();
    // Null for an overlay. Otherwise the one it was given, or the one that shows its layer.
    Camera* GetCamera() const;
    void SetCamera(Camera* camera) { _camera = camera; }

    Vec2 WorldToScreen(Vec3 point) const;
    // Where a screen point meets the plane of an object of this canvas, in the object's space.
    std::optional<Vec2> ScreenToLocal(const Object& object, Vec2 point) const;
    // Appends what stops a touch there, front-most first.
    void Raycast(Vec2 point, std::vector<PointerHit>& hits) const;
    // The same for many points in one walk of the widgets: what stops a touch at `points[i]` goes to `hits[i]`.
    void Raycast(std::span<const Vec2> points, std::span<std::vector<PointerHit>> hits) const;

    void Draw(const Camera& camera, DrawList& list) override;
    void DrawOverlay(DrawList& list) override;
    int SortOrder() const override { return Order; }

    // Higher is in front.
    int Order = 0;
    // A canvas that is only looked at costs nothing when the screen is touched.
    bool Touchable = true;

private:
    void OnEnable() override;

    const Canvas& Root() const { return *RootOf(Owner()); }
    void FitScreen();
    void Paint(DrawList& list, const Camera* camera);
    static bool Holds(const Object& child);
    void PaintTree(Object& object, Painter& painter) const;
    struct Sweep;
    // Walks the widgets for the points of `sweep` whose indices lie in its `Reaching` from `from` to `to`.
    void RaycastTree(Object& object, Sweep& sweep, std::size_t from, std::size_t to) const;

    CanvasMode _mode = CanvasMode::Overlay;
    Ref<Camera> _camera;
    float _distance = 10;
    // Whether solid things in front hide it. One in `Camera` mode is always hidden by them.
    bool _depthTest = false;

    DESCRIBE(Canvas, (Component), _mode, Order, _camera, _distance, _depthTest, Touchable);
};

// The part of the screen that an object's rectangle covers, in pixels. Nothing when it is switched off, faded out,
// masked away or off screen. What is drawn over it does not count.
std::optional<Area> VisibleArea(const Object& object);

// Something that a player can read or press.
struct VisibleElement {
    Object* Source = nullptr;
    Area ScreenArea;
    bool IsPressable = false;
    // Without tags.
    std::string Text;
};

std::vector<VisibleElement> VisibleElements();

} // namespace greenhold
