#pragma once

#include <memory>
#include <vector>

#include "engine/base/Global.h"
#include "engine/render/Drawable.h"
#include "engine/render/Graphics.h"
#include "engine/render/StillSolids.h"

namespace greenhold {

class Camera;
class Drawable;
class Portrait;
class ViewBuilder;

// A component that shows meshes for as long as it is enabled.
// A subclass that overrides `OnEnable` or `OnDisable` calls this class's too.
class Visual : public Component {
public:
    // Called for each camera that sees the object's layer, and never when nothing is drawn.
    virtual void Show(ViewBuilder& view) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

    DESCRIBE(Visual, (Component));
};

// Lights the stage while it is enabled; of several, the one enabled last.
class Sun : public Component, public Daylight {
    void OnEnable() override;
    void OnDisable() override;

    DESCRIBE(Sun, (Component, Daylight));
};

// Green ground around its object while it is enabled. The object's scale along x multiplies the radius. Plants that
// grow on green land see it at once; the ground sees it through the green map (below), onto which a camera of the
// patch's layer films it as a disc whose opacity tells the depth inside the green.
class GreenPatch : public Drawable {
public:
    // The opacity on the map goes from 0 to 1 over this far either side of the edge.
    static constexpr float MapEdge = 2;

    void Draw(const Camera& camera, DrawList& list) override;
    float WorldRadius() const;

    float Radius = 1;

private:
    void OnEnable() override;
    void OnDisable() override;

    DESCRIBE(GreenPatch, (Drawable), Radius);
};

// All that can be seen, in the order in which it was enabled. One for the run, behind `Global<Stage>()`; the
// components enter and leave by themselves.
class Stage {
public:
    // All that is seen in a frame. It is made whole before any of it is drawn, so that the device can still be drawing
    // the frame before while it is made.
    struct Frame {
        std::vector<View> Portraits;
        std::vector<View> Views;
    };
    // Portraits and cameras with a target come first, so that the screen shows their pictures of this frame.
    Frame MakeFrame();
    static void Draw(const Frame& frame, IGraphics& graphics);
    View MakeView(const Camera& camera) const;
    // Takes what a camera with a target sees now; the picture arrives with the next draw.
    void DrawOnce(const Camera& camera);

    // Read by every material that has no parameter of the name. The ground is green where "_GreenMap" is more than
    // half opaque: a picture from above, with its corner at "_PivotPos" and covering 1 / "_CamSize" metres.
    ShaderParameters Parameters;

private:
    friend Camera;
    friend Drawable;
    friend GreenPatch;
    friend Portrait;
    friend Sun;
    friend Visual;

    View MakeView(const Camera& camera, StillSolids* still) const;
    View MakeOverlay() const;

    std::vector<Camera*> _cameras;
    std::vector<Visual*> _visuals;
    std::vector<Drawable*> _drawables;
    std::vector<Sun*> _suns;
    std::vector<GreenPatch*> _greenPatches;
    std::vector<const Portrait*> _wantedPortraits;
    std::vector<View> _wantedViews;
    StillSolids _stillSolids;
};

} // namespace greenhold
