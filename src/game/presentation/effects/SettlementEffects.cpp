/*
 * Runs separate visual components: copied bone rotations, a timed effect sequence, a growing dome,
 * drawing order, animation offsets and detail levels. They share no state and do not call one
 * another; each reads its settings from described fields and acts on its own object, its children
 * or the objects it refers to.
 */
#include "game/presentation/effects/SettlementEffects.h"

#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/LodGroup.h"
#include "engine/render/Renderer.h"
#include "engine/render/VectorShapes.h"
#include "game/presentation/camera/CameraController.h"

namespace greenhold {

REGISTER(BoneSynchronizer);
REGISTER(GreenZoneExpansion_FX);
REGISTER(HemisphereExpansion);
REGISTER(RoadSpotsOverlay);
REGISTER(WaterTrash);
REGISTER(LodData);
REGISTER(CustomLod);

void BoneSynchronizer::OnCreate() {
    if (_syncBones.empty()) Pick();
}

void BoneSynchronizer::Pick() {
    _syncBones.clear();
    for (std::size_t root = 0; root < _pickRoots.size(); ++root) {
        if (!_pickRoots[root].Source || !_pickRoots[root].Target) {
            Log::Error("Missing source or target root at index {}!", root);
            continue;
        }
        _syncBones.push_back(_pickRoots[root]);
        // The list doubles as the queue of a breadth-first walk, which starts at the root pair
        // just added and goes on while children are appended. A root with children A and B gives
        // root, A, B and then the children of A.
        for (std::size_t next = _syncBones.size() - 1; next < _syncBones.size(); ++next) {
            // Copied, not bound by reference, because the `push_back` below may move the vector's
            // storage.
            const auto [source, target] = _syncBones[next];
            for (int i = 0; i < source->ChildCount(); ++i) {
                // Children are matched by index, not by name, so both trees need the same child
                // order. A source child without a partner is left out with everything below it.
                if (i < target->ChildCount())
                    _syncBones.push_back({source->Child(i), target->Child(i)});
                else
                    Log::Warning("Missing target bone for {}", source->Child(i).Name());
            }
        }
    }
}

void BoneSynchronizer::OnLateUpdate() {
    // Only local rotations are copied, so the target keeps its own positions and scales. Either
    // object of a pair may be gone by now.
    for (const auto& [source, target] : _syncBones)
        if (source && target) target->SetLocalRotation(source->LocalRotation());
}

void GreenZoneExpansion_FX::CheckContent() const {
    if (!_hemisphere || _fx.size() < 3) throw Error("The green zone's show needs a hemisphere and three effects");
}

void GreenZoneExpansion_FX::DisableSelfIf(bool condition) {
    if (!condition) return;
    Explode = !Explode;
    ActivateSphere = !ActivateSphere;
    Owner().SetActive(false);
}

void GreenZoneExpansion_FX::OnUpdate() {
    // `Explode` stays true until the sequence has finished, so without the `IsDone` check a new
    // one would start every frame.
    if (Explode && _sequence.IsDone()) _sequence = PlaySequence().Within(WhileActive());
}

Task<> GreenZoneExpansion_FX::PlaySequence() {
    if (!_fx[1]->IsPlaying()) _fx[1]->Play();
    // A tenth of the speed's x is taken off this first wait: a delay of 2 and a speed of 5 give
    // 1.5 seconds. The full delay of 2 follows once the effect has been told to stop.
    co_await Delay(_jarInDelay - 0.1f * _jarInOutSpeed.x);
    _fx[1]->Stop(ParticleSystem::Reach::Self);
    co_await Delay(_jarInDelay);
    _fx[2]->Stop();
    co_await Delay(_explosionDelay);
    if (std::exchange(ActivateSphere, false)) _hemisphere->SetActive(true);
    co_await Delay(_restorationDelay);
    _fx[1]->Stop();
    Explode = false;
}

void HemisphereExpansion::CheckContent() const {
    Owner().Require<Renderer>();
}

void HemisphereExpansion::Reset() {
    _cutout = 0;
    _opacity = 1;
    Owner().SetLocalScale(0.f);
    ShaderParameters& parameters = Owner().Require<Renderer>().OwnMaterial().Parameters;
    parameters.SetFloat(parameter::Cutout, _cutout);
    parameters.SetFloat(parameter::Opacity, _opacity);
}

void HemisphereExpansion::OnUpdate() {
    ShaderParameters& parameters = Owner().Require<Renderer>().OwnMaterial().Parameters;
    Owner().SetLocalScale(Owner().LocalScale() + _expansionSpeed);
    const float size = Owner().LocalScale().x;
    if (size > _fadeMinSizeCutout) {
        parameters.SetFloat(parameter::Cutout, _cutout);
        // The limit is tested before the step, so the value can pass it: with the defaults it goes
        // from 0.8 to 0.9, beyond 0.85, and stays there.
        if (_cutout < _fadeCutoutMax) _cutout += _fadeSpeedCutout * _expansionSpeed;
    }
    if (size > _fadeMinSizeOpacity) {
        parameters.SetFloat(parameter::Opacity, _opacity);
        if (_opacity > 0) _opacity -= _fadeSpeedOpacity * _expansionSpeed;
    }
    // With the defaults the opacity starts to fall at size 61 and is under 0.01 at size 70.
    // Resetting before the switch-off lets the next activation grow from zero again, as `OnCreate`
    // will not run a second time.
    if (_opacity >= 0.01f) return;
    Reset();
    Owner().SetActive(false);
}

void RoadSpotsOverlay::OnStart() {
    // Inactive marks are included, since this runs once and they may be shown later.
    for (VectorShape* mark : Owner().GetAllInChildren<VectorShape>(Inactive::Include)) mark->Order = _sortingOrder;
}

void WaterTrash::CheckContent() const {
    Owner().Require<Animator>();
}

void WaterTrash::OnStart() {
    Owner().Require<Animator>().Play("WaterTrashOscillation", 0, Random::Value());
}

void CustomLod::Inject(CameraController* cameraController) {
    if (cameraController) _cameraObject = cameraController->Owner();
}

void CustomLod::OnCreate() {
    _lodGroup = Owner().GetInChildren<LodGroup>(Inactive::Include);
}

int CustomLod::GetLODIndexFromHeight(float height) const {
    if (!_useCustomSettings && !_lodData) return -1;
    const std::vector<float>& heights = _useCustomSettings ? _customLodHeights : _lodData->LodHeights;
    // The first threshold above the height wins, so the heights must ascend. With 10, 20 and 30, a
    // height of 15 gives level 1, and 45 passes them all and is held at level 2. An empty list
    // gives -1.
    const auto above = std::ranges::find_if(heights, [height](float threshold) { return height < threshold; });
    return std::min<int>(above - heights.begin(), std::ssize(heights) - 1);
}

void CustomLod::OnUpdate() {
    // Without an injected controller the main camera is used, and the search is repeated each
    // frame until there is one.
    if (!_cameraObject && Camera::Main()) _cameraObject = Camera::Main()->Owner();
    if (!_lodGroup || !_cameraObject) return;
    const int level = std::min(GetLODIndexFromHeight(_cameraObject->Position().y), _lodGroup->LodCount() - 1);
    // The level is forced only when it changes.
    if (std::exchange(_currentLod, level) != level) _lodGroup->ForceLod(level);
}

} // namespace greenhold
