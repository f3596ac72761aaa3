/*
 * Checks the tasks of the settlement, from single counters to a long guided game. Most tests write
 * a block of tasks as text, load it through Settings and give it to a runner of their own, then
 * change the game's statistics directly instead of playing for them. A new block starts with
 * SetTasksBlock, while a resumed one is restored first and then initialized. Tests of the window,
 * the bank and the saves use the scene's own runner instead, because those parts work with that
 * one. The last fixture plays on nothing but what the tasks show.
 */
#include "engine/assets/Content.h"
#include "engine/scene/World.h"
#include "engine/storage/Json.h"
#include "engine/ui/Button.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/InWorldIndicator.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/combat/Destructible.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/defence/enemies/CombatStatistic.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/logistics/ExtraSupplies.h"
#include "game/settlement/logistics/SuppliesStatistic.h"
#include "game/settlement/production/WaterConverterView.h"
#include "game/settlement/tasks/InGameTasks.h"
#include "game/settlement/tasks/TaskKinds.h"
#include "game/settlement/tasks/TaskPiggyBank.h"
#include "game/settlement/tasks/TasksWindow.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

// Gives from nowhere in particular.
struct Nowhere : ISuppliesAddSource {
    // The tests look at the amounts paid and not at where they fly from, so the origin serves as
    // the start.
    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return {}; }
};

// The runners made here share the scene's container, storages and observers, so a statistic
// changed by a test reaches them just as play would.
struct TasksTest : TownTest {
    // One block of these tasks, in a runner of its own beside the scene's.
    const InGameTasksSettings& Settings(std::string_view tasks) {
        // The counter gives each call a path of its own, test/tasks1, then test/tasks2, so several
        // settings can live side by side in one test.
        const std::string path = fmt::format("test/tasks{}", ++_made);
        // Doubled braces are fmt's way to write single ones: the text reads "chest: {rewards:
        // {Caps: 100, Gems: 2}}". The tasks go in as they are, so they have to come indented by
        // six spaces to stand under "list:".
        Global<Content>().AddText(path, fmt::format("type: InGameTasksSettings\nblocks:\n  - chest: {{rewards: "
                                                    "{{Caps: 100, Gems: 2}}}}\n    list:\n{}",
                                                    tasks));
        return Content::Load<InGameTasksSettings>(path);
    }
    InGameTasksRunner& Runner(const InGameTasksSettings& settings) {
        // Held by pointer, so a runner handed out earlier stays where it is when the vector grows.
        _runners.push_back(std::make_unique<InGameTasksRunner>(settings, Get<Container>(), Get<Storages>(),
                                                               Get<GameObserversUpdater>()));
        return *_runners.back();
    }
    InGameTasksRunner& Scene() { return Get<InGameTasksRunner>(); }
    // Every task of the scene's current block done and collected.
    void CollectAll() {
        // Walks a copy, because a collected task leaves Active while the loop is running. A failed
        // ASSERT leaves just this helper, not the test that called it.
        for (const InGameTask* task : std::vector(Scene().Active())) {
            Scene().SetCompletedCheat(*task);
            ASSERT_TRUE(Scene().TryCollect(*task, _source));
        }
    }
    ISaveLoad& Saves() { return Get<ISaveLoad>(); }

    Nowhere _source;
    int _made = 0;
    std::vector<std::unique_ptr<InGameTasksRunner>> _runners;
};

