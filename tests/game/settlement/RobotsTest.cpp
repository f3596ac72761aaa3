#include <algorithm>

#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/hud/NotificationClickHandlerFactory.h"
#include "game/settlement/robots/RobotBehaviour.h"
#include "game/settlement/robots/RobotNotificationTracker.h"
#include "game/settlement/robots/Robots.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

// The robots' general trigger and the wood robot's own fire in one frame.
class RobotsTest : public TownTest {
protected:
    RobotBehaviour& WoodRobot() {
        auto& triggers = Get<GameObserversUpdater>();
        triggers.Shoot(Content::Load<GameObserver>("balance/triggers/robots/WoodRobotComes"));
        triggers.Shoot(Content::Load<GameObserver>("balance/triggers/robots/RobotsUnlocked"));
        Play("until log \"[Robots] robot-wood came\" within 5\n wait 0.5");
        for (const Ref<RobotBehaviour>& robot : Get<Robots>().InScene())
            if (robot->Soul().Data.Key == "robot-wood") return *robot;
        throw Error("no wood robot came");
    }
    int RobotsOfKind(std::string_view key) {
        return static_cast<int>(std::ranges::count_if(Get<LocationSurvivors>().All,
                                                      [key](const Survivor* soul) { return soul->Data.Key == key; }));
    }
    // The wood robot's.
    int Reminders() {
        return static_cast<int>(std::ranges::count_if(Get<InGameNotifications>().Notifications, [](const auto& entry) {
            return entry->Type == InGameNotificationType::RobotHarvester && entry->Reason &&
                   entry->Reason->template Get<RobotBehaviour>()->Soul().Data.Key == "robot-wood";
        }));
    }
    void Fuel(RobotBehaviour& robot) { robot.Activated.Raise(robot); }
    std::string Countdown(RobotBehaviour& robot) {
        return robot.Indicator()->Owner().Find("Energy/Bar/Countdown")->Require<Text>().GetText();
    }
};

TEST_F(RobotsTest, BothTriggersInOneFrameBringOneRobotAtItsFirstPlace) {
    RobotBehaviour& robot = WoodRobot();
    EXPECT_EQ(RobotsOfKind("robot-wood"), 1);
    EXPECT_EQ(RobotsOfKind("robot-rocks"), 0);
    Object& first = *Ref(Global<World>().FindObject("Robots/WoodFirst", Inactive::Include));
    EXPECT_NEAR(glm::length(robot.Owner().Position() * Vec3(1, 0, 1) - first.Position()), 0, 0.5f);
    EXPECT_FALSE(first.IsActive());
    EXPECT_EQ(robot.TimeLeft(), 0);
    EXPECT_EQ(robot.CurrentState(), "NoEnergyIdle");
    Play("restart\n until scene Main\n wait 1");
    EXPECT_EQ(RobotsOfKind("robot-wood"), 1);
    // A spawn whose own trigger fires later comes then, once.
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/robots/RocksRobotComes"));
    Play("wait 0.5");
    EXPECT_EQ(RobotsOfKind("robot-rocks"), 1);
}

// The stores and the sawmill bought in one frame: the trigger watch fires the general trigger and the spawns' own
// together, and each spawn still brings one robot.
TEST_F(RobotsTest, TriggersFiredTogetherBringOneRobotEach) {
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    Buy(EstateGroup::STONE_STORAGE);
    Buy(EstateGroup::SAWMILL);
    Play("until log \"[Robots] robot-rocks came\" within 5\n wait 1");
    EXPECT_EQ(RobotsOfKind("robot-wood"), 1);
    EXPECT_EQ(RobotsOfKind("robot-rocks"), 1);
    EXPECT_EQ(RobotsOfKind("robot-iron"), 0);
}

// Each activation of a kind in a run lasts a minute longer, up to five, and replaces what was left.
TEST_F(RobotsTest, ActivationsStepUpAndReplaceTheTimeLeft) {
    RobotBehaviour& robot = WoodRobot();
    for (const int expected : {120, 180, 240, 300, 300}) {
        Fuel(robot);
        EXPECT_EQ(robot.Duration, expected);
        EXPECT_NEAR(robot.TimeLeft(), expected, 1);
        Play("wait 2");
    }
    EXPECT_EQ(Get<ISaveLoad>().Load("robots_activations_count", std::map<int, int>{}, SaveGroup::Pets)[1], 5);
}

