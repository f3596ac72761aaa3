#include "game/settlement/green/Biomes.h"

#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "game/core/utility/Morphs.h"

namespace greenhold::settlement {
namespace {

// A radius that changes by more than this in one frame has jumped rather than grown.
constexpr float LongestStep = 1.6f;

constexpr float UpdateFrequency = 0.33f;
constexpr float RayHeight = 200;
// The colliders of green ground lie a little under the surface.
constexpr float RayDepth = 5;

} // namespace

REGISTER(TreesBiomeReactor);
REGISTER(GrassBiomes);
REGISTER(BiomeCollider);
REGISTER(Biome);
REGISTER(WaterExpansionAdjuster);

void IBiomeReactor::Change(bool isGreen, bool isBiomeExpanding) {
    _isGreen = isGreen;
    OnChanging(isBiomeExpanding);
    Changed.Raise(*this);
}

void TreesBiomeReactor::OnChanging(bool isBiomeExpanding) {
    _isImmediately = !isBiomeExpanding;
    for (const auto& crown : _meshRenderers) MorphTo(this, *crown, IsGreen() ? 0 : 100, isBiomeExpanding ? 1 : 0);
}

void GrassBiomes::OnCreate() {
    _defaultScale = Owner().LocalScale();
    Owner().SetLocalScale(0);
}

void GrassBiomes::OnChanging(bool isBiomeExpanding) {
    Tween::KillAll(Owner());
    if (!IsGreen()) return;
    Owner().SetLocalScale(isBiomeExpanding ? Vec3(0) : _defaultScale);
    if (isBiomeExpanding) Tween::Scale(this, Owner(), _defaultScale, 1.4f).Delay(2).Ease(Ease::OutBack);
}

void BiomeCollider::OnUpdate() {
    const bool isInside = _collider->IsActiveAndEnabled() && _collider->WorldBounds().Contains(Owner().Position());
    const float weight = _leafs->GetMorphWeight(0);
    if (isInside ? weight >= 0 : weight <= 100) _leafs->SetMorphWeight(0, weight + (isInside ? -1 : 1));
}

void Biome::OnStart() {
    for (IBiomeReactor* reactor : FindComponents<IBiomeReactor>(Inactive::Include)) _reactors.push_back({reactor});
}

void Biome::OnUpdate() {
    if (const float radius = Owner().WorldScale().x; radius != _radius) Spread(radius);
}

void Biome::Spread(float radius) {
    const bool isExpanding = std::abs(radius - _radius) <= LongestStep;
    _radius = radius;
    for (auto& [reactor, isCovered] : _reactors) {
        if (!reactor || Covers(*reactor) == isCovered) continue;
        isCovered = !isCovered;
        reactor->_coverings += isCovered ? 1 : -1;
        // Where two areas overlap, it is green until the last has left it.
        if (isCovered && !reactor->IsGreen()) reactor->EnterGreen(isExpanding);
        if (reactor->_coverings == 0) reactor->ExitGreen(false);
    }
}

bool Biome::Covers(const IBiomeReactor& reactor) const {
    return _radius > 0 && Distance(reactor.Position(), Owner().Position()) <= _radius + reactor.Radius();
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
    if (Time::Now() < _nextUpdateTime) return;
    _nextUpdateTime = Time::Now() + UpdateFrequency;
    std::erase(_reactors, nullptr);
    const LayerMask biomes = LayerMask::Of({"Biomes"});
    for (const auto& reactor : std::vector(_reactors)) {
        if (!reactor) continue;
        const Ray down{reactor->Position() + Axis::Up * RayHeight, -Axis::Up};
        const bool isGreen = Physics::Raycast(down, RayHeight + RayDepth, biomes).has_value();
        if (isGreen != reactor->IsGreen()) isGreen ? reactor->EnterGreen(false) : reactor->ExitGreen(false);
    }
}

} // namespace greenhold::settlement
