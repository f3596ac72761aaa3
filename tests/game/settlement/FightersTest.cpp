/*
 * Tests the settlement's fighters, from the helpers that share out work to whole behaviours in a
 * living town. The unit tests drive the distributors of defence places and rescues and the melee
 * attacker with bare objects. The town tests spawn real fighters and follow their states through
 * patrol, rest, raid and attack. A fighter's state is known by its type name, and the place
 * reserved for him is read from the shared behaviour handler, which gives it up again when he
 * leaves it to attack.
 */
#include <cmath>

#include "engine/assets/Content.h"
#include "engine/navigation/PathFollower.h"
#include "engine/scene/World.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/defence/fighters/FighterBehaviour.h"
#include "game/settlement/defence/fighters/FighterStates.h"
#include "game/settlement/defence/fighters/FightersBehaviourHandler.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/defence/towers/WatchTower.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "support/EngineTest.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using FightersUnitTest = EngineTest;

// Way 2 has two places of its own and -1 holds three shared ones, so six fighters asking in turn
// get P0, S0, P1, S1, S2 and then nothing. Way 7 is listed first to serve as the fallback.
TEST_F(FightersUnitTest, DefencePointsAlternateTheWaysOwnWithTheSharedAndAHolderKeepsItsOwn) {
    const auto points = [](std::string name, int count) {
        std::vector<Ref<Object>> list;
        for (int i = 0; i < count; ++i) list.emplace_back(Object::Create(name + std::to_string(i)));
        return list;
    };
    const std::vector<Ref<Object>> own = points("P", 2), shared = points("S", 3), first = points("F", 1);
    DefenceTowerPointsDistributor distributor({{7, first}, {2, own}, {-1, shared}});
    std::vector<FighterBehaviour*> fighters;
    for (int i = 0; i < 6; ++i) fighters.push_back(&Object::Create("Fighter").Add<FighterBehaviour>());

    const Object* expected[] = {own[0].Get(), shared[0].Get(), own[1].Get(), shared[1].Get(), shared[2].Get(), nullptr};
    for (int i = 0; i < 6; ++i) {
        Object* point = distributor.GetFreePoint(2, *fighters[i]);
        EXPECT_EQ(point, expected[i]) << i;
        // GetFreePoint merely proposes a place, so without the reservation the next fighter would
        // be offered the same one.
        if (point) distributor.ReservePoint(*fighters[i], *point);
    }
    // Whatever way is asked for, a holder gets its own; a way without places falls back to the first listed.
    EXPECT_EQ(distributor.GetFreePoint(5, *fighters[1]), shared[0].Get());
    distributor.FreePoint(*fighters[0]);
    // Having let go of P0, this fighter is treated like any newcomer: way 5 has no places, so he
    // is offered F0 from the way listed first.
    EXPECT_EQ(distributor.GetFreePoint(5, *fighters[0]), first[0].Get());
    // A fighter that does not hold its place, as none does without a tree, lets it go at the next tick.
    distributor.Tick();
    EXPECT_EQ(distributor.PointOf(*fighters[2]), nullptr);
    EXPECT_EQ(distributor.GetFreePoint(2, *fighters[5]), own[0].Get());
}

// The flag of GetNearestSurvivor decides whether claimed survivors are passed over. With both of
// them claimed, true finds nobody, while false still gives the nearest, at distance 2.
TEST_F(FightersUnitTest, TwoScaredAndThreeFightersTheThirdGoesToTheNearestThoughClaimed) {
    SurvivorsToRescueDistributor rescue;
    std::vector<InGameSurvivor*> scared;
    for (float x : {2.f, 10.f}) {
        Object& body = Object::Create("Scared");
        body.SetPosition({x, 0, 0});
        scared.push_back(&body.Add<InGameSurvivor>());
        rescue.OnScaredChanged(true, *scared.back());
    }
    // Reporting the same survivor as scared again must not list him twice, or a third fighter
    // could find an unclaimed copy of him below.
    rescue.OnScaredChanged(true, *scared[0]);
    Object &a = Object::Create("A"), &b = Object::Create("B"), &c = Object::Create("C");
    for (Object* fighter : {&a, &b}) {
        InGameSurvivor* target = rescue.GetNearestSurvivor({0, 0, 0}, true);
        ASSERT_NE(target, nullptr);
        rescue.Reserve(*target, *fighter);
    }
    EXPECT_EQ(rescue.GetNearestSurvivor({0, 0, 0}, true), nullptr);
    EXPECT_EQ(rescue.GetNearestSurvivor({0, 0, 0}, false), scared[0]);
    EXPECT_TRUE(rescue.IsScaredReservedBy(a));
    EXPECT_TRUE(rescue.IsScaredReservedBy(b));
    EXPECT_FALSE(rescue.IsScaredReservedBy(c));
    // The one that calms down is dropped with its claim.
    rescue.OnScaredChanged(false, *scared[0]);
    // Fighter a had claimed the survivor at 2, being the first to ask. With that one calm again
    // his claim is gone, and the other scared one, at 10, is now the nearest.
    EXPECT_FALSE(rescue.IsScaredReservedBy(a));
    EXPECT_EQ(rescue.GetNearestSurvivor({0, 0, 0}, false), scared[1]);
}

