/*
 * Keeps lists of the enabled components and turns them into views for the graphics device.
 * Components add themselves when enabled and leave when disabled, and the lists hold bare
 * pointers, so leaving must not be skipped. MakeFrame gathers the views asked for in between, one
 * for each camera, the overlay and the portraits; Draw then needs nothing but that frame. Within a
 * view, visuals go through a builder first, and drawables add their flat triangles to what it
 * returns.
 */
#include "engine/render/Stage.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Portrait.h"
#include "engine/render/Screen.h"
#include "engine/render/ViewBuilder.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

// The shaders' clock starts over after this long, while a float still tells its frames apart.
constexpr double ShaderClockPeriod = 3600;

} // namespace

REGISTER(Sun);
REGISTER(GreenPatch);

void Visual::OnEnable() {
    Global<Stage>()._visuals.push_back(this);
}

void Visual::OnDisable() {
    std::erase(Global<Stage>()._visuals, this);
}

void Drawable::OnEnable() {
    Global<Stage>()._drawables.push_back(this);
}

void Drawable::OnDisable() {
    std::erase(Global<Stage>()._drawables, this);
}

// The last in the list lights the views. If A and then B are enabled, B does, and A takes over
// again once B is disabled.
void Sun::OnEnable() {
    Global<Stage>()._suns.push_back(this);
}

void Sun::OnDisable() {
    std::erase(Global<Stage>()._suns, this);
}

// Enters two lists: as a drawable it can be filmed onto the green map, and as a patch its disc is
// given to the views.
void GreenPatch::OnEnable() {
    Drawable::OnEnable();
    Global<Stage>()._greenPatches.push_back(this);
}

void GreenPatch::OnDisable() {
    Drawable::OnDisable();
    std::erase(Global<Stage>()._greenPatches, this);
}

// The length of the matrix's x column is the scale along x, whatever the turn: radius 3 at scale 2
// gives 6.
float GreenPatch::WorldRadius() const {
    return Radius * glm::length(Vec3(Owner().WorldMatrix()[0]));
}

void GreenPatch::Draw(const Camera&, DrawList& list) {
    constexpr int Sides = 48;
    const float radius = WorldRadius();
    // Written this way round, the test turns away NaN as well as zero and negative radii.
    if (!(radius > 0)) return;
    const Vec3 centre = Owner().Position();
    const auto opacityAt = [&](float distance) {
        // With radius 10 the opacity is 255 at 8, 128 at 10 and 0 at 12. A radius below MapEdge
        // never reaches 255: at radius 1 the centre has 191.
        return static_cast<std::uint8_t>(std::lround(255 * Clamp01((radius - distance + MapEdge) / (2 * MapEdge))));
    };
    const float inner = std::max(radius - MapEdge, 0.f);
    std::vector<FlatVertex> vertices{{.Position = centre, .Rgba = {255, 255, 255, opacityAt(0)}}};
    std::vector<std::uint32_t> indices;
    for (int side = 0; side < Sides; ++side) {
        const float angle = 2 * Pi * static_cast<float>(side) / Sides;
        const Vec3 out(std::cos(angle), 0, std::sin(angle));
        vertices.push_back({.Position = centre + out * inner, .Rgba = {255, 255, 255, opacityAt(inner)}});
        vertices.push_back({.Position = centre + out * (radius + MapEdge), .Rgba = {255, 255, 255, 0}});
        // Vertex 0 is the centre, and each side adds an inner and an outer one. The last side
        // wraps round to vertex 1. A side has one triangle inside and two across the fading band.
        const auto here = static_cast<std::uint32_t>(1 + 2 * side);
        const std::uint32_t next = 1 + 2 * ((side + 1) % Sides);
        indices.insert(indices.end(), {0, here, next, here, here + 1, next + 1, here, next + 1, next});
    }
    list.AddTriangles({}, vertices, indices);
}

