/*
 * Plays boss raids in a running game and checks how the boss moves between walking, stun, attack,
 * death and its hand-over to a common enemy. A test launches a raid by cheat, through the runner
 * or by its trigger, waits until the boss exists, then hits its target directly. Scripted waits
 * between the hits let states, bars, timers and the camera catch up before they are checked. Most
 * expected numbers are worked out from the loaded raid data, so the checks move with its balance.
 */
#include "engine/assets/Content.h"
#include "engine/navigation/SplineFollower.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/core/utility/Colors.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/defence/boss/BossRaidRunner.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "game/settlement/defence/raids/RaidRewardAirdrop.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class BossRaidTest : public TownTest {
protected:
    // Shared content, read only here; a test that needs other numbers changes a copy from
    // Variant() instead.
    const RaidBossData& Data() { return Content::Load<RaidBossData>("balance/defence/boss"); }
    BossRaidRunner& Runner() { return Get<BossRaidRunner>(); }
    void BuildGate() { BuildNow("GATE_1"); }
    // Enemies with no transform, or with no RaiderBoss on it, are passed over. Null means that no
    // boss is out, either because he has not come yet or because he is gone.
    RaiderBoss* FindBoss() {
        for (Destructible* enemy : Get<Enemies>().GetEnemies())
            if (RaiderBoss* boss = enemy->Transform ? enemy->Transform->Get<RaiderBoss>() : nullptr) return boss;
        return nullptr;
    }
    // Launched and walking.
    RaiderBoss& AwaitBoss() {
        // The search runs before each wait, so a boss already there costs no game time. At most
        // 300 waits of 0.02 s pass, about 6 s.
        for (int frame = 0; frame < 300 && !FindBoss(); ++frame) Play("wait 0.02");
        RaiderBoss* boss = FindBoss();
        // A reference cannot be null, so a missing boss has to end the test here.
        if (!boss) throw Error("no boss came");
        return *boss;
    }
    // Also false when the boss has no current state, as a cast of a null pointer gives null.
    template <class State>
    static bool IsIn(const RaiderBoss& boss) {
        return dynamic_cast<const State*>(boss.CurrentState()) != nullptr;
    }
    // Brings it to the end of its way, where it finds the gate or none.
    void Arrive(RaiderBoss& boss) {
        // Only the place on the spline jumps; the wait gives the boss frames in which to notice
        // that he has arrived. With a gate he goes on to attack it, without one he is replaced by
        // a common enemy.
        boss.Follower().SetPercent(1);
        Play("wait 0.1");
    }
    // Needs a target that takes bullets, or the armour never falls and the loop never ends. The
    // hit that takes the last armour puts the boss into his stun at once, so callers check the
    // state without a wait.
    void Strip(RaiderBoss& boss) {
        while (boss.Target().Armor.Value() > 0) boss.Target().Hit(10, DamageType::Bullet, {});
    }
    // A whole copy of the boss's data, to change.
    std::unique_ptr<RaidBossData> Variant() { return Content::Copy(Data()); }
};

