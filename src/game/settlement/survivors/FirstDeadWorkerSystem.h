#pragma once

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {
class CameraController;
class GameObserver;
class GameObserversUpdater;
class InWorldIndicatorsFactory;
class UIToggler;
} // namespace greenhold

namespace greenhold::settlement {

class DyingWorkers;
class InGameSurvivor;
class LocationSurvivors;

struct FirstDeadWorkerConfig : Asset {
    // Starts the staging.
    GameObserver* StartSystemTrigger = nullptr;
    // A kind that only this fires, when the staging is over.
    GameObserver* WorkerDeadTrigger = nullptr;

    void Validate() const;
    DESCRIBE(FirstDeadWorkerConfig, (Asset), StartSystemTrigger, WorkerDeadTrigger);
};

// Stages the first death of a worker, once per save: the UI goes, the camera closes in on a common worker struck down
// under a death marker, and five seconds later it dies for good. Owned by the settlement context.
class FirstDeadWorkerSystem : public Service, public IInitializable {
public:
    static constexpr float StartDelay = 0.25f;
    static constexpr float MarkerSeconds = 5;

    FirstDeadWorkerSystem(const FirstDeadWorkerConfig& config, DyingWorkers& dyingWorkers, CameraController& camera,
                          LocationSurvivors& survivors, UIToggler& uiToggler, InWorldIndicatorsFactory& indicators,
                          GameObserversUpdater& triggers)
        : _config(config),
          _dyingWorkers(dyingWorkers),
          _camera(camera),
          _survivors(survivors),
          _uiToggler(uiToggler),
          _indicators(indicators),
          _triggers(triggers) {}

    void Initialize() override;

private:
    void OnStart();
    Task<> Stage();
    Task<> FinishInterruptedStaging();
    InGameSurvivor* PickVictim() const;

    const FirstDeadWorkerConfig& _config;
    DyingWorkers& _dyingWorkers;
    CameraController& _camera;
    LocationSurvivors& _survivors;
    UIToggler& _uiToggler;
    InWorldIndicatorsFactory& _indicators;
    GameObserversUpdater& _triggers;
};

} // namespace greenhold::settlement