TEST_F(RobotsTest, AFuelledRobotWakesWorksAndPowersDownAtItsPlace) {
    RobotBehaviour& robot = WoodRobot();
    auto& harvester = robot.Owner().Require<Context>().GetContainer().Resolve<IHarvester>();
    EXPECT_FALSE(harvester.CanGathering(SupplyType::Wood));
    auto& face = *robot.Owner().GetInChildren<RobotHelperAnimationStatesSwitcher>();
    EXPECT_EQ(face.Shown(), RobotAnimationStateName::Death);

    Fuel(robot);
    Play("wait 0.2");
    EXPECT_EQ(robot.CurrentState(), "WakeUp");
    EXPECT_TRUE(harvester.CanGathering(SupplyType::Wood));
    EXPECT_FALSE(harvester.CanGathering(SupplyType::Rocks));
    Play("wait 2");
    EXPECT_TRUE(robot.WasActive);
    EXPECT_NE(robot.CurrentState(), "WakeUp");
    EXPECT_EQ(face.Shown(), RobotAnimationStateName::Happy);
    EXPECT_TRUE(Countdown(robot) == "1m 56s" || Countdown(robot) == "1m 57s") << Countdown(robot);

    // Less than a whole second left: no more orders, though it has not yet powered down.
    Play("wait 116.5");
    EXPECT_FALSE(harvester.CanGathering(SupplyType::Wood));
    Play("until log \"[Robots] robot-wood powered down\" within 40\n wait 0.5");
    EXPECT_EQ(robot.CurrentState(), "NoEnergyIdle");
    EXPECT_FALSE(robot.WasActive);
    EXPECT_EQ(face.Shown(), RobotAnimationStateName::Death);
    EXPECT_LT(glm::length((robot.Owner().Position() - robot.TurnOffPlace->Position()) * Vec3(1, 0, 1)), 1.5f);
}

TEST_F(RobotsTest, RemindersComeWhileItIsOutOfFuel) {
    RobotBehaviour& robot = WoodRobot();
    auto& tracker = Get<RobotNotificationTracker>();
    Play("wait 2");
    EXPECT_EQ(Reminders(), 0);
    Play("wait 1");
    EXPECT_EQ(Reminders(), 1);
    // Nobody follows it: it goes after a minute and comes again five minutes later.
    Play("wait 60.5");
    EXPECT_EQ(Reminders(), 0);
    Play("wait 298");
    EXPECT_EQ(Reminders(), 0);
    Play("wait 2");
    EXPECT_EQ(Reminders(), 1);
    // Followed, it goes at once.
    tracker.Reset(robot.Owner());
    EXPECT_EQ(Reminders(), 0);
    Play("wait 300.5");
    EXPECT_EQ(Reminders(), 1);
    // Fuelled, it is silent until five minutes after its fuel has run out.
    Fuel(robot);
    EXPECT_EQ(Reminders(), 0);
    Play("wait 119");
    EXPECT_EQ(Reminders(), 0);
    Play("wait 297");
    EXPECT_EQ(Reminders(), 0);
    Play("wait 4");
    EXPECT_EQ(Reminders(), 1);
}

// A tap on the reminder shows the robot at once; the reminder leaves once the tap's frame is over, and comes again
// later.
TEST_F(RobotsTest, AFollowedReminderGoesAtTheFramesEnd) {
    WoodRobot();
    Play("wait 3");
    ASSERT_EQ(Reminders(), 1);
    const auto entry = *std::ranges::find_if(Get<InGameNotifications>().Notifications, [](const auto& shown) {
        return shown->Type == InGameNotificationType::RobotHarvester;
    });
    const auto& handler = Content::Load<NotificationClickHandlerSO>("balance/hud/click-handlers/Robot");
    Get<NotificationClickHandlerFactory>().For(handler).HandleClick(*entry, nullptr);
    EXPECT_EQ(Reminders(), 1);
    Play("wait 0.02");
    EXPECT_EQ(Reminders(), 0);
    Play("wait 300.5");
    EXPECT_EQ(Reminders(), 1);
}

// What an ad paid for outlives a kill: the time left comes back, and the count of activations.
TEST_F(RobotsTest, AKillWhileItWorksKeepsTheTimeLeft) {
    Fuel(WoodRobot());
    Play("wait 10\n kill\n until scene Main\n wait 1");
    std::vector<Ref<RobotBehaviour>> robots = Get<Robots>().InScene();
    std::erase_if(robots, [](const auto& robot) { return robot->Soul().Data.Key != "robot-wood"; });
    ASSERT_EQ(robots.size(), 1u);
    EXPECT_NEAR(robots[0]->TimeLeft(), 109, 2);
    EXPECT_EQ(robots[0]->Duration, 120);
    // It stands at its regular place, having been fuelled before.
    EXPECT_LT(glm::length((robots[0]->Owner().Position() - robots[0]->TurnOffPlace->Position()) * Vec3(1, 0, 1)), 1.5f);
    // A new run counts its steps afresh.
    Fuel(*robots[0]);
    EXPECT_EQ(robots[0]->Duration, 120);
}

// Raiders go for a working robot as for any worker, and pass a powered-down one by.
TEST_F(RobotsTest, RaidersGoOnlyForARobotThatWorks) {
    RobotBehaviour& robot = WoodRobot();
    const InGameSurvivor& body = robot.Owner().Require<InGameSurvivor>();
    EXPECT_FALSE(IsRaidableWorker(body));
    Fuel(robot);
    EXPECT_TRUE(IsRaidableWorker(body));
    EXPECT_TRUE(IsRaidableWorker(*Get<LocationSurvivors>().InGame[0]));
}

TEST_F(RobotsTest, DurationFollowsItsStepsAndNeverPassesTheMaximum) {
    const RobotsSettings& settings = Get<RobotsSettings>();
    const std::pair<int, int> cases[] = {{0, 120}, {1, 180}, {3, 300}, {10, 300}, {1 << 29, 300}};
    for (const auto& [count, duration] : cases) EXPECT_EQ(settings.DurationFor(count), duration) << count;
}

} // namespace
} // namespace greenhold::settlement
