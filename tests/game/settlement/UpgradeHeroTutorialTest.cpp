#include "engine/assets/Content.h"
#include "engine/ui/PointerSystem.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/heroes/UpgradeHeroPanel.h"
#include "game/campaign/progression/MainEntryPlace.h"
#include "game/campaign/shop/ShopWidgets.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/tutorials/UpgradeHeroTutorial.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using Stage = UpgradeHeroTutorial::Stage;

class UpgradeHeroTutorialTest : public TownTest {
protected:
    UpgradeHeroTutorial& Walk() { return Get<UpgradeHeroTutorial>(); }
    void Give(SupplyType type, int count) { Stored(type).PutImmediately(type, count); }
    // The heroes are presented first; the walk begins as their popup closes.
    void Fire() {
        Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/campaign/HeroLevelLesson"));
        Play(
            "until visible NewFeatureUnlockedPopup/Body/Heroes within 3\n wait 0.5\n tap "
            "NewFeatureUnlockedPopup/Backdrop\n until hidden NewFeatureUnlockedPopup within 5");
    }
    // Whether a touch on it would reach it now.
    bool Takes(std::string_view path) { return Takes(Named<Rect>(path).Owner()); }
    bool Takes(const Object& object) { return Global<PointerSystem>().Admits(&object); }
    // The settlement's lessons, which would name another step than the hand's.
    bool LessonsShown() { return Get<TutorialUI>().Owner().Require<CanvasGroup>().Alpha > 0; }
    Object& CloseButton() { return Get<HeroesShopPanels>().Resources->CloseButton().Owner(); }
    Object& LevelButton() { return Get<HeroesShopPanels>().Upgrade->LevelButton().Owner(); }
    UpgradeHeroRecord Saved() { return UpgradeHeroRecord::Load(Get<ISaveLoad>()); }
};

