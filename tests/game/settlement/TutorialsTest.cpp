/*
 * Tests the running of lessons in two ways. One group gives a separate runner probe lessons
 * defined in the test, to pin down which lesson starts, how lessons queue, overtake one another,
 * fail and get recorded. The other plays the game's own lessons in a town, buying buildings to
 * trigger them and reading the hand, the notes and the saved ids. The probes report through static
 * containers, which the set-up empties before each test.
 */
#include "engine/assets/Content.h"
#include "engine/di/Context.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/ScrollView.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/defence/enemies/Enemy.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/production/AddWorkerComponent.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/tutorials/TutorialSteps.h"
#include "game/settlement/tutorials/TutorialsRunner.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using testing::ElementsAre;

// A lesson that writes down what is done with it; its name says how it behaves.
class ProbeStep : public TutorialStep {
public:
    using TutorialStep::TutorialStep;

    // The note is written before the throw, so the journal shows the attempt even of a lesson that
    // fails to start.
    void Start() override {
        Note("start");
        if (Data.Name() == "FailsToStart") throw Error("no start");
    }
    // Counted before the throw, so a lesson that breaks in its first update shows one update and
    // not none.
    void Update() override {
        ++Updates[Data.Name()];
        if (Data.Name() == "LosesItsTarget") throw MissingObject("gone");
        if (Data.Name() == "Breaks") throw Error("broken");
    }
    // A test finishes a lesson by putting its name in the set. The name may be there before the
    // lesson starts.
    bool IsCompleted() override { return Done.contains(Data.Name()); }
    void Dispose() override { Note("dispose"); }

    void Note(const std::string& what) { Journal.push_back(what + " " + Data.Name()); }

    // Static, because the runner makes and destroys the steps itself and a lesson that comes back
    // is a new object. What is noted here outlives them.
    static inline std::vector<std::string> Journal;
    static inline std::map<std::string, int> Updates;
    static inline std::set<std::string> Done;

    DESCRIBE(ProbeStep, ());
};
// Makes the class known by name, so that the classType in the test's lessons can be turned into a
// step.
REGISTER_MADE(ProbeStep, TutorialStepTypes::Of<ProbeStep>());

class TutorialsTest : public TownTest {
protected:
    TutorialsRunner& Runner() { return Get<TutorialsRunner>(); }
    Object& Hand() { return Get<TutorialUI>().HandInstance().Owner(); }
    // The ids of the finished lessons as they were saved, in the order of saving, or an empty list
    // when nothing has been saved.
    std::vector<int> Saved() { return Get<ISaveLoad>().Load("Tutorials", std::vector<int>(), SaveGroup::Observers); }
    // Empty when no lesson runs, so a test can compare names without checking for null first.
    std::string CurrentName() { return Runner().CurrentStep() ? Runner().CurrentStep()->Data.Name() : ""; }
    void Restart() { Play("restart\n until scene Main\n wait 0.5"); }
    void BuildWoodStoreAndStartWorkbench() {
        BuildCampfireAndWoodStore();
        Play("wait 1\n tap MainPanel/CraftButton\n wait 1.5\n tap CraftWindow/WORK_BENCH_1/BuildButton\n wait 0.5");
    }
};

