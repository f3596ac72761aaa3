#include "engine/ui/PointerSystem.h"
#include "game/campaign/chests/AllChestRewardsPanel.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/tutorials/OpenChestTutorial.h"
#include "game/settlement/tutorials/TutorialSteps.h"
#include "game/settlement/tutorials/TutorialsRunner.h"
#include "game/settlement/tutorials/UpgradeHeroTutorial.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using Steps = ShopTutorialStep::Steps;

constexpr const char* ToShop = "wait 1.5\n tap MainPanel/TreasuresShopButton\n wait 0.8";
constexpr const char* ToPopup =
    "wait 1.5\n tap MainPanel/TreasuresShopButton\n wait 0.8\n tap Content/RareChest\n wait 1";
constexpr const char* ToOpening =
    "wait 1.5\n tap MainPanel/TreasuresShopButton\n wait 0.8\n tap Content/RareChest\n wait 1\n tap "
    "ShopChestPopup/BuyButton\n wait 0.5";

class ShopTutorialStepTest : public TownTest {
protected:
    // Null unless the shop's lesson runs.
    ShopTutorialStep* Step() { return dynamic_cast<ShopTutorialStep*>(Get<TutorialsRunner>().CurrentStep()); }
    Steps State() { return Step() ? Step()->State() : Steps::FinishStep; }
    bool IsDone() {
        auto& runner = Get<TutorialsRunner>();
        return std::ranges::any_of(runner.Completed(),
                                   [](const TutorialStepData* data) { return data->ClassType == "ShopTutorialStep"; });
    }
    // The first battles won, and the popups of the chests and what else they open let by: the lesson waits for them.
    void WinBattles(int count = 1) {
        Play(fmt::format("wait 1\n cheat battle-set-level {}", count + 1));
        Play(
            "until visible NewFeatureUnlockedPopup/Body/Shop within 10\n wait 1\n tap "
            "NewFeatureUnlockedPopup/Backdrop\n"
            "until hidden NewFeatureUnlockedPopup within 5");
        DismissNewFeatures();
    }
    // Whether a touch on it would reach it now.
    bool Takes(std::string_view path) { return Takes(Named<Rect>(path).Owner()); }
    bool Takes(const Object& object) { return Global<PointerSystem>().Admits(&object); }
    OpenChestSequence& Opening() { return *Get<TreasureShop>().Sequence(); }
    Window& Shop() { return Get<WindowsManager>().GetWindow(WindowKey::ShopWindow); }
    Window& Popup() { return Get<WindowsManager>().GetWindow(WindowKey::ShopChestPopup); }
};