// The hand leads from the heroes button to Zezeziv, his level and out; at each stage only its target takes a touch,
// and a player with caps for many levels is taught one.
TEST_F(UpgradeHeroTutorialTest, OnlyWhatTheHandPointsAtTakesATouchUntilTheShopIsClosed) {
    Get<HeroesStorage>().UnlockHero(HeroName::Friday);
    Give(SupplyType::Caps, 5000);
    Play("wait 1");
    Fire();
    Play("wait 0.5");
    EXPECT_EQ(Walk().CurrentStage(), Stage::OpenShop);
    EXPECT_TRUE(Takes("BottomBar/CraftButton")) << "the walk waits a second before it takes over";
    Play("wait 0.7");
    EXPECT_FALSE(Takes("BottomBar/CraftButton"));
    EXPECT_FALSE(Takes("RightBar/TasksButton"));
    EXPECT_TRUE(Takes("BottomBar/HeroesShopButton"));
    ASSERT_TRUE(Walk().Hand());
    EXPECT_FALSE(LessonsShown());

    Play("tap HeroesShopButton\n wait 0.5");
    EXPECT_EQ(Walk().CurrentStage(), Stage::SelectCard);
    EXPECT_FALSE(Takes("Squad/Friday"));
    EXPECT_FALSE(Takes(CloseButton()));
    EXPECT_TRUE(Takes("Squad/Zezeziv"));

    Play("tap Squad/Zezeziv\n wait 0.8");
    EXPECT_EQ(Walk().CurrentStage(), Stage::Upgrade);
    EXPECT_FALSE(Takes(CloseButton()));
    Play("tap LevelButton\n wait 0.8");
    EXPECT_EQ(Get<HeroesStorage>().AllHeroes().At(HeroName::Zezeziv)->Level, 2);
    EXPECT_EQ(Walk().CurrentStage(), Stage::Exit);
    EXPECT_FALSE(Takes(LevelButton())) << "one level is the lesson";

    Play("tap ResourcesBar/CloseButton\n wait 0.8");
    EXPECT_EQ(Walk().CurrentStage(), Stage::UpgradeNewOrExit);
    EXPECT_TRUE(Takes("Squad/Zezeziv")) << "a hero who can be raised further may be opened again";
    Play("tap ResourcesBar/CloseButton\n wait 0.5");
    EXPECT_EQ(Walk().CurrentStage(), Stage::Finished);
    EXPECT_FALSE(Walk().Hand());
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    EXPECT_TRUE(LessonsShown());
    EXPECT_TRUE(Saved().IsCompleted);

    Play("restart\n until scene Main\n wait 2");
    EXPECT_EQ(Walk().CurrentStage(), Stage::Waiting);
    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

// A player who opens another hero from the list is taken through his level too, and then out.
TEST_F(UpgradeHeroTutorialTest, AnotherHeroOpenedFromTheListIsRaisedUnderTheHandToo) {
    Get<HeroesStorage>().UnlockHero(HeroName::Friday);
    Give(SupplyType::Caps, 5000);
    Fire();
    Play(R"(wait 1.5
            tap HeroesShopButton
            wait 0.5
            tap Squad/Zezeziv
            wait 0.8
            tap LevelButton
            wait 0.8
            tap ResourcesBar/CloseButton
            wait 0.8
            tap Squad/Friday
            wait 0.8)");
    EXPECT_EQ(Walk().CurrentStage(), Stage::Upgrade);
    Play(
        "tap LevelButton\n wait 0.8\n tap ResourcesBar/CloseButton\n wait 0.8\n tap ResourcesBar/CloseButton\n wait "
        "0.5");
    EXPECT_EQ(Get<HeroesStorage>().AllHeroes().At(HeroName::Friday)->Level, 2);
    EXPECT_EQ(Walk().CurrentStage(), Stage::Finished);
}

// A window or a popup over the main panel is the player's to close while the hand waits on the heroes button.
TEST_F(UpgradeHeroTutorialTest, AWindowOverTheMainPanelKeepsItsButtons) {
    Play("wait 1\n tap MainPanel/CraftButton\n until visible CraftWindow/Frame/CloseButton\n wait 0.5");
    Fire();
    Play("wait 1.5");
    ASSERT_EQ(Walk().CurrentStage(), Stage::OpenShop);
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    Play("tap CraftWindow/Frame/CloseButton\n until hidden CraftWindow\n wait 0.5");
    EXPECT_FALSE(Takes("BottomBar/CraftButton")) << "with the window gone the walk holds again";
}

// Without the caps for a level the walk does not wait on a button that cannot be pressed.
TEST_F(UpgradeHeroTutorialTest, APlayerWhoCannotPayIsLedStraightOut) {
    Stored(SupplyType::Caps).Remove(Stored(SupplyType::Caps).Count());
    Fire();
    Play("wait 1.5\n tap HeroesShopButton\n wait 0.5\n tap Squad/Zezeziv\n wait 0.8");
    EXPECT_EQ(Walk().CurrentStage(), Stage::Exit);
    Play("tap ResourcesBar/CloseButton\n wait 0.8\n tap ResourcesBar/CloseButton\n wait 0.5");
    EXPECT_EQ(Walk().CurrentStage(), Stage::Finished);
}

// A kill at any stage leaves no lock behind, and the walk, once its trigger has fired, does not come back.
class UpgradeHeroTutorialKillTest : public UpgradeHeroTutorialTest,
                                    public testing::WithParamInterface<std::pair<const char*, Stage>> {};

TEST_P(UpgradeHeroTutorialKillTest, AKillAtAnyStageLeavesThePlayerFree) {
    const auto& [walk, stage] = GetParam();
    Give(SupplyType::Caps, 5000);
    Fire();
    Play(walk);
    ASSERT_EQ(Walk().CurrentStage(), stage);
    Play("kill\n until scene Main\n wait 2");
    EXPECT_EQ(Walk().CurrentStage(), Stage::Waiting);
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    EXPECT_FALSE(Saved().IsCompleted);
    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

INSTANTIATE_TEST_SUITE_P(
    Stages, UpgradeHeroTutorialKillTest,
    testing::Values(
        std::pair{"wait 1.5", Stage::OpenShop},
        std::pair{"wait 1.5\n tap HeroesShopButton\n wait 0.5", Stage::SelectCard},
        std::pair{"wait 1.5\n tap HeroesShopButton\n wait 0.5\n tap Squad/Zezeziv\n wait 0.8", Stage::Upgrade},
        std::pair{
            "wait 1.5\n tap HeroesShopButton\n wait 0.5\n tap Squad/Zezeziv\n wait 0.8\n tap LevelButton\n wait 0.8",
            Stage::Exit},
        std::pair{
            "wait 1.5\n tap HeroesShopButton\n wait 0.5\n tap Squad/Zezeziv\n wait 0.8\n tap LevelButton\n wait 0.8\n "
            "tap ResourcesBar/CloseButton\n wait 0.8",
            Stage::UpgradeNewOrExit}));

// A lost battle that sends the player to raise a hero: the walk meets him on the list and takes him back to battle.
TEST_F(UpgradeHeroTutorialTest, APlayerSentByALostBattleIsLedFromTheListAndBackToTheBattle) {
    Give(SupplyType::Caps, 5000);
    Get<ScenesSwitcher>().FromMainToBattle();
    Play("until scene New_Battle within 30");
    // What the defeat screen's way to the heroes does.
    UpgradeHeroRecord::MarkStarted(Get<ISaveLoad>());
    Get<MainEntryPlaceSaver>().SetEntryPlace(MainEntryPlaceType::HeroList);
    Get<ScenesSwitcher>().FromBattleToMain();
    Play("until scene Main within 30\n wait 1");
    EXPECT_EQ(Walk().CurrentStage(), Stage::SelectCard);
    EXPECT_TRUE(Takes("Squad/Zezeziv"));
    Play(R"(tap Squad/Zezeziv
            wait 0.8
            tap LevelButton
            wait 0.8
            tap ResourcesBar/CloseButton
            wait 0.8
            tap ResourcesBar/CloseButton
            until scene New_Battle within 30)");
    EXPECT_TRUE(Saved().IsCompleted);
}

} // namespace
} // namespace greenhold::settlement
