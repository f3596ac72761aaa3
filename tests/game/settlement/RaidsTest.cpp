/*
 * Follows raids from the choice of raiders to the reward, first in parts and then in a whole town.
 * The unit tests check how power is spent on raider types and how units move along a spline. The
 * town tests start raids by cheat, by the timeline or from saved data, and let the raiders walk to
 * the gate. Killing them there wins the raid, which leaves a chest and raises the count of
 * completed raids; if the gate falls or was never built, they turn into enemies that hunt the
 * workers. Several tests restart or kill the game midway, to check that no raid or reward is lost
 * or doubled.
 */
#include "engine/animation/Rig.h"
#include "engine/assets/Content.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "game/core/time/GameTimeService.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapTap.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "game/settlement/defence/enemies/CombatStatistic.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "game/settlement/defence/raids/RaidRewardAirdrop.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "support/EngineTest.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using RaidsUnitTest = EngineTest;

// Each type, from the dearest down, is bought as often as the remaining power allows. With 110,
// two at 50 leave 10, which skips the one at 30 and buys one at 10. Of two types at the same price
// the first listed takes everything, and types bought zero times are left out of the result, so a
// power of 9 or an empty list gives an empty one.
TEST_F(RaidsUnitTest, ThePowerBuysTheDearestTypesFirstAndLeavesWhatNoTypeAffords) {
    RaiderData a, b, c;
    a.Price = 50;
    b.Price = 30;
    c.Price = 10;
    RaiderData twin1, twin2;
    twin1.Price = twin2.Price = 40;
    struct Case {
        std::vector<RaiderData*> Types;
        int Power;
        RaidComposition Expected;
    };
    const std::vector<Case> cases{
        {{&c, &b, &a}, 80, {{&a, 1}, {&b, 1}}},
        {{&a, &b, &c}, 110, {{&a, 2}, {&c, 1}}},
        {{&twin1, &twin2}, 80, {{&twin1, 2}}},
        {{&a, &b, &c}, 9, {}},
        {{}, 80, {}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(RaidersTypesDistributor::GetRaidersCount(each.Types, each.Power), each.Expected) << each.Power;
}

class UnitsMoverTest : public EngineTest {
protected:
    Spline& Way(float length) {
        Spline& spline = Object::Create("Way").Add<Spline>();
        spline.SetPoints({{0, 0, 0}, {0, 0, length}});
        return spline;
    }
    // The side is 1 or -1 and sets the sign of the x offset the unit takes near the end. The speed
    // is passed as a function, not as a number.
    static std::shared_ptr<Unit> Walker(float speed, int side = 1) {
        auto unit = std::make_shared<Unit>(Vec3(0), 1, [speed] { return speed; }, Vec3(0), side);
        unit->IsActive = true;
        return unit;
    }
};

TEST_F(UnitsMoverTest, UnitsWalkTheWayStepAsideOnTheirGatesSideNearTheEndAndStopThere) {
    UnitsMoverAlongSplineInLine mover(Way(30));
    const auto right = Walker(2, 1);
    const auto left = Walker(2, -1);
    const auto still = Walker(0);
    const auto waiting = Walker(2);
    waiting->IsActive = false;
    waiting->Position = Vec3(5, 0, 0);
    mover.Units = {right, left, still, waiting};

    // At sixty steps a second this is 10.5 seconds, so a unit of speed 2 has gone 21 of the 30:
    // inside the end stretch, but not yet at the end.
    for (int i = 0; i < 10 * 60 + 30; ++i) mover.SimpleTick(FrameSeconds);
    EXPECT_EQ(right->MovementState, UnitMovementState::Finishing);
    EXPECT_GE(right->TargetOffset.x, 2);
    EXPECT_LE(right->TargetOffset.x, 6.5f);
    EXPECT_LE(left->TargetOffset.x, -2);
    EXPECT_EQ(still->MovementState, UnitMovementState::Moving);
    EXPECT_EQ(still->DistanceTravelled, 0);
    EXPECT_EQ(waiting->Position, Vec3(5, 0, 0));

    // The sideways drift runs on the frame's time.
    for (int i = 0; i < 6 * 60; ++i) {
        // Step advances the engine's own frame, which the time handed to SimpleTick does not do.
        Step();
        mover.SimpleTick(FrameSeconds);
    }
    EXPECT_EQ(right->MovementState, UnitMovementState::Finished);
    // Another six seconds would bring the unit to 33, so the distance has to be held at the length
    // of the way.
    EXPECT_FLOAT_EQ(right->DistanceTravelled, static_cast<float>(mover.Length()));
    EXPECT_GT(right->Position.x, 0);
    EXPECT_LT(left->Position.x, 0);
    const Vec3 stopped = right->Position;
    // A whole second at speed 2 would show clearly if a finished unit still moved.
    mover.SimpleTick(1);
    EXPECT_EQ(right->Position, stopped);
}

TEST_F(UnitsMoverTest, OnAWayShorterThanTheEndStretchEveryUnitSpreadsAtOnce) {
    UnitsMoverAlongSplineInLine mover(Way(8));
    const auto unit = Walker(1);
    mover.Units = {unit};
    // One step takes the unit just 0.1 along the way, yet it is already finishing, since the end
    // stretch covers all 8.
    mover.SimpleTick(0.1f);
    EXPECT_EQ(unit->MovementState, UnitMovementState::Finishing);
}

// Tick does more than the SimpleTick used above: it also separates the units and orders the list.
// Both walk at speed 2 from half a unit apart, so walking alone would keep that gap, and only the
// push can widen it. They are listed with the rear one first, so that the order has to change.
TEST_F(UnitsMoverTest, TheFullStepPushesOverlappingUnitsApartAndSortsTheLeadersFirst) {
    UnitsMoverAlongSplineInLine mover(Way(60));
    const auto behind = Walker(2);
    const auto ahead = Walker(2);
    ahead->DistanceTravelled = 5;
    behind->DistanceTravelled = 4.5f;
    mover.Units = {behind, ahead};
    for (int i = 0; i < 30; ++i) mover.Tick(FrameSeconds);
    EXPECT_EQ(mover.Units.front(), ahead);
    EXPECT_GT(Distance(ahead->Position, behind->Position), 0.5f);
}

class RaidsTest : public TownTest {
protected:
    void BuildGate() { BuildNow("GATE_1"); }
    // Only enemies that still carry a SimpleRaider count; those that went past the gate to hunt
    // workers no longer do. The pointers belong to the loaded scene, so ask again after a restart
    // or a kill.
    std::vector<Destructible*> Raiders() {
        std::vector<Destructible*> raiders;
        for (Destructible* enemy : Get<Enemies>().GetEnemies())
            if (enemy->Transform && enemy->Transform->Get<SimpleRaider>()) raiders.push_back(enemy);
        return raiders;
    }
    void KillRaiders() {
        // The loop runs over the copy Raiders returns, so a death that changes the list of enemies
        // cannot disturb it.
        for (Destructible* raider : Raiders()) raider->Hit(1000, DamageType::PlayerTap, {});
    }
    TDRaidRewardAirdrop& Airdrop() { return Get<TDRaidRewardAirdrop>(); }
};

TEST_F(RaidsTest, AWonRaidHealsTheGateCountsAndLeavesAChestThatComesBackAndPaysOnce) {
    BuildGate();
    Play("cheat raid-0\n until log \"raiders 2\" within 10\n");
    Play("expect log \"RAID POWER 80\"\n expect log \"spawn raid with 80 c: 2\"");
    ASSERT_EQ(Raiders().size(), 2u);
    // Plays a second at a time and stops at the first damage. The limit of 120 keeps a raid that
    // never arrives from hanging the test, and the assertion after it tells the two endings apart.
    for (int second = 0; second < 120 && GateHealth().Health.Value() == GateHealth().MaxHealth; ++second)
        Play("wait 1");
    ASSERT_LT(GateHealth().Health.Value(), GateHealth().MaxHealth) << "the raiders reach the gate and beat on it";

    // Both die in one frame: both are reported, and the raid is won.
    KillRaiders();
    Play("wait 0.5");
    EXPECT_EQ(GateHealth().Health.Value(), GateHealth().MaxHealth);
    // The count stands at 1 before any raid is won, so 2 means one victory.
    EXPECT_EQ(Get<TDRaidsProgression>().CompletedRaidsCount, 2);
    EXPECT_EQ(Get<CombatStatistic>().SuccessDefendRaidCount, 1);
    ASSERT_EQ(Airdrop().Chests().size(), 1u);
    EXPECT_EQ(Airdrop().Chests()[0]->RewardValue, 8000);
    EXPECT_FALSE(Get<TowerDefenceRunner>().IsAnyRaidActive());

    // Saved as it dropped, as the won raid was: a kill before the application saves keeps both.
    Play("kill\n until scene Main");
    EXPECT_TRUE(Airdrop().Chests().empty());
    Play("wait 1.1");
    ASSERT_EQ(Airdrop().Chests().size(), 1u);
    EXPECT_EQ(Get<TDRaidsProgression>().CompletedRaidsCount, 2);

    const int caps = Stored(SupplyType::Caps).Count();
    Object& chest = Airdrop().Chests()[0]->Owner();
    // Two taps with no frame between them: the second meets a chest that has been paid but is
    // still there, and must add nothing.
    Get<TapTap>().Tap.Raise(chest, chest.Position());
    Get<TapTap>().Tap.Raise(chest, chest.Position());
    Play("wait 0.6");
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps + 8000);
    // The caps and the paid chest are saved together, before it has gone: a kill neither loses them nor brings it
    // back to pay again.
    Play("kill\n until scene Main\n wait 1.5");
    EXPECT_TRUE(Airdrop().Chests().empty());
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps + 8000);
}