Stage::Frame Stage::MakeFrame() {
    std::vector<Camera*> cameras = _cameras;
    // False sorts before true, so cameras with a target lead, then the lower order. Equal ones
    // keep their place in the list.
    std::ranges::stable_sort(cameras, {},
                             [](const Camera* camera) { return std::pair(!camera->Target, camera->Order); });
    Frame frame{.Views = std::exchange(_wantedViews, {})};
    // The screen's views are drawn again next frame, so what keeps still in them is worth merging.
    _stillSolids.NextFrame();
    for (const Camera* camera : cameras) {
        frame.Views.push_back(MakeView(*camera, camera->Target ? nullptr : &_stillSolids));
    }
    frame.Views.push_back(MakeOverlay());

    // Making the views may have asked for more of these.
    for (const Portrait* portrait : std::exchange(_wantedPortraits, {})) {
        Guarded(typeid(Portrait), [&] { frame.Portraits.push_back(portrait->MakeView()); });
    }
    return frame;
}

void Stage::Draw(const Frame& frame, IGraphics& graphics) {
    for (const View& portrait : frame.Portraits) Guarded(typeid(Portrait), [&] { graphics.Draw(portrait); });
    for (const View& view : frame.Views) graphics.Draw(view);
}

void Stage::DrawOnce(const Camera& camera) {
    // While nothing is drawn, pictures that nobody holds any more would pile up.
    std::erase_if(_wantedViews, [](const View& view) { return view.Target.use_count() == 1; });
    // Added after the clearing, with the camera's target shared by the queued view. The next
    // MakeFrame takes it.
    _wantedViews.push_back(MakeView(camera));
}

View Stage::MakeView(const Camera& camera) const {
    return MakeView(camera, nullptr);
}

View Stage::MakeView(const Camera& camera, StillSolids* still) const {
    View view{.Target = camera.Target, .HasSky = camera.Clear == Backdrop::Sky, .Globals = Parameters};
    if (!_suns.empty()) view.Light = *_suns.back();
    // Needs the light chosen above, as a sky's background is the sun's haze.
    if (camera.Clear != Backdrop::Keep) view.Background = view.HasSky ? view.Light.Haze : camera.Background;
    // The remainder is taken in double, before the cast: 7205.5 becomes 5.5 with its fraction
    // whole.
    view.Seconds = static_cast<float>(std::fmod(Time::PreciseNow(), ShaderClockPeriod));
    // Patches count whatever their layer, unlike the visuals and drawables below.
    for (const GreenPatch* patch : _greenPatches) {
        const Vec3 centre = patch->Owner().Position();
        if (const float radius = patch->WorldRadius(); radius > 0)
            view.GreenDiscs.emplace_back(centre.x, centre.z, radius);
    }

    const Mat4 worldToEye = camera.ViewMatrix();
    const auto isSeen = [&](const Component* component) {
        return camera.Layers.Contains(component->Owner().GetLayer());
    };
    // The view moves into the builder here and must not be used until Finish gives it back.
    ViewBuilder builder(std::move(view), worldToEye, camera.ProjectionMatrix());
    for (Visual* visual : _visuals) {
        if (isSeen(visual)) Guarded(typeid(*visual), [&] { visual->Show(builder); });
    }
    view = builder.Finish(still);

    std::vector<Drawable*> drawables;
    std::ranges::copy_if(_drawables, std::back_inserter(drawables), isSeen);
    // Within one sort order the larger z in eye space goes first: 10 and 4 become -10 and -4.
    std::ranges::stable_sort(drawables, {}, [&](const Drawable* drawable) {
        return std::pair(drawable->SortOrder(), -(worldToEye * drawable->Owner().WorldMatrix()[3]).z);
    });
    for (Drawable* drawable : drawables) Guarded(typeid(*drawable), [&] { drawable->Draw(camera, view.Flats); });
    return view;
}

View Stage::MakeOverlay() const {
    // Panels that are turned out of the screen's plane reach this far in pixels.
    constexpr float Depth = 1e5f;
    const Vec2 size = Global<Screen>().Size;
    // Maps pixels to clip space: on a screen of 1920 by 1080, (0, 0) goes to (-1, -1) and (1920,
    // 1080) to (1, 1).
    View view{.WorldToClip = glm::orthoLH_NO(0.f, size.x, 0.f, size.y, -Depth, Depth)};
    std::vector<Drawable*> drawables = _drawables;
    // No camera is involved, so neither layer nor distance counts, and equal orders keep the order
    // of enabling.
    std::ranges::stable_sort(drawables, {}, &Drawable::SortOrder);
    for (Drawable* drawable : drawables) Guarded(typeid(*drawable), [&] { drawable->DrawOverlay(view.Flats); });
    return view;
}

} // namespace greenhold
