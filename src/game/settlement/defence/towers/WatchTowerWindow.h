#pragma once

#include "engine/ui/Text.h"
#include "game/settlement/construction/BuildingWindow.h"

namespace greenhold {
class CameraController;
class Container;
} // namespace greenhold

namespace greenhold::settlement {

class AddWorkerComponent;
class RadiusDisplayer;
class WatchTower;

// A tower's damage and pace, and the worker who mans it; the camera brings the tower up above the window.
class WatchTowerWindow : public BuildingWindow {
public:
    void Inject(Container& container, CameraController& camera, RadiusDisplayer& radius);

private:
    Task<> LoadResources(Scope* operation) override;
    void UnloadResources() override;

    Ref<Text> _title;
    Ref<Text> _damage;
    Ref<Text> _attackSpeed;
    Ref<Text> _critChance;
    Ref<Text> _critMultiplier;
    Ref<AddWorkerComponent> _addWorkerComponent;

    CameraController* _camera = nullptr;
    RadiusDisplayer* _radius = nullptr;
    // Whose range shows while the window is open.
    Ref<Object> _shownTower;

    DESCRIBE(WatchTowerWindow, (BuildingWindow), _title, _damage, _attackSpeed, _critChance, _critMultiplier,
             _addWorkerComponent);
};

} // namespace greenhold::settlement
