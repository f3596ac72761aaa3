#include "game/settlement/survivors/FirstDeadWorkerSystem.h"

#include <limits>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/UIToggler.h"
#include "game/settlement/survivors/DyingWorkers.h"

namespace greenhold::settlement {
namespace {

// Before the other listeners of its trigger.
constexpr int ListenerOrder = -1000;
constexpr float Blow = 10000;
constexpr Vec3 MarkerOffset{0, 3, 0};
constexpr float CameraTime = 0.3f;
constexpr float CameraScale = 0.1f;

class FirstDeadWorkerSystemInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<FirstDeadWorkerSystem>(std::cref(*_config)).NonLazy();
    }

    FirstDeadWorkerConfig* _config = nullptr;

    DESCRIBE(FirstDeadWorkerSystemInstaller, (Installer), _config);
};

} // namespace

REGISTER(FirstDeadWorkerConfig);
REGISTER(FirstDeadWorkerSystemInstaller);

void FirstDeadWorkerConfig::Validate() const {
    if (!StartSystemTrigger || !WorkerDeadTrigger) throw Error("Both triggers are needed");
}

void FirstDeadWorkerSystem::Initialize() {
    if (!_triggers.IsHappened(*_config.StartSystemTrigger)) {
        _triggers.AddListener(*_config.StartSystemTrigger, this, &FirstDeadWorkerSystem::OnStart, ListenerOrder);
    } else if (!_triggers.IsHappened(*_config.WorkerDeadTrigger)) {
        // The game was closed during the staging, which is not staged again: without the death nobody could ever die.
        FinishInterruptedStaging();
    }
}

Task<> FirstDeadWorkerSystem::FinishInterruptedStaging() {
    co_await Delay(StartDelay);
    _triggers.Shoot(*_config.WorkerDeadTrigger);
}

void FirstDeadWorkerSystem::OnStart() {
    Stage();
    _triggers.RemoveListener(*_config.StartSystemTrigger, this, &FirstDeadWorkerSystem::OnStart);
}

Task<> FirstDeadWorkerSystem::Stage() {
    co_await Delay(StartDelay);
    // Without a common worker there is nobody to stage, but those who wait for the death still hear of it.
    InGameSurvivor* victim = PickVictim();
    if (!victim) {
        _triggers.Shoot(*_config.WorkerDeadTrigger);
        co_return;
    }
    _uiToggler.Toggle(false);
    Ref<InGameSurvivor> survivor(*victim);
    survivor->IsAgony = true;
    survivor->Hit(Blow, DamageType::Bullet);
    Ref<InWorldIndicator> marker(_indicators.CreateWorkerDieIndicator(survivor->Owner(), MarkerOffset));
    _camera.IsHardLocked = true;
    _camera.LookAtAndScale(survivor->Position(), CameraTime, CameraScale);

    co_await Delay(MarkerSeconds);
    _indicators.Remove(marker);
    if (survivor) _dyingWorkers.PermanentKill(*survivor);
    _triggers.Shoot(*_config.WorkerDeadTrigger);
    _camera.IsHardLocked = false;
    // Nothing else brings the UI back, and a settlement without it cannot be played.
    _uiToggler.Toggle(true);
}

InGameSurvivor* FirstDeadWorkerSystem::PickVictim() const {
    const auto& inGame = _survivors.InGame;
    for (auto each = inGame.end(); each != inGame.begin();)
        if ((*--each)->Soul().Data.IsCommonWorker) return &**each;
    return nullptr;
}

} // namespace greenhold::settlement
