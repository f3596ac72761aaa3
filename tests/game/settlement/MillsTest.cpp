#include "engine/assets/Content.h"
#include "engine/render/Renderer.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/windows/WindowsInstallers.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/production/ManufactoryBuilding.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class MillsTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        Buy(EstateGroup::WOOD_STORAGE);
        Buy(EstateGroup::SAWMILL);
        DismissNewFeatures();
    }
    ManufactoryBuilding& Mill() {
        return *Get<Buildings>().GetBuildingPlace(EstateGroup::SAWMILL)->Owner().GetInChildren<ManufactoryBuilding>();
    }
    void TapBench() {
        Get<CameraController>().LookAt(Mill().Slot(0).Position(), 0.1f);
        Play("wait 0.5\n tap 0.5 0.5\n until visible SawmillWindow\n wait 1");
    }
    void Give(SupplyType type, int count) { Stored(type).PutImmediately(type, count); }
};

TEST_F(MillsTest, AWorkerWalksInAndSawsWoodIntoPlanksAlsoAfterARestart) {
    Give(SupplyType::Wood, 9);
    TapBench();
    Play("expect visible \"Lvl 2\"\n tap PlusButton\n wait 18");
    EXPECT_EQ(Stored(SupplyType::WoodPlanks).Count(), 1);

    // More workers than it has benches.
    Get<ISaveLoad>().Save("workers", OrderedMap<int, int>{{Mill().BuildingId(), 3}}, SaveGroup::Construction);
    Play("restart\n until scene Main\n wait 11");
    EXPECT_EQ(Mill().Workers.Count(), 1);
    EXPECT_EQ(Stored(SupplyType::WoodPlanks).Count(), 2);
}

TEST_F(MillsTest, ABenchWithoutABatchOfWoodIsCrossedOutUntilItHasOne) {
    // Keeps the other worker from gathering.
    Stored(SupplyType::Wood).SetCapacity(2);
    Give(SupplyType::Wood, 2);
    TapBench();
    Play("tap PlusButton\n tap SawmillWindow/CloseButton\n until visible NoLine\n wait 12");
    EXPECT_EQ(Stored(SupplyType::Wood).Count(), 2);
    EXPECT_EQ(Stored(SupplyType::WoodPlanks).Count(), 0);
    Stored(SupplyType::Wood).SetCapacity(20);
    Give(SupplyType::Wood, 1);
    Play("until hidden NoLine within 1");
}

TEST_F(MillsTest, OneDismissedAsSoonAsHeIsSeatedMakesNothing) {
    Give(SupplyType::Wood, 9);
    Get<WorkerToBuildingAssignator>().AddWorker(Mill(), true);
    Mill().Workers.Remove(Mill().Workers[0]);
    Play("wait 12");
    EXPECT_EQ(Stored(SupplyType::WoodPlanks).Count(), 0);
}

TEST_F(MillsTest, AWorkerMovesWithHisMill) {
    Get<WorkerToBuildingAssignator>().AddWorker(Mill(), false);
    Play("wait 12");
    Object& place = Get<Buildings>().GetBuildingPlace(EstateGroup::SAWMILL)->Owner();
    place.SetPosition(place.Position() + Vec3(8, 0, 0));
    Play("wait 1");
    const Object& worker = Get<LocationSurvivors>().SurvivorObjects.At(Mill().Workers[0])->Owner();
    EXPECT_LT(Distance(worker.Position(), Mill().Slot(0).Position()), 2);
}

// The rising mill has no benches yet: a tap on it is as a tap on nothing.
TEST_F(MillsTest, AMillThatIsStillRisingFromItsSiteOpensNoWindow) {
    Get<ConstructionSite>().StartConstruction(
        dynamic_cast<ConstructableEstateRecord&>(*Get<LevelEstates>().GetRecord("BRICKMILL_1")));
    Object& place = Get<Buildings>().GetBuildingPlace(EstateGroup::BRICKMILL)->Owner();
    const std::vector<ClickToOpenWindow*> taps = place.GetAllInChildren<ClickToOpenWindow>();
    ASSERT_FALSE(taps.empty());
    for (ClickToOpenWindow* tap : taps) tap->Execute({});
    Play("wait 1\n expect hidden SawmillWindow");
}

