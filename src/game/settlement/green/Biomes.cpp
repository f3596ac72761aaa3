/*
 * Works out where the ground is green and makes plants, water and the ground's shader follow.
 * Plants learn of it in two ways: a Biome volume finds the colliders inside its sphere and counts
 * itself in or out of their reactors, while BiomesReactorUpdater casts a ray down onto each
 * reactor in its list. IBiomeReactor::Change then stores the new state, lets the subclass show it
 * and tells the listeners. Separately, BiomeTextureRenderer films the green patches ahead of the
 * main camera and publishes the picture with the values that map world positions onto it.
 */
#include "game/settlement/green/Biomes.h"

#include "engine/async/Waits.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Stage.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/scene/World.h"
#include "game/core/utility/Morphs.h"
#include "game/presentation/camera/CameraUtils.h"

namespace greenhold::settlement {
namespace {

// A volume whose scale changes by more than the root of this in one frame has jumped rather than grown.
constexpr float LongestStep2 = 8;

// A pause in seconds despite the name: about three looks a second.
constexpr float UpdateFrequency = 0.33f;
constexpr float RayHeight = 200;
// The colliders of green ground lie a little under the surface.
constexpr float RayDepth = 5;

constexpr std::string_view GreenMap = "_GreenMap";
constexpr std::string_view CamSize = "_CamSize";
constexpr std::string_view PivotPos = "_PivotPos";
// The filmed square lies this far along the main camera's view from it, where most of what it sees is.
constexpr float MapLead = 100;

} // namespace

REGISTER(TreesBiomeReactor);
REGISTER(GrassBiomes);
REGISTER(BiomeCollider);
REGISTER(Biome);
REGISTER(WaterExpansionAdjuster);
REGISTER(BiomeTextureRenderer);

void IBiomeReactor::Change(bool isGreen, bool isBiomeExpanding) {
    // Stored first because the subclasses read IsGreen() in OnChanging; listeners hear of it last,
    // once the subclass has reacted.
    _isGreen = isGreen;
    OnChanging(isBiomeExpanding);
    Changed.Raise(*this);
}

void TreesBiomeReactor::OnChanging(bool isBiomeExpanding) {
    _isImmediately = !isBiomeExpanding;
    // Morph weight 0 is the green crown and 100 the dry one. The crown morphs gradually only when
    // the change comes from a growing biome.
    for (const auto& crown : _meshRenderers) MorphTo(this, *crown, IsGreen() ? 0 : 100, isBiomeExpanding ? 1 : 0);
}

void GrassBiomes::OnCreate() {
    // The authored scale has to be saved before it is zeroed, as it is the size the grass later
    // grows to. Until its first green change the grass is invisible.
    _defaultScale = Owner().LocalScale();
    Owner().SetLocalScale(0);
}

void GrassBiomes::OnChanging(bool isBiomeExpanding) {
    // Stops a growth that is still waiting or running, so that it cannot go on after this change.
    // A new growth waits 2 s and takes 1.4 s, so the grass is full size after 3.4 s.
    Tween::KillAll(Owner());
    if (!IsGreen()) return;
    Owner().SetLocalScale(isBiomeExpanding ? Vec3(0) : _defaultScale);
    if (isBiomeExpanding) Tween::Scale(this, Owner(), _defaultScale, 1.4f).Delay(2).Ease(Ease::OutBack);
}

void BiomeCollider::OnUpdate() {
    const bool isInside = _collider->IsActiveAndEnabled() && _collider->WorldBounds().Contains(Owner().Position());
    const float weight = _leafs->GetMorphWeight(0);
    // Moves one unit per update, so a full change takes about a hundred updates.
    if (isInside ? weight >= 0 : weight <= 100) _leafs->SetMorphWeight(0, weight + (isInside ? -1 : 1));
}

void Biome::OnEnable() {
    // A zero previous size makes a volume that appears at full size count as a jump, so what it
    // already covers turns green without the growing animation.
    _prevSize = Vec3(0);
    _isFlush = true;
    _isLookDue = true;
    _lookPause.CancelWork();
}

void Biome::OnUpdate() {
    const Vec3 size = Owner().WorldScale();
    // Growing from scale 3 to 4 on all axes gives 3, which is growth; from 3 to 5 gives 12, which
    // is a jump.
    _isFlush = SqrLength(size - _prevSize) > LongestStep2;
    const bool isResized = size != std::exchange(_prevSize, size);
    // Plants stand still: between changes of its size it looks again only now and then, for those that come and go.
    if (!isResized && !_isLookDue) return;
    _isLookDue = false;
    // A look caused by resizing restarts the pause, so no more than one timer is pending.
    _lookPause.CancelWork();
    After(&_lookPause, UpdateFrequency, [this] { _isLookDue = true; });

    // What a reactor does on a change may destroy colliders, or this volume.
    std::vector<Ref<Collider>> inside;
    // Only the x scale enters the radius, so the volume is taken to be scaled evenly.
    for (Collider* collider : Physics::OverlapSphere(Owner().Position(), _radius * size.x))
        if (collider->Owner().Get<IBiomeReactor>()) inside.emplace_back(*collider);
    // Walks a copy, because the loop erases from the list and reactors may disable this volume. In
    // that case OnDisable has already left everything touched, and going on would count twice. A
    // destroyed collider is just dropped, as there is no reactor left to tell.
    for (const Ref<Collider>& collider : std::vector(_touched)) {
        if (!IsActiveAndEnabled()) return;
        if (collider && std::ranges::find(inside, collider) != inside.end()) continue;
        std::erase(_touched, collider);
        if (IBiomeReactor* reactor = collider ? LoneReactor(*collider) : nullptr) Leave(*reactor);
    }
    for (const Ref<Collider>& collider : inside) {
        if (!IsActiveAndEnabled()) return;
        if (collider && std::ranges::find(_touched, collider) == _touched.end()) Enter(*collider);
    }
}

void Biome::OnDisable() {
    std::vector<const Object*> left;
    // The list is emptied before any reactor is told, so code that it sets off finds nothing
    // touched. An object with several colliders was counted once on entering and is therefore left
    // once.
    for (const auto& collider : std::exchange(_touched, {})) {
        if (!collider || std::ranges::find(left, &collider->Owner()) != left.end()) continue;
        left.push_back(&collider->Owner());
        if (auto* reactor = collider->Owner().Get<IBiomeReactor>()) Leave(*reactor);
    }
}

// Gives the reactor only if no other touched collider belongs to the same object. This way an
// object with two colliders is entered with the first and left with the last.
IBiomeReactor* Biome::LoneReactor(const Collider& collider) const {
    auto* reactor = collider.Owner().Get<IBiomeReactor>();
    const bool isLone = std::ranges::none_of(_touched, [&](const Ref<Collider>& each) {
        return each && each.Get() != &collider && &each->Owner() == &collider.Owner();
    });
    return isLone ? reactor : nullptr;
}

void Biome::Enter(Collider& other) {
    IBiomeReactor* reactor = LoneReactor(other);
    _touched.emplace_back(other);
    // Coverings count volumes, not colliders. Where two biomes overlap, the first turns the plant
    // green and the second only raises the count to 2; the plant dries when both have left.
    if (reactor && reactor->_coverings++ == 0) reactor->EnterGreen(!_isFlush);
}

void Biome::Leave(IBiomeReactor& reactor) {
    if (--reactor._coverings == 0) reactor.ExitGreen(false);
}

// Fixed steps keep the scale of the map from changing with each small camera move: 100 becomes
// 128, and anything above 128 becomes 256, even 300.
float BiomeTextureRenderer::ClampOrtographicSize(float worldSize) {
    if (worldSize <= 64) return 64;
    return worldSize <= 128 ? 128 : 256;
}

void BiomeTextureRenderer::SetGlobalVectorForShader(std::string_view name, float x, float y) {
    Global<Stage>().Parameters.SetVector(name, Vec4(x, y, 0, 0));
}

void BiomeTextureRenderer::CheckContent() const {
    if (!_camPivot || !_biomesCamera) throw Error("it needs a camPivot and a biomesCamera");
    if (!_biomesCamera->Orthographic) throw Error("its camera must be orthographic");
    if (_resolution < 1 || _resolution > 2048) throw Error("the resolution must be from 1 to 2048");
}

void BiomeTextureRenderer::OnCreate() {
    // The ground reads it texel by texel, and the patches fade out at their rims already.
    _biomesCamera->Target = Texture::MakeTarget(_resolution, _resolution, Texture::Sampling::Clamped);
    CameraRig::Updated().Subscribe(this, &BiomeTextureRenderer::OnCamerasUpdated);
}

void BiomeTextureRenderer::OnEnable() {
    Global<Stage>().Parameters.SetTexture(GreenMap, _biomesCamera->Target);
}

void BiomeTextureRenderer::OnDisable() {
    // The ground of a scene without one is dry.
    SetGlobalVectorForShader(CamSize, 0, 0);
    Global<Stage>().Parameters.SetTexture(GreenMap, nullptr);
}

void BiomeTextureRenderer::OnCamerasUpdated(CameraRig&) {
    const Camera* main = Camera::Main();
    if (!IsActiveAndEnabled() || !main) return;
    const Vec3 ahead = main->Owner().Position() + main->Owner().Forward() * MapLead;
    // Rounded up to whole units, so the map moves in steps instead of sliding with the camera:
    // 12.3 becomes 13.
    Owner().SetPosition({std::ceil(ahead.x), 0, std::ceil(ahead.z)});
    const auto ground = CameraUtils::FrustumBottomCornersAndCenter(*main);
    const float size = ClampOrtographicSize(Distance(ground[0], ground[2]));
    _biomesCamera->OrthographicSize = size;
    // The orthographic size is half the side of the filmed square, so the pivot sits at its lower
    // corner and the published scale is one over the full side. A world position minus the pivot,
    // times that scale, runs from 0 to 1 over the map. At size 64, a point 32 right of the centre
    // gives 96 / 128 = 0.75.
    _camPivot->SetLocalPosition({-size, 0, -size});
    SetGlobalVectorForShader(CamSize, 1 / (2 * size), 1 / (2 * size));
    const Vec3 pivot = _camPivot->Position();
    SetGlobalVectorForShader(PivotPos, pivot.x, pivot.z);
}

void WaterExpansionAdjuster::OnStart() {
    _material = &Owner().Require<Renderer>().OwnMaterial();
}

void WaterExpansionAdjuster::OnUpdate() {
    // A surface squashed flat keeps its last glint rather than an endless one.
    if (const float height = Owner().LocalScale().y; height > 0)
        _material->Parameters.SetFloat(parameter::Smoothness, _smoothness / height);
}

void BiomesReactorUpdater::Tick() {
    if (!_isLookDue) return;
    _isLookDue = false;
    After(&_lookPause, UpdateFrequency, [this] { _isLookDue = true; });
    std::erase(_reactors, nullptr);
    const LayerMask biomes = LayerMask::Of({"Biomes"});
    // A copy again, since a change may alter the list, and an entry may vanish before its turn.
    for (const auto& reactor : std::vector(_reactors)) {
        if (!reactor) continue;
        const Ray down{reactor->Position() + Axis::Up * RayHeight, -Axis::Up};
        // The ray starts 200 above the reactor and is 205 long, so it ends 5 below it.
        const bool isGreen = Physics::Raycast(down, RayHeight + RayDepth, biomes).has_value();
        // Only a difference is passed on, so a reactor that stays green is not told at each look.
        // The false makes the change immediate, as no biome is growing over it.
        if (isGreen != reactor->IsGreen()) isGreen ? reactor->EnterGreen(false) : reactor->ExitGreen(false);
    }
}

} // namespace greenhold::settlement
