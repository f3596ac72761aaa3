#pragma once

#include <memory>

#include "engine/assets/Colour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"

namespace greenhold {

class Texture;

// What a camera does to the picture of the cameras below it before it draws.
enum class Backdrop { Sky, Solid, Keep };
DESCRIBE_ENUM(Backdrop, Sky, Solid, Keep)

// A view of the world along its object's forward axis. Enabled cameras are drawn one over the other by `Order`.
// Screen points are in pixels from the bottom left, viewport points in 0..1; the z of both is the distance in front of
// the camera. The conversions need no graphics device.
class Camera : public Component {
public:
    // The enabled camera marked `IsMain` that was enabled first, or null.
    static Camera* Main();
    // The lowest of the enabled cameras that draw the layer on screen, or null.
    static Camera* Showing(Layer layer);

    void Validate() const;

    Vec2 PixelSize() const;
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    Vec3 WorldToViewportPoint(Vec3 point) const;
    Vec3 WorldToScreenPoint(Vec3 point) const;
    Vec3 ViewportToWorldPoint(Vec3 point) const;
    Vec3 ScreenToWorldPoint(Vec3 point) const;
    // Rays start on the near plane.
    Ray ViewportPointToRay(Vec2 point) const;
    Ray ScreenPointToRay(Vec2 point) const;
    bool Sees(const Bounds& box) const;

    bool IsMain = false;
    bool Orthographic = false;
    // Vertical, in degrees.
    float FieldOfView = 40;
    // Half the height of an orthographic view.
    float OrthographicSize = 5;
    float Near = 0.3f;
    float Far = 300;
    int Order = 0;
    LayerMask Layers = LayerMask::All();
    Backdrop Clear = Backdrop::Sky;
    Colour Background{0, 0, 0, 0};
    // The screen when absent.
    std::shared_ptr<Texture> Target;

private:
    void OnEnable() override;
    void OnDisable() override;
    // Half the width and height of what is seen at that distance.
    Vec2 HalfExtentAt(float distance) const;

    // Kept from the last reading while the object's pose and the field of view stay the same: a canvas over the world
    // asks for hundreds of points a frame.
    mutable Mat4 _view{1};
    mutable bool _viewIsStale = true;
    // Current while the listener to the pose lives.
    mutable Stamp _watchingPose;
    mutable float _slopeOf = 0;
    mutable float _slope = 0;

    DESCRIBE(Camera, (Component), IsMain, Orthographic, FieldOfView, OrthographicSize, Near, Far, Order, Layers, Clear,
             Background);
};

} // namespace greenhold