// Of the enemies at 6, 3 and 20, two lie within the range of 10, and the one at 3 is nearest
// though it was registered second.
TEST_F(FightersUnitTest, AMeleeBlowLandsOnlyWhenReadyAndTheNearestInRangeIsTaken) {
    Enemies enemies;
    EnemyData data;
    std::vector<std::unique_ptr<Destructible>> targets;
    for (float x : {6.f, 3.f, 20.f}) {
        Object& body = Object::Create("Enemy");
        body.SetPosition({x, 0, 0});
        targets.push_back(std::make_unique<Destructible>(body, nullptr, 100, 2));
        enemies.RegisterEnemy(*targets.back(), data);
    }
    ShooterStats stats;
    stats.Range = 10;
    stats.MeleeAttackRange = 2;
    stats.Countdown = 2;
    MeleeAttacker attacker(Object::Create("Fighter"), 8, stats, enemies);
    Step();
    attacker.Update();
    ASSERT_EQ(attacker.Victim(), targets[1].get());
    // The victim at distance 3 is beyond the melee range of 2, yet the blow that follows still
    // takes 8 from 100. DealDamage leaves the range to its caller, who has to ask IsVictimInRange.
    EXPECT_FALSE(attacker.IsVictimInRange());
    attacker.DealDamage();
    EXPECT_FLOAT_EQ(targets[1]->Health.Value(), 92);
    // Cooling down, it does nothing, until the countdown has passed.
    Play(1.9f);
    attacker.Update();
    attacker.DealDamage();
    EXPECT_FLOAT_EQ(targets[1]->Health.Value(), 92);
    // The countdown is 2 seconds: after 1.9 the health stays at 92, and after 2.1 the next blow
    // brings it to 84.
    Play(0.2f);
    attacker.Update();
    attacker.DealDamage();
    EXPECT_FLOAT_EQ(targets[1]->Health.Value(), 84);
    // A victim that walks out of its find range is replaced at once.
    targets[1]->Transform->SetPosition({30, 0, 0});
    attacker.Update();
    // At 30 the old victim is outside the range of 10, so the enemy at 6 takes over in the same
    // Update, with no wait for the cooldown.
    EXPECT_EQ(attacker.Victim(), targets[0].get());
}

// Puts fighters into a real town and reads their states by type, so that a test can wait for a
// behaviour without knowing how many seconds it takes to come about.
class FightersTest : public TownTest {
protected:
    FighterBehaviour& SpawnGuard(const std::string& kind = "guard") {
        // The soul is the survivor's data, not his body. SurvivorObjects leads from it to the
        // object in the scene, which carries the FighterBehaviour.
        Survivor& soul =
            Get<LocationSurvivors>().SpawnHero(Content::Load<SurvivorData>("balance/survivors/fighters/" + kind));
        return Get<LocationSurvivors>().SurvivorObjects.At(&soul)->Owner().Require<FighterBehaviour>();
    }
    WatchTower& Tower(EstateGroup group) {
        return *Get<Buildings>().GetBuildingPlace(group)->Owner().GetInChildren<WatchTower>();
    }
    static bool IsIn(const FighterBehaviour& fighter, const std::type_info& state) {
        return fighter.CurrentState() == TypeId(state).Name();
    }
    // Plays until the fighter runs that state, a second at a time.
    bool PlayUntil(const FighterBehaviour& fighter, const std::type_info& state, int seconds) {
        // The state is looked at before each second, so nothing is played if the fighter is
        // already in it. After the last second it is looked at once more for the result, and a
        // state that came and went within one second is missed.
        for (int i = 0; i < seconds && !IsIn(fighter, state); ++i) Play("wait 1");
        return IsIn(fighter, state);
    }
};

