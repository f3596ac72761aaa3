#include "engine/assets/Content.h"
#include "game/campaign/missions/BattleMissions.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The hours of a countdown, as the timer shows them a moment after it was made or moved on.
TEST(MissionTimer, ShowsTheHoursOfTheDayAndMinutesLeftAndRollsOnAnHourInTheLastMinute) {
    const DateTime start = DateTime{} + std::chrono::days(20000) + hours(10);
    struct Case {
        std::chrono::milliseconds Duration;
        std::chrono::milliseconds Elapsed;
        const char* Shown;
    };
    const Case cases[] = {
        {hours(5), {}, "04:59"},
        {hours(5), seconds(1), "04:59"},
        {hours(5), hours(4) + minutes(58), "00:01"},
        // Less than a minute left: an hour more, and the saved end stays where it was.
        {hours(5), hours(4) + minutes(59) + seconds(30), "00:59"},
        {hours(30), {}, "05:59"},
        // A whole day and a few seconds: hours and minutes of the day are both 0.
        {hours(24) + seconds(5), {}, "00:59"},
        // Long gone, as after days away.
        {hours(5), hours(80), "00:59"},
    };
    for (const Case& each : cases) {
        MissionTimer timer(start + each.Duration);
        std::string shown;
        timer.Ticked.Subscribe(&timer, [&shown](const std::string& text) { shown = text; });
        timer.Tick(start + each.Elapsed);
        EXPECT_EQ(shown, each.Shown) << each.Duration.count() << " " << each.Elapsed.count();
    }
}

TEST(MissionTimer, KeepsRollingOnHourAfterHour) {
    const DateTime start = DateTime{} + hours(10);
    MissionTimer timer(start + hours(1));
    std::string shown;
    timer.Ticked.Subscribe(&timer, [&shown](const std::string& text) { shown = text; });
    for (int hour = 1; hour <= 3; ++hour) {
        timer.Tick(start + hours(hour) - seconds(10));
        EXPECT_EQ(shown, "00:59") << hour;
        EXPECT_EQ(timer.Finish(), start + hours(hour + 1) - seconds(10));
        // The next hour begins where the moved end left it.
        timer.Tick(start + hours(hour) + minutes(30) - seconds(10));
        EXPECT_EQ(shown, "00:29") << hour;
    }
}

class BattleMissionsTest : public GameTest {
protected:
    void SetUp() override {
        Enter("Main");
        SkipChestWalkthrough();
        SkipHeroesWalkthrough();
    }
    // The campaign at that many wins, as the settlement sees them; the triggers' listeners wait for the presentations
    // of what the same wins opened.
    void Won(int levels) {
        Get<BattleLevelsProgression>().SetLevel(levels);
        Play("wait 1.5");
        DismissNewFeatures();
        Play("wait 0.5");
    }

    BattleMissions& Missions() { return Get<BattleMissions>(); }
    const BattleMissionsConfig& Config() { return Content::Load<BattleMissionsConfig>("balance/campaign/missions"); }
    std::optional<BattleMissionSaveData> Saved() {
        auto& saves = Get<ISaveLoad>();
        if (!saves.HasKey(BattleMissions::SaveKey)) return std::nullopt;
        return saves.Load(BattleMissions::SaveKey, BattleMissionSaveData{});
    }
    // The missions as a scene without the settlement's triggers has them: a battle.
    BattleMissions Elsewhere() {
        return BattleMissions(Config(), Get<BattleLevelsProgression>(), Get<ScenesSwitcher>(), Get<ISaveLoad>(),
                              nullptr);
    }
};

// Each mission starts as its trigger fires and ends as its finish does, and the next one starts on the same win; the
// record and its end outlive a restart.
TEST_F(BattleMissionsTest, MissionsFollowOneAnotherWithTheCampaignsWins) {
    EXPECT_FALSE(Missions().IsActive());
    Won(4);
    ASSERT_TRUE(Missions().IsActive());
    EXPECT_EQ(Missions().Current().FinishLevel, 5);
    ASSERT_TRUE(Saved());
    const DateTime end = Saved()->FinishDateTime;
    EXPECT_EQ(end, Missions().Timer()->Finish());
    EXPECT_NEAR(std::chrono::duration<double>(end - Time::LocalNow()).count(), 5 * 3600, 5);

    Play("restart\n until scene Main within 60\n wait 1");
    ASSERT_TRUE(Missions().IsActive());
    EXPECT_EQ(Saved()->FinishDateTime, end);
    // The fifth level won: the first ends and the second begins.
    Won(5);
    ASSERT_TRUE(Saved());
    EXPECT_EQ(Saved()->CurrentIndex, 1);
    EXPECT_EQ(Missions().Current().FinishLevel, 7);

    // The last one, running as the settlement started, ends as its level is won, with none after it.
    Won(7);
    Play("restart\n until scene Main within 60\n wait 1");
    EXPECT_EQ(Saved()->CurrentIndex, 2);
    Won(11);
    EXPECT_FALSE(Missions().IsActive());
    EXPECT_FALSE(Saved());
}

// Away from the settlement a mission shows only on the way to its level and in its battle, and is never ended there.
TEST_F(BattleMissionsTest, ABattleAtOrPastTheMissionsLevelHidesItAndKeepsItsRecord) {
    Get<ISaveLoad>().Save(BattleMissions::SaveKey,
                          BattleMissionSaveData{.FinishDateTime = Time::LocalNow() + hours(3)});
    for (const auto& [level, shown] :
         {std::pair{3, true}, std::pair{4, true}, std::pair{5, false}, std::pair{8, false}}) {
        Get<BattleLevelsProgression>().SetLevel(level);
        BattleMissions missions = Elsewhere();
        missions.Initialize();
        EXPECT_EQ(missions.IsActive(), shown) << level;
        EXPECT_EQ(missions.Timer() != nullptr, shown) << level;
        EXPECT_EQ(missions.AimingAt(5) != nullptr, shown) << level;
        EXPECT_TRUE(Saved()) << level;
    }
}

TEST_F(BattleMissionsTest, TheSecondLocationLeavesASavedMissionAsItWasWithoutATimer) {
    Get<ISaveLoad>().Save(BattleMissions::SaveKey, BattleMissionSaveData{.CurrentIndex = 1});
    Get<ScenesSwitcher>().SetCompletedLevels(1);
    Get<BattleLevelsProgression>().SetLevel(20);
    BattleMissions missions = Elsewhere();
    missions.Initialize();
    EXPECT_TRUE(missions.IsActive());
    EXPECT_EQ(missions.Timer(), nullptr);
    int heard = 0;
    missions.TryAddTimerTickListener(&missions, [&heard](const std::string&) { ++heard; });
    missions.Tick();
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(Saved());
}

TEST_F(BattleMissionsTest, ARecordOfAMissionThatTheListLacksRunsNone) {
    Play("allow \"which the list lacks\"");
    Get<ISaveLoad>().Save(BattleMissions::SaveKey, BattleMissionSaveData{.CurrentIndex = 9});
    BattleMissions missions = Elsewhere();
    missions.Initialize();
    EXPECT_FALSE(missions.IsActive());
    EXPECT_EQ(missions.AimingAt(5), nullptr);
}

} // namespace
} // namespace greenhold
