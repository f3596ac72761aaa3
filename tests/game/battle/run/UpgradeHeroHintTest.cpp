#include "engine/ui/PointerSystem.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/UpgradeHeroHint.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

// A battle of the campaign lost at once, with the heroes shop's walkthrough as the saves have it.
class UpgradeHeroHintTest : public GameTest {
protected:
    void Lose(UpgradeHeroRecord record) {
        Enter("Main");
        Get<ISaveLoad>().Save(UpgradeHeroRecord::Key, record);
        Get<ScenesSwitcher>().FromMainToBattle();
        Play("until scene New_Battle within 30");
        Play("tap Cards/Scroller/Content/Zezeziv\n tap SquadBuildingPanel/StartButton\n wait 1.1");
        Get<GameStatesManager>().GameOver();
    }
    GameOverPanel& Panel() { return *Get<UIFactory>().FindItem<GameOverPanel>(); }
    Object& Row() { return Panel().UpgradeHeroRow()->GetButton().Owner(); }
    bool Takes(const Object& object) { return Global<PointerSystem>().Admits(&object); }
    Object& FreeButton() { return *Panel().Owner().Find("FreeButton"); }
    UpgradeHeroRecord Saved() { return UpgradeHeroRecord::Load(Get<ISaveLoad>()); }
    // Home by the way that the paid reward takes, not by the row.
    void LeaveBattle() {
        Get<ScenesSwitcher>().FromBattleToMain();
        Play("until scene Main within 30");
    }
};

TEST_F(UpgradeHeroHintTest, AfterAMomentOnlyTheUpgradeRowTakesATouchAndAHandPointsAtIt) {
    Lose({});
    Play("wait 0.2");
    EXPECT_EQ(Get<BattleUpgradeHeroTutorial>().Hand(), nullptr);
    Play("wait 0.2");
    ASSERT_NE(Get<BattleUpgradeHeroTutorial>().Hand(), nullptr);
    // Once the panel has come in, and for as long as it shows.
    for (int i = 0; i < 3; ++i) {
        Play("wait 1");
        EXPECT_TRUE(Takes(Row())) << i;
        EXPECT_FALSE(Takes(FreeButton())) << i;
    }
    EXPECT_FALSE(Saved().IsStarted) << "marked as the scene ends";
}

// Whichever way the lost battle is left, the settlement goes on with the walkthrough.
TEST_F(UpgradeHeroHintTest, LeavingALostBattleMarksTheWalkthroughStarted) {
    Lose({});
    Play("wait 1");
    LeaveBattle();
    EXPECT_TRUE(Saved().IsStarted);
    EXPECT_FALSE(Saved().IsCompleted);
}

TEST_F(UpgradeHeroHintTest, ACompletedWalkthroughLeavesThePanelFreeAndTheRecordAsItWas) {
    Lose({.IsCompleted = true});
    Play("wait 1");
    EXPECT_EQ(Get<BattleUpgradeHeroTutorial>().Hand(), nullptr);
    EXPECT_TRUE(Takes(FreeButton()));
    LeaveBattle();
    EXPECT_TRUE(Saved().IsCompleted);
    EXPECT_FALSE(Saved().IsStarted);
}

} // namespace
} // namespace greenhold::battle