// Corners differ from round to round, so eight rounds are checked for properties that hold
// whatever was drawn: the radii used, the sector of each corner and the length of the smoothed
// path.
TEST_F(FightersTest, ARoundHasSixtyPointsAndOneCornerInEachSixthAtEachRadiusOnce) {
    PatrolPoints& patrol = Get<FightersBehaviourHandler>().Patrol;
    for (int round = 0; round < 8; ++round) {
        const std::vector<Vec3> corners = patrol.GetPositions();
        ASSERT_EQ(corners.size(), 7u);
        const float radius = patrol.Radius;
        ASSERT_GT(radius, 0);
        // The list is built from the same bounds, 0.35 and 0.95 of the radius. Each corner strikes
        // its own radius from it, so two corners at the same distance fail unless the list holds
        // that distance twice.
        std::vector<float> radii = PatrolPoints::CreateRadiusesList(0.35f * radius, 0.95f * radius);
        for (int i = 0; i < PatrolPoints::PointsCount; ++i) {
            // Height is zeroed first, so the distance is measured on the ground.
            const float distance = glm::length(corners[i] * Vec3(1, 0, 1));
            const auto same = std::ranges::find_if(radii, [&](float r) { return std::abs(r - distance) < 1e-3f; });
            ASSERT_NE(same, radii.end()) << round << " corner " << i << " at " << distance;
            radii.erase(same);
        }
        // Corner i between i - 1 and i sixths of the circle, all one way round.
        const auto inSectors = [&](float direction) {
            for (int i = 0; i < PatrolPoints::PointsCount; ++i) {
                float angle = direction * glm::degrees(std::atan2(corners[i].z, corners[i].x));
                // atan2 gives -180 to 180, while the sectors run on from -60. An angle of -100
                // becomes 260 and fits corner 5, between 240 and 300; -30 stays as it is for
                // corner 0, between -60 and 0. The half degree allows for rounding.
                if (angle <= -60.5f) angle += 360;
                if (angle < 60.f * (i - 1) - 0.5f || angle > 60.f * i + 0.5f) return false;
            }
            return true;
        };
        // The round may go either way, but all its corners must agree on one direction, so each
        // direction is tried on the whole set.
        EXPECT_TRUE(inSectors(1) || inSectors(-1)) << round;
        EXPECT_EQ(patrol.GenerateSmoothPath().size(), 60u);
    }
}

// Three conditions are told apart here: a free place among two, half a minute since the last
// start, and a turn not yet taken. The waits of 30.1 seconds rule out the cooldown where one of
// the others is meant to refuse.
TEST_F(FightersTest, AtMostTwoPatrolHalfAMinuteApartAndTheThirdStartsANewTurn) {
    Scope owner;
    PatrolManager manager(&owner);
    Object &a = Object::Create("A"), &b = Object::Create("B"), &c = Object::Create("C");
    for (Object* fighter : {&a, &b, &c}) manager.AddFighter(*fighter);
    Play("wait 1");
    ASSERT_TRUE(manager.CanStartPatrol(a));
    manager.StartPatrol(a);
    EXPECT_FALSE(manager.CanStartPatrol(b));
    Play("wait 30.1");
    manager.StartPatrol(b);
    ASSERT_TRUE(manager.CanContinuePatrolling(b));
    Play("wait 30.1");
    // Two are out, the interrupted one included.
    manager.SavePatrolState(a, 17);
    // The cooldown has passed, so the refusal comes from the two places being taken: saving a
    // position interrupts a patrol without giving up its place.
    EXPECT_FALSE(manager.CanStartPatrol(c));
    EXPECT_EQ(manager.GetLastPosition(a), 17);
    manager.Finish(a);
    // A place is free and the cooldown is over, but a has had his turn while c still waits for
    // his.
    EXPECT_FALSE(manager.CanStartPatrol(a));
    ASSERT_TRUE(manager.CanStartPatrol(c));
    manager.StartPatrol(c);
    // Everyone has had a turn, so the first may go again once a place is free and the cooldown allows.
    manager.Finish(b);
    // One place is free again and the turns have started over, so it is c's start a moment ago
    // that holds a back.
    EXPECT_FALSE(manager.CanStartPatrol(a));
    Play("wait 30.1");
    EXPECT_TRUE(manager.CanStartPatrol(a));
}

TEST_F(FightersTest, AGuardWalksHisRoundAtAStrollThenRestsByTheBuiltTowerFirst) {
    Buy(EstateGroup::WATCH_TOWER_3);
    DismissNewFeatures();
    FighterBehaviour& guard = SpawnGuard();
    Object& body = guard.Owner();
    Play("wait 0.5");
    ASSERT_TRUE(IsIn(guard, typeid(PatrolShelter))) << guard.CurrentState();
    EXPECT_FLOAT_EQ(body.Require<PathFollower>().MaxSpeed, FighterPatrolSpeed);
    // He walks, rather than skipping every point of the round in a frame.
    const Vec3 from = body.Position();
    Play("wait 2");
    EXPECT_TRUE(IsIn(guard, typeid(PatrolShelter)));
    EXPECT_GT(Distance(body.Position(), from), 2);

    // A round may take long, so up to 120 seconds are allowed for it. The following 20 give the
    // guard time to walk from where his patrol ended to the tower.
    ASSERT_TRUE(PlayUntil(guard, typeid(RestingNearTower), 120)) << guard.CurrentState();
    Play("wait 20");
    const Vec3 tower = Tower(EstateGroup::WATCH_TOWER_3).Owner().Position();
    // Heights are dropped from both positions, as the tower's origin and the guard's feet need not
    // be level.
    EXPECT_LT(Distance(body.Position() * Vec3(1, 0, 1), tower * Vec3(1, 0, 1)), 4.5f);
}

