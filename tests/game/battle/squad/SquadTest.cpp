/*
 * Runs a squad through real battle scenes and checks its formation, shooting, deaths, modifiers,
 * healing and arena movement. The fixture enters the road scene, reaches the squad through the
 * heroes factory and moves game time on with Play scripts between direct calls. Heroes() holds the
 * living in order, so the tests take their references and copies before a death shortens the list.
 * Exact figures rest on the scene's five starting heroes, and units added later change both the
 * counts and the free places.
 */
#include "engine/assets/Content.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Shooting.h"
#include "game/battle/combat/ShootingAudio.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroStatistics.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/JoystickRun.h"
#include "game/battle/squad/SquadHealing.h"
#include "game/battle/squad/SquadStates.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

using testing::ElementsAre;
using testing::Pointwise;

// Compares the two halves of a pair, as Pointwise supplies them. Pointwise also fails when the
// lists differ in length, so a missing hero shows up too.
MATCHER(NearlyAt, "") {
    return glm::distance(std::get<0>(arg), std::get<1>(arg)) < 0.001f;
}

MATCHER_P(IsNear, place, "") {
    return glm::distance(arg, place) < 0.001f;
}

// The squad's test scene: five heroes, Zezeziv, Cowghoul, Simon, Aizek and Micoela, run an empty road 12 wide.
class SquadTest : public GameTest {
protected:
    void SetUp() override { Enter("BattleSquadRoadTest"); }

    HeroesFactory& Factory() { return Get<HeroesFactory>(); }
    HeroesSquad& Squad() { return *Factory().Squad(); }
    // Local positions, so the squad's run along the road does not change them. They come in the
    // order of Heroes(), which lets a test compare them index by index.
    std::vector<Vec3> Places() {
        std::vector<Vec3> places;
        for (const Ref<Hero>& hero : Squad().Heroes()) places.push_back(hero->Owner().LocalPosition());
        return places;
    }
    // Turns the factory's null for a full squad into an exception, so callers can use the
    // reference at once. The test of the refusal itself calls the factory directly.
    Hero& MakeDefaultUnit() {
        Hero* unit = Factory().CreateDefaultUnit();
        if (!unit) throw Error("The squad is full");
        return *unit;
    }

    // Something to shoot at that never breaks.
    Object& Target(Vec3 at) {
        // The counter gives each target a template path of its own, so a second target in the same
        // test does not reuse the first one's path.
        const std::string path = fmt::format("templates/SquadTestTarget{}", ++_targets);
        Global<Content>().AddText(path, R"(
layer: Enemy
Health: {}
DamageableObstacle: {initialHealth: 100000}
BoxCollider: {size: [4, 2, 1], centre: [0, 1, 0], isTrigger: true})");
        return Instantiate(Content::Load<Template>(path), at, NoRotation);
    }

    Scope Own;

private:
    int _targets = 0;
};

TEST_F(SquadTest, FiveHeroesRunInTwoRowsAndADragStopsAtTheRoadsEdge) {
    // Two heroes in front, 2.5 apart, and three behind them in a row 2.5 further back.
    EXPECT_THAT(
        Places(),
        Pointwise(NearlyAt(), std::vector<Vec3>{
                                  {-1.25f, 0, 0}, {1.25f, 0, 0}, {0, 0, -2.5f}, {-2.5f, 0, -2.5f}, {2.5f, 0, -2.5f}}));
    // The outermost heroes stand at 2.5 to either side, and the bounds reach 0.75 beyond them.
    EXPECT_FLOAT_EQ(Squad().Bounds().Left(), -3.25f);
    EXPECT_FLOAT_EQ(Squad().Bounds().Right(), 3.25f);

    const float start = Squad().Owner().Position().z;
    Play("wait 1");
    EXPECT_NEAR(Squad().Owner().Position().z - start, 8.5f, 0.3f);
    Play("drag 0.5 0.3 1 0.3 0.3\n wait 0.2");
    // A drag shifts the units container inside the squad, not the squad itself. At 3.25 the
    // outermost hero stands at 3.25 + 2.5 = 5.75, within the road's half width of 6.
    EXPECT_FLOAT_EQ(Squad().UnitsContainer()->LocalPosition().x, 3.25f);
    Play("drag 0.9 0.3 0 0.3 0.2\n wait 0.2");
    EXPECT_FLOAT_EQ(Squad().UnitsContainer()->LocalPosition().x, -3.25f);
}

