/*
 * Covers the small parts that a squad is built from: drag input, movement speed, the hero's
 * animator, timed effects, camera shake, power formulas and formation. The tests are independent
 * of each other and build their objects in code or from short inline prefabs. Where time matters,
 * they advance it with Step and Play, so the order of these calls and the ticks is part of what is
 * checked.
 */
#include "engine/input/Input.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/squad/HeroAnimator.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/Movement.h"
#include "game/battle/squad/SquadPower.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

using SquadPartsTest = EngineTest;

TEST_F(SquadPartsTest, ADragMovesTheSquadOnlyInTheFirstStepOfItsFrame) {
    auto& input = Object::Create("Input").Add<InputHandler>();
    Global<Input>().Press(0, {500, 300});
    Step();
    input.Tick();
    EXPECT_EQ(input.DeltaX(), 0);
    Global<Input>().Move(0, {600, 300});
    Step();
    input.Tick();
    // A drag of 100 gives 65 and one of 50 gives 32.5, so the factor here is 0.65.
    EXPECT_FLOAT_EQ(input.DeltaX(), 65);
    // No Step has passed since the last tick, so this is the same frame; reading the drag again
    // would move the squad twice for one movement of the finger.
    input.Tick();
    EXPECT_EQ(input.DeltaX(), 0);
    Global<Input>().Move(0, {650, 300});
    Step();
    input.Tick();
    EXPECT_FLOAT_EQ(input.DeltaX(), 32.5f);
    Step(); // held still
    input.Tick();
    EXPECT_EQ(input.DeltaX(), 0);
    Global<Input>().Move(0, {700, 300});
    Step();
    input.Tick();
    EXPECT_FLOAT_EQ(input.DeltaX(), 32.5f);
    Global<Input>().Cancel();
    Step();
    input.Tick();
    Step();
    input.Tick();
    EXPECT_EQ(input.DeltaX(), 0);
    Global<Input>().Press(0, {700, 300});
    Step();
    // The pointer is still down when the handler is switched off, and the move that follows must
    // not reach the squad.
    input.Deactivate();
    Global<Input>().Move(0, {800, 300});
    Step();
    input.Tick();
    EXPECT_EQ(input.DeltaX(), 0);
}

TEST_F(SquadPartsTest, AnItemsSpeedTakesTheSignOfItsDirection) {
    auto& item = Object::Create("Barrel").Add<ForwardMovement>();
    item.SetSpeed(8).SetDirection(-1);
    EXPECT_EQ(item.MoveSpeed(), -8);
    // Setting the same direction twice must not flip the sign back to +8.
    item.SetDirection(-1);
    EXPECT_EQ(item.MoveSpeed(), -8);
    item.UpdateSpeed(2, -1);
    EXPECT_EQ(item.MoveSpeed(), 6);
    // Half a second at speed 6 covers 3 units along z.
    Play(0.5f);
    EXPECT_NEAR(item.Owner().Position().z, 3, 0.1f);
    item.UpdateSpeed(0, 0);
    EXPECT_EQ(item.MoveSpeed(), 0);

    // A barrel moves against a squad that runs in place, but gets no direction of its own when the
    // squad runs forward.
    EXPECT_EQ(LevelDirectionUtility::GetSquadDirection(SquadRunDirection::Backward), -1);
    EXPECT_EQ(LevelDirectionUtility::GetBarrelDirection(SquadRunDirection::InPlace), -1);
    EXPECT_EQ(LevelDirectionUtility::GetBarrelDirection(SquadRunDirection::Forward), 0);
}

TEST_F(SquadPartsTest, TheSideRunOutlastsADragBySevenSteps) {
    auto& body = Spawn(R"(
Renderer: {model: models/heroes/Zezeziv}
Rig: {}
Animator: {controller: animations/controllers/battle-hero}
PlayerAnimator: {}
)");
    auto& animator = body.Require<PlayerAnimator>();
    animator.Move(1);
    // Seven idle steps still leave the run direction at 1; the eighth, below, clears it.
    for (int step = 0; step < 7; ++step) animator.Move(0);
    EXPECT_EQ(animator.GetAnimator().GetFloat("RunDirectionX"), 1);
    animator.Move(0);
    EXPECT_EQ(animator.GetAnimator().GetFloat("RunDirectionX"), 0);

    int shots = 0;
    animator.Configure([&] { ++shots; });
    animator.Activate();
    animator.TriggerShoot();
    Step();
    EXPECT_EQ(animator.GetAnimator().StateName(1), "Fire");
    Play(0.2f);
    EXPECT_EQ(shots, 1);
}

TEST_F(SquadPartsTest, AnEffectShownAgainStaysAWholeDelayFromTheLastShow) {
    auto& effect = Spawn(R"(
active: false
TemporaryActiveEffect: {timeToHide: 1}
)")
                       .Require<TemporaryActiveEffect>();
    effect.Show();
    Play(0.6f);
    effect.Show();
    // This is 1.5 seconds after the first show and 0.9 after the second. The first delay would
    // have ended at 1.0, so the effect is still visible only because the second show restarted the
    // wait, which now ends at 1.6.
    Play(0.9f);
    EXPECT_TRUE(effect.Owner().IsActive());
    Play(0.2f);
    EXPECT_FALSE(effect.Owner().IsActive());
}

