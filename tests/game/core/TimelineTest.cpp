/*
 * Checks the game clock and the timeline that starts occasions at set times on it. A day lasts 720
 * seconds and is divided into twelve slots of 60. A test puts the balance table and the saved game
 * time in place before it enters the settlement, because the timeline is filled on entering. It
 * then plays or moves the clock and compares the scheduled times, or steers a raid by hand to see
 * how it starts and ends.
 */
#include "engine/async/Waits.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/time/LinearTimelineBehaviour.h"
#include "game/core/time/OccasionsTimeline.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "support/SettlementTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// An occasion in the hands of the test. Execution lasts until Outcome is set: true ends it
// normally and false makes it throw. HasRun and Cleanups record what the timeline did with it.
struct Raid : Scope, IOccasion, ILongTermOccasion {
    Task<> Run() override {
        HasRun = true;
        return {};
    }
    Task<> Execution() override {
        if (!co_await Outcome) throw Error("routed");
    }
    void EmergencyCleanup() override { ++Cleanups; }

    TimelineEventType Type{};
    Pending<bool> Outcome;
    bool HasRun = false;
    int Cleanups = 0;
};

// A raid that also needs preparing. PreWarm stays open until Warmed is set, and false makes it
// fail.
struct SlowRaid : Raid, IPreWarmOccasion {
    int CalculateApproxTime() override { return 1; }
    Task<> PreWarm() override {
        if (!co_await Warmed) throw Error("cold");
    }

    Pending<bool> Warmed;
};

struct RaidFactories : Service {
    explicit RaidFactories(ITimelineBehaviour& behaviour) {
        for (const auto type : {TimelineEventType::ZombieRaid, TimelineEventType::CowDelivery}) {
            behaviour.AddOccasionFactory(type, [](int, const TimelineRecord& record) {
                auto raid = std::make_shared<Raid>();
                raid->Type = record.Type;
                return raid;
            });
        }
    }
};

class TimelineTest : public SettlementTest {
protected:
    TimelineTest() {
        // None of the tests asks for RaidFactories, so a lazy binding would leave its constructor
        // unrun and the types in the table without a factory.
        Install = [](Container& container) { container.Bind<RaidFactories>().NonLazy(); };
    }

    void SetTable(const std::string& records) {
        Global<Content>().AddText("balance/timeline", "{type: LinearTimelineData, records: [" + records + "]}");
    }
    void EnterAt(int gameTime) {
        // Saved before Enter, because the clock takes its starting time from the save file.
        FileOf(SaveGroup::Default).Save("gametimeelapsed", gameTime);
        Enter();
    }
    std::vector<int> Times() {
        std::vector<int> times;
        for (const auto& entry : Timeline().Occasions()) times.push_back(entry->ScheduledTime);
        return times;
    }
    template <class T = Raid>
    std::shared_ptr<T> AddAt(int time) {
        // Shared with the timeline, so the test can still read the raid's counters after the
        // timeline has let go of it.
        auto raid = std::make_shared<T>();
        Timeline().AddOccasionSpecificTime(raid, time);
        return raid;
    }
    OccasionsTimeline& Timeline() { return Get<OccasionsTimeline>(); }
    GameTimeService& Clock() { return Get<GameTimeService>(); }
};

TEST_F(TimelineTest, TheClockAnnouncesEachDayOnceAndCanBeMovedOn) {
    // Two seconds before the end of the first day at 720, so 4.1 s of play crosses exactly one day
    // boundary and reaches 722.
    EnterAt(718);
    int days = 0;
    int seconds = 0;
    Clock().NewDay.Subscribe(&Own, [&] { ++days; });
    Clock().EverySecondTick.Subscribe(&Own, [&] { ++seconds; });
    Play(4.1f);
    EXPECT_EQ(days, 1);
    // Takes a point in time, not a distance. Going to 1800 raises the tick of every second passed
    // over, but day 2, beginning at 1440, is not announced. Moving to 5 would go back and does
    // nothing. ElapsedSeconds stays at the 4 seconds really played. As 1800 = 2 * 720 + 360, two
    // days are over and the third is half done.
    Clock().MoveGameTime(1800);
    Clock().MoveGameTime(5);
    EXPECT_EQ(days, 1);
    EXPECT_EQ(seconds, 1800 - 718);
    EXPECT_EQ(Clock().ElapsedSeconds, 4);
    EXPECT_EQ(Clock().DaysElapsed(), 2);
    EXPECT_EQ(Clock().DayProgress(), 0.5f);
}

