#pragma once

#include "engine/di/Lifecycle.h"
#include "engine/input/PointerRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

class CameraController;

// Marks the settlement's main camera, and names the one that draws the world canvas over its picture.
class MainCamera : public Component {
public:
    Ref<Camera> WorldUICamera;

private:
    DESCRIBE(MainCamera, (Component), WorldUICamera);
};

// Lets touches find the colliders that the camera of its object sees.
class WorldRaycaster : public Component {
public:
    void CheckContent() const override { Owner().Require<Camera>(); }

private:
    void OnEnable() override;
    void Raycast(Vec2 screenPoint, std::vector<PointerHit>& hits) const;

    LayerMask _layers = LayerMask::All();

    DESCRIBE(WorldRaycaster, (Component), _layers);
};

// Turns its object to the main camera about the vertical axis.
class LookAtCamera : public Component {
private:
    void OnUpdate() override;

    Vec3 _additionalRotation{};

    DESCRIBE(LookAtCamera, (Component), _additionalRotation);
};

// Starts the scene with the view on the vault, between two moments of the story.
class LookAtVaultIfExit : public Component {
public:
    void Inject(CameraController& cameraController, IObserversState& triggers) {
        _cameraController = &cameraController;
        _triggers = &triggers;
    }
    void Validate() const;

private:
    void OnStart() override;

    const GameObserver* _ifTrig = nullptr;
    const GameObserver* _endTrig = nullptr;
    CameraController* _cameraController = nullptr;
    IObserversState* _triggers = nullptr;

    DESCRIBE(LookAtVaultIfExit, (Component), _ifTrig, _endTrig);
};

// Keeps the audio listener on the ground in the middle of the view, so that sounds are heard from where the player
// looks. Owned by the scene's context.
class CameraCenter : public Service, public IInitializable, public ILateTickable {
public:
    void Initialize() override;
    void LateTick() override;

private:
    Ref<Object> _center;
    Ref<Camera> _mainCamera;
};

} // namespace greenhold
