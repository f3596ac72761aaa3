/*
 * Photographs one asset at a time. Photograph starts a fresh engine, has SetUp turn the asset into
 * objects according to its kind, places the camera with AimCamera, steps the engine for the asked
 * time and then draws and captures. The display is shared by the pictures, while the world is
 * built anew for each. The order matters: AimCamera measures the subject that SetUp returns, and
 * does so before the subject has moved.
 */
#include "Studio.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Rig.h"
#include "engine/assets/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Model.h"
#include "engine/render/Portrait.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/TemplateBuilder.h"
#include "engine/scene/World.h"
#include "engine/terrain/Terrain.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/core/localization/LocalizedLabel.h"
#include "platform/SvgRasteriser.h"

namespace greenhold {
namespace {

constexpr float FrameSeconds = 1.f / 60;
constexpr float StudioFieldOfView = 22;
// Divides the spread that the subject is fitted into, so at zoom 1 it fills at most about 88% of
// the half-view (1 / 1.14).
constexpr float Border = 1.14f;
constexpr float SettlementYaw = -122;
constexpr float SettlementPitch = 45;
// Above this the picture is a map, which haze would hide.
constexpr float HighestInPlay = 60;

template <class... Kinds>
bool IsAnyOf(const Component& component) {
    // The cast also accepts classes derived from a kind, and the fold stops at the first match.
    return (dynamic_cast<const Kinds*>(&component) || ...);
}

// The rest of a template's components belong to the game, whose services do not run here.
bool IsForTheEye(const Component& component) {
    return IsAnyOf<Rect, Widget, Visual, Drawable, Sun, GreenPatch, Rig, Animation, LocalizedLabel>(component);
}

Object& MakeCanvas() {
    return Object::Create("Canvas").Add<Canvas>().Owner();
}

// Strips the template before waking it, so that the game's components are marked for destruction
// while the root still sleeps. Components on inactive objects are included, or they would escape
// the stripping.
Object& BuildLooks(Engine& engine, const Template& source) {
    Object& root = TemplateBuilder::Build(source, Global<World>().ActiveScene().Root());
    for (Component* component : root.GetAllInChildren<Component>(Inactive::Include)) {
        if (!IsForTheEye(*component)) Destroy(*component);
    }
    engine.Step(0);
    // Interface templates without a canvas get one as parent. The root, not the canvas, is still
    // what the caller receives.
    if (root.GetInChildren<Widget>() && !root.GetInChildren<Canvas>()) root.SetParent(&MakeCanvas(), Keep::LocalPose);
    TemplateBuilder::Wake(root).SetActive(true);
    return root;
}

Renderer& AddModel(Object& object, Model& model) {
    Renderer& renderer = object.Add<Renderer>();
    renderer.Model = &model;
    // Photograph overrides this afterwards when a coarse or fine picture is asked for.
    renderer.ForcedDetail = Detail::Normal;
    return renderer;
}

// A row of figures, each held at a later moment of the clip.
void AddFilmStrip(Object& strip, Clip& clip, const StudioOptions& options) {
    constexpr int Moments = 7;
    Model& actor = Content::Load<Model>(options.Actor);
    // Uses the same turn as the camera's facing in AimCamera, so the row runs across the picture
    // at any yaw. Neighbours stand one actor's height apart.
    const Vec3 step = Euler({0, 180 + options.Yaw, 0}) * Axis::Right * actor.Box().Size().y;
    for (int i = 0; i < Moments; ++i) {
        Object& figure = Object::Create("Figure", &strip);
        figure.SetPosition(step * (i - Moments / 2.f));
        AddModel(figure, actor);
        Object* hand = figure.Add<Rig>().Bone("RightHand");
        if (hand && !options.Tool.empty()) AddModel(Object::Create("Tool", hand), Content::Load<Model>(options.Tool));
        // Speed 0 holds the pose while Photograph steps the engine. The moments are 0, 1/7 and so
        // on up to 6/7, so the clip's very end is not shown; the 1.f keeps the division from being
        // a whole-number one, which would give 0 each time.
        figure.Add<ClipPlayer>().Play({.Clip = &clip, .Speed = 0}).SetNormalizedTime(1.f * i / Moments);
    }
}

} // namespace

Studio::Studio(EngineSettings settings, glm::ivec2 size, StudioOptions options)
    : _settings(std::move(settings)), _options(options), _display(Display::Mode::Offscreen, size) {}

std::shared_ptr<Texture> Studio::Photograph(const std::string& path) {
    Engine engine(_settings);
    // Registered before SetUp loads the asset.
    Globals::Make<ISvgRasteriser, SvgRasteriser>();
    Global<Screen>().Size = _display.ScreenSize();
    const Object& subject = SetUp(engine, path);
    if (_options.Coarse || _options.Fine) {
        for (Renderer* renderer : subject.GetAllInChildren<Renderer>())
            renderer->ForcedDetail = _options.Fine ? Detail::Fine : Detail::Coarse;
    }
    AimCamera(subject);
    // The default 0.1 seconds rounds to 6 frames, and the <= makes that 7 steps. Even with 0
    // seconds there is one step before the drawing.
    for (int frame = 0; frame <= RoundToInt(_options.Seconds / FrameSeconds); ++frame) engine.Step(FrameSeconds);
    _stats = _display.Draw();
    return _display.Capture();
}

Object& Studio::SetUp(Engine& engine, const std::string& path) const {
    Asset& asset = Content::Load<Asset>(path);
    if (const auto* source = dynamic_cast<Template*>(&asset)) return BuildLooks(engine, *source);
    Object& subject = Object::Create(asset.Name());
    if (auto* model = dynamic_cast<Model*>(&asset)) {
        // A box from -1 to 0.2 has its centre at -0.4, below a third of its height (0.4), so it is
        // raised by 1 to stand on the ground. A model standing on its origin has its centre at
        // half its height and stays put.
        AddModel(subject, *model);
        // A part that hangs from its origin is lifted out of the ground.
        if (model->Box().Centre().y < model->Box().Size().y / 3) subject.SetPosition({0, -model->Box().Min.y, 0});
    } else if (auto* clip = dynamic_cast<Clip*>(&asset)) {
        AddFilmStrip(subject, *clip, _options);
    } else if (const auto* portrait = dynamic_cast<Portrait*>(&asset)) {
        // The canvas is not a child of the subject, which stays empty, so AimCamera falls back to
        // the plain backdrop.
        MakeCanvas().Add<Image>().SetTexture(portrait->Image());
    } else if (auto* sprite = dynamic_cast<Sprite*>(&asset)) {
        MakeCanvas().Add<Image>().SetSprite(sprite);
    } else {
        throw Error("'{}' is no model, clip, template, window, sprite or portrait", path);
    }
    return subject;
}

void Studio::AimCamera(const Object& subject) const {
    Object& stand = Object::Create("Camera");
    Camera& camera = stand.Add<Camera>();
    camera.IsMain = true;
    if (_options.LookAt) {
        stand.SetRotation(Euler({SettlementPitch, SettlementYaw, 0}));
        const Vec3 forward = stand.Forward();
        // Backs away from the ground point along the line of sight. Looking down makes forward.y
        // negative, about -0.71 at 45 degrees, so a height of 35 moves the camera some 49.5 units
        // back and ends exactly at y = 35.
        stand.SetPosition(Vec3(_options.LookAt->x, 0, _options.LookAt->y) + forward * (_options.Height / forward.y));
        if (_options.Height > HighestInPlay) {
            // The point looked at is about 1.4 heights away, well inside this range.
            camera.Far = _options.Height * 4;
            static_cast<Daylight&>(stand.Add<Sun>()) = StudioLight(SettlementYaw);
        }
        return;
    }

    std::vector<Vec3> points = ModelPoints(subject);
    if (points.empty()) {
        camera.Clear = Backdrop::Solid;
        camera.Background = Colour::Parse("steel");
        points = {Vec3(-2, 0, -2), Vec3(2, 3, 2)};
    } else if (!subject.GetInChildren<Terrain>()) {
        Instantiate(Content::Load<Template>("templates/world/studio"));
    }
    const float facing = 180 + _options.Yaw;
    // The cast assigns just the Daylight part of the Sun and leaves the rest of the component
    // alone.
    static_cast<Daylight&>(stand.Add<Sun>()) = StudioLight(facing);
    // A wide picture gets a smaller angle: a film strip of 1600 by 320 has aspect 5, hence 4.4
    // degrees. Square and tall ones keep 22.
    camera.FieldOfView = StudioFieldOfView / std::max(1.f, camera.Aspect());
    // The tangent of half the angle is the half-height seen at distance 1. A zoom of 2 doubles the
    // spread allowed to the subject, which brings the camera closer.
    const float spread = std::tan(glm::radians(camera.FieldOfView) / 2) * _options.Zoom / Border;
    stand.SetRotation(Euler({_options.Pitch, facing, 0}));
    stand.SetPosition(FramingPosition(points, stand.Rotation(), Vec2(camera.Aspect(), 1) * spread));
}

} // namespace greenhold
