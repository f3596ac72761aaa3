/*
 * Binds the settlement's construction services, among them small observers that turn the site's
 * events into feedback, analytics, camera moves and cloud uploads. The observers do their work in
 * subscriptions made in their constructors, and capture other services by reference, so those have
 * to live as long as the subscriptions. The installer also sets the order in which the buildings,
 * the destructible ones and the saves take their turn. Its `_saves` switch decides whether moved
 * places and the site itself are saved.
 */
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/saves/CloudSaves.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserver.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/CentralBuilding.h"
#include "game/settlement/construction/ConstructionOverlay.h"
#include "game/settlement/construction/ConstructionSaves.h"
#include "game/settlement/construction/ConstructionSettings.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/survivors/RestPoints.h"

// The first four only follow the site. All are owned by the settlement's context.
namespace greenhold::settlement {
namespace {

class ConstructionFeedbacks : public Service {
public:
    ConstructionFeedbacks(ConstructionSite& site, Feedbacks& feedbacks) {
        site.StateChanged.Subscribe(this, [&feedbacks](ConstructionState state) {
            // States other than these three play nothing.
            if (state == ConstructionState::Delivering) feedbacks.Play(FeedbackType::StartGatheringForConstruction);
            if (state == ConstructionState::Construction) feedbacks.Play(FeedbackType::ConstructionStep);
            if (state == ConstructionState::Confirmation) feedbacks.Play(FeedbackType::FinishConstruction);
        });
    }
};

class ConstructionAnalytics : public Service {
public:
    ConstructionAnalytics(ConstructionSite& site, GameTimeService& time) {
        site.Started.Subscribe(this, [&site, &time] {
            // A new site starts at the current second of play. With a start of 100 and the clock
            // at 160, the site counts as resumed, and its start is not reported again.
            const bool isResumed = site.StartTimeInSeconds() != time.ElapsedSeconds;
            if (!isResumed) CustomEvents::ConstructionStart(std::string(site.Target()->Estate->Name()));
        });
        site.Finished.Subscribe(this, [&site, &time](EstateRecord& record) {
            // The duration is in seconds of play: started at 100 and finished at 160, a building
            // is reported with 60.
            CustomEvents::ConstructionFinished(std::string(record.Estate->Name()),
                                               time.ElapsedSeconds - site.StartTimeInSeconds());
        });
    }
};

class CameraLookAtConstructionSite : public Service {
public:
    CameraLookAtConstructionSite(ConstructionSite& site, CameraController& camera, const ConstructionSettings& settings,
                                 const IObserversState& triggers) {
        const auto look = [&site, &camera] {
            // Without a view of the site the camera stays where it is.
            if (const ConstructionSiteView* view = site.CurrentSiteView()) camera.LookAt(view->Owner().Position(), 1);
        };
        site.Started.Subscribe(this, look);
        site.Finished.Subscribe(this, [look, &settings, &triggers] {
            // Checked at each finish, so the condition takes effect as soon as it has happened;
            // the look at the start does not depend on it.
            if (!triggers.IsHappened(*settings.DisableCameraLookAtAfterConstructionCondition)) look();
        });
    }
};

// A finished building is worth an upload. It goes up with the seconds that its files hold, not the clock's: a copy
// that claimed more would win over local files written after it.
class CloudSavesForceSync : public Service {
public:
    CloudSavesForceSync(ConstructionSite& site, ICloudSaveService& cloud) {
        // `SavedPlaytime` is read at each finish, not once when the service is made.
        site.Finished.Subscribe(this, [&cloud] { cloud.Commit(SavedPlaytime()); });
    }
};

class ConstructionInstaller : public Installer {
public:
    void Validate() const {
        // `Install` dereferences these three; `_saves` has a default and needs no check.
        if (!_settings || !_buildingDistributorConfig || !_centralBuilding)
            throw Error("it needs settings, a buildingDistributorConfig and a centralBuilding");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_settings);
        container.Bind<ConstructionSite>();
        container.Bind<Buildings>().WithOrder(Buildings::Order);
        container.BindInstance(*_buildingDistributorConfig);
        container.Bind<BuildingDistributor>();
        container.BindInstance(*_centralBuilding);
        container.Bind<BuildingsBuiltTracker>().WithOrder(52000);
        // This and the other `NonLazy` services act only through what they subscribe to when
        // constructed, and nothing in the installer asks for them.
        container.Bind<CameraLookAtConstructionSite>().NonLazy();
        container.Bind<ConstructionAnalytics>().NonLazy();
        container.Bind<BuildingMover>();
        container.Bind<ConstructionOverlay>();
        // Three steps in turn: `Buildings` at its own order, these one later, and their saves one
        // later still.
        container.Bind<DestructibleBuildings>().WithOrder(Buildings::Order + 1);
        container.Bind<DestructibleBuildingsSaves>();
        BindSavesExecutionOrder<DestructibleBuildingsSaves>(container, Buildings::Order + 2);
        container.Bind<ConstructionFeedbacks>().NonLazy();
        container.Bind<ConstructionPricesManager>();
        container.Bind<CloudSavesForceSync>().NonLazy();
        // The saves of the destructible buildings are bound above, whatever this switch says.
        if (!_saves) return;

        // The places move first, so that a resumed site stands where its building will.
        container.Bind<MovedBuildingsSaves>();
        // Has the same order as the site's saves below, so the sequence of the bindings matters:
        // keep this pair ahead.
        BindSavesExecutionOrder<MovedBuildingsSaves>(container, Buildings::Order);
        container.Bind<ConstructionSiteSaves>();
        BindSavesExecutionOrder<ConstructionSiteSaves>(container, Buildings::Order);
    }

    ConstructionSettings* _settings = nullptr;
    bool _saves = true;
    BuildingDistributorConfig* _buildingDistributorConfig = nullptr;
    Ref<CentralBuilding> _centralBuilding;

    DESCRIBE(ConstructionInstaller, (Installer), _settings, _saves, _buildingDistributorConfig, _centralBuilding);
};

REGISTER(ConstructionInstaller);

} // namespace
} // namespace greenhold::settlement
