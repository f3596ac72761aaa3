#include "engine/ui/PointerSystem.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/settlement/tutorials/OpenChestTutorial.h"
#include "game/settlement/tutorials/UpgradeHeroTutorial.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using Stage = OpenChestTutorial::Stage;

class OpenChestTutorialTest : public TownTest {
protected:
    OpenChestTutorial& Lesson() { return Get<OpenChestTutorial>(); }
    // The first battles won, and the popups of the chests and the battles that they open let by: the lesson waits for
    // them.
    void WinBattles(int count = 1) {
        Play(fmt::format("wait 1\n cheat battle-set-level {}", count + 1));
        for (const char* feature : {"Shop", "Fight"})
            Play(
                fmt::format("until visible NewFeatureUnlockedPopup/Body/{} within 10\n wait 1\n tap "
                            "NewFeatureUnlockedPopup/Backdrop",
                            feature));
        Play("until hidden NewFeatureUnlockedPopup within 5");
    }
    // Whether a touch on it would reach it now.
    bool Takes(std::string_view path) { return Takes(Named<Rect>(path).Owner()); }
    bool Takes(const Object& object) { return Global<PointerSystem>().Admits(&object); }
    // Within the opening, which may share its names with what lies hidden elsewhere.
    Object& InOpening(std::string_view name) { return *Get<TreasureShop>().Sequence()->Owner().Find(name); }
    bool Saved() { return Get<ISaveLoad>().Load(OpenChestTutorial::Key, false); }
};

// The hand leads from the chests button to the free Rare chest, its open button and through the opening; at each stage
// only its target takes a touch, and once the rewards are confirmed the settlement is the player's again for good.
TEST_F(OpenChestTutorialTest, OnlyWhatTheHandPointsAtTakesATouchUntilTheChestIsOpened) {
    WinBattles();
    Play("wait 0.5");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::OpenShop);
    EXPECT_TRUE(Takes("BottomBar/CraftButton")) << "the lesson waits a second before it takes over";
    Play("wait 0.7");
    EXPECT_FALSE(Takes("BottomBar/CraftButton"));
    EXPECT_FALSE(Takes("BottomBar/HeroesShopButton"));
    EXPECT_TRUE(Takes("BottomBar/TreasuresShopButton"));
    ASSERT_TRUE(Lesson().Hand());

    Play("tap MainPanel/TreasuresShopButton\n wait 0.5");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::ChooseChest);
    EXPECT_FALSE(Takes("Shelf/EpicChest"));
    EXPECT_FALSE(Takes("Resources/CloseButton"));
    EXPECT_TRUE(Takes("Shelf/RareChest"));

    Play("tap Shelf/RareChest\n wait 1");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::TakeChest);
    ChestPresentationPopup& popup = *Get<TreasureShop>().ShownPopup();
    EXPECT_FALSE(Takes(*popup.Owner().Find("Popup/CloseButton")))
        << "the popup is not to be left before the chest is taken";
    EXPECT_TRUE(Takes(popup.BuyButton().Owner()));

    Play("tap BuyButton\n wait 0.5");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::Opening);
    EXPECT_TRUE(Takes(InOpening("SkipButton"))) << "every tap of the opening is the player's";
    Play("tap SkipButton\n until visible ConfirmButton within 10\n wait 0.5");
    EXPECT_TRUE(Takes(Get<TreasureShop>().Sequence()->Summary().ConfirmButton().Owner()));
    EXPECT_TRUE(Lesson().Hand());
    Play("tap ConfirmButton\n wait 0.5");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::Finished);
    EXPECT_FALSE(Lesson().Hand());
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(Get<TreasureShop>().HasFreeItem());

    Play("restart\n until scene Main\n wait 2");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::Waiting);
    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

// A player who goes back a step is led on from where he is: out of the shop to its button again, out of the popup to
// the chest again.
TEST_F(OpenChestTutorialTest, ThePlayerIsLedOnFromWhereverHeIs) {
    WinBattles();
    Play("wait 1.5\n tap MainPanel/TreasuresShopButton\n wait 0.5\n tap Shelf/RareChest\n wait 1");
    ASSERT_EQ(Lesson().CurrentStage(), Stage::TakeChest);
    // What a closed popup leaves: the shop itself closing it, as it does when a chest is opened elsewhere.
    Get<TreasureShop>().ShownPopup()->Owner().SetActive(false);
    Play("wait 0.5");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::ChooseChest);
    EXPECT_TRUE(Takes("Shelf/RareChest"));
    Get<TreasureShop>().Close();
    Play("wait 1");
    EXPECT_EQ(Lesson().CurrentStage(), Stage::OpenShop);
    EXPECT_TRUE(Takes("BottomBar/TreasuresShopButton"));
    EXPECT_FALSE(Takes("BottomBar/CraftButton"));
    FollowChestWalkthrough();
    EXPECT_EQ(Lesson().CurrentStage(), Stage::Finished);
}

// A kill at any stage leaves no lock behind it: the next start begins the lesson again at once from the chests button,
// and it can be followed to its end.
class OpenChestTutorialKillTest : public OpenChestTutorialTest,
                                  public testing::WithParamInterface<std::pair<const char*, Stage>> {};

TEST_P(OpenChestTutorialKillTest, AKillAtAnyStageBeginsTheLessonAgain) {
    const auto& [walk, stage] = GetParam();
    WinBattles();
    Play(walk);
    ASSERT_EQ(Lesson().CurrentStage(), stage);
    Play("kill\n until scene Main\n wait 0.5");
    // A kill in the opening may come after the chest was taken and written: its rewards then come with the start, and
    // there is nothing more to teach.
    if (stage == Stage::Opening && !Get<TreasureShop>().HasFreeItem()) {
        EXPECT_EQ(Lesson().CurrentStage(), Stage::Finished);
        EXPECT_FALSE(Global<PointerSystem>().IsLocked());
        return Play("tap MainPanel/CraftButton\n until visible CraftWindow");
    }
    EXPECT_FALSE(Saved());
    EXPECT_EQ(Lesson().CurrentStage(), Stage::OpenShop) << "without the delay of its trigger";
    EXPECT_TRUE(Takes("BottomBar/TreasuresShopButton"));
    EXPECT_FALSE(Takes("BottomBar/CraftButton"));
    FollowChestWalkthrough();
    EXPECT_EQ(Lesson().CurrentStage(), Stage::Finished);
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    Play("tap MainPanel/CraftButton\n until visible CraftWindow");
}

INSTANTIATE_TEST_SUITE_P(
    Stages, OpenChestTutorialKillTest,
    testing::Values(std::pair{"wait 1.5", Stage::OpenShop},
                    std::pair{"wait 1.5\n tap MainPanel/TreasuresShopButton\n wait 0.5", Stage::ChooseChest},
                    std::pair{"wait 1.5\n tap MainPanel/TreasuresShopButton\n wait 0.5\n tap Shelf/RareChest\n wait 1",
                              Stage::TakeChest},
                    std::pair{
                        "wait 1.5\n tap MainPanel/TreasuresShopButton\n wait 0.5\n tap Shelf/RareChest\n wait 1\n "
                        "tap BuyButton\n wait 0.5",
                        Stage::Opening}));

// Two battles won at once begin the heroes shop's walkthrough as well: it waits for the chest lesson, and then runs.
TEST_F(OpenChestTutorialTest, TheHeroesWalkthroughWaitsForTheChestLesson) {
    WinBattles(2);
    Play("wait 2");
    ASSERT_EQ(Lesson().CurrentStage(), Stage::OpenShop);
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