TEST_F(BossRaidTest, ShotsStripTheArmourTapsOnlyShowItAndAStunEndsOnceItsShareOfHealthIsLost) {
    BuildGate();
    Play("cheat boss-raid");
    RaiderBoss& boss = AwaitBoss();
    Play("wait 0.1");
    EXPECT_TRUE(Runner().IsActive);
    const auto& notes = Get<InGameNotifications>().Notifications;
    EXPECT_TRUE(
        std::ranges::any_of(notes, [](const auto& note) { return note->Type == InGameNotificationType::BossTdRaid; }));
    ArmoredDestructible& target = boss.Target();
    const float health = target.MaxHealth;
    // The shots below count down from this number, so a wrong start would make the later checks
    // meaningless.
    ASSERT_EQ(target.Armor.Value(), Data().Armor);

    EXPECT_FALSE(boss.ArmorIndicator);
    // The hit counts as taken although no health is lost: true here tells that the target reacted,
    // not that it was hurt.
    EXPECT_TRUE(target.Hit(5, DamageType::PlayerTap, {}));
    EXPECT_EQ(target.Health.Value(), health) << "a tap on the armour hurts nothing";
    EXPECT_TRUE(boss.ArmorIndicator) << "but shows the gauge";
    EXPECT_FALSE(boss.IsHitable());

    // Shots as a tower's, a while apart.
    while (target.Armor.Value() > 6) {
        target.Hit(6, DamageType::Bullet, {});
        Play("wait 0.5");
    }
    // Leaves exactly one point of armour, whatever the loop stopped at: from 6 this hit takes 5,
    // from 2 it takes 1. The next single point is then the one that starts the stun.
    target.Hit(target.Armor.Value() - 1, DamageType::Bullet, {});
    EXPECT_TRUE(IsIn<WalkRaiderBossState>(boss));
    // Its bar shows the last of its armour over its whole health, and no sliver once the armour is gone.
    auto& bar = dynamic_cast<ArmoredHpBar&>(*boss.HealthBar());
    EXPECT_FLOAT_EQ(bar.ArmorProgress(), 1 / static_cast<float>(Data().Armor));
    EXPECT_FLOAT_EQ(bar.Progress(), 1);
    target.Hit(1, DamageType::Bullet, {});
    ASSERT_TRUE(IsIn<StunnedRaiderBossState>(boss));
    EXPECT_FLOAT_EQ(bar.ArmorProgress(), 0);
    EXPECT_FALSE(boss.ArmorIndicator) << "the gauge makes way for the timer";
    EXPECT_TRUE(boss.Owner().Find("Stun")->IsActive());
    EXPECT_FALSE(target.IsHittable) << "the towers leave it";
    // During the stun a bullet is refused, while the taps further down still cost health.
    EXPECT_FALSE(target.Hit(10, DamageType::Bullet, {}));
    // A red timer drains over the stun's time.
    const auto timer = [&]() -> InWorldIndicator* {
        // Searched anew on each call, as the indicator comes and goes with the stun. Its fill
        // colour tells it from the other indicators.
        for (InWorldIndicator* each : Get<InWorldIndicatorsFactory>().Owner().GetAllInChildren<InWorldIndicator>())
            if (each->FillColor() == Colors::BossRed) return each;
        return nullptr;
    };
    Play("wait 1");
    ASSERT_TRUE(timer());
    // One second of the stun is used up: with a stun of 5 s the timer would stand at 0.8. The
    // tolerance takes in the frames around the wait.
    EXPECT_NEAR(timer()->Progress(), 1 - 1 / Data().StunnedDuration, 0.02f);

    // A quarter of its health to taps ends the stun at once, with its armour whole.
    const float share = health / static_cast<float>(Data().HealthDivider);
    // Stops one tap short of the share. For a share of 25 it taps four times, 20 in all, and the
    // boss stays stunned; the single tap after it reaches 25. The exact health check below relies
    // on a share that is a multiple of 5.
    for (float lost = 0; lost + 5 < share; lost += 5) target.Hit(5, DamageType::PlayerTap, {});
    Play("wait 0.05");
    EXPECT_TRUE(IsIn<StunnedRaiderBossState>(boss));
    target.Hit(5, DamageType::PlayerTap, {});
    Play("wait 0.05");
    EXPECT_TRUE(IsIn<WalkRaiderBossState>(boss));
    EXPECT_EQ(target.Health.Value(), health - share);
    EXPECT_EQ(target.Armor.Value(), Data().Armor);
    EXPECT_FLOAT_EQ(bar.ArmorProgress(), 1);
    EXPECT_FLOAT_EQ(bar.Progress(), 1 - share / health);
    EXPECT_TRUE(target.IsHittable);
    ASSERT_TRUE(boss.ArmorIndicator);
    EXPECT_FALSE(boss.Owner().Find("Stun")->IsActive());
    // The indicator needs a moment to go after the stun has ended.
    Play("wait 0.5");
    EXPECT_FALSE(timer());
}

TEST_F(BossRaidTest, WithNoHealthShareOnlyTimeEndsAStunAndAtTheGateTheBossBeatsOnItAgain) {
    BuildGate();
    std::unique_ptr<RaidBossData> data = Variant();
    // Zero turns the share off rather than dividing by it: the 15 taps below take 75 health and
    // the stun still runs its full time.
    data->HealthDivider = 0;
    Runner().ActivateSelectedBossRaid(*data);
    RaiderBoss& boss = AwaitBoss();
    Arrive(boss);
    ASSERT_TRUE(IsIn<AttackRaiderBossState>(boss));
    Play("wait 1");
    const float beaten = GateHealth().Health.Value();
    EXPECT_EQ(beaten, GateHealth().MaxHealth - data->Damage()) << "one blow a quarter into the first swing";

    Strip(boss);
    ASSERT_TRUE(IsIn<StunnedRaiderBossState>(boss));
    for (int tap = 0; tap < 15; ++tap) boss.Target().Hit(5, DamageType::PlayerTap, {});
    // Stops half a second before the stun's end; the 0.6 s waited later goes just past it.
    Play("wait " + std::to_string(data->StunnedDuration - 0.5f));
    EXPECT_TRUE(IsIn<StunnedRaiderBossState>(boss)) << "no share of health ends it";
    EXPECT_EQ(GateHealth().Health.Value(), beaten) << "a stunned boss strikes nothing";
    Play("wait 0.6");
    EXPECT_TRUE(IsIn<AttackRaiderBossState>(boss)) << "it stands at the gate, and goes back to it";
    Play("wait 0.5");
    EXPECT_LT(GateHealth().Health.Value(), beaten);
}