TEST_F(SquadTest, OnTheRoadHeroesFireAtWhatTheirZoneHoldsAndTheFlamesWaitForTheirOwnZone) {
    Hero& laslo = *Factory().Create(TemplateOf<Hero>(Content::Load<Template>("templates/battle/squad/heroes/Laslo")));
    // At about 8.5 a second the squad covers nearly 13 of these 20 in the 1.5 seconds below, so
    // some 7 remain: near enough for the squad's shots, too far for the flames.
    const Health& target = Target(Squad().Owner().Position() + Vec3(0, 0, 20)).Require<Health>();
    Play("wait 1.5");
    EXPECT_LT(target.Value(), 100000);
    EXPECT_GT(Squad().Item(0).Statistic->DamageDealt, 0);
    // A flame thrower does not take part in the squad's shots: far from its target, it has dealt nothing.
    EXPECT_EQ(laslo.Statistic->DamageDealt, 0);
}

TEST_F(SquadTest, UnitsFillTheFormationToFourteenAndTheNextIsRefused) {
    const Hero& first = MakeDefaultUnit();
    // 1000 battle power over five heroes sizes a default unit.
    EXPECT_FLOAT_EQ(first.Stats.Damage(), 24);
    EXPECT_FLOAT_EQ(first.Health->MaxValue(), 12);
    EXPECT_EQ(first.Shooting->Target, nullptr);
    // Five heroes and the first default unit make six, so the count goes on from the seventh.
    for (int count = 7; count <= SquadPoints::MaxCount; ++count) MakeDefaultUnit();
    // The scene's third and fourth heroes stand on each other's points: the third is in the middle
    // of the back row and the fourth on its left. The swap puts the expected list in the order of
    // Heroes().
    EXPECT_THAT(Places(), Pointwise(NearlyAt(), [] {
                    std::vector<Vec3> places = SquadPoints().GetPositions(14);
                    std::swap(places[2], places[3]);
                    return places;
                }()));
    EXPECT_EQ(Squad().Heroes().size(), 14u);
    // A refusal is a null result and must leave the squad's list as it was.
    EXPECT_EQ(Factory().CreateDefaultUnit(), nullptr);
    EXPECT_EQ(Squad().Heroes().size(), 14u);
}

TEST_F(SquadTest, NewcomersTakeTheLowestPlaceThatADeathFreedAndNobodyMoves) {
    const std::vector<Vec3> before = Places();
    // Both references are taken before the first death, because removing a hero shifts the indices
    // after it.
    Hero& cowghoul = Squad().Item(1);
    Hero& aizek = Squad().Item(3);
    // The higher place is freed first. The newcomers below still fill place 1 before place 3, so
    // it is the lowest place that counts and not the order of the deaths.
    aizek.Die();
    cowghoul.Die();
    const std::vector<Vec3> standing = Places();
    EXPECT_EQ(standing.size(), 3u);

    EXPECT_THAT(MakeDefaultUnit().Owner().LocalPosition(), IsNear(before[1]));
    EXPECT_THAT(MakeDefaultUnit().Owner().LocalPosition(), IsNear(before[3]));
    const std::vector<Vec3> after = Places();
    // Newcomers join at the end of the list, so its first three entries are the survivors, still
    // on their old places.
    EXPECT_THAT(std::vector(after.begin(), after.begin() + 3), Pointwise(NearlyAt(), standing));
}

