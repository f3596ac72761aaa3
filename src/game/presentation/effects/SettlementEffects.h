#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/scene/Object.h"

namespace greenhold {

class CameraController;
class LodGroup;
class ParticleSystem;

struct BonePairs {
    Ref<Object> Source;
    Ref<Object> Target;

    DESCRIBE(BonePairs, (), Source, Target);
};

// Makes one tree of objects turn as another does.
class BoneSynchronizer : public Component {
public:
    // Pairs the bones below each pair of roots, child by child.
    void Pick();

private:
    void OnCreate() override;
    void OnLateUpdate() override;

    // Picked at creation unless content lists them.
    std::vector<BonePairs> _syncBones;
    std::vector<BonePairs> _pickRoots;

    DESCRIBE(BoneSynchronizer, (Component), _syncBones, _pickRoots);
};

// The show that sets off the green area. It plays once for each arming of `Explode`, and only the first has the dome.
class GreenZoneExpansion_FX : public Component {
public:
    void DisableSelfIf(bool condition);
    void CheckContent() const override;

    bool Explode = true;
    bool ActivateSphere = true;

private:
    void OnUpdate() override;
    Task<> PlaySequence();

    Ref<Object> _hemisphere;
    // The blast, the gathering swirl and the idle glow.
    std::vector<Ref<ParticleSystem>> _fx;
    Vec2 _jarInOutSpeed{};
    float _jarInDelay = 0;
    float _explosionDelay = 0;
    float _restorationDelay = 0;
    Task<> _sequence;

    DESCRIBE(GreenZoneExpansion_FX, (Component), Explode, ActivateSphere, _hemisphere, _fx, _jarInOutSpeed, _jarInDelay,
             _explosionDelay, _restorationDelay);
};

// A dome that grows from nothing, dissolves, fades and switches itself off. Its speeds are per frame.
class HemisphereExpansion : public Component {
public:
    void CheckContent() const override;

private:
    void OnCreate() override { Reset(); }
    void OnUpdate() override;
    void Reset();

    float _expansionSpeed = 1;
    float _fadeMinSizeCutout = 30;
    float _fadeMinSizeOpacity = 60;
    float _fadeSpeedCutout = 0.1f;
    float _fadeSpeedOpacity = 0.1f;
    float _fadeCutoutMax = 0.85f;
    float _cutout = 0;
    float _opacity = 1;

    DESCRIBE(HemisphereExpansion, (Component), _expansionSpeed, _fadeMinSizeCutout, _fadeMinSizeOpacity,
             _fadeSpeedCutout, _fadeSpeedOpacity, _fadeCutoutMax);
};

// Gives the road marks at and below its object their place among the other flat things on the ground.
class RoadSpotsOverlay : public Component {
private:
    void OnStart() override;

    int _sortingOrder = 0;

    DESCRIBE(RoadSpotsOverlay, (Component), _sortingOrder);
};

// Starts a floating piece bobbing out of step with the others.
class WaterTrash : public Component {
public:
    void CheckContent() const override;

private:
    void OnStart() override;

    DESCRIBE(WaterTrash, (Component));
};

struct LodData : Asset {
    // Level i is shown below the i-th of these camera heights.
    std::vector<float> LodHeights;

    DESCRIBE(LodData, (Asset), LodHeights);
};

// Chooses the detail of the `LodGroup` at or below its object by the camera's height.
class CustomLod : public Component {
public:
    void Inject(CameraController* cameraController);
    int GetLODIndexFromHeight(float height) const;

private:
    void OnCreate() override;
    void OnUpdate() override;

    bool _useCustomSettings = false;
    std::vector<float> _customLodHeights;
    const LodData* _lodData = nullptr;
    Ref<LodGroup> _lodGroup;
    Ref<Object> _cameraObject;
    int _currentLod = -1;

    DESCRIBE(CustomLod, (Component), _useCustomSettings, _customLodHeights, _lodData);
};

} // namespace greenhold
