/*
 * Follows common workers from a heavy wound or radiation through agony or poisoning to permanent
 * death, burial and the restoring of their state after a kill of the game. The helpers grow the
 * town to a head count, fire the trigger that permits dying, wound a worker to an exact share of
 * health and move the game clock, and the tests then read the survivors, notifications and bodies.
 * Head count matters throughout, because the number of deaths allowed in a day is derived from it.
 * The second fixture covers the staged first death, which fires that same trigger when it ends.
 */
#include "engine/assets/Content.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/camera/CameraController.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/survivors/DyingWorkers.h"
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class DyingWorkersTest : public TownTest {
protected:
    // The base has to set up the town before anything can be played in it; the three seconds then
    // let it start up before a test picks workers by index.
    void SetUp() override {
        TownTest::SetUp();
        Play("wait 3");
    }

    DyingWorkers& Dying() { return Get<DyingWorkers>(); }
    LocationSurvivors& Survivors() { return Get<LocationSurvivors>(); }
    InGameSurvivor& Worker(int index) { return *Survivors().InGame[index]; }
    // Common workers, all told.
    void GrowTo(int count) {
        while (Survivors().GetWorkersCount() < count) Get<WorkersSpawner>().AddNewWorker();
        Play("wait 0.2");
    }
    // Until this trigger has been shot, no wound leads to agony. Tests of ordinary deaths call it
    // after GrowTo, while those of the staged death leave it to the staging.
    void FireCanDie() {
        Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/dying/FirstWorkerDied"));
        Play("wait 0.1");
    }
    // To that share of the maximum, by one blow.
    static void HurtTo(InGameSurvivor& worker, float share, DamageType type) {
        // The blow is the difference between present health and the wanted rest: with 100 of 100
        // and a share of 0.05 it is 95, leaving 5. The worker must have more than that share
        // beforehand, or the blow would come out zero or negative.
        Destructible& body = *worker.GetDestructible();
        worker.Hit(body.Health.Value() - share * body.MaxHealth, type);
    }
    int Now() { return Get<GameTimeService>().GameTimeElapsedSeconds; }
    // Game seconds pass by the game's own clock, faster than the test would wait for them.
    void SkipTo(int gameSecond) {
        // The clock is set, not advanced, so a test can jump over a whole agony. The short wait
        // afterwards gives the game frames in which to notice the new time.
        Get<GameTimeService>().GameTimeElapsedSeconds = gameSecond;
        Play("wait 0.05");
    }
    int Notified(InGameNotificationType type) {
        return static_cast<int>(std::ranges::count_if(Get<InGameNotifications>().Notifications,
                                                      [type](const auto& entry) { return entry->Type == type; }));
    }
};

// Uses worker 0 for a wound before the trigger, worker 1 for the one death of the day and worker 2
// for the refusal after it, so that no wound is judged on a worker already changed by another.
TEST_F(DyingWorkersTest, AShareOfTheCommonWorkersMayFallEachDayAndNoneBeforeTheTrigger) {
    GrowTo(7);
    EXPECT_FALSE(Dying().IsNewDieAllowed());
    HurtTo(Worker(0), 0.05f, DamageType::Bullet);
    EXPECT_FALSE(Worker(0).IsAgony);

    FireCanDie();
    ASSERT_TRUE(Dying().IsNewDieAllowed());
    // Exactly the threshold is low enough.
    Worker(1).RestoreHealth(100);
    HurtTo(Worker(1), 0.05f, DamageType::Bullet);
    EXPECT_TRUE(Worker(1).IsAgony);
    // Seven workers give floor(1.75): one a day.
    HurtTo(Worker(2), 0.01f, DamageType::Bullet);
    // The wound is deeper than the one that felled worker 1, so it is the spent share that spares
    // this worker, not the health.
    EXPECT_FALSE(Worker(2).IsAgony);
    EXPECT_FALSE(Dying().IsNewDieAllowed());
}

// By the same quarter, three workers give floor(0.75), which is 0, so even with the trigger fired
// there is no death to hand out. Four is the smallest number that allows one.
TEST_F(DyingWorkersTest, ThreeWorkersAreTooFewForAnyoneToFall) {
    GrowTo(3);
    FireCanDie();
    EXPECT_FALSE(Dying().IsNewDieAllowed());
}

