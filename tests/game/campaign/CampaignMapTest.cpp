/*
 * Checks the campaign around the battles: the idle income, the map of levels with its rewards, the
 * move to a second location, and what the settlement shows once the levels run out. The tests set
 * a level index or move the clock, then read the services or play a script of taps on the
 * interface. Level indices start at 0, so index 4 means that level 5 is the current one. Restarts
 * in the scripts show which state is saved and let the settlement start with the new level already
 * in place.
 */
#include "engine/assets/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "game/campaign/map/IdleIncome.h"
#include "game/campaign/map/LevelsMap.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/campaign/InfinityArena.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using settlement::InfinityArenaItemsPlacer;

class CampaignMap : public GameTest {
protected:
    int Caps() { return Get<Storages>()[SupplyType::Caps].Count(); }
};

TEST_F(CampaignMap, TheIdleIncomeFillsWithTheClockUpToItsCapAndAClaimEmptiesIt) {
    Enter("Main");
    Play("clock +45m");
    auto& income = Get<IdleIncome>();
    // The income is 10 caps a minute for at most 120 minutes: 45 minutes give 450, and 45 / 120 =
    // 0.375.
    EXPECT_EQ(income.CapsAvailable(), 450);
    EXPECT_FLOAT_EQ(income.Progression(), 0.375f);
    // A frame more than 45 minutes has gone by, so fewer than 75 whole minutes are left.
    EXPECT_EQ(income.TimeLeft(), "01:14");
    EXPECT_FALSE(income.IsFull());

    // 180 minutes in all would be 1800 caps, but the income stops at the 1200 of two hours.
    Play("clock +135m");
    EXPECT_EQ(income.CapsAvailable(), 1200);
    EXPECT_EQ(income.TimeLeft(), "00:00");
    EXPECT_TRUE(income.IsFull());

    const int before = Caps();
    income.Claim();
    EXPECT_EQ(Caps(), before + 1200);
    EXPECT_EQ(income.CapsAvailable(), 0);
    // A claim also starts the two hours afresh.
    EXPECT_EQ(income.TimeLeft(), "02:00");
}

TEST_F(CampaignMap, TheLastClaimOutlivesARestartAndAFirstStartCountsFromThen) {
    Enter("Main");
    EXPECT_EQ(Get<IdleIncome>().CapsAvailable(), 0);
    // Ten minutes before the restart and five after it make 15, so 150 caps: the starting moment
    // was saved.
    Play("clock +10m\n restart\n until scene Main\n clock +5m");
    EXPECT_EQ(Get<IdleIncome>().CapsAvailable(), 150);
}

TEST_F(CampaignMap, TheMapShowsTheRoadOfTheCurrentLevelAndClaimsFromItsCard) {
    Enter("Main");
    Get<BattleLevelsProgression>().SetLevel(4);
    Play("clock +30m");
    // Read after the level and the clock have been set, so the difference at the end is the
    // claim's alone.
    const int before = Caps();
    Play(R"(
        cheat levels-map
        until visible LevelsMap/Safe/Bottom/Battle
        expect hidden Road2
        tap Income
        until visible Income/Card/Claim
        expect text Card/Count "x300"
        tap Income/Card/Claim
        until text Card/Count "x0"
        tap Income/Card/CloseButton
        until hidden Income/Card
        tap Top/Home
        until hidden LevelsMap/Safe/Bottom/Battle)");
    EXPECT_EQ(Caps(), before + 300);
}

TEST_F(CampaignMap, EachPointOfTheMapTakesItsStateFromTheCurrentLevel) {
    Enter("Main");
    Get<BattleLevelsProgression>().SetLevel(4);
    Play("cheat levels-map\n until visible LevelsMap/Safe/Bottom/Battle");
    auto& road = *Global<World>().ActiveScene().Root().GetInChildren<LevelsRoad>();
    std::map<int, LevelMapPointState> states;
    // Keyed by the level in each point's model, since levels without a point make list positions
    // and level numbers differ.
    for (const auto& point : road.Points()) states[point->Model().Level] = point->Model().State;
    // Levels 3 and 4 give a chest and a part, 5 an elite, 7 a chest; Rusty's level 6 gives nothing to show.
    EXPECT_EQ(states.at(3), LevelMapPointState::Completed);
    // Index 4 makes level 5 the current one, with 3 behind it and 7 still ahead.
    EXPECT_EQ(states.at(5), LevelMapPointState::Selected);
    EXPECT_EQ(states.at(7), LevelMapPointState::Closed);
    EXPECT_FALSE(states.contains(1));
    EXPECT_FALSE(states.contains(6));
}

TEST_F(CampaignMap, AMapRewardWrapsRoundItsListHoweverFarTheLevel) {
    Enter("Main");
    Global<Content>().AddText("test/three-rewards", R"(
type: LevelsRewards
items: [{rewards: {Caps: 1}}, {rewards: {Caps: 2}}, {rewards: {Caps: 3}}])");
    const auto& rewards = Content::Load<LevelsRewards>("test/three-rewards");
    // The index is taken round the list of three: 3 gives the first reward again, 7 the second,
    // and 3002 leaves 2, the third.
    for (const auto& [index, caps] : {std::pair{2, 3}, {3, 1}, {6, 1}, {7, 2}, {3 * 1000 + 2, 3}})
        EXPECT_EQ(LevelsRoad::GetReward(rewards, index).Rewards.At(SupplyType::Caps), caps) << index;
}