// A runner of its own over lessons of the test, beside the game's.
class TutorialsRunnerTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        // The containers outlive a test. A name left in Done would finish the next test's lesson
        // at its first update.
        ProbeStep::Journal.clear();
        ProbeStep::Updates.clear();
        ProbeStep::Done.clear();
        Global<Content>().AddText("test/lessons", R"(
type: TutorialStepData
classType: ProbeStep
assets:
  # Both fired at the start.
  OnStartA: {id: 901, unlockTrigger: balance/triggers/core/LocationStarted}
  OnStartB: {id: 902, unlockTrigger: balance/triggers/core/GameStarted}
  RankFive: {id: 903, unlockTrigger: balance/triggers/core/GameStarted, isOverrideOrder: true, overrideOrder: 5}
  RankThree: {id: 904, unlockTrigger: balance/triggers/core/GameStarted, isOverrideOrder: true, overrideOrder: 3}
  RankThreeToo: {id: 905, unlockTrigger: balance/triggers/core/GameStarted, isOverrideOrder: true, overrideOrder: 3}
  # Fired by the test.
  Later: {id: 906, unlockTrigger: balance/triggers/dying/FirstWorkerDied}
  LaterToo: {id: 907, unlockTrigger: balance/triggers/dying/FirstWorkerDied, isOverrideOrder: true, overrideOrder: 2}
  FailsToStart: {id: 908, unlockTrigger: balance/triggers/dying/FirstWorkerDied}
  LosesItsTarget: {id: 909, unlockTrigger: balance/triggers/dying/FirstWorkerDied}
  Breaks: {id: 910, unlockTrigger: balance/triggers/dying/FirstWorkerDied}
)");
    }

    static const TutorialStepData& Lesson(const std::string& name) {
        return Content::Load<TutorialStepData>("test/lessons/" + name);
    }
    // Builds the runner over the named lessons in the order given, which matters when several
    // could start. Initialize already starts a lesson if the trigger of one has fired, so the
    // journal can be read as soon as this returns.
    TutorialsRunner& Start(const std::vector<std::string>& names) {
        std::vector<const TutorialStepData*> list;
        for (const std::string& name : names) list.push_back(&Lesson(name));
        // The scene's own container, so that steps are made with the services of the running town.
        auto& container = Context::Of(Global<World>().ActiveScene().Root())->GetContainer();
        _runner = std::make_unique<TutorialsRunner>(list, Get<GameObserversUpdater>(), container);
        _runner->Initialize();
        return *_runner;
    }
    // Nothing has fired this trigger when the scene starts, so lessons that hang on it wait until
    // a test calls this.
    void Fire() {
        Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/dying/FirstWorkerDied"));
    }
    static std::vector<std::string> Names(const std::vector<const TutorialStepData*>& list) {
        std::vector<std::string> names;
        for (const TutorialStepData* data : list) names.push_back(data->Name());
        return names;
    }

    std::unique_ptr<TutorialsRunner> _runner;
};

TEST_F(TutorialsRunnerTest, OfTheLessonsWhoseTriggersHaveFiredOnlyOneStarts) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        // Of different triggers, the last in the list.
        {{"OnStartA", "OnStartB"}, "OnStartB"},
        {{"OnStartB", "OnStartA"}, "OnStartA"},
        // Of one trigger, the higher rank, and of equal ranks the later.
        {{"RankFive", "RankThree"}, "RankFive"},
        {{"RankThree", "RankThreeToo"}, "RankThreeToo"},
        {{"Later", "OnStartA"}, "OnStartA"},
    };
    // Each case gets a runner of its own. The old one is ended and dropped before the next is
    // made, so two never listen to the triggers at once.
    for (const auto& [list, started] : cases) {
        ProbeStep::Journal.clear();
        Start(list);
        // The match is exact: one entry means that the chosen lesson started and that no other
        // did, not even briefly.
        EXPECT_THAT(ProbeStep::Journal, ElementsAre("start " + started)) << list.front();
        // As the scene ends.
        _runner->EndScope();
        _runner.reset();
    }
    // What is left is from the last case: Later had not been triggered, OnStartA started, and
    // ending the scope disposed of it.
    EXPECT_THAT(ProbeStep::Journal, ElementsAre("start OnStartA", "dispose OnStartA")) << "cut short, and not recorded";
}

TEST_F(TutorialsRunnerTest, ALessonRunsUntilItIsDoneAndIsRecordedOnce) {
    TutorialsRunner& runner = Start({"OnStartA", "Later"});
    std::vector<std::string> finished;
    runner.Finished.Subscribe(&runner, [&](const TutorialStepData& data) { finished.push_back(data.Name()); });
    Play("wait 0.5");
    // More than 20 updates in half a second: a running lesson is updated frame by frame, not now
    // and then.
    EXPECT_GT(ProbeStep::Updates["OnStartA"], 20);
    EXPECT_EQ(runner.CurrentStep()->Data.Name(), "OnStartA");
    ProbeStep::Done.insert("OnStartA");
    Play("wait 0.1");
    // Once its name is in Done the lesson goes within a few frames, and with nothing else
    // triggered the runner is idle.
    EXPECT_EQ(runner.CurrentStep(), nullptr);
    EXPECT_THAT(finished, ElementsAre("OnStartA"));
    EXPECT_THAT(Names(runner.Completed()), ElementsAre("OnStartA"));
    EXPECT_EQ(ProbeStep::Journal.back(), "dispose OnStartA");

    // One done at once is updated once.
    ProbeStep::Done.insert("Later");
    // Later is in Done before it starts. It still gets one update, so the question whether a
    // lesson is complete comes after the update and not before it.
    Fire();
    Play("wait 0.1");
    EXPECT_EQ(ProbeStep::Updates["Later"], 1);
    EXPECT_THAT(Names(runner.Completed()), ElementsAre("OnStartA", "Later"));
}