TEST_F(TimelineTest, TheFirstFifteenSlotsStartFromTheNearestOneWithHalvesToEven) {
    std::string everySlot;
    for (int slot = 0; slot < 12; ++slot) everySlot += fmt::format("{{slot: {}, type: ZombieRaid}},", slot);
    SetTable(everySlot);
    // Pairs of the time of entry and the first scheduled time. The time is divided by 60 and
    // rounded, with halves going to the even slot: 30 is 0.5 and gives slot 0, 90 is 1.5 and gives
    // slot 2 at 120, and 150 is 2.5 and gives slot 2 again. The first slot may therefore lie
    // before the time of entry, as with 20 and 0.
    for (const auto [now, first] : {std::array{20, 0},
                                    {30, 0},
                                    {31, 60},
                                    {90, 120},
                                    {150, 120},
                                    {210, 240},
                                    {390, 360},
                                    {690, 720},
                                    {750, 720}}) {
        EnterAt(now);
        EXPECT_EQ(Times().front(), first) << now;
        // An occasion at the end of a slot takes it too, but the slots are filled in order, so all fifteen are.
        EXPECT_EQ(Times().size(), 15u) << now;
        Leave();
    }
}

TEST_F(TimelineTest, TheTableRepeatsAndItsFirstRowThatCountsWinsAFreeSlot) {
    Global<Content>().AddText("test/triggers", "assets: {Gate: {type: CryoCapsuleObserver, id: 1}}");
    SetTable(R"({day: 0, slot: 2, type: ZombieRaid, condition: test/triggers/Gate},
                {day: 0, slot: 2, type: CowDelivery, visible: false},
                {day: 1, slot: 6, type: CowDelivery})");
    // The gate has not been triggered yet, so the first row does not count and slot 2 falls to the
    // second row, the hidden CowDelivery.
    EnterAt(0);
    const auto first = *Timeline().Occasions().begin();
    EXPECT_EQ(dynamic_cast<Raid&>(*first->Occasion).Type, TimelineEventType::CowDelivery);
    EXPECT_FALSE(first->Visible);

    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("test/triggers/Gate"));
    // 1140 is the end of the slot that starts at 1080, which is day 1, slot 6. An occasion there
    // takes that slot, so the third row of the table finds no room.
    AddAt(720 + 420);
    // Brings day 2 into reach. The table covers two days and starts over, so day 2 uses the rows
    // of day 0 and fills 1440 + 120. The gate has been triggered by now, so this time the first
    // row wins. The raid from 120 is still listed, since nothing has ended it.
    Clock().MoveGameTime(700);
    EXPECT_THAT(Times(), ElementsAre(120, 720 + 420, 1440 + 120));
    const auto last = Timeline().Occasions().Snapshot().back();
    EXPECT_EQ(dynamic_cast<Raid&>(*last->Occasion).Type, TimelineEventType::ZombieRaid);
    EXPECT_TRUE(last->Visible);
    EXPECT_THROW(Get<ITimelineBehaviour>().AddOccasionFactory(TimelineEventType::ZombieRaid, {}), Error);
}

TEST_F(TimelineTest, AnOccasionEndsOnceWhetherItFinishesFailsIsRemovedOrLosesItsScene) {
    Enter();
    int removed = 0;
    Timeline().Removed.Subscribe(&Own, [&] { ++removed; });
    // Ways for a running raid to end, with the emergency cleanups expected from each: only a
    // normal finish needs none. Leaving the scene has to come last, because no raid could be added
    // after it.
    const std::pair<std::function<void(Raid&)>, int> endings[] = {
        {[&](Raid& raid) { Timeline().RemoveOccasion(raid); }, 1},
        {[](Raid& raid) { raid.Outcome.Set(true); }, 0},
        {[](Raid& raid) { raid.Outcome.Set(false); }, 1},
        {[&](Raid&) { Leave(); }, 1}};
    for (const auto& [end, cleanups] : endings) {
        std::string heard;
        const auto raid = AddAt(Clock().GameTimeElapsedSeconds + 2);
        Timeline().SubscribeStarted(raid, &Own, [&] { heard += "started "; });
        Timeline().SubscribeEnded(raid, &Own, [&] { heard += "ended"; });
        Play(0.5f);
        EXPECT_EQ(heard, "");
        Play(2);
        EXPECT_EQ(heard, "started ");
        EXPECT_EQ(Times().size(), 1u);
        end(*raid);
        // No frame passes between the ending and this check, so the end has to be announced at
        // once, and only once.
        EXPECT_EQ(heard, "started ended");
        EXPECT_EQ(raid->Cleanups, cleanups);
    }
    // Only the explicit RemoveOccasion raises Removed; the other three endings do not.
    EXPECT_EQ(removed, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre("Suspended error while running occasion routed"));
}

TEST_F(TimelineTest, TheClockWaitsForAPreWarmButNotForOneThatFailed) {
    Enter();
    for (const bool succeeds : {true, false}) {
        const int due = Clock().GameTimeElapsedSeconds + 2;
        const auto raid = AddAt<SlowRaid>(due);
        Play(5);
        // Five seconds of play would carry the clock 3 s past the due time, but it stops there
        // until the preparation is over. A failed preparation is reported as an error, and the
        // raid still runs and the clock goes on.
        EXPECT_EQ(Clock().GameTimeElapsedSeconds, due);
        EXPECT_FALSE(raid->HasRun);
        raid->Warmed.Set(succeeds);
        Step();
        EXPECT_TRUE(raid->HasRun);
        EXPECT_FALSE(Clock().IsGameTimePaused);
    }
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cold")));
}

} // namespace
} // namespace greenhold