TEST_F(CampaignMap, TheMapsLevelCheatNeverStoresANegativeIndex) {
    Enter("Main");
    auto& cheat = *Global<World>().ActiveScene().Root().GetInChildren<LevelCheat>(Inactive::Include);
    // The typed level counts from 1 and the stored index from 0, so "12" gives 11. "0" and "-3"
    // would fall below zero and are held at 0, and text that is no number gives 0 as well.
    for (const auto& [typed, index] : {std::pair{"12", 11}, {"0", 0}, {"-3", 0}, {"x", 0}}) {
        // Each case starts from 0, so the 11 of the first does not carry over.
        Get<BattleLevelsProgression>().SetLevel(0);
        cheat.Owner().GetInChildren<TextField>(Inactive::Include)->SetText(typed);
        cheat.Set();
        EXPECT_EQ(Get<BattleLevelsProgression>().CurrentLevelIndex(), index) << typed;
    }
}

TEST_F(CampaignMap, TheSecondLocationPlaysACampaignOfItsOwn) {
    Enter("Main");
    // Both values are read before the move, because the same services answer for the second
    // location afterwards.
    const int valleyPower = Get<BattleLevelsProgression>().CurrentLevel().BattlePower;
    const int valleyCaps = Get<LevelsRewardsDistributor>().GetReward(0).Rewards.At(SupplyType::Caps);
    Play("cheat complete-level\n until scene Level_2 within 60");
    auto& progression = Get<BattleLevelsProgression>();
    EXPECT_EQ(progression.CurrentLocationIndex(), 1);
    // The level count begins again at the new location.
    EXPECT_EQ(progression.CurrentLevelIndex(), 0);
    EXPECT_EQ(progression.LevelsCount(), 30);
    EXPECT_GT(progression.CurrentLevel().BattlePower, valleyPower);
    EXPECT_GT(Get<LevelsRewardsDistributor>().GetReward(0).Rewards.At(SupplyType::Caps), valleyCaps);
    EXPECT_TRUE(progression.HasInfinityArenaLevels());
}

class InfinityArena : public GameTest {
protected:
    // Enters the settlement with the campaign that far past its last level.
    void EnterPastTheEnd(int pastEnd) {
        Enter("Main");
        // The campaign has 30 levels with indices 0 to 29, so 30 is the first index past the end.
        Get<BattleLevelsProgression>().SetLevel(30 + pastEnd);
        // The restart makes the settlement start with the level already reached.
        Play("restart\n until scene Main");
    }
    InfinityArenaItemsPlacer& Placer() { return Get<InfinityArenaItemsPlacer>(); }
    // Whether they are there at all, wherever the camera looks.
    static bool CloudsStay() {
        // Asks for the active state through the whole hierarchy, so a switched-off parent counts
        // as the clouds being gone.
        return Global<World>().FindObject("Clouds/Near", Inactive::Include)->IsActiveInHierarchy();
    }
    int Notifications() {
        return static_cast<int>(std::ranges::count_if(
            Get<settlement::InGameNotifications>().Notifications,
            [](auto& n) { return n->Type == settlement::InGameNotificationType::InfinityArenaBossFight; }));
    }
};

TEST_F(InfinityArena, BeforeTheEndNothingIsPlacedAndTheCloudsStay) {
    Enter("Main");
    // Index 29 is the last level, still to be won.
    Get<BattleLevelsProgression>().SetLevel(29);
    Play("restart\n until scene Main");
    EXPECT_TRUE(CloudsStay());
    EXPECT_FALSE(Placer().Container());
    EXPECT_EQ(Notifications(), 0);
}

TEST_F(InfinityArena, BetweenFightsTheCloudsGiveWayToTheStepsCounter) {
    EnterPastTheEnd(0);
    EXPECT_FALSE(CloudsStay());
    ASSERT_TRUE(Placer().CounterObject());
    // Right after the last level the counter stands at step 3 of 5.
    EXPECT_EQ(Placer().CounterObject()->GetInChildren<Text>()->GetText(), "3/5");
    EXPECT_FALSE(Placer().SwordsObject());
    EXPECT_FALSE(Placer().Zone());
    EXPECT_EQ(Notifications(), 0);
}

TEST_F(InfinityArena, OnTheFightsStepSwordsAZoneAndOneNotificationWait) {
    // Two steps on from 3/5 is the fifth step, the fight's own, where the swords and the zone take
    // the counter's place.
    EnterPastTheEnd(2);
    EXPECT_FALSE(Placer().CounterObject());
    EXPECT_TRUE(Placer().SwordsObject());
    EXPECT_TRUE(Placer().Zone());
    EXPECT_EQ(Notifications(), 1);
}

class LevelsOverPopup : public GameTest {};

TEST_F(LevelsOverPopup, ItOpensAsTheLastLevelIsWonAndOnlyOnce) {
    Enter("Main");
    // Index 30 means that all thirty levels are won.
    Get<BattleLevelsProgression>().SetLevel(30);
    Play("wait 1.2"); // the campaign's triggers look once a second
    DismissNewFeatures();
    // Rusty's keys lie behind the last level, so the camper's quest opens its panel over the popup first.
    Play(
        "until visible BattleLevelsOverPopup\n until visible mission-panel within 3\n wait 1\n tap mission-panel\n"
        "until hidden mission-panel within 3\n tap \"Onwards!\"\n until hidden BattleLevelsOverPopup");
    // Two seconds give the triggers, which look once a second, time to open the popup again if its
    // showing had not been remembered.
    Play("restart\n until scene Main\n wait 2\n expect hidden BattleLevelsOverPopup");
}

} // namespace
} // namespace greenhold