TEST_F(SquadTest, AHeroDiesOncePerLifeAndTheLastDeathLosesTheSquad) {
    auto& events = Get<HeroesEvents>();
    int deaths = 0;
    int losses = 0;
    events.Died.Subscribe(&Own, [&] { ++deaths; });
    Squad().Lost.Subscribe(&Own, [&] { ++losses; });
    MakeDefaultUnit();
    Hero& last = MakeDefaultUnit();

    // The last default unit is the one taken, and it dies for good: no health left to draw attacks with.
    Squad().RemoveLastUnit();
    EXPECT_FALSE(last.IsAlive());
    EXPECT_FLOAT_EQ(last.Health->Value(), 0);
    // Neither a second death nor damage to the dead may raise Died again, so the count stays at 1.
    last.Die();
    last.TakeDamage(5);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Squad().Heroes().size(), 6u);
    EXPECT_FALSE(last.Owner().GetInChildren<Collider>(Inactive::Include)->IsEnabled());

    // Damage that kills some still reaches all who were there when it came.
    Squad().Item(0).Health->SetValue(5);
    std::vector<float> healthBefore;
    for (const Ref<Hero>& hero : Squad().Heroes()) healthBefore.push_back(hero->Health->Value());
    // A copy of the references, since the squad's own list loses the dead during the hit.
    const std::vector<Ref<Hero>> hit = Squad().Heroes();
    Squad().TakeDamage(10);
    // Damage is not cut off at zero: the hero set to 5 ends at -5.
    for (std::size_t each = 0; each < hit.size(); ++each)
        EXPECT_FLOAT_EQ(hit[each]->Health->Value(), healthBefore[each] - 10);
    EXPECT_EQ(Squad().Heroes().size(), 5u);
    EXPECT_EQ(losses, 0);

    // Five heroes fall in this one call, yet the squad is lost once. Deaths add up to 1 + 1 + 5 =
    // 7.
    Squad().TakeDamage(100000);
    EXPECT_FALSE(Squad().IsAlive());
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(deaths, 7);

    // With nobody left to share it, the power is not divided by zero.
    Squad().SetInitialBattlePower(300);
    // The average of an empty squad is the whole power, 300.
    EXPECT_FLOAT_EQ(Squad().PowerInfo().AverageInitialBattlePower, 300);
}

TEST_F(SquadTest, AHitReportsWholeNumbersAndTheBodySinksTwoSecondsAfterDeath) {
    Hero& hero = Squad().Item(0);
    std::vector<std::pair<int, int>> reported;
    Get<HeroesEvents>().Damaged.Subscribe(
        &Own, [&](ISquadMember&, int blocked, int damage) { reported.emplace_back(blocked, damage); });
    const float health = hero.Health->Value();
    hero.TakeDamage(7.2f);
    EXPECT_FLOAT_EQ(hero.Health->Value(), health - 7.2f);
    // The reported damage is rounded up, 7.2 to 8, while health and the statistic keep the exact
    // 7.2.
    EXPECT_THAT(reported, ElementsAre(std::pair(0, 8)));
    EXPECT_FLOAT_EQ(hero.Statistic->DamageReceived, 7.2f);

    hero.TakeDamage(100000);
    // Death takes the hero out from under the squad, so the body does not run on with it.
    EXPECT_EQ(hero.Owner().Parent(), nullptr);
    // At 1.9 seconds the body still lies at road height. By 1.9 + 1.3 = 3.2 seconds it has sunk
    // and been switched off.
    Play("wait 1.9");
    EXPECT_FLOAT_EQ(hero.Owner().Position().y, 0);
    Play("wait 1.3");
    EXPECT_FALSE(hero.Owner().IsActive());
}

TEST_F(SquadTest, SquadModifiersActOnEveryUnitNowAndLater) {
    Hero& hero = Squad().Item(0);
    const float damage = hero.Stats.Damage();
    const float chance = hero.Stats.CriticalChance();
    const float power = Squad().PowerInfo().TotalBattlePower;
    Squad().ApplyModifier(UnitStatsType::Damage, 0.5f);
    Squad().ApplyModifier(UnitStatsType::CriticalChance, 0.05f);
    // Damage is scaled by 1 + 0.5, while the critical chance simply has the 0.05 added to it.
    EXPECT_FLOAT_EQ(hero.Stats.Damage(), damage * 1.5f);
    EXPECT_FLOAT_EQ(hero.Stats.CriticalChance(), chance + 0.05f);
    EXPECT_GT(Squad().PowerInfo().TotalBattlePower, power);
    EXPECT_TRUE(hero.Owner().Find("PowerUp")->IsActive());

    // A modifier of zero does not count as a gain, so it shows the power-down effect.
    Squad().ApplyModifier(UnitStatsType::Health, 0);
    EXPECT_TRUE(hero.Owner().Find("PowerDown")->IsActive());
    // The newcomer starts from the same base of 24 as before any modifier and then gets the damage
    // modifier, 36 in all. The squad's raised power does not enlarge its base.
    EXPECT_FLOAT_EQ(MakeDefaultUnit().Stats.Damage(), 24 * 1.5f);
}

