/*
 * Plays the companion heroes of a battle through the running game: the save is seeded, the scene
 * switches from Main to the battle, and scripted taps do the rest. Golem flag, completed levels
 * and charges are set before the battle is entered, because its lessons and buttons depend on
 * them. From there the tests follow a companion from its button or the distributor into the
 * squad's list, to its place ahead of the squad, its strength and its fall. Charges are read back
 * from the save file, so a matching count has also been written there.
 */
#include "engine/assets/Content.h"
#include "engine/render/Renderer.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/PointerSystem.h"
#include "game/battle/combat/Health.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/run/BattleTutorials.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/run/rewarded/AdditionalHeroes.h"
#include "game/battle/run/rewarded/GameplayRewardedButton.h"
#include "game/battle/squad/BattleRobot.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

constexpr std::string_view Robot = "additionalHero_BattleRobot";
constexpr std::string_view Dog = "additionalHero_BuddyDog";

// The companions in a battle of the second location, where the settlement's golem may have woken the battle robot.
class AdditionalHeroesTest : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }
    void TearDown() override {
        // The tests raise the completed count to 1 or 2, so it goes back to 0 before the base
        // class takes the game down.
        Get<ScenesSwitcher>().SetCompletedLevels(0);
        GameTest::TearDown();
    }

    void SetGolemActive(bool active) {
        Get<ISaveLoad>().Save(BattleRobotActivatedCondition::GolemActiveKey, active, SaveGroup::Pets);
    }
    // Loads what is saved and replaces a single entry, so calls for the dog and for the robot add
    // up instead of wiping each other.
    void GiveCharges(std::string_view id, int count) {
        auto data = DefaultSaveFile().Load(GameplayRewardedDataHolder::SaveKey, GameplayRewardedSaveData{});
        data.Items[std::string(id)] = {.AvailableCount = count, .UnlockTime = Time::LocalNow(), .AdsUsed = true};
        DefaultSaveFile().Save(GameplayRewardedDataHolder::SaveKey, data);
    }
    // A result of -1 means the save has no entry for this id, which keeps a companion never handed
    // over apart from one whose charges are down to 0.
    int Charges(std::string_view id) {
        const auto data = DefaultSaveFile().Load(GameplayRewardedDataHolder::SaveKey, GameplayRewardedSaveData{});
        const GameplayRewardedSaveItemData* item = data.Items.Find(std::string(id));
        return item ? item->AvailableCount : -1;
    }
    // Past the speed-up's lesson, and with no hero's lesson of its own.
    void EnterBattle() {
        // One preselected hero makes a squad of one, which the later checks on the number of
        // heroes rely on.
        DefaultSaveFile().Save(SquadBuilder::PreviouslySelectedKey, std::vector<std::string>{"Zezeziv"});
        Get<BattleLevelsProgression>().SetLevel(11);
        Get<ScenesSwitcher>().FromMainToBattle();
        Play("until scene New_Battle within 30\n until visible SquadBuildingPanel within 5");
    }

    HeroesSquad& Squad() { return *Get<HeroesFactory>().Squad(); }
    // Null both when there is no button row and when the row has no button for this id.
    GameplayRewardedButton* Button(std::string_view id) {
        auto* view = Get<UIFactory>().FindItem<RewardedItemsButtonsView>();
        return view ? view->GetItem(std::string(id)) : nullptr;
    }
    static const GameplayRewardedItemData& Item(const std::string& path) {
        return Content::Load<GameplayRewardedItemData>(path);
    }
};

