/*
 * Follows the speed-up button through its life: handed over free in a lesson, switched on from
 * saved charges, used up and bought again with an ad. The tests seed the save and the level index,
 * enter the battle from Main and then tap through squad building and the countdown into the run.
 * What they watch is shared by the whole game: the time scale, the pointer lock, the saved charges
 * and the ad tokens. A charge is spent when the battle starts, so taps before that may be undone
 * at no cost.
 */
#include "engine/storage/SaveStore.h"
#include "engine/ui/PointerSystem.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/run/BattleTutorials.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/run/rewarded/GameplayRewarded.h"
#include "game/battle/run/rewarded/GameplayRewardedButton.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/ads/Ads.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

using enum GameplayRewardedButtonStateName;

constexpr std::string_view SpeedUp = "GameplaySpeedUpRewardedItemData";
constexpr std::string_view Placement = "battle_items";

// The eleventh battle, the first after the boss, hands the speed-up over with a lesson; from then on it is the player's
// for three battles.
class RewardedItemsTest : public GameTest {
protected:
    // The index counts from zero, so 10 is the eleventh battle, and LessonLevelIndex + 1 is the
    // first one without the lesson.
    static constexpr int LessonLevelIndex = 10;

    void SetUp() override { Enter("Main"); }
    void TearDown() override {
        // The time scale is global and some tests end with it at 2, so it is put back before the
        // next one starts.
        Time::SetScale(1);
        GameTest::TearDown();
    }

    void EnterBattle(int levelIndex = LessonLevelIndex) {
        DefaultSaveFile().Save(SquadBuilder::PreviouslySelectedKey, std::vector<std::string>{"Zezeziv"});
        Get<BattleLevelsProgression>().SetLevel(levelIndex);
        Get<ScenesSwitcher>().FromMainToBattle();
        Play("until scene New_Battle within 30\n until visible SquadBuildingPanel within 5");
    }
    // Builds the data from blank, so whatever was saved for other items is replaced along with the
    // speed-up's entry.
    void GiveCharges(int count, bool adsUsed) {
        GameplayRewardedSaveData data;
        data.Items[std::string(SpeedUp)] = {
            .AvailableCount = count, .UnlockTime = Time::LocalNow(), .AdsUsed = adsUsed};
        DefaultSaveFile().Save(GameplayRewardedDataHolder::SaveKey, data);
    }
    // Reads the save file and not the running battle; -1 stands for no entry, as distinct from 0
    // charges left.
    int Charges() {
        const auto data = DefaultSaveFile().Load(GameplayRewardedDataHolder::SaveKey, GameplayRewardedSaveData{});
        const GameplayRewardedSaveItemData* item = data.Items.Find(std::string(SpeedUp));
        return item ? item->AvailableCount : -1;
    }

    // Looked up on each call instead of being kept, since tests leave the battle and enter
    // another. A hidden button is still found, which the checks during the countdown and the run
    // depend on.
    GameplayRewardedButton* Button() {
        auto* view = Get<UIFactory>().FindItem<RewardedItemsButtonsView>();
        return view ? view->GetItem(std::string(SpeedUp)) : nullptr;
    }
    SelectRewardedItemTutorial& Lesson() { return Get<SelectRewardedItemTutorial>(); }
    // Needs the squad building panel to exist, as the search result is used without a check;
    // EnterBattle waits for that panel.
    Object& Start() { return Get<UIFactory>().FindItem<SquadBuildingPanel>()->StartButton().Owner(); }
    static bool Admits(const Object& object) { return Global<PointerSystem>().Admits(&object); }
    // With no current state the cast gives null and the answer is false. A state derived from the
    // one asked for counts as well.
    template <class State>
    bool IsIn() {
        return dynamic_cast<State*>(Get<GameStatesManager>().CurrentState()) != nullptr;
    }
};