TEST_F(SquadTest, ClosingInOnAFiringZoneTakesThreeQuartersOfASecondAndStops) {
    // Starting off centre lets the test follow two movements at once: the squad towards the target
    // and the container back to the middle.
    Squad().UnitsContainer()->SetLocalPosition({-1.5f, 0, 0});
    const Vec3 target = Squad().Owner().Position() + Vec3(0, 0, 6);
    Squad().MoveToTarget(target);
    // 0.36 of 0.75 seconds is about half the way, so about half of the 1.5 sideways and half of
    // the 6 ahead are left.
    Play("wait 0.36");
    EXPECT_NEAR(Squad().UnitsContainer()->LocalPosition().x, -0.75f, 0.1f);
    EXPECT_NEAR(target.z - Squad().Owner().Position().z, 3, 0.3f);
    // 0.86 seconds in all is past the end of the move, so the position must be exact and the
    // running animation must have stopped.
    Play("wait 0.5");
    EXPECT_THAT(Squad().Owner().Position(), IsNear(target));
    EXPECT_FLOAT_EQ(Squad().UnitsContainer()->LocalPosition().x, 0);
    EXPECT_EQ(Squad().Item(0).Animator->GetAnimator().GetFloat("RunDirectionY"), 0);
}

TEST_F(SquadTest, HealingMendsTheSquadAndBringsTheFallenBackWithTheirColliders) {
    auto& eli = *Factory().Create(TemplateOf<Hero>(Content::Load<Template>("templates/battle/squad/heroes/Eli")));
    Hero& wounded = Squad().Item(0);
    Hero& scratched = Squad().Item(1);
    Hero& fallen = Squad().Item(2);
    // Setting 100 first gives round figures: 30 left is healed by 20 to 50, 95 stops at the full
    // 100, and the fallen one returns with 20.
    wounded.Health->SetValue(100);
    wounded.Health->TakeDamage(70);
    scratched.Health->SetValue(100);
    scratched.Health->TakeDamage(5);
    fallen.Health->SetValue(100);
    fallen.TakeDamage(1000);
    Hero& laslo = *Factory().Create(TemplateOf<Hero>(Content::Load<Template>("templates/battle/squad/heroes/Laslo")));
    // With a single collider the check further down could not show that a revival switches every
    // one of them on again.
    ASSERT_GT(laslo.Owner().GetAllInChildren<Collider>().size(), 1u);
    laslo.TakeDamage(100000);
    Play("wait 0.1");

    // As in the arena, where the units no longer hang under the squad: the healer still finds it.
    Squad().Free();
    // Activating heals at once, so the results are read without letting time pass.
    eli.Owner().Require<SquadHealing>().Activate();
    EXPECT_FLOAT_EQ(wounded.Health->Value(), 50);
    EXPECT_FLOAT_EQ(scratched.Health->Value(), 100);
    EXPECT_FLOAT_EQ(fallen.Health->Value(), 20);
    EXPECT_TRUE(fallen.IsAlive());
    EXPECT_EQ(fallen.Owner().Parent(), Squad().UnitsContainer());
    EXPECT_TRUE(fallen.Owner().GetInChildren<Collider>(Inactive::Include)->IsEnabled());
    // A flame thrower's burning zone comes back with its hero.
    for (const Collider* collider : laslo.Owner().GetAllInChildren<Collider>()) EXPECT_TRUE(collider->IsEnabled());
    EXPECT_TRUE(laslo.IsAlive());
    EXPECT_TRUE(Squad().DeadHeroes().empty());
    // A revival is not counted as healing.
    EXPECT_NEAR(eli.Statistic->HealthHealed, 20 + 5, 0.01f);

    // It was revived before its body was hidden, and stays.
    Play("wait 3.5");
    EXPECT_TRUE(fallen.Owner().IsActive());
    EXPECT_FLOAT_EQ(fallen.Owner().Position().y, 0);

    // Once the healer is dead no tick comes.
    eli.TakeDamage(100000);
    fallen.TakeDamage(1000);
    // Longer than the 5.1 seconds in which the next test expects a tick, so a living healer would
    // have had time for one.
    Play("wait 6");
    EXPECT_FALSE(fallen.IsAlive());
}