TEST_F(TasksTest, EachKindCompletesOnItsOwnStatisticFromWhereItsBlockStarted) {
    auto& supplies = Get<SuppliesStatistic>();
    auto& combat = Get<CombatStatistic>();
    // Set before the block starts, so tasks counted WhenActivated have to take 40 and 2 as their
    // zero.
    supplies.Gathered[SupplyType::Wood] = 40;
    combat.KilledByTap[EnemyType::Insect] = 2;
    const int levels = Get<BattleLevelsProgression>().CurrentLevelIndex();
    // With the first campfire bought before the block starts, the "next" task turns to CAMPFIRE_2,
    // though its settings name CAMPFIRE_1.
    Buy(EstateGroup::CAMPFIRE);
    const auto estate = [](std::string_view name) {
        return &Content::Load<Estate>(fmt::format("balance/estates/all/{}", name));
    };

    const auto& settings = Settings(R"(
      - {type: GatheringSuppliesTask, id: wood, counting: WhenActivated, supply: Wood, goal: 100}
      - {type: KillEnemyTask, id: tap, counting: WhenActivated, enemy: Insect, byTap: true, goal: 2}
      - {type: SurvivorUpgradeTask, id: upgrade, counting: WhenActivated, goal: 1}
      - {type: UpgradeAnyEstate, id: any, groups: [WOOD_STORAGE]}
      - {type: UpgradeEstateTask, id: next, target: balance/estates/all/CAMPFIRE_1, isUpgradeNextLevel: true}
      - {type: DefendRaidTask, id: raid, goal: 1}
      - {type: ClearStageTask, id: stage, goal: 1}
)");
    InGameTasksRunner& runner = Runner(settings);
    runner.SetTasksBlock(0);
    const auto& list = settings.Blocks[0].List;
    const auto counter = [&](int index) { return runner.Counter(*list[index])->Count; };
    for (const InGameTask* task : list) EXPECT_FALSE(runner.IsCompleted(*task)) << task->Id;
    EXPECT_EQ(counter(0), 0);

    // One short of each goal: 139 - 40 = 99 of 100 wood, and 3 - 2 = 1 of 2 kills by tap.
    supplies.Gathered[SupplyType::Wood] = 139;
    combat.KilledBySurvivors[EnemyType::Insect] = 5; // towers and survivors do not count for a tap task
    combat.KilledByTap[EnemyType::Insect] = 3;
    Get<LevelEstates>().Buy(*estate("CAMPFIRE_3")); // a level past the watched one is not what it waits for
    for (const InGameTask* task : list) EXPECT_FALSE(runner.IsCompleted(*task)) << task->Id;
    EXPECT_EQ(counter(0), 99);
    EXPECT_EQ(counter(1), 1);

    // Now the goals are met exactly: 140 - 40 = 100 and 4 - 2 = 2.
    supplies.Gathered[SupplyType::Wood] = 140;
    combat.KilledByTap[EnemyType::Insect] = 4;
    auto& upgrades = Get<SurvivorsUpgrades>();
    upgrades.Upgrade(Get<HeroUpgradesTable>().Upgrades.front());
    Buy(EstateGroup::WOOD_STORAGE);
    combat.SuccessDefendRaidCount = 1;
    Get<BattleLevelsProgression>().SetLevel(levels + 1);
    // Index 4 is left out, as the campfire's task is still open here.
    for (int index : {0, 1, 2, 3, 5, 6}) EXPECT_TRUE(runner.IsCompleted(*list[index])) << list[index]->Id;
    // It waited for the second campfire, which the next level was when it was taken in.
    Get<LevelEstates>().Buy(*estate("CAMPFIRE_2"));
    EXPECT_TRUE(runner.IsCompleted(*list[4]));
}

// The counted kinds share one start value: what the survivors' upgrades wrote as a bare number reads as well.
TEST_F(TasksTest, ACountedTasksStartValueIsReadInEitherSavedFormAndADamagedOneCountsFromTheStart) {
    Get<SuppliesStatistic>().Gathered[SupplyType::Wood] = 50;
    const auto& settings = Settings(R"(
      - {type: GatheringSuppliesTask, id: wood, counting: WhenActivated, supply: Wood, goal: 100}
)");
    const InGameTask& task = *settings.Blocks[0].List[0];
    // With 50 gathered, a start value of 30 leaves 20. Text that cannot be read gives a start
    // value of 0, so all 50 count.
    const std::pair<std::string_view, int> cases[] = {{R"({"v": 30})", 20}, {"30", 20}, {"[oops", 50}};
    for (const auto& [text, count] : cases) {
        InGameTasksRunner& runner = Runner(settings);
        // The block is restored first, then the progress of its task, and Initialize takes both
        // up. SetTasksBlock would begin the block afresh instead.
        runner.RestoreBlock(0, {});
        runner.RestoreProgress(task, text);
        runner.Initialize();
        EXPECT_EQ(runner.Counter(task)->Count, count) << text;
        const Value kept = ParseJson(runner.ProgressText(task).value_or(""), 8);
        // Whichever form was read, the start value is written back under "v": 50 - 20 = 30, or 50
        // - 50 = 0 for the damaged text. A missing "v" becomes -1, so that it is not taken for
        // that 0.
        EXPECT_EQ(kept.Find("v") ? kept.Find("v")->AsInteger() : -1, 50 - count) << text;
    }
}

TEST_F(TasksTest, AGoWithNothingToPointAtShowsWhereTheEnemiesComeFrom) {
    const auto& ways = Get<TowerDefenceRunner>().Ways();
    const auto first = std::ranges::find_if(ways, [](const Ref<TDWay>& way) { return way->Index == 0; });
    ASSERT_NE(first, ways.end());
    // An object that is not found gives the zero vector, which the loop below refuses as a target.
    const auto place = [](std::string_view name) {
        const Object* found = Global<World>().FindObject(name);
        return found ? found->Position() : Vec3{};
    };
    const struct {
        std::string_view task;
        Vec3 target;
    } cases[] = {
        {"{type: DefendRaidTask, id: raid, goal: 1}", (*first)->CameraPosition()},
        {"{type: KillEnemyTask, id: bugs, enemy: Insect, goal: 1}", place("env_SpiderRoach_Nest_SPAWN_Point")},
        {"{type: KillEnemyTask, id: ghouls, enemy: Ghoul, goal: 1}", place("env_Ghoul_Cave_SPAWN_Point")},
    };
    auto& camera = Get<CameraController>();
    for (const auto& [task, target] : cases) {
        SCOPED_TRACE(task);
        ASSERT_NE(target, Vec3{}) << "the scene has the place";
        const auto& settings = Settings(fmt::format("      - {}\n", task));
        InGameTasksRunner& runner = Runner(settings);
        runner.SetTasksBlock(0);
        // How far the middle of the view is from the place, along the ground.
        const auto offset = [&, target] {
            // Height is dropped on both sides, so a place above or below the ground does not add
            // to the distance.
            const Vec3 centre = camera.GetCameraCenterWorldPosition();
            return Distance(Vec3(centre.x, 0, centre.z), Vec3(target.x, 0, target.z));
        };
        camera.LookAt({0, 0, 0}, 0);
        Play("wait 0.1");
        // The view has to start well away from the place, or the check after the ping would pass
        // without the camera moving.
        ASSERT_GT(offset(), 5);
        // With an enemy about, the task would have something to point at and the way they come
        // from would not be shown.
        ASSERT_EQ(Get<Enemies>().GetEnemies().begin(), Get<Enemies>().GetEnemies().end());
        runner.Ping(*settings.Blocks[0].List[0]);
        Play("wait 1.2");
        EXPECT_LT(offset(), 1.5f);
    }
}