TEST_F(TutorialsRunnerTest, ALessonThatFailsCountsAsDoneAndNeverHoldsThePlayer) {
    // The errors that this test brings about are announced beforehand. LosesItsTarget has no line
    // here: a target that has gone is expected to end a lesson without an error.
    Play(R"(allow "FailsToStart failed: no start"
            allow "Unexpected error in tutorial Breaks: broken"
            allow "Tutorial  could not be made: There is no tutorial step 'NoSuchStep'")");
    TutorialsRunner& runner = Start({"Later", "LaterToo", "FailsToStart", "LosesItsTarget", "Breaks"});
    TutorialStepData unknown;
    unknown.ClassType = "NoSuchStep";
    // A step class that nobody registered gives null and an error in the log, and no exception
    // reaches the caller.
    EXPECT_EQ(runner.InitStep(unknown), nullptr);
    Fire();
    // Each listener of the firing waits for the one before.
    Play("wait 0.5");
    EXPECT_EQ(runner.CurrentStep()->Data.Name(), "Later");
    ProbeStep::Done.insert("Later");
    Play("wait 0.5");
    // Within this half second the three failing lessons have come and gone: each had its turn
    // after Later, failed, and let the next one in.
    EXPECT_EQ(runner.CurrentStep()->Data.Name(), "LaterToo");
    ProbeStep::Done.insert("LaterToo");
    Play("wait 0.5");
    EXPECT_EQ(runner.CurrentStep(), nullptr);
    // The listeners of order 1 in the list's order, then the one of order 2.
    EXPECT_THAT(Names(runner.Completed()),
                ElementsAre("Later", "FailsToStart", "LosesItsTarget", "Breaks", "LaterToo"));
    // The first failure ends the lesson. It is not tried again on the next frame.
    EXPECT_EQ(ProbeStep::Updates["LosesItsTarget"], 1);
    // Disposed of however they failed, even the one whose Start threw, so whatever a lesson had
    // set up before failing can be put back.
    for (const std::string name : {"FailsToStart", "LosesItsTarget", "Breaks"})
        EXPECT_THAT(ProbeStep::Journal, testing::Contains("dispose " + name));
}

// The newer lesson comes first; the one that it overtook steps aside with its hand, and comes back after it, made
// afresh, unless it was done meanwhile.
TEST_F(TutorialsRunnerTest, ALessonStartedDuringAnotherComesFirstAndTheOtherComesBackAfterIt) {
    // Both lessons wait for the same trigger. Later goes first by its order, and LaterToo stays
    // queued behind it through all that follows.
    TutorialsRunner& runner = Start({"Later", "LaterToo"});
    Fire();
    Play("wait 0.2");
    // As a start-up pick does, beside a running one.
    runner.RunTutorial(runner.InitStep(Lesson("OnStartA")));
    Play("wait 0.1");
    EXPECT_EQ(runner.CurrentStep()->Data.Name(), "OnStartA");
    // The newcomer starts first and the old lesson is disposed of after that. Code in a lesson's
    // Dispose therefore runs while its successor is already active.
    EXPECT_THAT(ProbeStep::Journal, ElementsAre("start Later", "start OnStartA", "dispose Later"));
    ProbeStep::Done.insert("OnStartA");
    Play("wait 0.1");
    // Stepping aside is not finishing: Later is missing from the list although it was disposed of.
    EXPECT_THAT(Names(runner.Completed()), ElementsAre("OnStartA"));
    ASSERT_TRUE(runner.CurrentStep());
    EXPECT_EQ(runner.CurrentStep()->Data.Name(), "Later");
    // A second start in the journal shows that the lesson was made again and not merely resumed.
    EXPECT_EQ(ProbeStep::Journal.back(), "start Later");
    ProbeStep::Done.insert("Later");
    Play("wait 0.1");
    // The listener after it on the same firing had waited for it.
    ASSERT_TRUE(runner.CurrentStep());
    EXPECT_EQ(runner.CurrentStep()->Data.Name(), "LaterToo");

    // One overtaken and done by other means meanwhile does not come back.
    runner.RunTutorial(runner.InitStep(Lesson("OnStartB")));
    Play("wait 0.1");
    // Records LaterToo as done while OnStartB runs in its place, which is why it stands before
    // OnStartB in the list below.
    runner.MarkCompleted(Lesson("LaterToo"));
    ProbeStep::Done.insert("OnStartB");
    Play("wait 0.2");
    EXPECT_EQ(runner.CurrentStep(), nullptr);
    EXPECT_THAT(Names(runner.Completed()), ElementsAre("OnStartA", "Later", "LaterToo", "OnStartB"));
    // One start in all: after OnStartB ended, the runner saw that LaterToo was recorded and did
    // not make it again.
    EXPECT_EQ(std::ranges::count(ProbeStep::Journal, std::string("start LaterToo")), 1);
}