TEST_F(BossRaidTest, ABossKilledInItsStunIsDeadForGoodGoneTwoSecondsLaterAndTheGateIsWholeWithNoChest) {
    BuildGate();
    // The gate is damaged first, so that its full health at the end shows a repair and not merely
    // a gate that was never hit.
    GateHealth().Hit(40, DamageType::Jaws, {});
    const int raidsWon = Get<TDRaidsProgression>().CompletedRaidsCount;
    Play("cheat boss-raid");
    RaiderBoss& boss = AwaitBoss();
    // Turns false once the object is destroyed, so it can be asked after the boss is gone, when
    // the plain references to him must not be used.
    Ref<Object> body = &boss.Owner();
    Scope listener;
    std::vector<bool> finished;
    boss.Finished.Subscribe(&listener, [&](bool isSucceed) { finished.push_back(isSucceed); });
    ArmoredDestructible& target = boss.Target();

    Strip(boss);
    ASSERT_TRUE(IsIn<StunnedRaiderBossState>(boss));
    // With the armour stripped, a tap worth the whole health kills in one hit.
    target.Hit(target.MaxHealth, DamageType::PlayerTap, {});
    Play("wait 0.05");
    ASSERT_TRUE(IsIn<DeathRaiderBossState>(boss));
    EXPECT_FALSE(Runner().IsActive) << "the raid ends as it falls";
    EXPECT_EQ(target.Armor.Value(), target.MaxArmor) << "the stun's end ran";
    // Shots in flight and taps find a dead target, whose armour is back: it takes none and stays dead.
    EXPECT_FALSE(target.Hit(100, DamageType::Bullet, {}));
    EXPECT_FALSE(target.Hit(5, DamageType::PlayerTap, {}));
    EXPECT_EQ(target.Armor.Value(), target.MaxArmor);
    Play("wait 0.1");
    EXPECT_TRUE(IsIn<DeathRaiderBossState>(boss));

    // With the two short waits before it, about 1.85 s have passed since the killing hit, and 0.3
    // s more crosses the two seconds. Finished is reported only then, well after the runner has
    // stopped being active.
    Play("wait 1.7");
    EXPECT_TRUE(body);
    EXPECT_TRUE(finished.empty());
    Play("wait 0.3");
    EXPECT_FALSE(body) << "the body is gone two seconds after the fall";
    EXPECT_EQ(finished, std::vector<bool>{true});
    EXPECT_EQ(GateHealth().Health.Value(), GateHealth().MaxHealth);
    EXPECT_TRUE(Get<TDRaidRewardAirdrop>().Chests().empty());
    // A boss's fall does not count towards the raids won, which other triggers read.
    EXPECT_EQ(Get<TDRaidsProgression>().CompletedRaidsCount, raidsWon);
    // Nothing is given for it, but the fall is announced once the raid's own banner has gone.
    Play("until visible \"The warlord is down!\" within 5");
}