TEST_F(TasksTest, ATaskAlreadyMetByItsEarlierTotalIsTrackedFromItsStartValueAndTellsWhenItIsDone) {
    Get<SuppliesStatistic>().Gathered[SupplyType::Wood] = 50;
    const auto& settings = Settings(R"(
      - {type: GatheringSuppliesTask, id: fresh, counting: WhenActivated, supply: Wood, goal: 10}
      - {type: GatheringSuppliesTask, id: total, supply: Wood, goal: 10}
)");
    InGameTasksRunner& runner = Runner(settings);
    std::vector<std::string> told;
    // Subscribed before the block starts, so that word sent out during the start would be caught
    // as well.
    runner.NewTaskCompleted.Subscribe(&runner, [&told](const InGameTask& task) { told.push_back(task.Id); });
    runner.SetTasksBlock(0);
    // "total" counts from nothing and has its 10 of 50 at once, while "fresh" counts from 50 and
    // stands at 0. Neither is told: one came in done, the other is not done.
    runner.Tick();
    EXPECT_THAT(told, testing::IsEmpty()) << "one that is done as it comes in is never told";
    Get<SuppliesStatistic>().Gathered[SupplyType::Wood] = 60;
    // Wood at 60 gives "fresh" its 10. The second tick shows that it is told once and not on each
    // tick.
    runner.Tick();
    runner.Tick();
    EXPECT_THAT(told, testing::ElementsAre("fresh"));
}

TEST_F(TasksTest, CollectingLeavesRawMaterialsToTheBankAndTheChestTriplesAfterAnAd) {
    const auto& settings = Settings(R"(
      - {type: DefendRaidTask, id: a, goal: 1, reward: {Wood: 50, Caps: 20}}
      - {type: DefendRaidTask, id: b, goal: 1, reward: {Gems: 1}}
)");
    InGameTasksRunner& runner = Runner(settings);
    runner.SetTasksBlock(0);
    const InGameTask& first = *settings.Blocks[0].List[0];
    // Amounts still on their way are counted in, so the checks need no wait for a reward to
    // arrive.
    const int caps = Stored(SupplyType::Caps).CountWithIncoming();
    const int wood = Stored(SupplyType::Wood).CountWithIncoming();
    EXPECT_FALSE(runner.TryCollect(first, _source)) << "not done yet";
    Get<CombatStatistic>().SuccessDefendRaidCount = 1;
    EXPECT_TRUE(runner.TryCollect(first, _source));
    EXPECT_FALSE(runner.TryCollect(first, _source)) << "collected once";
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), caps + 20);
    // The first task names 50 wood as its reward, yet collecting it leaves the storage as it was;
    // the caps alone are paid out.
    EXPECT_EQ(Stored(SupplyType::Wood).CountWithIncoming(), wood);
    EXPECT_FALSE(runner.IsChestReady());
    // The second task is done too, by the same raid, but it is not collected yet, and the chest
    // opens only when both are.
    EXPECT_FALSE(runner.TryCollectChest(_source, true));

    ASSERT_TRUE(runner.TryCollect(*settings.Blocks[0].List[1], _source));
    ASSERT_TRUE(runner.IsChestReady());
    int chest = -1;
    runner.ChestCollected.Subscribe(&runner, [&chest](int block) { chest = block; });
    EXPECT_TRUE(runner.TryCollectChest(_source, true));
    EXPECT_EQ(chest, 0);
    // The chest holds 100 caps and the true above stands for the ad watched, so 300 come on top of
    // the task's 20.
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), caps + 20 + 300);
    EXPECT_TRUE(runner.IsFinished());
    EXPECT_THAT(runner.Active(), testing::IsEmpty());
    EXPECT_EQ(runner.GetChestReward().At(SupplyType::Caps), 100) << "past the end, the last block's chest";
}

