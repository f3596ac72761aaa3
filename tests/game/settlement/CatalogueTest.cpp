#include "game/core/time/GameTimeService.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/construction/CraftWindowItem.h"
#include "game/settlement/cutscenes/CutscenesLauncher.h"
#include "game/settlement/defence/Enemies.h"
#include "game/settlement/defence/boss/BossRaidRunner.h"
#include "game/settlement/production/WorkerToBuildingAssignator.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

constexpr int Minute = 60;
constexpr float TapDamage = 5;

// A player who builds the catalogue in its order through the build menu, wins each part when it is due, taps dead the
// enemies that come, sends a rifleman up the first watch tower when the armoured boss comes, and otherwise only keeps
// the mills going.
class CatalogueTest : public GameTest {
protected:
    int Now() { return Get<GameTimeService>().ElapsedSeconds; }

    // Gives the seconds that it took.
    int Build(const ConstructableEstateRecord& record) {
        const int start = Now();
        LevelEstates& estates = Get<LevelEstates>();
        for (Estate* condition : estates.UnmetRequirements(record))
            if (condition->Group() == EstateGroup::CLEAR_EXPEDITION) estates.Buy(*condition);

        Get<WindowsManager>().Open(WindowKey::CraftWindow, std::make_shared<CraftWindowContent>(record.Estate));
        Play("wait 1");
        const CraftWindowItem* cell = Get<CraftWindow>().GetCraftWindowItemByEstate(*record.Estate);
        if (!cell || !cell->CraftButtonRect().Owner().IsActive())
            throw Error("{} is not offered", record.Estate->Name());
        cell->CraftButtonRect().Owner().Require<Button>().Click();
        if (Get<BuildingMover>().View()) Play("wait 1\n tap ApproveButton");

        int delivering = 0;
        while (!estates.IsObtained(*record.Estate)) {
            if (Now() - start > 10 * Minute) throw Error("{} is stuck: {}", record.Estate->Name(), Delivered());
            StaffMills();
            StaffTower();
            FightOff();
            Play("wait 1");
            delivering += Get<ConstructionSite>().State() == ConstructionState::Delivering;
        }
        fmt::print("{:3}:{:02} {:22} {:4} s, {} s of them delivering\n", Now() / Minute, Now() % Minute,
                   record.Estate->Name(), Now() - start, delivering);
        return Now() - start;
    }

    // A tap a second on each enemy in the settlement.
    void FightOff() {
        for (Destructible* enemy : Get<Enemies>().GetEnemies()) enemy->Hit(TapDamage, DamageType::PlayerTap, {});
    }

    // Nobody goes to a mill unasked, and while the site waits only a storage's own worker brings the mill its supply.
    void StaffMills() {
        using enum EstateGroup;
        for (const auto& [mill, storage] : {std::pair(SAWMILL, WOOD_STORAGE), std::pair(BRICKMILL, STONE_STORAGE)}) {
            if (Get<LevelEstates>().GetGroupLevel(mill) == 0) continue;
            GiveOneWorker(mill);
            GiveOneWorker(storage);
        }
    }

    // Taps cannot pierce the boss's plates; the tower's shots can.
    void StaffTower() {
        if (Get<BossRaidRunner>().IsActive && Get<LevelEstates>().GetGroupLevel(EstateGroup::WATCH_TOWER_1) > 0)
            GiveOneWorker(EstateGroup::WATCH_TOWER_1);
    }

    void GiveOneWorker(EstateGroup group) {
        auto& building = *Get<Buildings>().GetBuildingPlace(group)->Owner().GetInChildren<IBuildingWithWorker>();
        if (building.Workers.Count() == 0) Get<WorkerToBuildingAssignator>().AddWorker(building, false);
    }

    std::string Delivered() {
        std::string text;
        for (const auto& [type, storage] : Get<ConstructionSite>().Storages())
            text += fmt::format("{} {}/{} ", type, storage->Count(), storage->Capacity());
        return text;
    }
};

TEST_F(CatalogueTest, SlowEveryEstateCanBeBuiltInAnEvening) {
    Enter("Main");
    // The story is played elsewhere: this player only builds, and would wait on a cutscene's taps.
    for (const Ref<Cutscene>& cutscene : Get<CutscenesLauncher>().Instances()) Destroy(cutscene->Owner());
    for (const EstateRecord* each : Get<LevelEstates>().GetAllRecords()) {
        const auto* record = dynamic_cast<const ConstructableEstateRecord*>(each);
        if (!record) continue;
        const bool isEarly = Now() < 10 * Minute;
        const int seconds = Build(*record);
        if (isEarly) EXPECT_LE(seconds, 45) << record->Estate->Name();
    }
    EXPECT_THAT(Now() / Minute, testing::AllOf(testing::Ge(120), testing::Le(180)));
}

} // namespace
} // namespace greenhold::settlement