// The timeline brings the first day's zombies in its sixth slot, five minutes of game time in, once the gate stands.
TEST_F(RaidsTest, ASlotsRaidUnderWayAtEachStartIsStillTheOneRaid) {
    BuildGate();
    // Three seconds short of the slot's start at 300, so the raid sets out soon after the restart.
    Get<GameTimeService>().GameTimeElapsedSeconds = 5 * 60 - 3;
    // The slot is laid out as the game starts.
    Play("wait 1.1\n restart\n until scene Main\n until log \"spawn raid with 80 c: 2\" within 20\n wait 2");
    ASSERT_EQ(Get<TowerDefenceRunner>().Active.size(), 1u);
    // Each start both restores the saved raid and lays out the slot again. If the two were not
    // matched, a second raid would join the first, and the raiders would be four.
    for (int start = 1; start <= 4; ++start) {
        Play("restart\n until scene Main\n wait 3");
        EXPECT_EQ(Get<TowerDefenceRunner>().Active.size(), 1u) << "start " << start;
        EXPECT_EQ(Raiders().size(), 2u) << "start " << start;
    }
}

// A hit raider's look flashes pale for a moment and comes back as it was.
TEST_F(RaidsTest, AHitRaiderFlashes) {
    Play("cheat raid-0\n until log \"raiders 2\" within 10\n wait 1");
    ASSERT_FALSE(Raiders().empty());
    Destructible& raider = *Raiders().front();
    const Rig* rig = raider.Transform->GetInChildren<Rig>();
    ASSERT_NE(rig, nullptr);
    const Renderer& look = *rig->Owner().GetInChildren<Renderer>();
    Material* before = look.SharedMaterial();
    Material& flash = Content::Load<Material>("materials/battle/hit-flash");
    ASSERT_NE(before, &flash);
    // The material is swapped within the hit itself, so it is checked before any frame is played.
    // One point of damage leaves the raider alive to change back.
    raider.Hit(1, DamageType::Bullet, {});
    EXPECT_EQ(look.SharedMaterial(), &flash);
    Play("wait 0.1");
    EXPECT_EQ(look.SharedMaterial(), before);
}

