#include "Studio.h"

#include "engine/animation/Animation.h"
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
#include "platform/SvgRasteriser.h"

namespace greenhold {
namespace {

constexpr float FrameSeconds = 1.f / 60;
constexpr float StudioFieldOfView = 22;
constexpr float Border = 1.14f;
constexpr float SettlementYaw = -122;
constexpr float SettlementPitch = 45;

template <class... Kinds>
bool IsAnyOf(const Component& component) {
    return (dynamic_cast<const Kinds*>(&component) || ...);
}

// The rest of a template's components belong to the game, whose services do not run here.
bool IsForTheEye(const Component& component) {
    return IsAnyOf<Rect, Widget, Visual, Drawable, Sun, GreenPatch, Rig, Animation>(component);
}

Object& MakeCanvas() {
    return Object::Create("Canvas").Add<Canvas>().Owner();
}

Object& BuildLooks(Engine& engine, const Template& source) {
    Object& root = TemplateBuilder::Build(source, Global<World>().ActiveScene().Root());
    for (Component* component : root.GetAllInChildren<Component>(Inactive::Include)) {
        if (!IsForTheEye(*component)) Destroy(*component);
    }
    engine.Step(0);
    if (root.GetInChildren<Widget>() && !root.GetInChildren<Canvas>()) root.SetParent(&MakeCanvas(), Keep::LocalPose);
    TemplateBuilder::Wake(root).SetActive(true);
    return root;
}

} // namespace

Studio::Studio(EngineSettings settings, glm::ivec2 size, StudioOptions options)
    : _settings(std::move(settings)), _options(options), _display(Display::Mode::Offscreen, size) {}

std::shared_ptr<Texture> Studio::Photograph(const std::string& path) {
    Engine engine(_settings);
    Globals::Make<ISvgRasteriser, SvgRasteriser>();
    Global<Screen>().Size = _display.ScreenSize();
    const Object& subject = SetUp(engine, path);
    if (_options.Coarse) {
        for (Renderer* renderer : subject.GetAllInChildren<Renderer>()) renderer->ForcedDetail = Detail::Coarse;
    }
    AimCamera(subject);
    for (int frame = 0; frame <= RoundToInt(_options.Seconds / FrameSeconds); ++frame) engine.Step(FrameSeconds);
    _stats = _display.Draw();
    return _display.Capture();
}

Object& Studio::SetUp(Engine& engine, const std::string& path) const {
    Asset& asset = Content::Load<Asset>(path);
    if (const auto* source = dynamic_cast<Template*>(&asset)) return BuildLooks(engine, *source);
    Object& subject = Object::Create(asset.Name());
    if (auto* model = dynamic_cast<Model*>(&asset)) {
        Renderer& renderer = subject.Add<Renderer>();
        renderer.Model = model;
        renderer.ForcedDetail = Detail::Normal;
    } else if (const auto* portrait = dynamic_cast<Portrait*>(&asset)) {
        MakeCanvas().Add<Image>().SetTexture(portrait->Image());
    } else if (auto* sprite = dynamic_cast<Sprite*>(&asset)) {
        MakeCanvas().Add<Image>().SetSprite(sprite);
    } else {
        throw Error("'{}' is no model, template, window, sprite or portrait", path);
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
        stand.SetPosition(Vec3(_options.LookAt->x, 0, _options.LookAt->y) + forward * (_options.Height / forward.y));
        camera.Far = std::max(camera.Far, _options.Height * 4);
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
    static_cast<Daylight&>(stand.Add<Sun>()) = StudioLight(facing);
    camera.FieldOfView = StudioFieldOfView;
    const float spread = std::tan(glm::radians(StudioFieldOfView) / 2) * _options.Zoom / Border;
    stand.SetRotation(Euler({_options.Pitch, facing, 0}));
    stand.SetPosition(FramingPosition(points, stand.Rotation(), Vec2(camera.Aspect(), 1) * spread));
}

} // namespace greenhold