// The hand leads from the shop button to the free Rare chest, its popup's button, the extra card, which is free, and
// the confirm button; at each step only its target takes a touch, and once it is over the settlement is the player's
// again for good.
TEST_F(ShopTutorialStepTest, OnlyWhatTheHandPointsAtTakesATouchUntilTheChestIsOpened) {
    WinBattles();
    Play("wait 0.5");
    ASSERT_EQ(State(), Steps::ShopButtonStep);
    EXPECT_TRUE(Takes("BottomBar/CraftButton")) << "the lesson waits a second before it takes over";
    Play("wait 0.7");
    EXPECT_FALSE(Takes("BottomBar/CraftButton"));
    EXPECT_FALSE(Takes("BottomBar/HeroesShopButton"));
    EXPECT_TRUE(Takes("BottomBar/TreasuresShopButton"));
    EXPECT_TRUE(Named<Rect>("BottomBar/TutorialHand").Owner().IsActiveInHierarchy());

    Play("tap MainPanel/TreasuresShopButton\n wait 0.8");
    EXPECT_EQ(State(), Steps::ChestCardStep);
    EXPECT_FALSE(Takes("Content/EpicChest"));
    EXPECT_FALSE(Takes("ShopWindow/Safe/Resources/CloseButton"));
    EXPECT_TRUE(Takes("Content/RareChest"));

    Play("tap Content/RareChest\n wait 1");
    EXPECT_EQ(State(), Steps::PresentationPopupStep);
    EXPECT_TRUE(Named<Rect>("Offer/TutorialHand").Owner().IsActiveInHierarchy());

    Play("tap ShopChestPopup/BuyButton\n wait 0.5");
    EXPECT_EQ(State(), Steps::AdsButtonStep);
    EXPECT_TRUE(Takes(*Opening().Owner().Find("SkipButton"))) << "every tap of the opening is the player's";
    Play("tap SkipButton\n until visible additional-card/Buttons/FreeButton within 10\n wait 1.5");
    AdditionalChestCardReward& extra = *Opening().Summary().AdditionalCard();
    EXPECT_FALSE(extra.Owner().Find("Buttons/AdButton")->IsActiveInHierarchy()) << "the lesson's extra card is free";
    ASSERT_TRUE(Step()->AdsButtonHand());
    EXPECT_TRUE(Step()->AdsButtonHand()->Owner().IsActiveInHierarchy());

    Play("tap additional-card/Buttons/FreeButton\n wait 2.5");
    EXPECT_TRUE(IsDone());
    EXPECT_TRUE(Opening().Summary().AdditionalRewardReceived());
    EXPECT_TRUE(Named<Rect>("Summary/hand").Owner().IsActiveInHierarchy()) << "the confirm button's hand";
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    EXPECT_FALSE(Named<Rect>("TutorialUI/TutorialHand").Owner().IsActive());

    Play("tap Summary/ConfirmButton\n until hidden Summary within 10\n restart\n until scene Main\n wait 2");
    EXPECT_FALSE(Step());
    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

// Closing the popup goes back to the chest, and closing the shop then back to its button.
TEST_F(ShopTutorialStepTest, ClosingAWindowGoesBackAStep) {
    WinBattles();
    Play(ToPopup);
    ASSERT_EQ(State(), Steps::PresentationPopupStep);
    Play("tap ShopChestPopup/Frame/CloseButton\n wait 0.8");
    EXPECT_EQ(State(), Steps::ChestCardStep);
    EXPECT_TRUE(Takes("Content/RareChest"));
    Get<WindowsManager>().Close(Shop());
    Play("wait 1");
    EXPECT_EQ(State(), Steps::ShopButtonStep);
    EXPECT_TRUE(Takes("BottomBar/TreasuresShopButton"));
    EXPECT_FALSE(Takes("BottomBar/CraftButton"));
    FollowChestWalkthrough();
    EXPECT_TRUE(IsDone());
}

// Leaving the rewards before the extra card ends the lesson there, without the confirm button's hand.
TEST_F(ShopTutorialStepTest, LeavingTheRewardsEndsTheLesson) {
    WinBattles();
    Play(ToOpening);
    ASSERT_EQ(State(), Steps::AdsButtonStep);
    Play("tap SkipButton\n until visible additional-card/Buttons/FreeButton within 10\n wait 1.5");
    Play("tap Summary/ConfirmButton\n until hidden Summary within 10\n wait 0.5");
    EXPECT_TRUE(IsDone());
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    Play("tap ShopWindow/Safe/Resources/CloseButton\n until hidden ShopWindow within 5");
    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

// A kill at any step leaves no lock behind it: the next start runs the lesson again from the shop button, and it can
// be followed to its end.
class ShopTutorialStepKillTest : public ShopTutorialStepTest,
                                 public testing::WithParamInterface<std::pair<const char*, Steps>> {};

TEST_P(ShopTutorialStepKillTest, AKillAtAnyStepRunsTheLessonAgain) {
    const auto& [walk, state] = GetParam();
    WinBattles();
    Play(walk);
    ASSERT_EQ(State(), state);
    Play("kill\n until scene Main\n wait 0.5");
    // A kill in the opening comes after the chest was taken and written: its rewards come with the start, and there is
    // nothing more to teach.
    if (state == Steps::AdsButtonStep) {
        ASSERT_FALSE(Get<TreasureShop>().HasFreeItem());
        Play("wait 1.5");
        EXPECT_TRUE(IsDone());
        EXPECT_FALSE(Global<PointerSystem>().IsLocked());
        return Play("tap MainPanel/CraftButton\n until visible CraftWindow");
    }
    EXPECT_FALSE(IsDone());
    EXPECT_EQ(State(), Steps::ShopButtonStep);
    Play("wait 1.5");
    EXPECT_TRUE(Takes("BottomBar/TreasuresShopButton"));
    EXPECT_FALSE(Takes("BottomBar/CraftButton"));
    FollowChestWalkthrough();
    EXPECT_TRUE(IsDone());
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

INSTANTIATE_TEST_SUITE_P(Steps, ShopTutorialStepKillTest,
                         testing::Values(std::pair{"wait 1.5", Steps::ShopButtonStep},
                                         std::pair{ToShop, Steps::ChestCardStep},
                                         std::pair{ToPopup, Steps::PresentationPopupStep},
                                         std::pair{ToOpening, Steps::AdsButtonStep}));

// Two battles won at once begin the heroes shop's walkthrough as well: it waits for the shop's lesson, and then runs.
// The treasure shop's own lesson, which no button of the settlement leads to, holds nothing meanwhile.
TEST_F(ShopTutorialStepTest, TheHeroesWalkthroughWaitsForTheShopLesson) {
    WinBattles(2);
    Play("wait 2");
    ASSERT_EQ(State(), Steps::ShopButtonStep);
    EXPECT_FALSE(Get<OpenChestTutorial>().IsRunning());
    EXPECT_FALSE(Get<UpgradeHeroTutorial>().Hand());
    EXPECT_TRUE(Takes("BottomBar/TreasuresShopButton"));
    EXPECT_FALSE(Takes("BottomBar/HeroesShopButton"));
    FollowChestWalkthrough();
    Play("wait 1.5");
    EXPECT_TRUE(Get<UpgradeHeroTutorial>().Hand());
    EXPECT_TRUE(Takes("BottomBar/HeroesShopButton"));
    EXPECT_FALSE(Takes("BottomBar/TreasuresShopButton"));
}

} // namespace
} // namespace greenhold::settlement
