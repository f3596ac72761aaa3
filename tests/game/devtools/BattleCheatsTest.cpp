/*
 * Plays a battle start through scripted taps and checks the speed-up button: it stays hidden while
 * the cheats asset is disabled, and when enabled one tap raises the time scale until the run ends.
 * The tests share the loaded asset, which the fixture sets on the way into battle and switches off
 * again afterwards.
 */
#include "engine/assets/Content.h"
#include "engine/base/Time.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/devtools/BattleCheats.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

class BattleCheatsTest : public GameTest {
protected:
    static BattleCheatsConfig& Config() { return Content::Load<BattleCheatsConfig>("balance/battle/cheats"); }
    // The asset outlives the game of a test.
    void TearDown() override {
        Config().IsEnabled = false;
        GameTest::TearDown();
    }
    void StartTheRun(bool enabled) {
        Enter("Main");
        // Set after entering Main but before the battle scene loads, so that the battle begins
        // with the wanted value.
        Config().IsEnabled = enabled;
        Play(R"(
tap MainPanel/BattleMapButton
wait 1
tap Shelter
until visible SettingOut/Road/Picture/Hint within 10
wait 0.5
tap 0.5 0.5
until scene New_Battle within 30
until visible SquadBuildingPanel/StartButton within 10
expect hidden speed-up
tap Zezeziv
wait 0.5
tap SquadBuildingPanel/StartButton
until visible GamePanel within 5
wait 1.5)");
    }
};

TEST_F(BattleCheatsTest, APlayersBattleHasNoSpeedUp) {
    StartTheRun(false);
    Play("expect hidden speed-up");
}

TEST_F(BattleCheatsTest, TheSpeedUpHurriesOneRunAndTheRunsEndSlowsItDown) {
    StartTheRun(true);
    Play("tap GamePanel/speed-up");
    EXPECT_EQ(Time::Scale(), Config().SpeedUpCheats.SpeedMultiplier);
    Play("wait 0.1\n expect hidden speed-up");
    Get<GameStatesManager>().GameOver();
    EXPECT_EQ(Time::Scale(), 1);
}

} // namespace
} // namespace greenhold::battle