TEST_F(MillsTest, GemsAddUpToABenchLevelAndClosingTheWindowEndsTheBlinking) {
    Give(SupplyType::Gems, 40);
    TapBench();
    Play("tap InvestButton\n until visible \"40/100\"\n wait 0.2");
    Give(SupplyType::Gems, 70);
    Play("tap InvestButton\n tap SawmillWindow/CloseButton\n wait 1");
    EXPECT_EQ(Stored(SupplyType::Gems).Count(), 10);

    const Renderer& floor = *Mill().Slot(0).GetInChildren<Renderer>();
    const Colour emission = floor.Emission;
    Play("wait 0.7");
    EXPECT_EQ(floor.Emission, emission);

    Play("restart\n until scene Main");
    EXPECT_EQ(Mill().BenchLevels()[0], 1);
}

// Each mill keeps its benches under the key of its settings, as saves of earlier versions hold them.
TEST_F(MillsTest, EachMillRestoresItsBenchesFromItsOwnKey) {
    Buy(EstateGroup::BRICKMILL);
    ISaveLoad& saves = Get<ISaveLoad>();
    saves.Save("sawmill_benches", ManufactoryBuilding::PerBench{2}, SaveGroup::Estates);
    saves.Save("brickmill_benches", ManufactoryBuilding::PerBench{1, 3}, SaveGroup::Estates);
    saves.Save("brickmill_invested", ManufactoryBuilding::PerBench{0, 0, 7}, SaveGroup::Estates);
    Play("restart\n until scene Main");
    const auto brickMill = [this] {
        return Get<Buildings>().GetBuildingPlace(EstateGroup::BRICKMILL)->Owner().GetInChildren<ManufactoryBuilding>();
    };
    EXPECT_EQ(Mill().BenchLevels()[0], 2);
    EXPECT_EQ(brickMill()->BenchLevels()[0], 1);
    EXPECT_EQ(brickMill()->BenchLevels()[1], 3);
    EXPECT_EQ(brickMill()->InvestedToNextBench()[2], 7);
    EXPECT_EQ(brickMill()->Settings().Hero, HeroName::Rain);
}

// The sawmill as a mill that content alone adds would be: its work and its window are names that the code lacks.
class ContentNamedMillTest : public MillsTest {
protected:
    void SetUp() override {
        Settings.Scene = "Main";
        Game();
        Global<Content>().AddText("kinds/work-types", "assets: {Composting: {}}");
        Global<Content>().AddText("kinds/windows", "assets: {CompostWindow: {}}");
        auto& settings = Content::Load<ManufactorySettings>("balance/mills/sawmill");
        settings.WorkType = *ParseEnum<WorkType>("Composting");
        settings.Window = *ParseEnum<WindowKey>("CompostWindow");
        auto& windows = Content::Load<WindowsList>("balance/windows/list");
        windows.List[settings.Window] = windows.List[WindowKey::SawmillWindow];
        MillsTest::SetUp();
    }
};

TEST_F(ContentNamedMillTest, AWorkerTakesUpItsWorkAndATapOpensItsWindow) {
    Give(SupplyType::Wood, 9);
    TapBench();
    const WindowsManager& windows = Get<WindowsManager>();
    EXPECT_TRUE(windows.IsWindowOpenedOrOpening(Mill().Settings().Window));
    EXPECT_FALSE(windows.IsWindowOpenedOrOpening(WindowKey::SawmillWindow));
    Play("tap PlusButton\n wait 18");
    EXPECT_EQ(Stored(SupplyType::WoodPlanks).Count(), 1);
    EXPECT_EQ(Mill().Workers[0]->WorkTime(Mill().Settings().WorkType).ResultValue(), 1);
}

} // namespace
} // namespace greenhold::settlement