TEST_F(DyingWorkersTest, AgonyEndsInDeathForGoodAfterItsSecondsWithTheCountDownAndANotification) {
    GrowTo(4);
    FireCanDie();
    auto& spawner = Get<WorkersSpawner>();
    // Both numbers are noted before the wound, since a permanent death has to lower the living
    // count and the spawner's own count alike.
    const int count = Survivors().GetWorkersCount();
    const int wanted = spawner.WorkersCount;
    InGameSurvivor& worker = Worker(1);
    SkipTo(1000);
    HurtTo(worker, 0.02f, DamageType::Bullet);
    ASSERT_TRUE(worker.IsAgony);
    // Agony began at 1000 and lasts 60 seconds. At 1060 the worker is still counted, and at 1061
    // he is gone, so the limit itself still belongs to the living.
    SkipTo(1060);
    EXPECT_EQ(Survivors().GetWorkersCount(), count);
    SkipTo(1061);
    EXPECT_EQ(Survivors().GetWorkersCount(), count - 1);
    EXPECT_EQ(spawner.WorkersCount, wanted - 1);
    EXPECT_EQ(Notified(InGameNotificationType::WorkerDied), 1);
    ASSERT_EQ(Dying().BodiesToDispose.size(), 1u);
    // The worker has left the survivors, but his object stays in the scene as the body to be
    // buried.
    EXPECT_EQ(Dying().BodiesToDispose[0].Get(), &worker.Owner());
    // The dead count in the day's share.
    EXPECT_FALSE(Dying().IsNewDieAllowed());

    // A click on the notification lays the body to rest: a puff of dust after a second, then it sinks over two.
    Ref<Object> body = &worker.Owner();
    const float lying = body->Position().y;
    Play("tap Notifications/notification");
    EXPECT_TRUE(Dying().BodiesToDispose.empty()) << "a second click finds nothing to bury";
    // The times add up from the tap: at 1.9 seconds the body has not moved, at 3.1 it is more than
    // 0.3 down but not yet below -2, and at 4.2 it is gone.
    Play("wait 1.9");
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->Position().y, lying, 0.01f);
    EXPECT_TRUE(body->IsActiveInHierarchy());
    Play("wait 1.2");
    EXPECT_LT(body->Position().y, lying - 0.3f);
    EXPECT_GT(body->Position().y, -2.f);
    Play("wait 1.1");
    // Either outcome counts as buried: the object destroyed, which empties the Ref, or merely
    // switched off.
    EXPECT_TRUE(!body || !body->IsActiveInHierarchy());
}

// Two workers differ in the time between wound and radiation. Two seconds after a bullet the
// radiation does not poison, even down to a tenth of health; 3.2 seconds after one it does, at
// exactly half.
TEST_F(DyingWorkersTest, RadiationToHalfPoisonsAndSlowsUnlessAWoundCameJustBefore) {
    GrowTo(8);
    FireCanDie();
    InGameSurvivor& wounded = Worker(0);
    HurtTo(wounded, 0.5f, DamageType::Bullet);
    Play("wait 2");
    // A tenth is far below the half that poisons but above the twentieth that brings agony, so
    // neither state should follow.
    HurtTo(wounded, 0.1f, DamageType::Radiation);
    EXPECT_FALSE(wounded.IsRadiationPoison);

    InGameSurvivor& worker = Worker(1);
    HurtTo(worker, 0.6f, DamageType::Bullet);
    Play("wait 3.2");
    HurtTo(worker, 0.5f, DamageType::Radiation);
    EXPECT_TRUE(worker.IsRadiationPoison);
    EXPECT_FALSE(worker.IsAgony);
    // The slowing is read from the resulting speed, after all modifiers have been applied, and the
    // same 3.5 has to come back after a restart.
    EXPECT_FLOAT_EQ(worker.MoveSpeed.ResultValue(), 3.5f);
    // A poisoned worker takes no agony on top, and healing does not cure it.
    HurtTo(worker, 0.01f, DamageType::Bullet);
    worker.RestoreHealth(100);
    EXPECT_FALSE(worker.IsAgony);
    EXPECT_TRUE(worker.IsRadiationPoison);
}

