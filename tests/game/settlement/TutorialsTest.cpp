#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/defence/Enemy.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/tutorials/TutorialSteps.h"
#include "game/settlement/tutorials/TutorialUI.h"
#include "game/settlement/tutorials/TutorialsRunner.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class TutorialsTest : public TownTest {
protected:
    TutorialsRunner& Runner() { return Get<TutorialsRunner>(); }
    Object& Hand() { return Get<TutorialUI>().HandInstance().Owner(); }
    std::vector<int> Saved() { return Get<ISaveLoad>().Load("Tutorials", std::vector<int>(), SaveGroup::Observers); }
    std::string CurrentName() { return Runner().CurrentStep() ? Runner().CurrentStep()->Data.Name() : ""; }
    void Restart() { Play("restart\n until scene Main\n wait 0.5"); }
    void BuildWoodStoreAndStartWorkbench() {
        Play(R"(wait 1
                tap MainPanel/CraftButton
                until visible CraftWindow/BuildButton
                tap CraftWindow/BuildButton
                until save Estates CAMPFIRE_1 == true within 60
                until visible Notifications/notification within 5
                tap Notifications/notification
                wait 2
                tap MainPanel/CraftButton
                wait 1.5
                tap CraftWindow/BuildButton
                until save Estates WOOD_STORAGE_1 == true within 90)");
        DismissNewFeatures();
        Play("wait 1\n tap MainPanel/CraftButton\n wait 1.5\n tap CraftWindow/BuildButton\n wait 0.5");
    }
};

TEST_F(TutorialsTest, TheWorkbenchTeachesTheTapThatHurriesAWorker) {
    BuildWoodStoreAndStartWorkbench();
    auto& accelerator = Get<SurvivorsAccelerator>();
    InGameSurvivor& first = *Get<LocationSurvivors>().InGame[0];
    ASSERT_TRUE(Hand().IsActive());
    EXPECT_TRUE(accelerator.IndicatorTutorialMode);
    EXPECT_EQ(Hand().Require<ToWorldAttacher>().Offset, Vec3(0, 3, 0));
    first.Owner().SetName("First");
    Play("until visible First within 20\n tap First\n wait 0.2");
    EXPECT_FALSE(Hand().IsActive());
    auto& side = Get<SurvivorAcceleratorTutorialRunner>();
    // The hurried worker answers each tap until his third line.
    for (int tap = 0; tap < 4 && side.IsRunning(); ++tap) Play("wait 4.5\n tap First");
    Play("wait 4");
    EXPECT_TRUE(side.IsCompleted());
    EXPECT_FALSE(accelerator.IndicatorTutorialMode);
    EXPECT_THAT(Saved(), testing::ElementsAre(1, 2));
    Restart();
    EXPECT_TRUE(Get<SurvivorAcceleratorTutorialRunner>().IsCompleted());
}

} // namespace
} // namespace greenhold::settlement