TEST_F(AdditionalHeroesTest, TheRobotsLessonWaitsForTheGolemTheSecondLocationAndAnEmptyHand) {
    struct Case {
        bool Golem;
        int Completed;
        bool Held;
        bool Expected;
    };
    // The second row is the one to compare with: the others change a single field of it. Two
    // completed levels still pass, so the count is a lower bound and not an exact match.
    const Case cases[] = {
        {.Golem = true, .Completed = 0, .Held = false, .Expected = false},
        {.Golem = true, .Completed = 1, .Held = false, .Expected = true},
        {.Golem = true, .Completed = 2, .Held = false, .Expected = true},
        {.Golem = false, .Completed = 1, .Held = false, .Expected = false},
        {.Golem = true, .Completed = 1, .Held = true, .Expected = false},
    };
    // The condition has to be registered under its test path before the load below can find it;
    // the robot data it names is the game's own.
    Global<Content>().AddText("balance/tests/robot-condition",
                              "{type: BattleRobotActivatedCondition, robotData: balance/battle/rewarded/battle-robot}");
    auto& condition = Content::Load<BattleRobotActivatedCondition>("balance/tests/robot-condition");
    for (const Case& each : cases) {
        SetGolemActive(each.Golem);
        Get<ScenesSwitcher>().SetCompletedLevels(each.Completed);
        // A new holder for each case starts from the save alone and carries nothing over in
        // memory.
        GameplayRewardedDataHolder data(Get<ISaveLoad>());
        if (each.Held) data.Set(std::string(Robot), 3);
        const BattleRobotActivatedCondition::Robot check(condition, Get<ISaveLoad>(), data,
                                                         Get<BattleLevelsProgression>());
        EXPECT_EQ(check.IsTrue(), each.Expected)
            << "golem " << each.Golem << ", " << each.Completed << " completed, held " << each.Held;
        // Whatever the case left in the save goes, so that the next holder, and the empty one
        // after the loop, really start with nothing held.
        DefaultSaveFile().DeleteKey(GameplayRewardedDataHolder::SaveKey);
    }
    // The completed count is still 1 from the last case, so only the golem flag can change the
    // answer here.
    SetGolemActive(true);
    GameplayRewardedDataHolder empty(Get<ISaveLoad>());
    const BattleRobotActivatedCondition::Robot check(condition, Get<ISaveLoad>(), empty,
                                                     Get<BattleLevelsProgression>());
    SetGolemActive(false);
    EXPECT_TRUE(check.IsTrue()) << "the golem is read once, as the scene makes the condition's check";
}

TEST_F(AdditionalHeroesTest, TheLessonHandsTheRobotOverAndItJoinsAheadOfTheSquad) {
    // The flag must be set before the battle is entered: the check keeps the value it read when it
    // was made, so a later change would not bring the lesson.
    SetGolemActive(true);
    Get<ScenesSwitcher>().SetCompletedLevels(1);
    EnterBattle();
    ASSERT_NE(Button(Robot), nullptr);
    EXPECT_NE(Button(Dog), nullptr);
    EXPECT_EQ(Charges(Dog), 3) << "the second location hands the dog over";
    Play("wait 0.6\n tap RewardedItemsButtonsView/Row/battle-robot-button\n wait 0.3");
    ASSERT_EQ(Squad().AdditionalHeroes().size(), 1u);
    AdditionalHero& robot = *Squad().AdditionalHeroes()[0];
    EXPECT_EQ(robot.Name, AdditionalHeroName::BattleRobot);
    EXPECT_EQ(robot.Owner().Parent(), Squad().UnitsContainer());
    // A lone companion stands on the middle line, x = 0; a second one moves both to the sides, as
    // the next test shows.
    EXPECT_EQ(robot.Owner().LocalPosition(), Vec3(0, 0, 3.75f));
    EXPECT_EQ(Charges(Robot), 3) << "the lesson's free use hands over a full stock";

    // An angry face is held a moment; what is asked for meanwhile is only where it goes next.
    auto& mood = robot.Owner().Require<RobotBlendShapesAnimator>();
    mood.SetState(RobotAnimationStateName::Angry);
    EXPECT_EQ(mood.CurrentState(), RobotAnimationStateName::Angry);
    mood.SetState(RobotAnimationStateName::Happy);
    mood.SetState(RobotAnimationStateName::Wink);
    EXPECT_EQ(mood.CurrentState(), RobotAnimationStateName::Angry);
    EXPECT_EQ(mood.TargetState(), RobotAnimationStateName::Wink);
    Play("wait 0.25");
    EXPECT_EQ(mood.CurrentState(), RobotAnimationStateName::Wink);
    // A wink is over by itself, and a new visit to a mood starts its time over.
    Play("wait 0.5");
    // This wink is 0.5 old at the first check below and 1.0 old at the second, so a wink lasts
    // longer than the one and no longer than the other. Without the restart, the earlier wink
    // would already be over at the first check.
    mood.SetState(RobotAnimationStateName::Wink);
    Play("wait 0.5");
    EXPECT_EQ(mood.CurrentState(), RobotAnimationStateName::Wink);
    Play("wait 0.5");
    EXPECT_EQ(mood.CurrentState(), RobotAnimationStateName::Happy);

    Play("tap SquadBuildingPanel/StartButton\n wait 1.5");
    ASSERT_NE(dynamic_cast<GameplayState*>(Get<GameStatesManager>().CurrentState()), nullptr);
    EXPECT_EQ(Charges(Robot), 3) << "the free battle spends nothing";
    ASSERT_EQ(Squad().Heroes().size(), 1u);
    // The robot's strength is scaled from the squad's totals: a survive power of 100 gives it 195
    // health, and an attack power of 100 gives 130 area damage.
    EXPECT_FLOAT_EQ(robot.Health->MaxValue(), Squad().PowerInfo().TotalSurvivePower * 1.95f);
    EXPECT_FLOAT_EQ(robot.Stats.AoeDamage(), Squad().PowerInfo().TotalAttackPower * 1.3f);

    // Its fall: the face fades to its death look, and the battle goes on.
    auto& face = *robot.Owner().Find("Appearance/HeadPivot/Face")->Get<Renderer>();
    // One more than the health left, so a single hit is enough whatever the squad's power made of
    // the maximum.
    robot.TakeDamage(robot.Health->Value() + 1);
    EXPECT_TRUE(Squad().AdditionalHeroes().empty());
    EXPECT_EQ(Squad().DeadAdditionalHeroes().size(), 1u);
    Play("wait 1.05");
    EXPECT_EQ(face.GetMorphWeight(2), 100) << "the morphs are there within a second";
    EXPECT_NE(face.Tint, Colour::Parse("stone*0.6")) << "the colours take the whole time";
    // The fade is checked at 1.05 and at 1.75 after the fall: at the first only the morph has
    // arrived, at the second the tint has too.
    Play("wait 0.7");
    EXPECT_EQ(face.Tint, Colour::Parse("stone*0.6"));
    EXPECT_EQ(face.GetMorphWeight(0), 0);
    EXPECT_NE(dynamic_cast<GameplayState*>(Get<GameStatesManager>().CurrentState()), nullptr);
    EXPECT_TRUE(Squad().IsAlive());
}