TEST_F(RaidsTest, ARaidSavedMidwayComesBackWithItsRaidersAndTheirHealthOnlyOnce) {
    BuildGate();
    Play("cheat raid-2\n until log \"raiders 2\" within 10\n wait 4");
    std::vector<Destructible*> raiders = Raiders();
    ASSERT_EQ(raiders.size(), 2u);
    // Only one of the two is hurt, so raiders that came back at full health would be noticed. Both
    // lists are sorted, because the order in which raiders return does not matter.
    raiders[0]->Hit(5, DamageType::PlayerTap, {});
    std::vector<float> health;
    for (Destructible* raider : Raiders()) health.push_back(raider->Health.Value());
    std::ranges::sort(health);

    // Going to the background saves the raid; the kill then ends the game without another save.
    Play("background\n kill\n until scene Main\n wait 2");
    std::vector<float> restored;
    for (Destructible* raider : Raiders()) restored.push_back(raider->Health.Value());
    std::ranges::sort(restored);
    EXPECT_EQ(restored, health);
    EXPECT_EQ(Get<TDRaidsProgression>().CompletedRaidsCount, 1) << "nothing was counted";

    // Saved again before it has been restored, and then again: still one raid of two.
    Play("restart\n until scene Main\n restart\n until scene Main\n wait 2");
    EXPECT_EQ(Raiders().size(), 2u);
    KillRaiders();
    Play("wait 0.5");
    EXPECT_EQ(Airdrop().Chests().size(), 1u);
    EXPECT_EQ(Get<TDRaidsProgression>().CompletedRaidsCount, 2);
    Play("restart\n until scene Main\n wait 2");
    EXPECT_TRUE(Raiders().empty());
}