TEST_F(SquadPartsTest, ASecondShakeEndsWithTheFirst) {
    auto& rig = Spawn(R"(
VirtualCamera: {}
CameraShake: {duration: 1, amplitude: 3, frequency: 5}
)");
    auto& shake = rig.Require<CameraShake>();
    const auto& noise = rig.Require<VirtualCamera>();
    shake.Activate();
    EXPECT_EQ(noise.AmplitudeGain, 3);
    EXPECT_EQ(noise.FrequencyGain, 5);
    Play(0.6f);
    shake.Activate();
    // At 1.1 seconds the first shake, due to end at 1.0, is over. Had the second call restarted
    // the duration, the noise would last until 1.6; unlike the effect above, a repeat does not
    // prolong it.
    Play(0.5f);
    EXPECT_EQ(noise.AmplitudeGain, 0);
    EXPECT_EQ(noise.FrequencyGain, 0);
}

TEST_F(SquadPartsTest, TheShakeMovesTheViewThatTheRigShows) {
    auto& rig = Spawn(R"(
CameraShake: {duration: 1, amplitude: 3, frequency: 5}
children:
  Main: {Camera: {}, CameraRig: {}}
  Run: {VirtualCamera: {priority: 5}}
  Boss: {VirtualCamera: {priority: 20}}
)");
    Step();
    // The shake sits on the parent here, beside no camera of its own, so it has to find the one in
    // view: Boss, whose priority of 20 beats the 5 of Run. Run's noise must stay untouched.
    rig.Require<CameraShake>().Activate();
    EXPECT_EQ(rig.Find("Boss")->Require<VirtualCamera>().AmplitudeGain, 3);
    EXPECT_EQ(rig.Find("Run")->Require<VirtualCamera>().AmplitudeGain, 0);
    Play(1.1f);
    EXPECT_EQ(rig.Find("Boss")->Require<VirtualCamera>().AmplitudeGain, 0);
}

TEST_F(SquadPartsTest, BattlePowerAndTheDefaultUnitsComeFromTheirFormulas) {
    const HeroPowerInfo data = BattlePowerUtility::GetBattlePower(HeroStats{.AttackDamage = 10,
                                                                            .AttackSpeed = 2,
                                                                            .AttackRange = 30,
                                                                            .CriticalChance = 0.1f,
                                                                            .CriticalMultiplier = 2,
                                                                            .Penetration = 1,
                                                                            .Health = 100},
                                                                  HeroGradeStats{.AttackDamage = 2, .Health = 20});
    // Battle power is the sum of the other two, 88.8 + 60 = 148.8. The 60 is half of the 120
    // health that the base stats and the grade give together.
    EXPECT_FLOAT_EQ(data.AttackPower, 88.8f);
    EXPECT_FLOAT_EQ(data.SurvivePower, 60);
    EXPECT_FLOAT_EQ(data.BattlePower, 148.8f);

    const HeroStats unit = DefaultUnitStatsCalculator::GetStats(100);
    EXPECT_FLOAT_EQ(unit.AttackDamage, 12);
    EXPECT_FLOAT_EQ(unit.Health, 6);
    SquadPowerInfo power;
    power.Add({.AttackPower = 400, .SurvivePower = 200, .BattlePower = 600});
    EXPECT_FLOAT_EQ(DefaultUnitStatsCalculator::GetStats(AdditionalHeroName::BuddyDog, power, 2)->AoeDamage, 390);
    EXPECT_FLOAT_EQ(DefaultUnitStatsCalculator::GetStats(AdditionalHeroName::BattleRobot, power, 2)->Health, 195);

    UnitStats stats;
    stats.Attack.Damage = 10;
    stats.Attack.CriticalChance = 0.1f;
    AttackStats squad;
    squad.SetupModifiers();
    squad.Damage = 1.5f;
    squad.CriticalChance = 0.05f;
    // The squad's damage works as a factor, 10 x 1.5 = 15, while its critical chance is added, 0.1
    // + 0.05 = 0.15.
    stats.SetModifiers(BaseStats{}, squad);
    EXPECT_FLOAT_EQ(stats.Damage(), 15);
    EXPECT_FLOAT_EQ(stats.CriticalChance(), 0.15f);
}

TEST_F(SquadPartsTest, TheFormationAndTheBoundsOfAnyCount) {
    SquadPoints points;
    // Asking for three places returns five: a row of two and a full row of three, 2.5 behind it.
    // Callers must not take the size of the result for the number of heroes.
    EXPECT_THAT(points.GetPositions(3),
                testing::ElementsAre(Vec3(-1.25f, 0, 0), Vec3(1.25f, 0, 0), Vec3(-2.5f, 0, -2.5f), Vec3(0, 0, -2.5f),
                                     Vec3(2.5f, 0, -2.5f)));
    EXPECT_EQ(points.GetPositions(10).size(), 10u);
    EXPECT_EQ(points.GetPositions(10).back(), Vec3(0, 0, -7.5f));
    points.AddAdditionalHero();
    EXPECT_THAT(points.GetAdditionalHeroPositions(), testing::ElementsAre(Vec3(0, 0, 3.75f)));
    points.AddAdditionalHero();
    EXPECT_EQ(points.GetAdditionalHeroPositions().size(), 2u);

    // A level 10 wide and a squad 5 wide, centred: the container moves 2.25 either way.
    SquadBounds bounds;
    bounds.SetLevelBounds(10, {});
    // The reach of 2.25 plus half the squad's width, 2.5, gives 4.75, which is 0.25 short of the
    // level's edge at 5.
    EXPECT_FLOAT_EQ(bounds.Right(), 4.75f);
}

} // namespace
} // namespace greenhold::battle