// The camera goes to the boss as he sets out and keeps him in the middle of the view as he walks in; any other move
// of the camera ends that.
TEST_F(BossRaidTest, TheCameraGoesAlongWithTheBossAsHeWalksInUntilThePlayerTakesIt) {
    BuildGate();
    CameraController& camera = Get<CameraController>();
    const Vec3 before = camera.Owner().Position();
    Play("cheat boss-raid");
    RaiderBoss& boss = AwaitBoss();
    // Distance over the ground between the view's centre and the boss; height is left out.
    const auto offCentre = [&] {
        const Vec3 way = camera.GetCameraCenterWorldPosition() - boss.Owner().Position();
        return glm::length(Vec2(way.x, way.z));
    };
    const Vec2 screen = Global<Screen>().Size;
    int moving = 0;
    // Counts the seconds at which the camera is away from its starting place, so the time before
    // it sets out is not held against it. The third and fourth such seconds are checked.
    for (int second = 1; second <= 20 && moving < 4; ++second) {
        Play("wait 1");
        if (Distance(camera.Owner().Position(), before) > 0.5f) ++moving;
        // The first two seconds of its move are the glide there.
        if (moving <= 2) continue;
        const Vec2 at = camera.CameraComponent().WorldToScreenPoint(boss.Owner().Position());
        EXPECT_TRUE(at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y) << "after " << second << " s";
        EXPECT_LT(offCentre(), 4) << "after " << second << " s";
    }
    // Without this a camera that never moved would pass, as the loop would have checked nothing.
    ASSERT_EQ(moving, 4);
    // Another move, as the player's drag or a notification's, takes the camera for good.
    camera.LookAt(Vec3(0), 0.2f);
    Play("wait 3");
    EXPECT_GT(offCentre(), 6);
}

TEST_F(BossRaidTest, WithNoGateTheArrivingBossBecomesOneCommonEnemyThatHuntsAWorker) {
    Play("cheat boss-raid");
    RaiderBoss& boss = AwaitBoss();
    Ref<Object> body = &boss.Owner();
    Strip(boss);
    // Takes some health during the stun, so that the health handed over can be told from a fresh
    // enemy's.
    boss.Target().Hit(10, DamageType::PlayerTap, {});
    const float health = boss.Target().Health.Value();
    // Outlasts the stun, so the boss is walking again when he is put at the end of his way.
    Play("wait " + std::to_string(Data().StunnedDuration + 0.1f));
    // It reports its arrival every frame while the hand-over is under way.
    Arrive(boss);
    Play("wait 0.5");
    const auto& enemies = Get<EnemiesFactory>().List;
    // Repeated reports of the arrival must still make a single enemy.
    ASSERT_EQ(enemies.Count(), 1);
    Enemy& enemy = *enemies[0];
    EXPECT_FALSE(body);
    EXPECT_FALSE(Runner().IsActive);
    EXPECT_EQ(enemy.Data, Data().CommonEnemy);
    EXPECT_EQ(enemy.GetDestructible()->Health.Value(), health);
    EXPECT_TRUE(enemy.HasTarget());
    EXPECT_EQ(dynamic_cast<ArmoredDestructible*>(enemy.GetDestructible()), nullptr) << "its armour stays behind";
    // Being replaced is not a defeat, so nothing is announced.
    Play("wait 3\n expect hidden \"The warlord is down!\"");
}

TEST_F(BossRaidTest, TheLaunchTriggerWaitsForItsRaidsAndBuildingsAndBringsItsBossASecondLater) {
    BossRaidStartObserver trigger;
    trigger.CompleteRaidsCount = 2;
    trigger.ToBuild = {&Content::Load<GameObserver>("balance/triggers/construction/GateBuilt")};
    TDRaidsProgression& progression = Get<TDRaidsProgression>();
    const std::unique_ptr<TriggerWatch> watch = trigger.Watch(Get<Container>());
    const int saved = progression.CompletedRaidsCount;
    progression.CompletedRaidsCount = 3;
    // The messages take the raids won as one less than the stored count: 3 stands for two won, 4
    // for three.
    EXPECT_FALSE(watch->Holds()) << "two raids won";
    progression.CompletedRaidsCount = 4;
    EXPECT_FALSE(watch->Holds()) << "three won, and no gate";
    BuildGate();
    Play("wait 0.5");
    EXPECT_TRUE(watch->Holds());
    // Put back before the launch, so that the raid below does not run on the borrowed count.
    progression.CompletedRaidsCount = saved;

    const auto& launch = Content::Load<BossRaidConfig>("balance/defence/boss-raids").LaunchData.at(0);
    // Fires the configured trigger directly, whatever its own conditions say.
    Get<GameObserversUpdater>().Shoot(*launch.Observer.Trigger);
    Play("wait 0.02");
    EXPECT_FALSE(FindBoss()) << "it comes with the next game second";
    RaiderBoss& boss = AwaitBoss();
    EXPECT_EQ(boss.Data, launch.BossData);
    // He is found within a frame or so of his launch, so he can have walked less than one unit
    // from the start of the way.
    EXPECT_LT(Distance(boss.Owner().Position(), Runner().FindWay(Runner().WayIndex())->Way().AtPoint(0).Position), 1.f);
}

} // namespace
} // namespace greenhold::settlement