TEST_F(TasksTest, AnOpenWindowCountsTheSuppliesAsTheyComeAndStopsAtTheGoal) {
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    DismissNewFeatures();
    auto& windows = Get<WindowsManager>();
    windows.Open(WindowKey::TasksWindow);
    Play("until visible TasksWindow/List within 3\n wait 0.5");
    // Casting to a reference throws if the key opened another kind of window, so the test stops
    // here and not at a null pointer later.
    const auto& window = dynamic_cast<InGameTasksWindow&>(windows.GetWindow(WindowKey::TasksWindow));
    const auto gathering = std::ranges::find_if(window.Items, [](const auto& item) {
        return dynamic_cast<const GatheringSuppliesTask*>(item.first) != nullptr;
    });
    ASSERT_NE(gathering, window.Items.end());
    const InGameTask& task = *gathering->first;
    const Text& counter = *gathering->second->Owner().Find("Counter")->Get<Text>();
    const auto shows = [&](int count) {
        return fmt::format("{}/{}", count, Scene().Counter(task)->Goal) == counter.PlainText();
    };
    const int goal = Scene().Counter(task)->Goal;
    // A reference into the statistic itself, so adding to it is what the task's counter sees.
    auto& gathered = Get<SuppliesStatistic>().Gathered[SupplyType::Wood];
    const int before = Scene().Counter(task)->Count;
    // Brings the count to goal - 1 whatever it was before: with a goal of 50 and 8 counted, 41 are
    // added and it reads 49.
    gathered += goal - before - 1;
    Play("wait 0.5");
    EXPECT_TRUE(shows(goal - 1)) << counter.PlainText();
    EXPECT_TRUE(gathering->second->ShownButton().Owner().Name() != "GetButton") << "not done yet";
    // The count now stands at goal + 19, while the card has to stay at the goal.
    gathered += 20;
    Play("wait 0.5");
    EXPECT_TRUE(shows(goal)) << counter.PlainText() << ": past the goal it reads the goal";
    EXPECT_EQ(gathering->second->ShownButton().Owner().Name(), "GetButton") << "done while the window shows";
}

// While blocks remain the header's button shows the way on: greyed, with a white arrow, until the camper is whole.
TEST_F(TasksTest, TheHeadersTravelButtonOpensWithTheCamperAndTravelsOn) {
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    DismissNewFeatures();
    auto& windows = Get<WindowsManager>();
    const auto open = [&] {
        windows.Open(WindowKey::TasksWindow);
        Play("until visible TasksWindow/List within 3\n wait 0.5");
    };
    open();
    Play("expect text HeaderTravel \"To location 2\"");
    // Taken once and used again after the window has been closed and reopened, so the test relies
    // on the window keeping its objects.
    Object& header = *windows.GetWindow(WindowKey::TasksWindow).Owner().Find("HeaderTravel");
    const Graphic& arrow = header.Find("HeaderTravelArrow")->Require<Graphic>();
    EXPECT_FALSE(header.Require<Button>().Interactable);
    EXPECT_EQ(arrow.GetColour(), Colour::White());
    Play("tap TasksWindow/Frame/CloseButton\n wait 1");

    // The camper whole, as nothing else that its way would have asked for.
    for (int level = 1; level <= 6; ++level)
        Get<LevelEstates>().Buy(*Get<LevelEstates>().GetRecord(fmt::format("TRANSPORT_PART_{}", level))->Estate);
    // Buying the parts may bring up popups of new features, which are cleared before the window is
    // opened over them.
    DismissNewFeatures();
    open();
    EXPECT_TRUE(header.Require<Button>().Interactable);
    EXPECT_NE(arrow.GetColour(), Colour::White());
    Play("tap HeaderTravel\n until scene Level_2 within 30");
}

// The block starts as the tasks open, not once their popup has gone, so that wood gathered meanwhile counts.
TEST_F(TasksTest, WhatIsGatheredWhileTheTasksArePresentedCounts) {
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    Play("until visible NewFeatureUnlockedPopup/Body/Tasks within 10");
    auto& gathered = Get<SuppliesStatistic>().Gathered[SupplyType::Wood];
    // Copied as a number, while gathered remains a reference and goes on growing.
    const int underThePopup = gathered;
    gathered += 3;
    DismissNewFeatures();
    const auto gathering = std::ranges::find_if(Scene().Active(), [](const InGameTask* task) {
        return dynamic_cast<const GatheringSuppliesTask*>(task) != nullptr;
    });
    ASSERT_NE(gathering, Scene().Active().end());
    // At least, not exactly, because the block may have started before the popup was seen:
    // starting at 0 with 2 under the popup and 5 in the end, it counts 5 where 3 are asked for. A
    // block that started after the popup would have missed those 3.
    EXPECT_GE(Scene().Counter(**gathering)->Count, gathered - underThePopup);
}

