/*
 * Plays the opening of a new game through to the settlement and checks what the launcher holds
 * back meanwhile. While a cutscene plays, buildings refuse to open and the craft button is hidden;
 * its end releases both and leaves the road's clouds parted. A restart or a skipped intro must
 * reach that same end without the scene.
 */
#include "game/settlement/cutscenes/CutscenesLauncher.h"

#include "engine/render/Renderer.h"
#include "game/settlement/construction/BuildingWindow.h"
#include "game/story/CloudsDissolver.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

struct CutscenesTest : GameTest {
    CutscenesTest() { Settings.SkipIntro = false; }
};

// The clouds part through a morph of the near mesh, where a weight of 100 is the fully opened
// road.
float OpenedRoadMouth(CloudsDissolver& clouds) {
    return clouds.Owner().Find("Near")->Require<Renderer>().GetMorphWeight(1);
}

// The first morning of a new game: it holds the settlement until a tap, parts the clouds over the road, and is not
// told again after a restart.
TEST_F(CutscenesTest, TheFirstMorningWaitsForATapOpensTheRoadAndIsToldOnce) {
    Play("until visible SkipButton within 7\n tap SkipButton\n until scene Main within 10\n wait 1");
    auto& launcher = Get<CutscenesLauncher>();
    EXPECT_TRUE(launcher.IsPlaying());
    // A building's tap, as the scene injects it.
    BuildingContentProvider building;
    building.Inject(&launcher);
    EXPECT_FALSE(building.CanOpen());
    // Eight seconds without a tap must not end the scene, so it waits for the player and not for a
    // timer.
    Play("wait 8\n expect visible \"Tap, and I'll show you something.\"\n expect hidden CraftButton");
    EXPECT_TRUE(launcher.IsPlaying());
    EXPECT_TRUE(Global<World>().ActiveScene().Root().Find("Repeat Camera"));

    Play("tap 0.5 0.5\n wait 3.5");
    auto& clouds = Get<CloudsDissolver>();
    EXPECT_FLOAT_EQ(OpenedRoadMouth(clouds), 100);
    Play("until visible CraftButton within 10\n wait 0.1\n expect log \"ftue: name=settlement-intro\"");
    EXPECT_FALSE(launcher.IsPlaying());
    EXPECT_TRUE(building.CanOpen());
    EXPECT_EQ(clouds.CurrentIndex, 1);

    Play("restart\n until scene Main\n wait 1\n expect visible CraftButton");
    EXPECT_FALSE(Get<CutscenesLauncher>().IsPlaying());
    for (const Ref<Cutscene>& cutscene : Get<CutscenesLauncher>().Instances())
        EXPECT_NE(cutscene->Owner().Name(), "settlement-intro");
    EXPECT_FLOAT_EQ(OpenedRoadMouth(Get<CloudsDissolver>()), 100);
}

TEST_F(CutscenesTest, AGameThatSkipsTheIntroLandsInTheSettlementWithTheRoadOpen) {
    // Overrides the fixture's constructor, and has to come before the first Play, which starts the
    // game.
    Settings.SkipIntro = true;
    Play("until scene Main\n wait 1\n expect visible CraftButton");
    EXPECT_FALSE(Get<CutscenesLauncher>().IsPlaying());
    EXPECT_EQ(Get<CloudsDissolver>().CurrentIndex, 1);
}

} // namespace
} // namespace greenhold::settlement
