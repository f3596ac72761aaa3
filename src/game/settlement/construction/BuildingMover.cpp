#include "game/settlement/construction/BuildingMover.h"

#include "engine/input/PointerRaycaster.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "game/core/utility/Vectors.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionOverlay.h"
#include "game/settlement/construction/ConstructionSettings.h"

namespace greenhold::settlement {
namespace {

constexpr float FlyingHeight = 1;
// Ahead of the camera's.
constexpr int PanPriorityKey = -100;
constexpr std::string_view MovingRectName = "MovingRect";
constexpr float FootprintMargin = 1.1f;
// A share of the screen's width, on all four sides.
constexpr float EdgeBand = 0.15f;
constexpr float LongestEdgeStep = 5;

// A bare child of `copy` that stands to it as `part` does to its place.
Object& CopyPose(const Object& part, const Object& place, Object& copy) {
    Object& piece = Object::Create(part.Name(), &copy);
    piece.SetLayer(copy.GetLayer());
    piece.SetLocalPosition(place.InverseTransformPoint(part.Position()));
    piece.SetLocalRotation(glm::inverse(place.Rotation()) * part.Rotation());
    piece.SetLocalScale(part.WorldScale());
    return piece;
}

bool CoversCorners(const PolygonShape& polygon, const Bounds& box) {
    return Covers(polygon, box.Min) && Covers(polygon, box.Max) && Covers(polygon, SetX(box.Min, box.Max.x)) &&
           Covers(polygon, SetZ(box.Min, box.Max.z));
}

} // namespace

BuildingMover::BuildingMover(const ConstructionSettings& settings, Buildings& buildings, ConstructionOverlay& overlay,
                             WindowsManager& windowsManager, TapTap& tapTap, PanGestureInput& panGestureInput,
                             CameraController& cameraController)
    : _settings(settings),
      _buildings(buildings),
      _overlay(overlay),
      _windowsManager(windowsManager),
      _tapTap(tapTap),
      _panGestureInput(panGestureInput),
      _cameraController(cameraController) {}

void BuildingMover::StartMoving(BuildingPlace& place) {
    Discard();
    if (const Object* building = _buildings.GetView(place)) Begin(place, *building);
}

void BuildingMover::StartMovingUnconstructed(const Estate& estate, std::function<void()> onComplete) {
    Discard();
    BuildingPlace* place = _buildings.GetBuildingPlace(estate.Group());
    if (!place) throw Error("{} has no building place", estate.Name());
    _onComplete = std::move(onComplete);
    _tempUnconstructed = _buildings.InstantiateBuildingView(*place, 1);
    Begin(*place, *_tempUnconstructed);
}

void BuildingMover::TryApprove() {
    if (!_view) return;
    BuildingPlace& place = *_target;
    if (IsPositionValid()) place.Owner().SetPosition(SetY(_view->Position(), 0));
    const std::function<void()> onComplete = std::exchange(_onComplete, nullptr);
    StopMoving();
    Moved.Raise(place, place.Owner().Position());
    if (onComplete) onComplete();
}

void BuildingMover::Discard() {
    _onComplete = nullptr;
    if (_view) StopMoving();
}

void BuildingMover::UpdatePosition(Vec3 position) {
    _view->SetPosition(position);
    const bool isValid = IsPositionValid();
    _placeground->Tint = isValid ? _settings.ValidPosition : _settings.WrongPosition;
    PositionChanged.Raise(isValid);
}

bool BuildingMover::IsPositionValid() const {
    return IsInAllowedArea() && IsSpaceFree();
}

void BuildingMover::Begin(BuildingPlace& place, const Object& building) {
    _tapTap.Switch(false);
    _target = place;
    _initialCameraScale = _cameraController.CurrentScale();
    const std::vector<PolygonShape*> polygons = _overlay.ShowOverlay();
    _availablePlace.assign(polygons.begin(), polygons.end());

    CopyBuilding(building);
    DrawFootprint();
    _view->SetRotation(place.Owner().Rotation());
    const Vec3 lifted = AddY(place.Owner().Position(), FlyingHeight);
    UpdatePosition(lifted + SetY(Normalized(_cameraController.CameraComponent().Owner().Position() - lifted), 0));

    _windowsManager.Open(WindowKey::MoverWindow);
    _panGestureInput.AddListener(this, [this](const GestureRecognizer& pan) { return OnPan(pan); }, PanPriorityKey);
    if (IsTower(place.Group()))
        _cameraController.MoveAndScaleTo(_view->Position(), 0.4f, 1);
    else
        _cameraController.LookAt(_view->Position(), 0.4f);
}

// Only models and triggers: the copy must neither shoot, store nor stand in anybody's way.
void BuildingMover::CopyBuilding(const Object& building) {
    _view = Object::Create("Moving Object");
    _view->SetLayer(Layer::Named("Ignore Raycast"));

    for (const Renderer* model : building.GetAllInChildren<Renderer>()) {
        Renderer& ghost = CopyPose(model->Owner(), _target->Owner(), *_view).Add<Renderer>();
        ghost.Model = model->Model;
        ghost.Tint = model->Tint;
        ghost.Shadow = ShadowKind::None;
        Tween::To(&ghost, ghost, &Renderer::Tint, ghost.Tint.WithAlpha(0.5f), 1)
            .Ease(Ease::InOutSine)
            .Loops(Tween::Forever, Loop::Yoyo);
    }
    for (const BoxCollider* box : building.GetAllInChildren<BoxCollider>()) {
        BoxCollider& handle = CopyPose(box->Owner(), _target->Owner(), *_view).Add<BoxCollider>();
        handle.SetTrigger(true);
        handle.SetCentre(box->Centre());
        handle.SetSize(box->Size());
        if (box->Owner().Name() == MovingRectName) _movingColliders.emplace_back(handle);
    }
}

// Before the copy is turned, while its bounds are still those of the building.
void BuildingMover::DrawFootprint() {
    Bounds footprint;
    for (const Ref<Collider>& collider : _movingColliders) footprint.Include(collider->WorldBounds());
    const Vec3 size = footprint.IsEmpty() ? Vec3(0) : footprint.Size();

    _placeground = Instantiate(_settings.PlacegroundPrefab, _view.Get());
    _placeground->Width = FootprintMargin * size.z;
    _placeground->Height = FootprintMargin * size.x;
    auto& frame = _placeground->Owner().Child(0).Require<RectangleShape>();
    frame.Width = size.z;
    frame.Height = size.x;
}

bool BuildingMover::OnPan(const GestureRecognizer& pan) {
    if (pan.State() == GestureState::Began) return _isViewCaught = IsViewAt(pan.Focus());
    if (pan.State() != GestureState::Executing || !_isViewCaught) return _isViewCaught = false;

    UpdatePosition(SetY(_cameraController.ConvertScreenToWorldPosition(pan.Focus()), FlyingHeight));
    PanAtScreenEdge(pan.Focus());
    return true;
}

bool BuildingMover::IsViewAt(Vec2 screenPoint) const {
    const std::vector<PointerHit> hits = Global<PointerRaycaster>().RaycastAll(screenPoint);
    if (!hits.empty() && hits.front().Target->GetLayer() == Layer::Named("UI")) return false;
    return std::ranges::any_of(hits, [this](const PointerHit& hit) { return hit.Target->Parent() == _view.Get(); });
}

void BuildingMover::PanAtScreenEdge(Vec2 screenPoint) {
    const Vec2 screen(Global<Screen>().Size);
    const Vec2 toEdge = glm::min(screenPoint, screen - screenPoint);
    if (std::min(toEdge.x, toEdge.y) > EdgeBand * screen.x) return;

    const Vec3 offset = _cameraController.ConvertScreenToWorldPosition(screenPoint) -
                        _cameraController.ConvertScreenToWorldPosition(glm::floor(screen / 2.f));
    _cameraController.MoveCameraByWorldDelta(MoveTowards(Vec3(0), SetY(offset, 0), LongestEdgeStep));
}

bool BuildingMover::IsInAllowedArea() const {
    if (_movingColliders.empty()) return true;

    bool hasZones = false;
    for (const Ref<PolygonShape>& polygon : _availablePlace) {
        const auto* zone = polygon->Owner().Get<WatchTowerZone>();
        if (zone && zone->IsInside(*_movingColliders.front())) return true;
        hasZones |= zone != nullptr;
    }
    return !hasZones && std::ranges::all_of(_movingColliders, [this](const Ref<Collider>& collider) {
        return std::ranges::any_of(_availablePlace, [&](const Ref<PolygonShape>& polygon) {
            return CoversCorners(*polygon, collider->WorldBounds());
        });
    });
}

std::optional<std::string> BuildingMover::PositionFault() const {
    if (!IsInAllowedArea()) return "it lies outside the ground that its building may stand on";
    if (const Collider* other = Obstacle()) return "it overlaps " + other->Owner().Path();
    return std::nullopt;
}

const Collider* BuildingMover::Obstacle() const {
    const LayerMask layers = LayerMask::Of({"Default", "InteractableWorldObject", "Collectables"});
    for (const Ref<Collider>& collider : _movingColliders) {
        const Bounds box = collider->WorldBounds();
        for (const Collider* other :
             Physics::OverlapBox(box.Centre(), box.Size() / 2.f, collider->Owner().Rotation(), layers))
            if (!other->Owner().IsWithin(_target->Owner())) return other;
    }
    return nullptr;
}

void BuildingMover::StopMoving() {
    const Ref<Object> view = std::exchange(_view, {});
    _movingColliders.clear();
    _isViewCaught = false;

    _tapTap.Switch(true);
    Window& window = _windowsManager.GetWindow(WindowKey::MoverWindow);
    if (_windowsManager.GetTopWindowOnLayer(window.Layer()) == &window) _windowsManager.Close(window);
    _panGestureInput.RemoveListener(PanPriorityKey);
    _overlay.HideOverlay();
    _cameraController.MoveAndScaleTo(view->Position(), 0.8f, _initialCameraScale);
    Destroy(*view);
    if (const Ref<Object> unconstructed = std::exchange(_tempUnconstructed, {})) Destroy(*unconstructed);
}

} // namespace greenhold::settlement