TEST_F(TasksTest, ACollectedCardLeavesItsGapUntilItIsGoneAndClosingTheWindowEndsItAtOnce) {
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    DismissNewFeatures();
    ASSERT_EQ(Scene().Active().size(), 2u);
    // Both are done before the window opens, so each round finds a card with its GetButton.
    for (const InGameTask* task : Scene().Active()) Scene().SetCompletedCheat(*task);
    auto& windows = Get<WindowsManager>();
    auto& window = dynamic_cast<InGameTasksWindow&>(windows.GetWindow(WindowKey::TasksWindow));
    // Looked up anew each time, since the placeholder comes and goes with a removal.
    const auto placeholder = [] { return Global<World>().FindObject("Body/List/Placeholder"); };
    // The first round collects one of the two cards and lets the removal run to its end. The
    // second has just the last card left, which is why next may be null, and it closes the window
    // halfway.
    for (const bool closesEarly : {false, true}) {
        SCOPED_TRACE(closesEarly ? "closed during the removal" : "left open");
        windows.Open(WindowKey::TasksWindow);
        Play("until visible TasksWindow/List/GetButton within 3\n wait 0.5");
        ASSERT_FALSE(window.Items.empty());
        const Ref<InGameTaskItem> leaving = window.Items.front().second;
        // Noted before the click, as the card that follows has to end up here.
        const Vec3 firstPlace = leaving->Owner().Position();
        const Object* next = window.Items.size() > 1 ? &window.Items[1].second->Owner() : nullptr;
        const Vec3 nextPlace = next ? next->Position() : Vec3{};
        leaving->ShownButton().Click();
        Play("wait 1");
        ASSERT_TRUE(placeholder()) << "the gap is held";
        if (next) EXPECT_LT(Distance(next->Position(), nextPlace), 0.01f) << "the next card waits in its place";
        if (closesEarly) {
            Play("tap TasksWindow/Frame/CloseButton\n until hidden TasksWindow within 2\n wait 1");
            EXPECT_FALSE(placeholder());
            // Cutting the removal short does not cost the reward: the task counts as collected.
            EXPECT_EQ(Scene().CollectedCount(), 2);
            break;
        }
        Play("wait 3");
        EXPECT_FALSE(placeholder()) << "the gap has closed";
        ASSERT_TRUE(next);
        EXPECT_LT(Distance(next->Position(), firstPlace), 0.01f) << "the next card has taken the first one's place";
        EXPECT_EQ(window.Items.size(), 1u);
        Play("tap TasksWindow/Frame/CloseButton\n until hidden TasksWindow within 2");
    }
}

TEST_F(TasksTest, TheBankDeliversItsTypesKeepsATenthAndFillsStepByStep) {
    InGameTasksRunner& runner = Scene();
    auto& bank = Get<TaskPiggyBankSystem>();
    runner.SetTasksBlock(0);
    EXPECT_EQ(bank.CurrentTarget(), 3);
    // A tenth of 5 is 0.5 and gives 1; a tenth of 25 is 2.5 and gives 2. So a small reward still
    // leaves something in the bank, and halves are not simply rounded up.
    EXPECT_EQ(bank.ShareOf(5), 1);
    EXPECT_EQ(bank.ShareOf(25), 2);
    // Wood lying in the boxes of all kinds, as the bank delivers there and not to the storage.
    const auto boxed = [this] {
        int wood = 0;
        for (const auto& [kind, boxes] : Get<ExtraSupplies>().Boxes())
            if (const auto* box = boxes.Find(SupplyType::Wood)) wood += (*box)->Count();
        return wood;
    };
    const int before = boxed();
    int fills = 0;
    for (int block = 0; block < 3; ++block) {
        for (const InGameTask* task : std::vector(runner.Active())) {
            runner.SetCompletedCheat(*task);
            // Tasks that pay wood or rocks are the ones that may fill the bank; for the others its
            // count has to stay the same.
            const bool isResource = runner.ActualReward(*task).Contains(SupplyType::Wood) ||
                                    runner.ActualReward(*task).Contains(SupplyType::Rocks);
            // Read before collecting, to be compared with the count after it.
            const int count = bank.CompletedTasksCount;
            ASSERT_TRUE(runner.TryCollect(*task, _source));
            if (!isResource) EXPECT_EQ(bank.CompletedTasksCount, count);
            // Just the first full bank is emptied. That takes its target from 3 to 5 and clears
            // what it held, so the supplies found in it at the end come from later tasks.
            if (bank.IsRewardReady && fills == 0) {
                ++fills;
                EXPECT_EQ(bank.CompletedTasksCount, 3);
                EXPECT_TRUE(bank.TryCollectReward());
                EXPECT_EQ(bank.CurrentTarget(), 5);
                EXPECT_THAT(bank.CollectedSupplies, testing::IsEmpty());
            }
        }
        // Taking the chest moves the runner on to the next block, whose tasks the next round
        // reads.
        ASSERT_TRUE(runner.TryCollectChest(_source, false));
    }
    EXPECT_EQ(fills, 1);
    EXPECT_GT(boxed(), before) << "the wood of the tasks lands in the box";
    EXPECT_FALSE(bank.CollectedSupplies.empty());
}