// Saved while under way and then won: a kill before the application saves again brings back neither the raid nor a
// second chest.
TEST_F(RaidsTest, ARaidWonAfterASaveIsNotFoughtAndPaidAgainAfterAKill) {
    BuildGate();
    // The save made here still holds the raid under way, so winning it has to update what is
    // saved.
    Play("cheat raid-0\n until log \"raiders 2\" within 10\n wait 2\n background");
    KillRaiders();
    Play("wait 0.5");
    ASSERT_EQ(Airdrop().Chests().size(), 1u);
    Play("kill\n until scene Main\n wait 2");
    EXPECT_TRUE(Raiders().empty());
    EXPECT_EQ(Airdrop().Chests().size(), 1u);
    EXPECT_EQ(Get<TDRaidsProgression>().CompletedRaidsCount, 2);
}

TEST_F(RaidsTest, ADamagedSavedRaidIsLeftOutAndTheRestOfTheGameGoesOn) {
    // Three raiders are saved in two raids. The first raid names a wave that does not exist and is
    // dropped whole. The second loses only its raider of the unknown type 9, while the one of type
    // 2 returns, its health of -3 raised to 1.
    SavedRaid unknownWave{.Wave = 7, .Way = 0, .Power = 80, .Raiders = {{.Type = 0, .Health = 5}}};
    SavedRaid unknownType{
        .Wave = 0, .Way = 0, .Power = 80, .Raiders = {{.Type = 9, .Health = 5}, {.Type = 2, .Health = -3}}};
    Play("allow \"is not in this scene\"");
    Get<TowerDefenceRunner>().Restore({unknownWave, unknownType});
    Play("wait 2");
    // The known raider of the second comes back, with at least one point of health.
    ASSERT_EQ(Raiders().size(), 1u);
    EXPECT_EQ(Raiders()[0]->Health.Value(), 1);
}

