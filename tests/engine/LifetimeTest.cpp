/*
 * Checks how coroutine tasks, events and component callbacks behave when the scope or object
 * behind them is cancelled, switched off or destroyed. A test typically starts a task on a
 * component, advances simulated frames with Step or Play, then compares the words pushed to a
 * trail with the expected order. The trail lives in the test body, so it can still be read after
 * the component is gone. Sixty steps make a second, so 59 fall just short of a one-second wait.
 */
#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Lifetimes = EngineTest;
using Trail = std::vector<std::string>;

// Keeps the trail by reference, so the trail must be declared first and outlive both the worker
// and its suspended tasks.
struct Worker : Component {
    explicit Worker(Trail& trail) : Steps(trail) {}

    Task<int> Count(float seconds) {
        Steps.push_back("began");
        co_await Delay(seconds);
        Steps.push_back("ended");
        co_return 7;
    }
    // Completes turns the other task's outcome into a bool, so its cancellation is noted here as
    // "gave up" instead of being thrown into this coroutine.
    Task<> Await(Task<int> other) { Steps.push_back(co_await other.Completes() ? "completed" : "gave up"); }
    Task<> CountTwice() { Steps.push_back(std::to_string(co_await Count(1) + co_await Count(1))); }
    // The body does not use the scope; passing it ties the task to that scope, so cancelling the
    // scope throws Cancelled at the wait. The loop then waits again after being cancelled.
    Task<> Stubborn(Scope*) {
        for (;;) {
            try {
                co_await NextFrame();
            } catch (const Cancelled&) {
                Steps.push_back("cancelled");
            }
        }
    }
    Task<> Fail() {
        co_await NextFrame();
        throw Error("broke");
    }
    void Hear(int number) { Steps.push_back(std::to_string(number)); }

    Trail& Steps;
};

TEST_F(Lifetimes, TasksStartEagerlyAndFollowScaledTime) {
    Trail trail;
    Object::Create("A").Add<Worker>(trail).CountTwice();
    EXPECT_THAT(trail, ElementsAre("began"));
    // Five seconds at scale zero add nothing to the delay, so the 59 frames after them are its
    // first 59/60 of a second.
    Time::SetScale(0);
    Play(5);
    Time::SetScale(1);
    Step(59);
    EXPECT_EQ(trail.size(), 1u);
    Step(61);
    EXPECT_THAT(trail, ElementsAre("began", "ended", "began", "ended", "14"));
}

// A wait for a condition with a time limit ends at whichever comes first, and asks nothing once the time is up.
TEST_F(Lifetimes, ABoundedWaitEndsAtItsConditionOrItsTime) {
    struct Waiter : Component {
        Task<> Wait(float seconds) {
            // The comma counts the call and then yields Holds, so Asked tells how often the
            // condition was evaluated.
            co_await Until([this] { return ++Asked, Holds; }, seconds);
            Ended = true;
        }
        bool Holds = false, Ended = false;
        int Asked = 0;
    };
    Waiter& timed = Object::Create("Timed").Add<Waiter>();
    Waiter& told = Object::Create("Told").Add<Waiter>();
    timed.Wait(1);
    told.Wait(1);
    Step(30);
    told.Holds = true;
    Step();
    EXPECT_TRUE(told.Ended);
    EXPECT_FALSE(timed.Ended);
    Step(28);
    EXPECT_FALSE(timed.Ended);
    // 30 + 1 + 28 frames make 59, one short of the limit. The next frame must end the wait without
    // another call, so the count taken here has to stay the same.
    const int asked = timed.Asked;
    Step();
    EXPECT_TRUE(timed.Ended);
    EXPECT_EQ(timed.Asked, asked);
}

// Waits that end in one frame resume in the order in which they began, whatever their ends, and one that is let go of
// by another's resumption does not resume.
TEST_F(Lifetimes, WaitsOverInOneFrameResumeInTheOrderThatTheyBegan) {
    struct Waiter : Component {
        Task<> Sleep(std::string name, float seconds) {
            co_await Delay(seconds);
            Trail.push_back(name);
            if (name == "first") LetGo.CancelWork();
        }
        Task<> Watch(Scope*) {
            co_await Until([] { return Time::Now() >= 0.99f; });
            Trail.push_back("watched");
        }
        Trail Trail;
        Scope LetGo;
    };
    Waiter& waiter = Object::Create("A").Add<Waiter>();
    waiter.Sleep("first", 1);
    Step(30);
    // Half a second has passed, so this wait ends at 0.99 s, "third" at 0.985 s and "first" at 1
    // s. Frame 59 stands at about 0.983 s, so all of them fall due on frame 60.
    waiter.Sleep("second", 0.49f);
    // Bound to LetGo, this wait is dropped when "first" resumes and cancels that scope. The same
    // wait bound to the component gives the single "watched".
    waiter.Watch(&waiter.LetGo);
    waiter.Watch(&waiter);
    waiter.Sleep("late", 0.49f).Within(&waiter.LetGo);
    waiter.Sleep("third", 0.485f);
    Step(29);
    EXPECT_THAT(waiter.Trail, ElementsAre());
    Step();
    EXPECT_THAT(waiter.Trail, ElementsAre("first", "second", "watched", "third"));
}

