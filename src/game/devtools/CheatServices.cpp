#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "game/battle/run/rewarded/AdditionalHeroes.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/time/LinearTimelineBehaviour.h"
#include "game/devtools/saves/DevSavesRunner.h"
#include "game/settlement/survivors/DyingWorkers.h"

namespace greenhold {

// Sets the speed of the game, which then holds across scenes. Owned by the project's context.
class TimeScaleCheats : public Service {
public:
    TimeScaleCheats() {
        for (const int scale : {0, 1, 3, 6})
            AddCheat(this, fmt::format("timeScale{}", scale), [scale] { Time::SetScale(static_cast<float>(scale)); });
    }
};

// Brings a supply delivery a game second from now. Owned by the settlement's context.
class SuppliesDeliveryCheats : public Service {
public:
    explicit SuppliesDeliveryCheats(LinearTimelineBehaviour& timeline) {
        const auto offer = [&](std::string id, TimelineEventType type) {
            AddCheat(this, std::move(id), [&timeline, type] { timeline.CheatStartOccasion(type); });
        };
        offer("cow-event", TimelineEventType::CowDelivery);
        offer("copter-event", TimelineEventType::CopterDelivery);
        offer("balloon-event", TimelineEventType::BalloonDelivery);
        offer("waterbox-event", TimelineEventType::WaterDelivery);
    }
};

// Kills the worker who came last, for good. Owned by the settlement's context.
class DyingWorkersCheats : public Service {
public:
    explicit DyingWorkersCheats(Container& container) {
        // A settlement where nobody dies has nobody to kill.
        if (auto* dying = container.TryResolve<settlement::DyingWorkers>())
            AddCheat(this, "killworker", [dying] { dying->KillWorkersImmediately(); });
    }
};

// Marks the settlement's golem as working, which lets the battles hand over the battle robot. Owned by the
// settlement's context.
class GolemCheats : public Service {
public:
    explicit GolemCheats(ISaveLoad& saves) {
        AddCheat(this, "golem-active", [&saves] {
            saves.Save(battle::BattleRobotActivatedCondition::GolemActiveKey, true, SaveGroup::Pets);
        });
    }
};

class ProjectCheatsInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<TimeScaleCheats>().NonLazy();
        container.Bind<DevSavesStartup>();
    }

    DESCRIBE(ProjectCheatsInstaller, (Installer));
};
REGISTER(ProjectCheatsInstaller);

class SettlementCheatsInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<SuppliesDeliveryCheats>().NonLazy();
        container.Bind<DyingWorkersCheats>().NonLazy();
        container.Bind<GolemCheats>().NonLazy();
    }

    DESCRIBE(SettlementCheatsInstaller, (Installer));
};
REGISTER(SettlementCheatsInstaller);

} // namespace greenhold