TEST_F(RewardedItemsTest, TheLessonHandsTheSpeedUpOverAndThenPointsAtStart) {
    // A token stands in for an ad only: the free use keeps it.
    Get<Ads>().AddTokensToPlacement(Placement, 1);
    EnterBattle();
    ASSERT_EQ(Get<Ads>().GetAccessorByID(Placement)->Tokens(), 1);
    EXPECT_EQ(Get<BattleTutorialsManager>().CurrentActiveTutorial(), PreBattleTutorialType::SelectRewardedItems);
    ASSERT_NE(Button(), nullptr);
    EXPECT_EQ(Button()->StateName(), Free);
    EXPECT_FALSE(Admits(Start())) << "nothing of the panel takes a touch before the hand comes";
    Play("wait 0.55");
    ASSERT_NE(Lesson().Hand(), nullptr);
    {
        // The fingertip is on the icon and the hand lies off the button, so that its caption reads.
        const Object& button = Button()->Owner();
        // Takes the centre of a rectangle through world space into the button's own units, so the
        // comparison does not depend on how the screen is scaled.
        const auto onButton = [&button](const Rect& rect) {
            const Area area = rect.LocalArea();
            return Vec2(
                button.InverseTransformPoint(rect.Owner().TransformPoint(Vec3((area.Min + area.Max) / 2.f, 0))));
        };
        const Area icon = Rect::Of(*button.Find("Face/Icon")).LocalArea();
        // The offset from the icon to the fingertip is measured in the button's units but tested
        // against the icon's own area, which fits as long as the icon is neither scaled nor turned
        // within the button.
        const Vec2 tip = Vec2(button.InverseTransformPoint(Lesson().Hand()->Owner().Position())) -
                         Vec2(button.InverseTransformPoint(button.Find("Face/Icon")->Position()));
        EXPECT_TRUE(icon.Contains(tip)) << tip.x << ", " << tip.y;
        const Vec2 hand = onButton(Rect::Of(*Lesson().Hand()->Owner().Find("Finger")));
        // The middle of the finger lies left of the button's left edge, even though its tip is
        // over the icon.
        EXPECT_LT(hand.x, Rect::Of(Button()->Owner()).LocalArea().Min.x) << hand.x;
    }
    EXPECT_FALSE(Admits(Start()));
    EXPECT_TRUE(Admits(Button()->Owner()));

    Play("tap RewardedItemsButtonsView/Row/speed-up-button\n wait 0.3");
    EXPECT_EQ(Time::Scale(), 2) << "the free use works at once";
    EXPECT_EQ(Button()->StateName(), ActiveFree);
    EXPECT_EQ(Charges(), 3);
    EXPECT_EQ(Get<Ads>().GetAccessorByID(Placement)->Tokens(), 1);
    // The lesson moves its one open target from the button to Start. With the button shut, a
    // second tap cannot take the free use off again.
    EXPECT_TRUE(Admits(Start()));
    EXPECT_FALSE(Admits(Button()->Owner()));
    Play("wait 0.5");
    EXPECT_LT(Distance(Lesson().Hand()->Owner().Position(), Start().Position()), 1);

    Play("tap SquadBuildingPanel/StartButton\n wait 1.5");
    EXPECT_TRUE(IsIn<GameplayState>());
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    EXPECT_EQ(Lesson().Hand(), nullptr);
    EXPECT_EQ(Time::Scale(), 2) << "the whole run is faster";
    EXPECT_EQ(Charges(), 3) << "the free battle spends nothing";
    EXPECT_FALSE(Button()->Owner().IsActiveInHierarchy()) << "its button goes with squad building";

    // Ending the run has to bring the clock back by itself, before any change of scene.
    Get<GameStatesManager>().GameOver();
    EXPECT_EQ(Time::Scale(), 1);
}

// Every way out of the lesson lets the player go: a level without the button, and squad building ending mid-step.
TEST_F(RewardedItemsTest, TheLessonNeverOutlivesItsTarget) {
    EnterBattle(2);
    EXPECT_EQ(Button(), nullptr) << "before the eleventh level no helper shows";
    // The lesson is started by hand on a level that has no button to point at, so it must notice
    // the missing target, stop and release the pointer.
    Lesson().Activate(std::string(SpeedUp));
    Play("wait 0.6");
    EXPECT_FALSE(Lesson().IsRunning());
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    EXPECT_EQ(Lesson().Hand(), nullptr);
    EXPECT_TRUE(Admits(Start()));

    Play("wait 1");
    Get<ScenesSwitcher>().FromBattleToMain();
    Play("until scene Main within 30");
    EnterBattle();
    Play("wait 0.6");
    // Makes sure the lesson is really under way, or the checks after leaving squad building would
    // pass without proving anything.
    ASSERT_TRUE(Lesson().IsRunning());
    Get<GameStatesManager>().PreGame();
    Play("wait 0.1");
    EXPECT_FALSE(Get<SelectRewardedItemsTutorialsRunner>().HasActiveTutorial()) << "only squad building has one";
    EXPECT_FALSE(Lesson().IsRunning());
    EXPECT_FALSE(Global<PointerSystem>().IsLocked());
    EXPECT_EQ(Lesson().Hand(), nullptr);
}