TEST_F(Lifetimes, AnOwnerDestroyedInMidWaitNeverResumesAndItsWaitersHearOfIt) {
    Trail trail;
    const Ref<Worker> doomed = Object::Create("A").Add<Worker>(trail);
    Object::Create("B").Add<Worker>(trail).Await(doomed->Count(1));
    Destroy(doomed->Owner());
    // Destroy does not take the component away at once: the reference still holds here, and fails
    // with MissingObject only after frames have run.
    EXPECT_TRUE(doomed);
    Play(2);
    EXPECT_THAT(trail, ElementsAre("began", "gave up"));
    EXPECT_THROW(doomed->Owner(), MissingObject);
}

TEST_F(Lifetimes, AnOwnerDeletedOutrightDropsItsNestedTasks) {
    Trail trail;
    // The temporary pointer deletes the worker at the end of this statement, while CountTwice is
    // suspended on its nested Count. Resuming either would use a dead object, so nothing may
    // follow "began".
    std::make_unique<Worker>(trail)->CountTwice();
    Play(3);
    EXPECT_THAT(trail, ElementsAre("began"));
}

TEST_F(Lifetimes, CancellingResumesAtOnceAndATaskThatWaitsOnIsDropped) {
    Trail trail;
    Scope token;
    const Task<> task = Object::Create("A").Add<Worker>(trail).Stubborn(&token);
    token.CancelWork();
    // No frame passes between the cancellation and this check, so the handler has to run inside
    // CancelWork.
    EXPECT_THAT(trail, ElementsAre("cancelled"));
    EXPECT_TRUE(task.IsCancelled());
}

// A timer's cancellation drops it where it waits; one whose action ends its own scope still ends as done. A task that
// catches its cancellation ends as cancelled if it lets it go on, and as failed if it throws something else instead.
TEST_F(Lifetimes, TimersAreDroppedAndACaughtCancellationEndsAsItIsLetGo) {
    struct Catcher : Component {
        Task<> Catch(Scope*, bool rethrows) {
            try {
                co_await NextFrame();
            } catch (const Cancelled&) {
                if (rethrows) throw;
                throw Error("gave up");
            }
        }
    };
    Scope timers;
    int rang = 0;
    const Task<> cancelled = After(&timers, 1, [&] { ++rang; });
    const Task<> ending = After(&timers, 0.5f, [&] { ++rang, timers.CancelWork(); });
    // 31 frames are about 0.52 s: the second timer has rung and cancelled the scope they share,
    // while the first, due at 1 s, is still waiting and is dropped.
    Step(31);
    EXPECT_EQ(rang, 1);
    EXPECT_TRUE(ending.IsDone() && !ending.IsCancelled());
    EXPECT_TRUE(cancelled.IsCancelled());
    Play(2);
    EXPECT_EQ(rang, 1);

    Catcher& catcher = Object::Create("A").Add<Catcher>();
    Scope token;
    const Task<> letGo = catcher.Catch(&token, true);
    const Task<> replaced = catcher.Catch(&token, false);
    token.CancelWork();
    EXPECT_TRUE(letGo.IsCancelled());
    EXPECT_FALSE(letGo.IsFailed());
    EXPECT_TRUE(replaced.IsFailed());
    EXPECT_THROW(replaced.Result(), Error);
}

TEST_F(Lifetimes, ARoutineStopsWithItsOwnHelpersButNotWithAnothersWork) {
    Trail own;
    Trail others;
    Worker& worker = Object::Create("A").Add<Worker>(own);
    worker.CountTwice().Within(worker.WhileActive());
    // The waiting belongs to this worker's active time, but the awaited Count belongs to the other
    // object. Deactivating this one therefore ends the wait without a "gave up", and the other
    // count runs to its end.
    worker.Await(Object::Create("B").Add<Worker>(others).Count(1)).Within(worker.WhileActive());
    worker.Owner().SetActive(false);
    Play(3);
    EXPECT_THAT(own, ElementsAre("began"));
    EXPECT_THAT(others, ElementsAre("began", "ended"));
}

TEST_F(Lifetimes, AnErrorNobodyAwaitsIsLoggedWithItsSource) {
    Trail trail;
    Object::Create("A").Add<Worker>(trail).Fail();
    Step();
    EXPECT_THAT(TakeErrors(), ElementsAre("[Worker] broke"));
}

TEST_F(Lifetimes, SteppedTasksAdvanceOnlyByHand) {
    struct Stepped : SteppedScope {
        Task<> Count(Pending<int> last) {
            for (; Steps < 2; ++Steps) co_await NextFrame();
            Steps = co_await last;
        }
        int Steps = 0;
    } stepped;
    const Pending<int> last;
    stepped.Count(last);
    Step(5);
    EXPECT_EQ(stepped.Steps, 0);
    // Each StepTasks resumes the task once, taking Steps from 0 to 2 and on to the wait for the
    // pending value. Set then resumes it directly, with no further step.
    for (int i = 0; i < 2; ++i) Step(), stepped.StepTasks();
    last.Set(9);
    EXPECT_EQ(stepped.Steps, 9);
}

