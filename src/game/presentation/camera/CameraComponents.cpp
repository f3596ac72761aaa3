/*
 * Turns touches into collider hits, turns objects towards the camera, opens the scene on the vault
 * and keeps the audio listener where the camera looks. WorldRaycaster needs a camera on its own
 * object, while LookAtCamera and CameraCenter use the main camera and do nothing in frames that
 * have none. LookAtVaultIfExit goes through the CameraController instead.
 */
#include "game/presentation/camera/CameraComponents.h"
#include "game/presentation/camera/CameraController.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Global.h"
#include "engine/physics/Physics.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraUtils.h"

namespace greenhold {

REGISTER(MainCamera);
REGISTER(WorldRaycaster);
REGISTER(LookAtCamera);
REGISTER(LookAtVaultIfExit);

void WorldRaycaster::OnEnable() {
    Global<PointerRaycaster>().Raycasting.Subscribe(WhileEnabled(), std::bind_front(&WorldRaycaster::Raycast, this));
}

void WorldRaycaster::Raycast(Vec2 screenPoint, std::vector<PointerHit>& hits) const {
    const Camera& camera = Owner().Require<Camera>();
    for (const RaycastHit& hit : Physics::RaycastAll(camera.ScreenPointToRay(screenPoint), camera.Far, _layers))
        hits.push_back({.Target = hit.Collider->Owner(), .WorldPosition = hit.Point, .Distance = hit.Distance});
}

void LookAtCamera::OnUpdate() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // Dropping the height difference keeps the object upright, however high the camera is, before
    // _additionalRotation is added.
    const Vec3 toCamera = (camera->Owner().Position() - Owner().Position()) * Vec3(1, 0, 1);
    Owner().SetRotation(Euler(EulerAngles(LookRotation(toCamera)) + _additionalRotation));
}

void LookAtVaultIfExit::Validate() const {
    if (!_ifTrig || !_endTrig) throw Error("ifTrig and endTrig are needed");
}

void LookAtVaultIfExit::OnStart() {
    constexpr Vec3 Vault{-41.6f, 0, -5.4f};
    if (_triggers->IsHappened(*_ifTrig) && !_triggers->IsHappened(*_endTrig)) _cameraController->LookAt(Vault, 0);
}

void CameraCenter::Initialize() {
    if (const AudioListener* listener = AudioListener::Current()) _center = listener->Owner();
    _mainCamera = Camera::Main();
}

void CameraCenter::LateTick() {
    // At first the main camera may still have been that of the scene before.
    if (!_mainCamera) _mainCamera = Camera::Main();
    // A listener on the camera's own object is left alone, as moving it to the ground would take
    // the camera down with it.
    if (_center && _mainCamera && _center != &_mainCamera->Owner())
        _center->SetPosition(CameraUtils::FrustumCenter(*_mainCamera));
}

} // namespace greenhold
