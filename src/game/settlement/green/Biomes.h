#pragma once

#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"

namespace greenhold {
class Camera;
class CameraRig;
class Collider;
class Material;
class Renderer;
} // namespace greenhold

namespace greenhold::settlement {

// Whatever must know if it stands on green ground. Every reactor is a scope, and starts dry.
class IBiomeReactor {
public:
    virtual ~IBiomeReactor() = default;

    virtual Vec3 Position() const = 0;
    virtual float Radius() const = 0;
    bool IsGreen() const { return _isGreen; }
    // Whether the last change was made without an animation.
    virtual bool IsImmediately() const { return false; }

    // `isBiomeExpanding` when the edge of the green is passing over it, so that the change may be animated.
    void EnterGreen(bool isBiomeExpanding) { Change(true, isBiomeExpanding); }
    void ExitGreen(bool isBiomeExpanding) { Change(false, isBiomeExpanding); }

    Event<IBiomeReactor&> Changed;

private:
    friend class Biome;

    virtual void OnChanging(bool /*isBiomeExpanding*/) {}
    void Change(bool isGreen, bool isBiomeExpanding);

    bool _isGreen = false;
    int _coverings = 0;
};

// Follows a survivor, who owns it. Give it to the `BiomesReactorUpdater`.
class SurvivorBiomeReactor : public Scope, public IBiomeReactor {
public:
    explicit SurvivorBiomeReactor(Object& survivor) : _survivor(survivor) {}

    Vec3 Position() const override { return _survivor->Position(); }
    float Radius() const override { return 0.5f; }

private:
    Ref<Object> _survivor;
};

// A crown that is withered until the green reaches it.
class TreesBiomeReactor : public Component, public IBiomeReactor {
public:
    Vec3 Position() const override { return Owner().Position(); }
    float Radius() const override { return _radius; }
    bool IsImmediately() const override { return _isImmediately; }

private:
    void OnCreate() override { OnChanging(false); }
    void OnChanging(bool isBiomeExpanding) override;

    // Their first morph is the dry shape.
    std::vector<Ref<Renderer>> _meshRenderers;
    float _radius = 0.5f;
    bool _isImmediately = true;

    DESCRIBE(TreesBiomeReactor, (Component), _meshRenderers, _radius);
};

// A plant that is not there until the green reaches it, and then shoots up.
class GrassBiomes : public Component, public IBiomeReactor {
public:
    Vec3 Position() const override { return Owner().Position(); }
    float Radius() const override { return 0.5f; }

private:
    void OnCreate() override;
    void OnChanging(bool isBiomeExpanding) override;

    Vec3 _defaultScale{1};

    DESCRIBE(GrassBiomes, (Component));
};

// A plant at the edge of an area, which blooms or wilts by a step each frame.
class BiomeCollider : public Component {
private:
    void OnUpdate() override;

    // Its bounds count as inside.
    Ref<Collider> _collider;
    // The first morph is the wilted shape.
    Ref<Renderer> _leafs;

    DESCRIBE(BiomeCollider, (Component), _collider, _leafs);
};

// Green ground: a reactor whose collider comes into its volume, a ball as wide as its object's scale, turns green,
// and dry again when it leaves. Where two volumes overlap, it is green until the last has left it. The ball is sought
// out rather than put in the world, so that no ray meets it.
class Biome : public Component {
private:
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void Enter(Collider& other);
    // The reactor of a collider's object, if no other of its colliders is touched.
    IBiomeReactor* LoneReactor(const Collider& collider) const;
    static void Leave(IBiomeReactor& reactor);

    float _radius = 1;
    // The world scale, as a parent may grow it. It starts from nothing, so that a volume that comes at its full size
    // counts as having jumped.
    Vec3 _prevSize{0};
    // It jumped rather than grew in the last frame, so what it covers changes without a show.
    bool _isFlush = true;
    bool _isLookDue = true;
    Scope _lookPause{this};
    // Those of reactors' objects; a reactor may have more than one.
    std::vector<Ref<Collider>> _touched;

    DESCRIBE(Biome, (Component), _radius);
};

// Films the green ground round what the main camera looks at, from straight above, into the map that the ground reads.
// Its camera sees only the layer of the green patches, and draws into a square picture of its own.
class BiomeTextureRenderer : public Component {
public:
    // The half side of the filmed square for a view that reaches that far: one of three steps, so that the map's
    // texels do not swim as the view zooms.
    static float ClampOrtographicSize(float worldSize);
    static void SetGlobalVectorForShader(std::string_view name, float x, float y);

    void CheckContent() const override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCamerasUpdated(CameraRig& rig);

    // The corner of the filmed square, which the ground measures from.
    Ref<Object> _camPivot;
    Ref<Camera> _biomesCamera;
    // Texels on a side of the map.
    int _resolution = 256;

    DESCRIBE(BiomeTextureRenderer, (Component), _camPivot, _biomesCamera, _resolution);
};

// Keeps a water surface that is stretched upwards from glinting more than it would at its own size.
class WaterExpansionAdjuster : public Component {
private:
    void OnStart() override;
    void OnUpdate() override;

    float _smoothness = 1;
    Material* _material = nullptr;

    DESCRIBE(WaterExpansionAdjuster, (Component), _smoothness);
};

// Looks under the feet of the reactors that move, three times a second. Owned by the settlement context.
class BiomesReactorUpdater : public Service, public ITickable {
public:
    // A reactor that is destroyed leaves by itself.
    void AddReactor(IBiomeReactor& reactor) { _reactors.emplace_back(reactor); }
    void RemoveReactor(IBiomeReactor& reactor) { std::erase(_reactors, Ref<IBiomeReactor>(reactor)); }

    void Tick() override;

private:
    bool _isLookDue = true;
    Scope _lookPause{this};
    std::vector<Ref<IBiomeReactor>> _reactors;
};

} // namespace greenhold::settlement