TEST_F(Lifetimes, EventsCallASnapshotAndSurviveWhateverListenersDo) {
    Trail trail;
    auto event = std::make_unique<Event<int>>();
    auto doomed = std::make_unique<Worker>(trail);
    Worker twice(trail);
    // This listener does the worst in the middle of a raise: it adds a listener, deletes the next
    // one's owner, deletes the event itself and throws. The listeners after it must still be
    // called, except the one whose owner is gone.
    event->Subscribe(&Own, [&] {
        event->Subscribe(&Own, [&] { trail.push_back("late"); });
        doomed.reset();
        event.reset();
        throw Error("listener broke");
    });
    event->Subscribe(doomed.get(), &Worker::Hear);
    for (int i = 0; i < 3; ++i) event->Subscribe(&twice, &Worker::Hear);
    // Takes away one of the three equal subscriptions, which leaves the two calls that give "4",
    // "4".
    event->Unsubscribe(&twice, &Worker::Hear);
    event->Raise(4);
    EXPECT_THAT(trail, ElementsAre("4", "4"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("listener broke")));
}

struct Recorder : Component {
    explicit Recorder(Trail& trail, bool isShy = false) : Steps(trail), IsShy(isShy) {}

    void OnCreate() override { Steps.push_back("create"); }
    void OnEnable() override {
        Steps.push_back("enable");
        if (IsShy) Owner().SetActive(false);
    }
    void OnStart() override { Steps.push_back("start"); }
    void OnUpdate() override { Steps.push_back("update"); }
    void OnDisable() override { Steps.push_back("disable"); }
    void OnDestroy() override { Steps.push_back("destroy"); }

    Trail& Steps;
    bool IsShy;
};

TEST_F(Lifetimes, CallbacksComeInOrderOnceTheObjectWakes) {
    Trail trail;
    Object& holder = Object::Create("Holder");
    holder.SetActive(false);
    Object& object = Object::Create("A", &holder);
    object.Add<Recorder>(trail);
    Step();
    EXPECT_TRUE(trail.empty());
    // Leaving the inactive holder wakes the object. Destroy takes effect later, so the next frame
    // still brings one start and one update before disable and destroy.
    object.SetParent(nullptr);
    Destroy(object);
    Step(2);
    EXPECT_THAT(trail, ElementsAre("create", "enable", "start", "update", "disable", "destroy"));
}

TEST_F(Lifetimes, AnObjectMayDeactivateItselfWhileBeingEnabled) {
    Trail trail;
    Destroy(Object::Create("A").Add<Recorder>(trail, true).Owner());
    Step();
    EXPECT_THAT(trail, ElementsAre("create", "enable", "disable", "destroy"));
}

// A lookup by an interface finds the part of a component that is it, again and again, and none on one that lacks it.
TEST_F(Lifetimes, LookupsByInterfaceFindTheRightPartEachTime) {
    struct Named {
        virtual ~Named() = default;
        virtual std::string Name() const = 0;
    };
    struct Plain : Component {};
    // Named is a second base and no Component, so it lies at another address than the Component
    // part. A lookup must return the adjusted pointer, not the stored one.
    struct Both : Component, Named {
        std::string Name() const override { return "both"; }
    };
    Object& object = Object::Create("A");
    object.Add<Plain>();
    const Both& both = object.Add<Both>();
    Object& other = Object::Create("B");
    other.Add<Plain>();
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(object.Get<Named>(), static_cast<const Named*>(&both));
        EXPECT_EQ(object.Get<Named>()->Name(), "both");
        EXPECT_EQ(object.GetAll<Component>().size(), 2u);
        EXPECT_EQ(other.Get<Named>(), nullptr);
        EXPECT_EQ(other.Get<Both>(), nullptr);
    }
}

TEST_F(Lifetimes, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    Object& parent = Spawn("{at: [10, 0, 0], turn: 90, scale: 2}");
    Object& child = Spawn("{at: [0, 0, 1]}");
    child.SetParent(&parent, Keep::LocalPose);
    // The local step of 1 forward is doubled by the scale and turned by 90 degrees onto the x
    // axis, so the child stands at 10 + 2 = 12.
    EXPECT_LT(Distance(child.Position(), {12, 0, 0}), 1e-4f);
    child.SetParent(nullptr);
    EXPECT_LT(Distance(child.Position(), {12, 0, 0}), 1e-4f);
    EXPECT_LT(Distance(EulerAngles(child.Rotation()), {0, 90, 0}), 1e-2f);
    EXPECT_LT(Distance(EulerAngles(Euler({45, -122, 10})), {45, 238, 10}), 1e-2f);
}

} // namespace
} // namespace greenhold