// Two things run side by side here: the hand that points at the worker, and a separate runner that
// counts the taps on him. The indicator stays in its tutorial mode until the second is complete.
TEST_F(TutorialsTest, TheWorkbenchTeachesTheTapThatHurriesAWorker) {
    BuildWoodStoreAndStartWorkbench();
    auto& accelerator = Get<SurvivorsAccelerator>();
    InGameSurvivor& first = *Get<LocationSurvivors>().InGame[0];
    ASSERT_TRUE(Hand().IsActive());
    EXPECT_TRUE(accelerator.IndicatorTutorialMode);
    // The hand hangs three units above the worker in the world and follows him as he walks.
    EXPECT_EQ(Hand().Require<ToWorldAttacher>().Offset, Vec3(0, 3, 0));
    // Gives him a name that the script can wait for and tap.
    first.Owner().SetName("First");
    Play("until visible First within 20\n tap First\n wait 0.2");
    EXPECT_FALSE(Hand().IsActive());
    auto& side = Get<SurvivorAcceleratorTutorialRunner>();
    // The hurried worker answers each tap until his third line.
    for (int tap = 0; tap < 4 && side.IsRunning(); ++tap) {
        Play("wait 4.5");
        // Wherever his work has taken him.
        Get<CameraController>().LookAt(first.Position(), 0.1f);
        Play("wait 0.3\n tap First");
    }
    Play("wait 4");
    EXPECT_TRUE(side.IsCompleted());
    EXPECT_FALSE(accelerator.IndicatorTutorialMode);
    // In the order of finishing. Id 1 is the campfire's lesson, the same that the campfire test
    // below finds saved.
    EXPECT_THAT(Saved(), testing::ElementsAre(1, 9, 2));
    Restart();
    // The side runner has been made anew by the restart, so its answer has to come from the save.
    EXPECT_TRUE(Get<SurvivorAcceleratorTutorialRunner>().IsCompleted());
}