TEST_F(SquadTest, MakingRoomGivesUpDeadDefaultUnitsOnlyUntilTheCountIsBelowTheTop) {
    auto& eli = *Factory().Create(TemplateOf<Hero>(Content::Load<Template>("templates/battle/squad/heroes/Eli")));
    // Eli is the sixth, so eight default units fill the squad to fourteen.
    for (int count = 7; count <= 14; ++count) MakeDefaultUnit();
    // Twelve living, a dead named hero and two dead default units.
    Hero& simon = Squad().Item(2);
    simon.Die();
    Squad().RemoveLastUnit();
    Squad().RemoveLastUnit();
    ASSERT_EQ(Squad().Heroes().size(), 11u);
    MakeDefaultUnit();
    ASSERT_EQ(Squad().DeadHeroes().size(), 3u);

    // Twelve living and three dead make 15. Giving up one dead default unit leaves 14, which is
    // not yet below the top, and giving up the second leaves 13. Then Simon returns as the
    // thirteenth.
    eli.Owner().Require<SquadHealing>().Activate();
    EXPECT_TRUE(simon.IsAlive());
    EXPECT_EQ(Squad().Heroes().size(), 13u);
    EXPECT_TRUE(Squad().DeadHeroes().empty());

    // A full squad with nobody dead heals, and the loop of making room ends.
    MakeDefaultUnit();
    Play("wait 5.1");
    EXPECT_EQ(Squad().Heroes().size(), 14u);
}

TEST_F(SquadTest, InTheArenaTheAnchorStaysInsideTheRingWithRoomForTheSquad) {
    Object& arena = Object::Create("Arena");
    arena.Add<SphereCollider>().SetRadius(20);
    auto& zone = arena.Add<BossFightZoneTile>();
    BossZoneEnemies targets;
    auto& run = Squad().StateMachine().Get<JoystickRunSquadState>();
    // The state gets its targets and zone before the state machine switches to it.
    run.Load(targets, zone, nullptr);
    Squad().StateMachine().JoystickRun();
    Squad().ResetCenter();
    Squad().Free();

    // The five heroes stand 5 wide and 2.5 deep: a squad radius of 2.5.
    const Vec3 pulled = run.ClampPositionInZone({0, 0, 19});
    EXPECT_THAT(pulled, IsNear(Vec3(0, 0, 20 - 1.1f * 2.5f)));
    EXPECT_THAT(run.ClampPositionInZone({3, 0, 4}), IsNear(Vec3(3, 0, 4)));

    // With a target, all face it and fire, and the queue of their shots is played as it fills.
    Object& target = Target({-10, 0, 0});
    // Spawning alone does not make it a target here: the state looks in the registry it was loaded
    // with.
    targets.Register(target.Require<DamageableObstacle>());
    Play("wait 2");
    EXPECT_LT(target.Require<Health>().Value(), 100000);
    EXPECT_LE(Squad().ShootingAudioHandler().QueueLength(), 1);
    const Vec3 facing = Squad().Item(1).Owner().Forward();
    // The target lies far to the left. The limit of -0.9 leaves room for the hero's own offset
    // from the centre.
    EXPECT_LT(facing.x, -0.9f);
    Destroy(target);
    Play("wait 0.1");

    // Nobody to shoot and the joystick let go: everyone settles on its place, facing on.
    Squad().Owner().SetPosition({0, 0, 0});
    Squad().Item(0).Owner().SetPosition({5, 0, 5});
    Play("wait 1");
    // The units were freed from the squad, so the place is worked out in world space from the
    // squad's position.
    EXPECT_THAT(Squad().Item(0).Position(), IsNear(Squad().Owner().Position() + Vec3(-1.25f, 0, 0)));
    EXPECT_THAT(Squad().Item(0).Owner().Forward(), IsNear(Axis::Forward));

    // A body lies where it fell for the rest of the fight.
    Hero& fallen = Squad().Item(0);
    fallen.TakeDamage(100000);
    // On the road a body is gone after 3.2 seconds. Here it must still be lying there after 4.
    Play("wait 4");
    EXPECT_TRUE(fallen.Owner().IsActive());
    EXPECT_FLOAT_EQ(fallen.Position().y, 0.1f);
}

} // namespace
} // namespace greenhold::battle
