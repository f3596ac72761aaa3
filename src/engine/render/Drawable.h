#pragma once

#include "engine/scene/Component.h"

namespace greenhold {

class Camera;
class DrawList;

// A component that shows unlit triangles for as long as it is enabled: a canvas, a line, a particle system.
// A subclass that overrides `OnEnable` or `OnDisable` calls this class's too.
class Drawable : public Component {
public:
    // Adds triangles in world space, once for each camera that sees the object's layer. Never called when nothing is
    // drawn, so no rule may depend on it.
    virtual void Draw(const Camera& camera, DrawList& list) = 0;
    // Adds triangles in screen pixels, over the pictures of all cameras.
    virtual void DrawOverlay(DrawList&) {}
    // Lower orders are drawn first, and within an order the farthest first.
    virtual int SortOrder() const { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

    DESCRIBE(Drawable, (Component));
};

} // namespace greenhold