TEST_F(TutorialsTest, ANewSettlementPointsAtBuildUntilTheCampfireIsBegunAndARestartShowsItAgain) {
    Play("wait 1");
    EXPECT_EQ(CurrentName(), "BuildCampfire");
    // Made anew by each restart.
    const auto menu = [this]() -> const Object& {
        return Get<WindowsManager>().GetWindow(WindowKey::CraftWindow).Owner();
    };
    const auto scrollable = [&menu] { return menu().GetInChildren<ScrollView>(Inactive::Include)->Scrollable; };
    // Null when another lesson, or none, is running, so a test has to check it before reading the
    // time.
    const auto cutscene = [this]() -> TimelinePlayer* {
        auto* step = dynamic_cast<CraftMenuStep*>(Runner().CurrentStep());
        return step ? step->Cutscene() : nullptr;
    };
    Play(R"(expect visible "Tap Build: a campfire keeps us alive!"
            tap MainPanel/CraftButton
            until visible CraftWindow/CAMPFIRE_1/BuildButton
            expect hidden "Tap Build: a campfire keeps us alive!"
            until visible "Everything we can build is in here." within 2
            expect visible CraftWindow/Cover
            expect hidden CraftWindow/Goal
            until visible "First, a campfire: tap its Build button!" within 5)");
    // The list is locked while the lesson talks, so the campfire's card cannot be scrolled away
    // from under the hand and the note.
    EXPECT_FALSE(scrollable());
    // Each opening tells it again from the start; staying open does not.
    ASSERT_TRUE(cutscene());
    const double told = cutscene()->Time();
    Play("wait 1");
    // The menu stayed open for a second and the story simply went on.
    EXPECT_GT(cutscene()->Time(), told);
    Play(R"(tap CraftWindow/CloseButton
            until visible "Tap Build: a campfire keeps us alive!" within 3
            tap MainPanel/CraftButton
            until visible "Everything we can build is in here." within 3)");
    // Closed and opened again, the story stands earlier than the time noted above, so it began
    // anew and did not carry on.
    EXPECT_LT(cutscene()->Time(), told);
    // Nothing has been recorded yet, so the restart must bring the lesson back from its beginning.
    Restart();
    EXPECT_EQ(CurrentName(), "BuildCampfire") << "cut short by the restart, it runs again";
    Play(R"(until visible "Tap Build: a campfire keeps us alive!" within 2
            tap MainPanel/CraftButton
            until visible CraftWindow/CAMPFIRE_1/BuildButton
            until visible "Everything we can build is in here." within 2
            tap CraftWindow/CAMPFIRE_1/BuildButton
            until log "Send: ftue; name=BuildCampfire" within 2)");
    // Saved once construction has begun. The campfire does not have to be finished for that.
    EXPECT_THAT(Saved(), ElementsAre(1));
    Play("wait 0.1");
    // The menu is the player's own again.
    EXPECT_TRUE(scrollable());
    // What the lesson changed in the menu has to be put back: the cover goes, the goal that it hid
    // returns, and nothing of the lesson is left under its parent. Otherwise the menu would stay
    // half locked for good.
    EXPECT_FALSE(menu().Find("Shelf/Cover")->IsActive());
    EXPECT_TRUE(menu().Find("Body/Goal")->IsActive());
    EXPECT_EQ(menu().Find("Lesson")->ChildCount(), 0);
    Restart();
    // Recorded as done, so the same start that showed the lesson before now shows none.
    EXPECT_EQ(CurrentName(), "");
    Play(R"(expect hidden "Tap Build: a campfire keeps us alive!")");
}

TEST_F(TutorialsTest, CockroachesComeOutOneByOneAndTheHandMovesToTheFirstLivingOne) {
    // Bought without the campfire, so the campfire's lesson is still open when the hunt overtakes
    // it.
    Buy(EstateGroup::WORK_BENCH);
    Play("until visible cockroach within 5\n wait 1");
    auto* hunt = dynamic_cast<KillCockroachesStep*>(Runner().CurrentStep());
    ASSERT_TRUE(hunt);
    // A copy of the references, so the three can still be addressed by their place after some are
    // dead and the hunt itself is gone.
    const std::vector<Ref<Enemy>> enemies = hunt->Enemies();
    ASSERT_EQ(enemies.size(), 3u);
    // The first cockroach is a tenth larger than the second.
    EXPECT_NEAR(enemies[0]->Owner().LocalScale().x / enemies[1]->Owner().LocalScale().x, 1.1f, 1e-4f);
    const auto pointedAt = [this] { return Hand().Require<ToWorldAttacher>().AttachedTransform.Get(); };
    EXPECT_EQ(pointedAt(), &enemies[0]->Owner());
    EXPECT_TRUE(Hand().IsActive());
    // A window over the settlement covers the cockroaches, and the hand is not left pointing through it.
    Play("tap MainPanel/CraftButton\n until visible CraftWindow/Frame/CloseButton\n wait 0.5");
    // Hidden, not moved: once the window is closed the hand must show again on the same cockroach.
    EXPECT_FALSE(Hand().IsActive());
    Play("tap CraftWindow/Frame/CloseButton\n until hidden CraftWindow\n wait 0.6");
    EXPECT_TRUE(Hand().IsActive());
    EXPECT_EQ(pointedAt(), &enemies[0]->Owner());

    // The second dies first, to tell "the first living one" from "the next after the one that
    // died".
    enemies[1]->Hit(5, DamageType::PlayerTap, {});
    Play("wait 0.1");
    EXPECT_EQ(pointedAt(), &enemies[0]->Owner()) << "the first living one keeps the hand";
    enemies[0]->Hit(5, DamageType::PlayerTap, {});
    Play("wait 0.1");
    // The first is now dead too, and so was the second, so the hand skips over it to the third.
    EXPECT_EQ(pointedAt(), &enemies[2]->Owner());
    // One is still alive, so the hunt must not be recorded yet.
    EXPECT_FALSE(Runner().IsCompleted(hunt->Data));
    enemies[2]->Hit(5, DamageType::PlayerTap, {});
    Play(R"(until log "Send: ftue; name=Cockroaches" within 1)");
    EXPECT_FALSE(Hand().IsActive());
    // The campfire's lesson, which the hunt overtook, comes back after it.
    EXPECT_THAT(Saved(), ElementsAre(3));
    // Time for the runner to make the overtaken lesson again. Its id was not among those saved, so
    // it is still to be done.
    Play("wait 0.1");
    EXPECT_EQ(CurrentName(), "BuildCampfire");
}