TEST_F(AdditionalHeroesTest, EachCompanionJoinsOnceAndTwoStandEitherSide) {
    // Two charges each let a spent one show as 1 against an untouched 2. Holding some also keeps
    // the robot's lesson away, since that needs an empty hand.
    GiveCharges(Dog, 2);
    GiveCharges(Robot, 2);
    Get<ScenesSwitcher>().SetCompletedLevels(1);
    EnterBattle();
    auto& companions = Get<AdditionalHeroesDistributor>();
    const auto& dog = Item("balance/battle/rewarded/buddy-dog");
    const auto& robot = Item("balance/battle/rewarded/battle-robot");

    // Goes straight to the distributor, past the buttons. The second call for the dog must add
    // nothing, or the count below would be 2.
    companions.Execute(dog);
    companions.Execute(dog);
    Play("wait 0.1");
    ASSERT_EQ(Squad().AdditionalHeroes().size(), 1u);
    companions.Execute(robot);
    ASSERT_EQ(Squad().AdditionalHeroes().size(), 2u);
    // Places follow the order of joining: the dog, first in, takes x = -5/3 and the robot x = 5/3,
    // evenly about the middle.
    EXPECT_EQ(Squad().AdditionalHeroes()[0]->Owner().LocalPosition(), Vec3(-5.f / 3, 0, 3.75f));
    EXPECT_EQ(Squad().AdditionalHeroes()[1]->Owner().LocalPosition(), Vec3(5.f / 3, 0, 3.75f));

    companions.Deactivate(dog);
    Play("wait 0.1");
    ASSERT_EQ(Squad().AdditionalHeroes().size(), 1u);
    EXPECT_EQ(Squad().AdditionalHeroes()[0]->Name, AdditionalHeroName::BattleRobot);
    // With the dog gone the robot moves back from 5/3 to the middle, so places are worked out
    // again when a companion leaves.
    EXPECT_EQ(Squad().AdditionalHeroes()[0]->Owner().LocalPosition(), Vec3(0, 0, 3.75f));

    // The buttons switch them on and off as squad building allows.
    Play("tap RewardedItemsButtonsView/Row/buddy-dog-button\n wait 0.1");
    EXPECT_NE(Squad().GetAdditionalHero(AdditionalHeroName::BuddyDog), nullptr);
    Play("tap RewardedItemsButtonsView/Row/buddy-dog-button\n wait 0.1");
    EXPECT_EQ(Squad().GetAdditionalHero(AdditionalHeroName::BuddyDog), nullptr);
    // This is the third tap, after one on and one off, yet the dog goes from 2 charges to 1: the
    // start of the battle spends, not the tap.
    Play("tap RewardedItemsButtonsView/Row/buddy-dog-button\n tap SquadBuildingPanel/StartButton\n wait 1.5");
    EXPECT_EQ(Charges(Dog), 1);
    EXPECT_EQ(Charges(Robot), 2) << "placed by hand, not switched on: it spends nothing";
}

} // namespace
} // namespace greenhold::battle