// Eight workers allow two deaths a day, which leaves room for one in agony and one poisoned. Since
// kinds repeat among the eight, restoring the states by kind alone could strike several workers;
// exactly one of each must come back.
TEST_F(DyingWorkersTest, AfterAKillTheSameWorkersAreDyingAndNoOtherOfTheirKind) {
    GrowTo(8);
    FireCanDie();
    // The first two workers are of different kinds, and the kinds come round again after them.
    InGameSurvivor& stricken = Worker(0);
    InGameSurvivor& poisoned = Worker(1);
    ASSERT_NE(stricken.Soul().UID, poisoned.Soul().UID);
    SkipTo(500);
    HurtTo(stricken, 0.01f, DamageType::Bullet);
    Play("wait 3.5");
    HurtTo(poisoned, 0.4f, DamageType::Radiation);
    ASSERT_TRUE(stricken.IsAgony && poisoned.IsRadiationPoison);
    // The kinds are copied into strings because the worker references above belong to the run that
    // the kill ends.
    const std::string strickenKind = stricken.Soul().UID;
    const std::string poisonedKind = poisoned.Soul().UID;

    Play("wait 0.1\n kill\n wait 1\n until scene Main\n wait 3");
    std::vector<std::string> agony, poison;
    for (const auto& survivor : Survivors().InGame) {
        if (survivor->IsAgony) agony.push_back(survivor->Soul().UID);
        if (survivor->IsRadiationPoison) {
            poison.push_back(survivor->Soul().UID);
            EXPECT_FLOAT_EQ(survivor->MoveSpeed.ResultValue(), 3.5f);
        }
    }
    // One element means that one worker is in agony and that he is of the right kind; a second
    // worker of the same kind would make the list longer.
    EXPECT_THAT(agony, testing::ElementsAre(strickenKind));
    EXPECT_THAT(poison, testing::ElementsAre(poisonedKind));

    // A newcomer of a dying kind is not stricken too.
    const int before = static_cast<int>(Survivors().InGame.Count());
    while (static_cast<int>(Survivors().InGame.Count()) < before + 4) Get<WorkersSpawner>().AddNewWorker();
    Play("wait 0.2");
    // The four newcomers bring the dying kind round again, and the count must still be one.
    EXPECT_EQ(std::ranges::count_if(Survivors().InGame, [](const auto& each) { return each->IsAgony; }), 1);
}

// Otherwise a storage whose worker has died waits for it for ever, and its mill stands still.
TEST_F(DyingWorkersTest, TheDeadLeaveTheirBuildingToAnotherWorker) {
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    GrowTo(6);
    // The worker's place is looked up through the building's estate group, so the storage has to
    // be bought before this line.
    auto& building =
        *Get<Buildings>().GetBuildingPlace(EstateGroup::WOOD_STORAGE)->Owner().GetInChildren<IBuildingWithWorker>();
    auto& assignator = Get<WorkerToBuildingAssignator>();
    assignator.AddWorker(building, true);
    ASSERT_EQ(building.Workers.Count(), 1);
    Survivor& first = *building.Workers[0];

    // The kill is made directly, without wound, trigger or agony, as the test is about the vacancy
    // and not about how the worker died.
    Dying().PermanentKill(*Survivors().SurvivorObjects.At(&first));
    EXPECT_EQ(building.Workers.Count(), 0);
    assignator.AddWorker(building, true);
    ASSERT_EQ(building.Workers.Count(), 1);
    // A place filled again is not enough: it must be somebody else, not the dead worker put back
    // in his old job.
    EXPECT_NE(building.Workers[0], &first);
}

// Eight workers allow two deaths a day, so both may be in agony at once. Their time is then made
// to run out in the same instant, and the deaths must still come one per frame.
TEST_F(DyingWorkersTest, TwoAgoniesRunningOutTogetherEndInTwoFrames) {
    GrowTo(8);
    FireCanDie();
    SkipTo(100);
    HurtTo(Worker(0), 0.01f, DamageType::Bullet);
    HurtTo(Worker(1), 0.01f, DamageType::Bullet);
    ASSERT_TRUE(Worker(0).IsAgony && Worker(1).IsAgony);
    const int count = Survivors().GetWorkersCount();
    // The clock is set here without SkipTo, whose wait of 0.05 seconds spans about three frames at
    // 60 a second and would let both deaths pass before the first count. 200 is well past the end
    // of agonies begun at 100.
    Get<GameTimeService>().GameTimeElapsedSeconds = 200;
    // A frame apiece.
    Play("wait 0.0167");
    EXPECT_EQ(Survivors().GetWorkersCount(), count - 1);
    Play("wait 0.0167");
    EXPECT_EQ(Survivors().GetWorkersCount(), count - 2);
}

// Adds what the staged first death needs: the trigger that starts it, the one it ends in, and a
// look at whether the interface is hidden meanwhile.
class FirstDeadWorkerTest : public DyingWorkersTest {
protected:
    const GameObserver& Trigger(const std::string& name) {
        return Content::Load<GameObserver>("balance/triggers/dying/" + name);
    }
    bool IsHappened(const std::string& name) { return Get<GameObserversUpdater>().IsHappened(Trigger(name)); }
    void StartStaging() { Get<GameObserversUpdater>().Shoot(Trigger("RadioTowerBuilt")); }
    static bool IsUiShown() {
        // The strip is switched off during the staging, so the search has to include inactive
        // objects in order to find it at all.
        return Ref(Global<World>().FindObject("MainCanvas/DayStrip", Inactive::Include))->IsActive();
    }
};