TEST_F(RewardedItemsTest, ChargesAreSwitchedOnForABattleAndSpentAsItStarts) {
    GiveCharges(2, true);
    EnterBattle(LessonLevelIndex + 1);
    ASSERT_NE(Button(), nullptr);
    // Active means that charges are there to use, not that the speed-up is on: the button already
    // shows it before the first tap.
    EXPECT_EQ(Button()->StateName(), Active);
    EXPECT_FALSE(Global<PointerSystem>().IsLocked()) << "no lesson past its level";
    Play(
        "tap RewardedItemsButtonsView/Row/speed-up-button\n tap RewardedItemsButtonsView/Row/speed-up-button\n wait "
        "0.1");
    EXPECT_FALSE(Get<GameplayRewardedDistributor>().IsActive(std::string(SpeedUp))) << "a second press takes it off";
    EXPECT_EQ(Time::Scale(), 1);
    // The third tap switches it on again. Unlike the free use, which doubles the speed at once, a
    // charged one leaves the scale at 1 until Start is tapped.
    Play("tap RewardedItemsButtonsView/Row/speed-up-button\n wait 0.3");
    EXPECT_EQ(Time::Scale(), 1) << "it waits for the countdown";
    Play("tap SquadBuildingPanel/StartButton\n wait 0.5");
    EXPECT_EQ(Time::Scale(), 2);
    Play("wait 1");
    ASSERT_TRUE(IsIn<GameplayState>());
    // Three taps and one start take 2 charges down to 1, so switching on and off costs nothing.
    EXPECT_EQ(Charges(), 1);

    // Going home mid-run leaves the settlement at its own pace.
    Get<ScenesSwitcher>().FromBattleToMain();
    Play("until scene Main within 30");
    EXPECT_EQ(Time::Scale(), 1);
}

// Content hides the button in the countdown; a press there still spends one charge for the battle, not two.
TEST_F(RewardedItemsTest, ASpeedUpSwitchedOnInTheCountdownSpendsOneCharge) {
    // Starting from 3, one charge spent leaves 2, while paying at both the press and the start
    // would leave 1.
    GiveCharges(3, true);
    EnterBattle(LessonLevelIndex + 1);
    Play("tap SquadBuildingPanel/StartButton\n wait 0.2");
    ASSERT_TRUE(IsIn<PreGameplayState>());
    ASSERT_NE(Button(), nullptr);
    // The click goes to the button directly, because a scripted tap needs a button that is on the
    // screen.
    Button()->GetButton().Click();
    EXPECT_TRUE(Get<GameplayRewardedDistributor>().IsActive(std::string(SpeedUp)));
    EXPECT_EQ(Time::Scale(), 2);
    Play("wait 1.5");
    ASSERT_TRUE(IsIn<GameplayState>());
    EXPECT_EQ(Charges(), 2);
    EXPECT_EQ(Time::Scale(), 2);
}

TEST_F(RewardedItemsTest, SpentChargesAreBoughtAgainWithAnAdThatStopsTheBattleMeanwhile) {
    GiveCharges(0, true);
    EnterBattle(LessonLevelIndex + 1);
    ASSERT_NE(Button(), nullptr);
    Play("until visible RewardedItemsButtonsView/Row/speed-up-button/Ad within 10");
    Play("tap RewardedItemsButtonsView/Row/speed-up-button\n until visible AdBreak within 5");
    // The battle stands still under the ad, so the ad's own progress towards its reward must not
    // depend on the time scale.
    EXPECT_EQ(Time::Scale(), 0);
    Play("tap AdBreak/CloseButton\n wait 0.5");
    EXPECT_EQ(Time::Scale(), 1) << "an ad not seen to its end gives nothing back but the clock";
    EXPECT_EQ(Charges(), 0);

    // The same button again, but now the ad is closed only after the reward text shows; that alone
    // separates this from the attempt above.
    Play(R"(tap RewardedItemsButtonsView/Row/speed-up-button
            until visible "Reward earned!" within 6
            tap AdBreak/CloseButton
            wait 0.5)");
    EXPECT_EQ(Charges(), 3);
    // The bought speed-up is already on without another tap, so the start below takes one of the 3
    // new charges and leaves 2.
    EXPECT_TRUE(Get<GameplayRewardedDistributor>().IsActive(std::string(SpeedUp)));
    EXPECT_EQ(Button()->StateName(), Active);
    Play("tap SquadBuildingPanel/StartButton\n wait 1.5");
    EXPECT_EQ(Charges(), 2);
}

} // namespace
} // namespace greenhold::battle