TEST_F(TutorialsTest, AHuntEndedEarlySpawnsNoMoreAndLeavesTheHandAlone) {
    Buy(EstateGroup::WORK_BENCH);
    // No extra wait as in the test above: the hunt has to be cut short while cockroaches may still
    // be due to come out.
    Play("until visible cockroach within 5");
    auto* hunt = dynamic_cast<KillCockroachesStep*>(Runner().CurrentStep());
    ASSERT_TRUE(hunt);
    // The house ends the hunt whoever is left.
    Buy(EstateGroup::HOUSE_1);
    Play(R"(until log "Send: ftue; name=Cockroaches" within 2
            wait 1)");
    // The search takes in inactive objects, so what the hunt placed by the workbench must be gone
    // and not just switched off.
    EXPECT_EQ(Global<World>().FindObject("ByTheWorkbench", Inactive::Include), nullptr);
    for (Destructible* enemy : Get<Enemies>().GetEnemies()) enemy->Hit(5, DamageType::PlayerTap, {});
    // Leaves time for a late spawn or a late answer to a death, either of which would show in the
    // checks below.
    Play("wait 2");
    EXPECT_FALSE(Hand().IsActive()) << "no death brings the hand back";
    int cockroaches = 0;
    for (Destructible* enemy : Get<Enemies>().GetEnemies()) cockroaches += enemy != nullptr;
    EXPECT_EQ(cockroaches, 0) << "none came out after the end";
}

TEST_F(TutorialsTest, TheWaterLessonFillsTheTankAndLeadsToTheMoveSpeedUpgrade) {
    // The tank starts with three, so the lesson has to top it up to its own mark and cannot count
    // on an empty or a full one.
    Stored(SupplyType::PurificatedWater).PutImmediately(SupplyType::PurificatedWater, 3);
    Buy(EstateGroup::WATER_PURIFICATION);
    Play("wait 1");
    DismissNewFeatures();
    Play("wait 0.5");
    EXPECT_EQ(CurrentName(), "Water");
    EXPECT_EQ(Stored(SupplyType::PurificatedWater).Count(), WaterStep::Filled);
    EXPECT_TRUE(Hand().IsActive());
    // The hand is attached to the tank's indicator, so the indicator is found through the hand and
    // clicked directly, wherever the camera looks.
    auto& indicator = *Hand().Require<ToWorldAttacher>().AttachedTransform->Get<InWorldIndicator>();
    indicator.OnClicked();
    Play(R"(until log "Send: ftue; name=Water" within 1)");
    // It comes after the first tower's story, which is told elsewhere.
    Runner().RunTutorial(
        Runner().InitStep(Content::Load<TutorialStepData>("balance/tutorials/steps/MoveSpeedUpgrade")));
    // Without the water for an upgrade the way in is not pointed at, and its note covers no other button.
    Storage& water = Stored(SupplyType::Water);
    // Whatever the town began with is taken out, so that the lesson surely starts without the
    // price of an upgrade.
    water.Remove(water.Count());
    Play("wait 2\n expect hidden \"Spend water to make workers faster\"");
    // Exactly the price of the cheapest upgrade: having just enough must already bring the note.
    water.PutImmediately(SupplyType::Water, Get<SurvivorsUpgrades>().GetPriceOfCheapestUpgrade());
    Play(R"(until visible "Spend water to make workers faster" within 2
            tap MainPanel/UpgradeButton
            until visible "Buy it: everyone walks faster" within 3)");
    // Opening the window does not finish the lesson. It goes on until something is bought.
    EXPECT_EQ(CurrentName(), "MoveSpeedUpgrade");
}