TEST_F(TasksTest, TheBlockItsCollectedTasksAndItsProgressOutlastAKillAndARestart) {
    EXPECT_THAT(Scene().Active(), testing::IsEmpty()) << "waiting for the wood store";
    // Wood from before the block. The wood task must not count it, so its start value has to be 7
    // or more.
    Get<SuppliesStatistic>().Gathered[SupplyType::Wood] = 7;
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    Play("wait 1");
    EXPECT_EQ(Scene().Active().size(), 2u) << "the block starts as the tasks open, under the popup that presents them";
    DismissNewFeatures();
    ASSERT_EQ(Scene().Active().size(), 2u);
    // What had been gathered when the wood task began, which it counts from.
    const int start =
        Get<SuppliesStatistic>().GatheredOf(SupplyType::Wood) - Scene().Counter(*Scene().Active()[1])->Count;
    Scene().SetCompletedCheat(*Scene().Active()[0]);
    ASSERT_TRUE(Scene().TryCollect(*Scene().Active()[0], _source));

    // The game is killed a tenth of a second after the collecting, so the progress has to be
    // written at the change itself.
    Play("wait 0.1\n kill\n until scene Main");
    EXPECT_EQ(Scene().CurrentBlockId(), 0);
    ASSERT_EQ(Scene().CollectedCount(), 1);
    EXPECT_EQ(Scene().Collected()[0]->Id, "workbench");
    ASSERT_EQ(Scene().Active().size(), 1u);
    // The collected workbench is out of Active after the launch, so the wood task has moved from
    // index 1 to 0.
    const InGameTask& wood = *Scene().Active()[0];
    EXPECT_GE(start, 7);
    // Workers may have brought more wood since, so the count is compared with today's total less
    // the old start value and not with a fixed number.
    EXPECT_EQ(Scene().Counter(wood)->Count, Get<SuppliesStatistic>().GatheredOf(SupplyType::Wood) - start)
        << "the start value came through the kill";

    CollectAll();
    ASSERT_TRUE(Scene().TryCollectChest(_source, false));
    CollectAll(); // the house, the battle and the axe: two of them pay wood
    auto& bank = Get<TaskPiggyBankSystem>();
    const int filled = bank.CompletedTasksCount;
    const auto kept = bank.CollectedSupplies;
    // Three is the bank's first target, so its reward is ready, and it has to be ready still after
    // the kill.
    EXPECT_EQ(filled, 3);
    EXPECT_TRUE(bank.IsRewardReady);
    EXPECT_FALSE(Saves().HasKey("collected", SaveGroup::Tasks) && Scene().Collected().empty());

    Play("wait 0.1\n kill\n until scene Main");
    // All three tasks are collected but the chest is not, which keeps the runner in this block
    // over the launch.
    EXPECT_EQ(Scene().CurrentBlockId(), 1);
    EXPECT_EQ(Scene().CollectedCount(), 3);
    EXPECT_TRUE(Scene().IsChestReady());
    EXPECT_EQ(Get<TaskPiggyBankSystem>().CompletedTasksCount, filled);
    EXPECT_EQ(Get<TaskPiggyBankSystem>().CollectedSupplies, kept);
    EXPECT_TRUE(Get<TaskPiggyBankSystem>().IsRewardReady);

    // The chest closes the block, which also drops the saved list of collected tasks.
    ASSERT_TRUE(Scene().TryCollectChest(_source, false));
    EXPECT_FALSE(Saves().HasKey("collected", SaveGroup::Tasks)) << "a new block starts with nothing collected";
    Play("restart\n until scene Main");
    EXPECT_EQ(Scene().CurrentBlockId(), 2);
    EXPECT_EQ(Scene().CollectedCount(), 0);
    EXPECT_EQ(Scene().Active().size(), 3u);
}

TEST_F(TasksTest, AWatchThatCameIsKeptAndANextLevelTaskKeepsItsTarget) {
    const auto& settings = Settings(R"(
      - {type: UpgradeAnyEstate, id: any, groups: [WOOD_STORAGE]}
      - {type: UpgradeEstateTask, id: next, target: balance/estates/all/CAMPFIRE_1, isUpgradeNextLevel: true}
)");
    auto& runner = Runner(settings);
    // Ties this runner to the saves. Load comes before the block starts, as it does for the
    // resumed runner below.
    InGameTasksSaveBehaviour saves(runner, Saves());
    saves.Load();
    runner.SetTasksBlock(0);
    Buy(EstateGroup::WOOD_STORAGE);
    // Unlike in the test of all kinds, the campfire is bought after the block has started, so the
    // next level the task waits for is the first.
    Buy(EstateGroup::CAMPFIRE);
    const auto& list = settings.Blocks[0].List;
    ASSERT_TRUE(runner.IsCompleted(*list[0]));
    ASSERT_TRUE(runner.IsCompleted(*list[1]));

    // As the next launch finds them, without an application save between.
    auto& resumed = Runner(settings);
    InGameTasksSaveBehaviour again(resumed, Saves());
    again.Load();
    // No SetTasksBlock here: that would begin the block afresh and look for the next level once
    // more.
    resumed.Initialize();
    EXPECT_TRUE(resumed.IsCompleted(*list[0])) << "the upgrade it saw is not waited for again";
    EXPECT_TRUE(resumed.IsCompleted(*list[1])) << "it still waits for the first campfire, not the next level";
}

