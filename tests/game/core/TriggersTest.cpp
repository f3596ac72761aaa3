/*
 * Drives the trigger updater with test triggers whose checks count their calls and report that
 * nothing happened, so a trigger in these tests fires when the test shoots it. The fixture
 * registers five trigger assets that differ in scene, tick rate and lifetime, and each test enters
 * a scene, plays some time and reads the counts back through Probes. Listeners gather what they
 * hear in one string, which makes the order of calls visible. The saved set of fired ids is read
 * straight from the observers' save group.
 */
#include "engine/assets/Document.h"
#include "engine/async/Waits.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "support/SettlementTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;

// What the scenes made of each test trigger, by its name: the checks made and the ticks asked.
struct Probe {
    int Ticks = 0;
    int Watches = 0;
};
// Each Check holds a reference into this map. That works because std::map leaves its elements in
// place when others are added; a container that moves them would leave the checks dangling.
std::map<std::string, Probe> Probes;

class CountingObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container&) const override {
        ++Probes[Name()].Watches;
        return std::make_unique<Check>(Probes[Name()]);
    }

private:
    struct Check : TriggerWatch {
        explicit Check(Probe& probe) : Counts(probe) {}
        // Counts the tick, then answers false through the comma operator, so the updater keeps
        // asking and never fires the trigger by itself.
        bool Holds() const override { return ++Counts.Ticks, false; }

        Probe& Counts;
    };

    DESCRIBE(CountingObserver, (GameObserver));
};
REGISTER(CountingObserver);

struct Listener : Scope {
    Task<> Slow(const GameObserver& trigger) {
        Heard += "slow " + trigger.Name();
        co_await Delay(1);
    }
    void Quick() { Heard += ", quick"; }

    std::string Heard;
};

class TriggersTest : public SettlementTest {
protected:
    // The probes are shared by all tests in the process. They are cleared before a scene makes its
    // checks, since clearing later would destroy the probes those checks refer to.
    TriggersTest() {
        Probes.clear();
        Global<Content>().AddText("test/triggers", R"(
type: CountingObserver
assets:
  A: {id: 1, updateTime: EveryQuarter}
  B: {id: 2, updateTime: EverySecond, perLevel: false}
  Once: {id: 3}
  First: {id: 4, context: Main, perLevel: false}
  Second: {id: 5, context: Level_2, updateTime: EveryFrame}
)");
    }

    static CountingObserver& Trigger(const std::string& name) {
        return Content::Load<CountingObserver>("test/triggers/" + name);
    }
    static Probe& Counted(const std::string& name) { return Probes[Trigger(name).Name()]; }
    GameObserversUpdater& Updater() { return Get<GameObserversUpdater>(); }
    void Shoot(const std::string& name) { Updater().Shoot(Trigger(name)); }
    bool Happened(const std::string& name) { return Updater().IsHappened(Trigger(name)); }
    static std::set<int> Saved() { return FileOf(SaveGroup::Observers).Load("Happened", std::set<int>()); }
};

TEST_F(TriggersTest, UnfiredTriggersOfTheSceneTickAtTheirRateAndOnceAtTheStart) {
    Enter();
    Play(1.1f);
    // One check at the start and one for each quarter second in 1.1 s. Once gives no rate and
    // keeps to its first check; Second belongs to another scene and gets none.
    EXPECT_EQ(Counted("A").Ticks, 1 + 4);
    EXPECT_EQ(Counted("B").Ticks, 1 + 1);
    EXPECT_EQ(Counted("Once").Ticks, 1);
    EXPECT_EQ(Counted("Second").Ticks, 0);
    // The simulation takes no more than a third of a second from a stalled frame; the rates take all of it.
    Stall(1.5f);
    // The clock now stands at 2.6 s, which holds ten quarters and two whole seconds. Four quarters
    // and one second were counted before the stall, so six and one are new.
    EXPECT_EQ(Counted("A").Ticks, 5 + 6);
    EXPECT_EQ(Counted("B").Ticks, 2 + 1);

    Shoot("A");
    Shoot("A");
    Play(1);
    EXPECT_EQ(Counted("A").Ticks, 11);
    EXPECT_THAT(TakeErrors(), ElementsAre("Found repeated shoot for observer A"));
}