TEST_F(RaidsTest, RaidersAtAFallenGateHuntTheWorkersAndTheRaidIsLost) {
    BuildGate();
    Play("cheat raid-0\n until log \"raiders 2\" within 10");
    for (int second = 0; second < 120 && GateHealth().Health.Value() == GateHealth().MaxHealth; ++second)
        Play("wait 1");
    // It falls while they beat on it: those beating on it go on past it.
    GateHealth().Hit(10000, DamageType::Jaws, {});
    ASSERT_TRUE(Gate().IsDead());
    // Past the gate the raiders are held in the factory's list as enemies marked FromRaid, and
    // Raiders no longer finds them. The loop waits for both to get through.
    const auto& enemies = Get<EnemiesFactory>().List;
    for (int second = 0; second < 120 && enemies.Count() < 2; ++second) Play("wait 1");
    ASSERT_EQ(enemies.Count(), 2);
    EXPECT_TRUE(enemies[0]->FromRaid);
    EXPECT_TRUE(enemies[0]->HasTarget());
    EXPECT_TRUE(Raiders().empty());
    // Killing them now no longer wins the raid: no chest drops and the count stays at 1. The hits
    // go over a snapshot, not the list itself.
    for (const Ref<Enemy>& enemy : enemies.Snapshot()) enemy->Hit(1000, DamageType::PlayerTap, {});
    Play("wait 7");
    EXPECT_EQ(enemies.Count(), 0) << "their bodies go";
    EXPECT_TRUE(Airdrop().Chests().empty());
    EXPECT_EQ(Get<TDRaidsProgression>().CompletedRaidsCount, 1);
}

TEST_F(RaidsTest, WithNoGateBuiltTheRaidersGoStraightOnToTheWorkers) {
    Play("cheat raid-1\n until log \"raiders 2\" within 10");
    const auto& enemies = Get<EnemiesFactory>().List;
    for (int second = 0; second < 120 && enemies.Count() < 2; ++second) Play("wait 1");
    EXPECT_EQ(enemies.Count(), 2);
    // The gate has a health value even before it is built, so it can be compared here.
    EXPECT_EQ(GateHealth().Health.Value(), GateHealth().MaxHealth) << "nothing beats on a gate not yet built";
}

// The camera goes to the raiders as they set out and keeps them in sight to the gate.
TEST_F(RaidsTest, TheCameraGoesToTheRaidersAndKeepsThemInSight) {
    BuildNow("GATE_1");
    CameraController& camera = Get<CameraController>();
    const Vec3 before = camera.Owner().Position();
    Play("cheat raid-2\n until log \"raiders\" within 10");
    const Vec2 screen = Global<Screen>().Size;
    // True if at least one living raider projects strictly inside the screen; one with no
    // transform is passed over.
    const auto anyInSight = [&] {
        return std::ranges::any_of(Get<Enemies>().GetEnemies(), [&](const Destructible* raider) {
            if (!raider->Transform || !raider->IsAlive) return false;
            const Vec2 at = camera.CameraComponent().WorldToScreenPoint(raider->Transform->Position());
            return at.x > 0 && at.x < screen.x && at.y > 0 && at.y < screen.y;
        });
    };
    // Counts the seconds at which the camera is more than half a unit from where it began, not
    // those in which it moves. The sight check starts with the third.
    int moving = 0;
    for (int second = 1; second <= 40 && GateHealth().Health.Value() == GateHealth().MaxHealth; ++second) {
        Play("wait 1");
        if (Distance(camera.Owner().Position(), before) > 0.5f) ++moving;
        // The first two seconds of its move are the glide there.
        if (moving > 2) EXPECT_TRUE(anyInSight()) << "after " << second << " s";
    }
    // Without this the test could pass with the check in the loop never reached, for instance if
    // the camera stayed where it was.
    EXPECT_GT(moving, 2);
    EXPECT_TRUE(anyInSight()) << "at the gate";
}

} // namespace
} // namespace greenhold::settlement