// A new player who does only what the tasks show: the first card's button, the hand's button, the battle button, the
// chest as it is; between these the workers work, and taps keep the enemies off.
class TasksPlayer : public GameTest {
protected:
    static constexpr int Minute = 60;
    // Past these the campaign asks for battles that a lone hero who never steers loses.
    static constexpr int BlocksToPlay = 4;

    void SetUp() override { Enter("Main"); }
    int Now() { return Get<GameTimeService>().ElapsedSeconds; }
    InGameTasksRunner& Runner() { return Get<InGameTasksRunner>(); }
    WindowsManager& Windows() { return Get<WindowsManager>(); }
    bool IsOpen(WindowKey key) { return Windows().IsWindowOpenedOrOpening(key); }

    // Turns a script step into a question. Whatever Error the step throws is read as "not there",
    // so a target misspelt here would look like one that is not shown.
    bool Sees(std::string_view target) {
        try {
            Play(fmt::format("expect visible {}", target));
            return true;
        } catch (const Error&) {
            return false;
        }
    }

    // A story that takes the screen asks the player's part in it: the ghoul at the new tower is tapped to death, its
    // buttons and its chat are tapped through.
    void TakePartInTheStory() {
        // Ends as soon as the tasks button is back, which is at once if no story is on. After 240
        // turns of at least half a second it gives up without a word, and the caller's own wait
        // for that button then fails.
        for (int turn = 0; turn < 240 && !Sees("MainPanel/TasksButton"); ++turn) {
            if (Sees("TowerGhoul")) Play("tap TowerGhoul\n wait 0.3");
            for (const std::string_view button : {R"("Back to work")", "Skip"})
                if (Sees(button)) Play(fmt::format("tap {}\n wait 0.5", button));
            if (Sees(R"("This camp is ours!")")) Play("wait 1\n tap 0.5 0.5");
            Play("wait 0.5");
        }
    }

    // One look at the tasks, and what it asks.
    void FollowTheTasks() {
        // A story hides the tasks button, so it has to be over before the tasks can be opened.
        TakePartInTheStory();
        Play("until visible MainPanel/TasksButton within 20\n tap MainPanel/TasksButton\n wait 1.2");
        // A ready chest means that all the block's tasks are collected, so there is no card to
        // follow in this look.
        if (Runner().IsChestReady()) {
            Play(R"(tap TasksWindow/ChestButton
                    until visible TasksAdsPopup/TakeButton within 3
                    wait 1
                    tap TasksAdsPopup/TakeButton
                    wait 3
                    tap TasksWindow/Frame/CloseButton
                    wait 1)");
            return;
        }
        auto& window = dynamic_cast<InGameTasksWindow&>(Windows().GetWindow(WindowKey::TasksWindow));
        if (window.Items.empty()) return Play("tap TasksWindow/Frame/CloseButton\n wait 1");
        // A done task comes first; of the others, one after the other, as one that shows nothing yet waits.
        const auto& [shown, card] = Runner().IsCompleted(*window.Items.front().first)
                                        ? window.Items.front()
                                        : window.Items[_turn++ % window.Items.size()];
        const InGameTask& task = *shown;
        // Asked before the click, because the click collects a finished task and the answer would
        // no longer be about this one.
        const bool isDone = Runner().IsCompleted(task);
        card->ShownButton().Click();
        if (isDone) {
            // What the claim opens is presented over the window first.
            Play("wait 3");
            DismissNewFeatures();
            return Play("tap TasksWindow/Frame/CloseButton\n wait 1");
        }
        Play("wait 1.5");
        // The card's button has led to another window, and the hand in it shows what to press.
        // Otherwise a battle is fought, provided that the guide points, the hand is shown and the
        // levels won are still below the task's goal.
        if (IsOpen(WindowKey::CraftWindow) || IsOpen(WindowKey::Upgrades)) return TapWhereTheHandIs();
        // The guide's hand, on the battle button: a lesson's hand may be out too.
        if (Get<TaskGuide>().IsPointing() && Get<TutorialUI>().HandInstance().Owner().IsActiveInHierarchy() &&
            Get<BattleLevelsProgression>().CurrentLevelIndex() < Runner().Counter(task).value_or(TaskCounter{}).Goal)
            PlayABattle();
    }