TEST_F(TutorialsTest, ANewStoreIsPointedAtUntilItHasAWorker) {
    Buy(EstateGroup::STONE_STORAGE);
    Play("wait 2");
    // A free worker may take the new store before the lesson can start. Then there is nothing to
    // point at, and the test is skipped, not failed.
    if (CurrentName() != "WorkAtTheStoneStore") GTEST_SKIP() << "the new store had a worker at once";
    auto& place = *Get<Buildings>().GetBuildingPlace(EstateGroup::STONE_STORAGE);
    // In this first part the hand follows the building in the world. Once the store's window is
    // open it moves over to the interface.
    EXPECT_TRUE(Hand().Get<ToWorldAttacher>()->AttachedTransform.Get() == &place.Owner());
    // The script taps what is on the screen, so the store has to be in view first.
    Get<CameraController>().LookAt(place.Owner().Position(), 0.1f);
    Play("wait 0.5\n tap StoneYard\n wait 1.5");
    auto* plus = Get<WindowsManager>().GetWindow(WindowKey::StorageWindow).Owner().GetInChildren<AddWorkerComponent>();
    ASSERT_TRUE(plus);
    // A shared parent shows that the hand now lies beside the plus button, in the same layout.
    EXPECT_EQ(Hand().Parent(), plus->PlusButton().Owner().Parent());
    plus->PlusButton().Click();
    Play(R"(until log "Send: ftue; name=WorkAtTheStoneStore" within 2)");
    EXPECT_FALSE(Hand().IsActive());
}

TEST_F(TutorialsTest, AKillInTheMiddleOfALessonGivesThatLessonAgainAndNoneThatIsDone) {
    // Waits for a lesson, ends the game abruptly in the middle of it and expects the same lesson
    // after the new start. A failed ASSERT leaves just this lambda, and the test itself goes on.
    const auto killed = [this](const std::string& lesson) {
        Play("wait 1");
        ASSERT_EQ(CurrentName(), lesson);
        Play("kill\n until scene Main\n wait 1.5");
        EXPECT_EQ(CurrentName(), lesson) << "after a kill";
    };
    killed("BuildCampfire");
    // Buying what a lesson teaches finishes it, so from here on the campfire must not come back,
    // whatever is killed later.
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    Play("wait 1");
    DismissNewFeatures();
    Buy(EstateGroup::WORK_BENCH);
    killed("Cockroaches");
    // The cockroaches met here are those of the new run, since the kill ended the first hunt.
    for (Destructible* enemy : Get<Enemies>().GetEnemies()) enemy->Hit(5, DamageType::PlayerTap, {});
    Play("wait 1");
    Buy(EstateGroup::HOUSE_1);
    killed("Tasks");
    // The lessons done before the kills are all kept, and the one cut short is not among them. The
    // order does not matter here.
    EXPECT_THAT(Saved(), testing::UnorderedElementsAre(1, 9, 3));
    Buy(EstateGroup::WATER_PURIFICATION);
    Play("wait 1");
    DismissNewFeatures();
    killed("Water");
    // The lesson fills the tank when it starts, so after the kill the new run has to find or bring
    // it to the same mark, neither short of it nor filled twice.
    EXPECT_EQ(Stored(SupplyType::PurificatedWater).Count(), WaterStep::Filled);
}

} // namespace
} // namespace greenhold::settlement