TEST_F(TriggersTest, ListenersRunByOrderOneAfterAnotherPastThoseThatFailOrAreGone) {
    Enter();
    Listener listener;
    auto doomed = std::make_unique<Listener>();
    Updater().AddListener(Trigger("A"), &listener, &Listener::Quick, 5);
    // The same method of the same listener is already on A with order 5. The expected text holds a
    // single "quick", after "slow B", so this second call neither adds a run nor moves the first
    // one ahead.
    Updater().AddListener(Trigger("A"), &listener, &Listener::Quick, IntMin);
    Updater().AddListener(Trigger("A"), doomed.get(), &Listener::Quick, 1);
    Updater().AddListener(Trigger("A"), &Own, [] { throw Error("oops"); }, 2);
    Updater().AddListener(Trigger("B"), &Own, [&] { listener.Heard += ", last"; }, 5);
    Updater().AddListener(Trigger("B"), &listener, &Listener::Slow, IntMin);
    Shoot("A");
    Shoot("B");
    // Shooting only queues the listeners; they run once the game plays on.
    EXPECT_EQ(listener.Heard, "");

    Play(0.5f);
    EXPECT_EQ(listener.Heard, "slow B");
    // The one-second Slow is still being awaited, so the queue stands still. The listener of order
    // 1 disappears before its turn and must be skipped without a call.
    doomed.reset();
    Play(0.6f);
    // Both triggers share one queue by order: Slow of B comes first although A was shot first,
    // then the error of order 2 is logged, then the two of order 5.
    EXPECT_EQ(listener.Heard, "slow B, quick, last");
    EXPECT_THAT(TakeErrors(), ElementsAre("Catch exception: oops"));
}

TEST_F(TriggersTest, ARecordJoinsAtItsOwnOrderOnlyWhenItOverridesIt) {
    Enter();
    std::string heard;
    Scope owners[4];
    Updater().AddListener(Trigger("A"), &owners[0], [&] { heard += "zero"; }, 0);
    Updater().AddListener(Trigger("A"), &owners[1], [&] { heard += "one"; }, 1);
    // Without isOverrideOrder the 5 is ignored and the listener joins at order 0. Had the 5
    // counted, "kept" would come after "one".
    FromValue<ObserverTriggerInfo>(ParseYaml("{trigger: test/triggers/A, overrideOrder: 5}", "record"))
        .AddListener(Updater(), &owners[2], [&] { heard += " kept "; });
    FromValue<ObserverTriggerInfo>(
        ParseYaml("{trigger: test/triggers/A, isOverrideOrder: true, overrideOrder: -1}", "record"))
        .AddListener(Updater(), &owners[3], [&] { heard += "first "; });
    Shoot("A");
    Play(0.5f);
    // A listener of order 0 that comes later goes after the one already there.
    EXPECT_EQ(heard, "first zero kept one");
}

TEST_F(TriggersTest, AFiredTriggerIsSavedAtOnceAndStaysFiredInTheNextScene) {
    Enter();
    EXPECT_TRUE(Updater().IsInitialized());
    Shoot("A");
    EXPECT_THAT(Saved(), ElementsAre(1));
    Leave();

    const int ticks = Counted("A").Ticks;
    Enter();
    EXPECT_EQ(Counted("A").Ticks, ticks);
    // A fired trigger gets no new watch in the second scene, while B, still unfired, is watched
    // once in each.
    EXPECT_EQ(Counted("A").Watches, 1);
    EXPECT_EQ(Counted("B").Watches, 2);
    Listener late;
    // A listener added to a trigger that has already fired is called during AddListener itself,
    // with no play in between.
    FromValue<ObserverTriggerInfo>("test/triggers/A").AddListener(Updater(), &late, &Listener::Slow);
    EXPECT_EQ(late.Heard, "slow A");
}

TEST_F(TriggersTest, ANewLocationRearmsPerLevelTriggersAndSkipsTheOldOnesOneTimeTriggers) {
    Enter();
    Shoot("A");
    Shoot("B");
    Get<LocationCompleter>().CompleteLevel();
    // Shot after the level was completed, so it must leave no mark in the save. Of the two shot
    // earlier, B stays because it is not per level, and A is cleared.
    Shoot("Once");
    Play(0.5f);
    EXPECT_THAT(Saved(), ElementsAre(2));
    EXPECT_FALSE(Happened("A"));
    EXPECT_TRUE(Happened("B"));
    // First was never shot. It belongs to the scene left behind and is not per level, so it counts
    // as happened, although its id 4 is not in the saved set.
    EXPECT_TRUE(Happened("First"));
    EXPECT_GT(Counted("Second").Ticks, 1);
}

TEST_F(TriggersTest, TheContentCheckRefusesTwoTriggersWithOneId) {
    // Gives B the id of A in the loaded asset, which the list then finds in the folder.
    Trigger("B").Id = 1;
    EXPECT_THROW(FromValue<GameObserversList*>(ParseYaml("folder: test/triggers", "list"))->CheckContent(), Error);
}

} // namespace
} // namespace greenhold
