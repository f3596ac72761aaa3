#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"

namespace greenhold {
class CameraController;
class Collider;
class Estate;
class GestureRecognizer;
class PanGestureInput;
class PolygonShape;
class RectangleShape;
class TapTap;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class BuildingPlace;
class Buildings;
class ConstructionOverlay;
struct ConstructionSettings;

// Lets the player drag a see-through copy of a building over the town, and moves its place there on approval.
// Owned by the settlement's context.
class BuildingMover : public Service {
public:
    BuildingMover(const ConstructionSettings& settings, Buildings& buildings, ConstructionOverlay& overlay,
                  WindowsManager& windowsManager, TapTap& tapTap, PanGestureInput& panGestureInput,
                  CameraController& cameraController);

    // Either one discards a move that is under way.
    void StartMoving(BuildingPlace& place);
    // For a first level that does not stand yet. `onComplete` runs if the move is approved.
    void StartMovingUnconstructed(const Estate& estate, std::function<void()> onComplete);
    // Ends the move; the place follows only if the position is valid.
    void TryApprove();
    void Discard();

    // The floating copy; null unless a building is being moved.
    Object* View() const { return _view.Get(); }
    void UpdatePosition(Vec3 position);
    bool IsPositionValid() const;
    // Why the moving building may not stand where it is, or nothing.
    std::optional<std::string> PositionFault() const;

    Event<bool> PositionChanged;
    // With the place's position.
    Event<BuildingPlace&, Vec3> Moved;

private:
    void Begin(BuildingPlace& place, const Object& building);
    void CopyBuilding(const Object& building);
    void DrawFootprint();
    bool OnPan(const GestureRecognizer& pan);
    bool IsViewAt(Vec2 screenPoint) const;
    void PanAtScreenEdge(Vec2 screenPoint);
    bool IsInAllowedArea() const;
    bool IsSpaceFree() const { return !Obstacle(); }
    // What stands in the way of the moving building, or null.
    const Collider* Obstacle() const;
    void StopMoving();

    const ConstructionSettings& _settings;
    Buildings& _buildings;
    ConstructionOverlay& _overlay;
    WindowsManager& _windowsManager;
    TapTap& _tapTap;
    PanGestureInput& _panGestureInput;
    CameraController& _cameraController;

    Ref<BuildingPlace> _target;
    Ref<Object> _view;
    std::vector<Ref<Collider>> _movingColliders;
    Ref<RectangleShape> _placeground;
    std::vector<Ref<PolygonShape>> _availablePlace;
    Ref<Object> _tempUnconstructed;
    std::function<void()> _onComplete;
    float _initialCameraScale = 0;
    bool _isViewCaught = false;
};

} // namespace greenhold::settlement