TEST_F(FirstDeadWorkerTest, TheLastCommonWorkerFallsBeforeTheLockedCameraAndDiesForGood) {
    GrowTo(3);
    auto& camera = Get<CameraController>();
    const int count = Survivors().GetWorkersCount();
    InGameSurvivor* last = nullptr;
    // The loop runs to the end without a break, so the last common worker in the list is kept, the
    // one the staging is expected to choose.
    for (const auto& each : Survivors().InGame)
        if (each->Soul().Data.IsCommonWorker) last = &*each;
    ASSERT_TRUE(last);
    Ref<InGameSurvivor> victim(*last);
    const auto isMemorialShown = [] {
        return Ref(Global<World>().FindObject("Memorial/Cairn", Inactive::Include))->IsActive();
    };
    EXPECT_FALSE(isMemorialShown());
    StartStaging();
    // The staging begins with a short delay: at 0.2 seconds the interface is still shown, and by
    // 0.4 it is hidden, the camera locked and the victim in agony.
    Play("wait 0.2");
    EXPECT_TRUE(IsUiShown());
    Play("wait 0.2");
    EXPECT_FALSE(IsUiShown());
    EXPECT_TRUE(victim->IsAgony);
    EXPECT_TRUE(camera.IsHardLocked);
    EXPECT_FALSE(IsHappened("FirstWorkerDied"));
    // The daily share would refuse three workers any death, but the staging does not ask it.
    Play("wait 4.5");
    EXPECT_EQ(Survivors().GetWorkersCount(), count);
    // The victim is still counted 4.9 seconds after the start and gone by 5.5. The death, the
    // trigger, the unlocked camera and the returned interface are all checked at that one moment.
    Play("wait 0.6");
    EXPECT_EQ(Survivors().GetWorkersCount(), count - 1);
    EXPECT_FALSE(Survivors().InGame.Contains(victim));
    EXPECT_EQ(Notified(InGameNotificationType::WorkerDied), 1);
    EXPECT_TRUE(IsHappened("FirstWorkerDied"));
    EXPECT_FALSE(camera.IsHardLocked);
    EXPECT_TRUE(IsUiShown());
    Play("wait 0.1");
    // The others raise a cairn for the first of them.
    EXPECT_TRUE(isMemorialShown());

    // Once per save.
    Play("wait 0.1\n kill\n wait 1\n until scene Main\n wait 6");
    // The six seconds after the restart are longer than the whole staging, so a repeat would have
    // brought its notification by now.
    EXPECT_EQ(Notified(InGameNotificationType::WorkerDied), 0);
    EXPECT_TRUE(isMemorialShown());
}

// Without the death that the staging ends in, nobody could ever die in that game.
TEST_F(FirstDeadWorkerTest, AStagingCutShortByAKillEndsInTheDeathAsTheGameStartsAgain) {
    GrowTo(3);
    StartStaging();
    // Two seconds in, the interface is hidden and the victim not yet dead, which is the state the
    // kill has to interrupt.
    Play("wait 2");
    ASSERT_FALSE(IsUiShown());
    Play("kill\n until scene Main\n wait 1");
    EXPECT_TRUE(IsHappened("FirstWorkerDied"));
    EXPECT_TRUE(IsUiShown());
    EXPECT_TRUE(Ref(Global<World>().FindObject("Memorial/Cairn", Inactive::Include))->IsActive());
}

TEST_F(FirstDeadWorkerTest, WithoutACommonWorkerNothingIsStagedButTheDeathIsStillHeardOf) {
    // The walk goes over a Snapshot because RemoveInGame changes the very list that is being
    // walked.
    for (const auto& each : Survivors().InGame.Snapshot())
        if (each->Soul().Data.IsCommonWorker) Survivors().RemoveInGame(*each);
    StartStaging();
    Play("wait 0.5");
    // With no victim the closing trigger must come at once, and neither the camera lock nor the
    // hidden interface may be left behind.
    EXPECT_TRUE(IsHappened("FirstWorkerDied"));
    EXPECT_TRUE(IsUiShown());
    EXPECT_FALSE(Get<CameraController>().IsHardLocked);
}

} // namespace
} // namespace greenhold::settlement