    void TapWhereTheHandIs() {
        const Object& hand = Get<TutorialUI>().HandInstance().Owner();
        // The hand has no link to its button, so the nearest one under the same parent is taken.
        // It stays null when the hand is hidden, and then nothing is clicked.
        Button* nearest = nullptr;
        if (hand.IsActiveInHierarchy() && hand.Parent())
            for (Button* button : hand.Parent()->GetAllInChildren<Button>())
                if (!nearest || Distance(button->Owner().Position(), hand.Position()) <
                                    Distance(nearest->Owner().Position(), hand.Position()))
                    nearest = button;
        if (nearest && nearest->Responds()) {
            nearest->Click();
            Play("wait 1");
            // Some purchases have to be placed on the ground first, and the placing waits for
            // approval.
            if (Get<BuildingMover>().View()) Play("tap ApproveButton\n wait 1");
        }
        // What cannot be had yet stays behind; the window is closed as its cross would.
        for (const WindowKey key : {WindowKey::CraftWindow, WindowKey::Upgrades})
            if (IsOpen(key)) Windows().GetWindow(key).TryClose();
        Play("wait 1");
    }

    void PlayABattle() {
        fmt::print("{}:{:02} to battle\n", Now() / Minute, Now() % Minute);
        SetOutFromRoad();
        Play(R"(tap Cards/Scroller/Content/Zezeziv
                until visible SquadBuildingPanel/StartButton
                tap SquadBuildingPanel/StartButton
                wait 8
                until visible VictoryPanel/Body/Multiplier/Buttons/FreeButton within 180
                tap VictoryPanel/Body/Multiplier/Buttons/FreeButton
                until scene Main within 30)");
        // What the victory unlocks is presented back in the settlement and has to be out of the
        // way before the walkthrough of the chest.
        DismissNewFeatures();
        FollowChestWalkthrough();
    }

    // Grows with each look at an unfinished list, so the cards take turns: with three of them 0,
    // 1, 2, then 0 again.
    std::size_t _turn = 0;
    int _waterFetched = 0;

    void KeepTheEnemiesOff() {
        // Dealt as a player's tap, the one means of defence this player uses himself. The main
        // loop calls it once for each second it waits.
        for (Destructible* enemy : Get<Enemies>().GetEnemies()) enemy->Hit(5, DamageType::PlayerTap, {});
    }

    // The purifier's marker, once it is up, is tapped as soon as it is seen: upgrades are paid in water.
    void FetchWater() {
        const auto* view = FindComponent<WaterConverterView>();
        InWorldIndicator* marker = view ? view->Indicator() : nullptr;
        // An open window would lie over the marker and take the tap.
        if (!marker || !marker->Owner().IsActiveInHierarchy() || IsAnyWindowOpen()) return;
        // The script finds its targets by name, so the marker is given one of its own.
        marker->Owner().SetName("WaterMarker");
        Get<CameraController>().LookAt(view->Owner().Position(), 0.3f);
        Play("wait 1");
        // One still fading in, or under a bar, is tapped the next time round.
        try {
            // Looked at again, as the marker may have gone during the second in which the camera
            // moved.
            if (!marker->Owner().IsActiveInHierarchy()) return;
            Play("tap WaterMarker\n wait 0.5");
            // Reached only if the tap went through; a tap that failed has thrown before this line.
            ++_waterFetched;
        } catch (const Error& unseen) {
            fmt::print("{}:{:02} no water yet: {}\n", Now() / Minute, Now() % Minute, unseen.what());
        }
    }

    // Covers the windows that the tasks lead to and the popup of new features, not each window of
    // the game.
    bool IsAnyWindowOpen() {
        for (const WindowKey key :
             {WindowKey::TasksWindow, WindowKey::CraftWindow, WindowKey::Upgrades, WindowKey::NewFeatureUnlockedPopup})
            if (IsOpen(key)) return true;
        return false;
    }
};

TEST_F(TasksPlayer, SlowANewPlayerGuidedOnlyByTheTasksCompletesTheFirstFourBlocks) {
    BuildCampfireAndWoodStore();
    int block = Runner().CurrentBlockId(), since = Now();
    // Ids start at 0, so reaching 4 means that blocks 0 to 3 are behind.
    while (Runner().CurrentBlockId() < BlocksToPlay) {
        // Game time, not the time the test takes. It keeps a player who makes no headway from
        // looping for good, and names the block he is in.
        ASSERT_LT(Now(), 150 * Minute) << "stuck in block " << block;
        FollowTheTasks();
        // Ten seconds of work between two looks at the tasks, cut into single ones so that enemies
        // are hit in between.
        for (int second = 0; second < 10; ++second) {
            KeepTheEnemiesOff();
            Play("wait 1");
        }
        FetchWater();
        DismissNewFeatures();
        // One look may close a block by its chest, so the time is noted here, once per round: 125
        // seconds print as 2:05.
        if (Runner().CurrentBlockId() != block) {
            fmt::print("block {} took {}:{:02}\n", block + 1, (Now() - since) / Minute, (Now() - since) % Minute);
            block = Runner().CurrentBlockId();
            since = Now();
        }
    }
    EXPECT_GE(Get<BattleLevelsProgression>().CurrentLevelIndex(), 1) << "the second block asked for a battle won";
    EXPECT_GT(_waterFetched, 0) << "the fourth block's upgrade is paid in water";
    fmt::print("water fetched {} times\n", _waterFetched);
}

} // namespace
} // namespace greenhold::settlement