TEST_F(FightersTest, InARaidAGuardRunsToAPlaceInsideTheGateAndFightsTheRaidersThere) {
    Buy(EstateGroup::WATCH_TOWER_1);
    DismissNewFeatures();
    FighterBehaviour& guard = SpawnGuard();
    Object& body = guard.Owner();
    Play("wait 1");
    // The raid is started by cheat, and the log line shows that its raiders are there before the
    // guard's reaction is timed.
    Play("cheat raid-0\n until log \"raiders 2\" within 10");
    ASSERT_TRUE(PlayUntil(guard, typeid(DefenseTowersNew), 3)) << guard.CurrentState();
    EXPECT_FLOAT_EQ(body.Require<PathFollower>().MaxSpeed, FighterRunSpeed);
    // The place is reserved as soon as he enters the defending state; reaching it takes longer,
    // hence the 15 seconds before his distance is measured.
    Object* point = Get<FightersBehaviourHandler>().Points.PointOf(guard);
    ASSERT_NE(point, nullptr);
    Play("wait 15");
    EXPECT_LT(Distance(body.Position() * Vec3(1, 0, 1), point->Position() * Vec3(1, 0, 1)), 3.5f)
        << guard.CurrentState();

    // The raiders reach the gate; he goes at them.
    ASSERT_TRUE(PlayUntil(guard, typeid(MeleeAttackState), 90)) << guard.CurrentState();
    // Going over to the attack gives the place back, which leaves it free for another fighter.
    EXPECT_EQ(Get<FightersBehaviourHandler>().Points.PointOf(guard), nullptr);
}

// The north road has seven places with the shared ones; the three guards left over stand where they are.
TEST_F(FightersTest, AGuardWithoutAFreePlaceStandsStillThroughTheRaid) {
    // Ten guards compete for seven places, so exactly three must be left without one, and those
    // three still have to be in the defending state.
    std::vector<FighterBehaviour*> guards;
    for (int i = 0; i < 10; ++i) guards.push_back(&SpawnGuard());
    Play("wait 1");
    Play("cheat raid-0\n until log \"raiders 2\" within 10");
    Play("wait 2");
    const DefenceTowerPointsDistributor& points = Get<FightersBehaviourHandler>().Points;
    std::vector<FighterBehaviour*> placeless;
    for (FighterBehaviour* guard : guards) {
        EXPECT_TRUE(IsIn(*guard, typeid(DefenseTowersNew))) << guard->CurrentState();
        if (!points.PointOf(*guard)) placeless.push_back(guard);
    }
    ASSERT_EQ(placeless.size(), 3u);
    std::vector<Vec3> at;
    for (const FighterBehaviour* guard : placeless) at.push_back(guard->Owner().Position());
    Play("wait 5");
    // The tolerance of 0.05 over five seconds tells standing still from even a slow walk.
    for (std::size_t i = 0; i < placeless.size(); ++i)
        EXPECT_LT(Distance(placeless[i]->Owner().Position(), at[i]), 0.05f) << i;
}

// A rifleman shoots from his place and keeps it; he does not walk out to the raiders.
TEST_F(FightersTest, ARiflemanShootsFromHisPlaceAndKeepsIt) {
    FighterBehaviour& sentry = SpawnGuard("sentry");
    Play("wait 1");
    Play("cheat raid-0\n until log \"raiders 2\" within 10");
    ASSERT_TRUE(PlayUntil(sentry, typeid(DefenseTowersNew), 3)) << sentry.CurrentState();
    // The place is noted before the shooting begins, so that it can be compared afterwards; unlike
    // a melee guard, he must still hold the same one.
    Object* point = Get<FightersBehaviourHandler>().Points.PointOf(sentry);
    ASSERT_NE(point, nullptr);
    ASSERT_TRUE(PlayUntil(sentry, typeid(Shooting), 90)) << sentry.CurrentState();
    const Destructible* victim = sentry.Weapon()->Victim();
    ASSERT_NE(victim, nullptr);
    const float health = victim->Health.Value();
    Play("wait 3");
    EXPECT_EQ(Get<FightersBehaviourHandler>().Points.PointOf(sentry), point);
    EXPECT_LT(Distance(sentry.Owner().Position() * Vec3(1, 0, 1), point->Position() * Vec3(1, 0, 1)), 3.5f);
    // The victim may have died within the three seconds, so either its death or a loss of health
    // proves that the shots hit.
    EXPECT_TRUE(!victim->IsAlive || victim->Health.Value() < health);
}

} // namespace
} // namespace greenhold::settlement
