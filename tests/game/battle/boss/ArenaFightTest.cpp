/*
 * Plays the arena boss fight in the real battle scene, then checks its parts by themselves. The
 * ArenaFight fixture starts the battle, and its tests follow two state machines, the game's and
 * the boss's, by polling them while scripted steps let time pass. Tests that touch the boss must
 * first reach the fight, since the boss is fetched from the fight's state. The ArenaBossParts
 * tests need no battle: they feed hits, fractions and positions straight to the health, the bar
 * and the fan of angles, and compare the results with worked numbers.
 */
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/boss/ArenaBonuses.h"
#include "game/battle/boss/ArenaBoss.h"
#include "game/battle/boss/ArenaBossSkills.h"
#include "game/battle/boss/ArenaBossStates.h"
#include "game/battle/boss/BossFightViews.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/run/BossFightStates.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/ResultStates.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/battle/squad/SquadStates.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace greenhold::battle {
namespace {

// The valley's first arena, with the squad that a player has who has cleared the valley: a road of raiders, then the
// warden with three layers, cycling its hook, its charge and its shells.
class ArenaFight : public GameTest {
protected:
    static constexpr int ArenaLevelIndex = 32;

    // The level is set before the switch to battle, so that the battle opens on the arena. Each
    // test begins 1.2 s after the start button is tapped, with the road still ahead.
    void SetUp() override {
        StartFrom("campaign-valley-cleared");
        Enter("Main");
        Get<BattleLevelsProgression>().SetLevel(ArenaLevelIndex);
        Get<ScenesSwitcher>().FromMainToBattle();
        // The heroes of the last battle stand in their places already.
        Play("until scene New_Battle within 30\n until visible SquadBuildingPanel/StartButton within 10\n wait 3");
        Play("tap SquadBuildingPanel/StartButton\n wait 1.2");
    }

    // The cast also accepts a state derived from State, and gives false when there is no current
    // state.
    template <class State>
    bool IsIn() {
        return dynamic_cast<State*>(Get<GameStatesManager>().CurrentState()) != nullptr;
    }
    // False while there is no boss or it has no state machine yet, so it can be polled at any
    // time.
    template <class State>
    bool BossIn() {
        ArenaBoss* boss = Boss();
        return boss && boss->StateMachine && boss->StateMachine->IsIn<State>();
    }
    // Text for failure messages: the current state and how far the next skill has charged. A
    // streamed message is evaluated only when its expectation fails, so it shows the moment of
    // failure.
    std::string BossState() {
        ArenaBoss* boss = Boss();
        if (!boss || !boss->StateMachine) return "no boss";
        auto type = boss->StateMachine->CurrentType();
        return fmt::format("{} at {:.1f} s, charge {:.1f} of {:.1f}", type ? type->Name() : "none", Time::Now(),
                           boss->Progression->ActivateTime(), boss->Progression->Cooldown());
    }
    // Asks the fight's state even while another state is current, so the pointer can be null.
    // Tests go through UntilTheFight or an ASSERT before they dereference it.
    ArenaBoss* Boss() { return Get<GameStatesManager>().GetState<BossFightState>().Boss(); }
    HeroesSquad& Squad() { return *Get<HeroesFactory>().Squad(); }
    // The warden's greeting is skipped as soon as it may be.
    void UntilTheFight() {
        // The long limit covers the whole road, whose enemies must fall before the greeting opens.
        Play("until visible dialogue-panel/Skip within 120");
        SkipTheGreeting();
        Play("until visible BossFightPanel within 10");
    }
    // Looks for the button before each tap, because the greeting may close after any of them.
    // After 20 taps it gives up without failing, and the caller's next wait reports a greeting
    // that is still open.
    void SkipTheGreeting() {
        for (int taps = 0; taps < 20 && Global<World>().FindObject("dialogue-panel/Skip"); ++taps)
            Play("tap dialogue-panel/Skip\n wait 0.3");
    }
    // Seconds of game time until the condition holds, or -1 after the limit.
    template <class Condition>
    float Until(Condition condition, float limit) {
        // The unscaled clock keeps counting while the greeting holds Time::Scale at 0, so a wait
        // across the freeze still reaches its limit. A condition that holds already gives 0, which
        // is why callers test for at least 0. Polling every 0.02 s can make the result late by
        // about one step.
        const float start = Time::UnscaledNow();
        while (!condition()) {
            if (Time::UnscaledNow() - start > limit) return -1;
            Play("wait 0.02");
        }
        return Time::UnscaledNow() - start;
    }
    // Takes the boss down to the given layer with one blow.
    void BreakTo(int layer) {
        ArenaBossHealth& health = *Boss()->Health;
        const float perLayer = health.MaxHealth() / static_cast<float>(health.TotalLayers());
        // One point under the layer's full health, so the boss lands inside the layer and not on
        // its edge. With 900 health in three layers, BreakTo(2) aims at 599 and deals whatever
        // lies above that.
        const float target = perLayer * static_cast<float>(layer) - 1;
        Boss()->TakeDamage({.Damage = health.CurrentHealth() - target});
    }
    // Lets the squad's members fall, as a lost fight would.
    void KillTheSquad() {
        Squad().ApplyToUnits([](Hero& hero) { hero.TakeDamage(1e9f); });
    }
};

TEST_F(ArenaFight, TheSquadWalksInTheBossFightsLayerByLayerAndItsDeathWinsTheBattle) {
    // A timeout gives -1 and fails here. ASSERT ends the test, since nothing below can hold if the
    // road is not cleared.
    ASSERT_GE(Until([this] { return IsIn<PrepareBossFightState>(); }, 120), 0) << "the road's enemies never fall";
    Play("expect hidden enemies-counter\n wait 0.3\n shot arena-walk.png");
    // The walk onto the ring ends at its trigger, where the warden's greeting freezes the game.
    const float walk = Until([] { return Time::Scale() == 0; }, 5);
    EXPECT_GE(walk, 0);
    // Timing starts after the 0.3 s wait above, so this is slightly less than the full walk. The
    // extra 0.1 s leaves room for the polling step.
    EXPECT_LE(walk, PrepareBossFightState::MaxWalkSeconds + 0.1f);
    Play("until visible dialogue-panel/Skip within 10\n shot arena-dialogue.png");
    // The greeting belongs to the preparation: the fight's state comes only once it has been
    // skipped, and time runs at full speed again.
    EXPECT_TRUE(IsIn<PrepareBossFightState>());
    SkipTheGreeting();
    EXPECT_GE(Until([this] { return IsIn<BossFightState>(); }, 5), 0);
    EXPECT_EQ(Time::Scale(), 1);
    ASSERT_NE(Boss(), nullptr);
    EXPECT_EQ(Get<CameraController>().Current(), BattleCameraType::BossFight);
    Play("expect visible BossFightPanel/Joystick\n expect text Layers/Label \"X3\"");
    // The boss changes its hands first, then throws its hooks after half the hook's cooldown of pursuit.
    EXPECT_GE(Until([this] { return BossIn<SwitchWeaponState>(); }, 1), 0);
    Play("wait 0.3\n expect visible BossFightPanel/Description\n shot arena-switch.png");
    // The charge grows only while the boss pursues, not while it strikes.
    EXPECT_GE(Until([this] { return BossIn<HookBossState>(); }, 40), 0) << BossState();
    Play("wait 0.5\n shot arena-hook.png");

    // A broken layer: "X2", a weapon switch and at once the charge.
    BreakTo(2);
    Play("wait 0.05\n expect text Layers/Label \"X2\"");
    // Once the hooks are in.
    EXPECT_GE(Until([this] { return BossIn<SwitchWeaponState>(); }, 6), 0) << BossState();
    EXPECT_GE(Until([this] { return BossIn<RushArenaBossState>(); }, 3), 0);
    Play("wait 1.2\n shot arena-rush.png");
    // Waits for the state to be left, so that the next layer is broken only after the charge is
    // over.
    EXPECT_GE(Until([this] { return !BossIn<RushArenaBossState>(); }, 6), 0) << "the charge and its stun never end";

    // The last layer shells the squad, and the killing blow wins after the boss's fall.
    BreakTo(1);
    EXPECT_GE(Until([this] { return BossIn<AoeAttackFightState>(); }, 4), 0);
    // The zones may appear later than the state that makes them, so they get a wait of their own.
    // The search covers the whole scene, not just the boss's children.
    EXPECT_GE(Until([] { return Global<World>().ActiveScene().Root().GetInChildren<DamageZone>() != nullptr; }, 4), 0);
    Play("shot arena-zones.png");
    Boss()->TakeDamage({.Damage = 1e9f});
    Play("wait 0.05");
    // The killing blow must move the game on almost at once. The victory itself comes later.
    EXPECT_TRUE(IsIn<PreVictoryState>());
    EXPECT_EQ(Get<CameraController>().Current(), BattleCameraType::BossWin);
    Play("wait 1\n shot arena-fall.png");
    const float victory = Until([this] { return IsIn<VictoryState>(); }, 5);
    // About 1.05 s of the 2.7 s has already passed in the two waits above, which leaves roughly
    // 1.65 s, well within the tolerance.
    EXPECT_NEAR(victory, 1.7f, 0.3f) << "the victory comes 2.7 s after the boss falls";
}

TEST_F(ArenaFight, ASquadLostOnTheWayIntoTheArenaLosesTheBattle) {
    ASSERT_GE(Until([this] { return IsIn<PrepareBossFightState>(); }, 120), 0);
    // The squad falls during the preparation, before the fight's state is entered, so the loss has
    // to be noticed there too.
    KillTheSquad();
    EXPECT_GE(Until([this] { return IsIn<GameOverState>(); }, 2), 0);
}

TEST_F(ArenaFight, AReturnDueAfterTheBossHasMovedOnChangesNothingAndAnyExitLetsTheHookedAndTheChargeGo) {
    UntilTheFight();
    ArenaBoss& boss = *Boss();
    ArenaBossStateMachine& machine = *boss.StateMachine;
    // A blow whose return comes due while the boss is stunned leaves the stun whole.
    machine.SwitchTo<AttackArenaBossState>();
    // No time passes between the two switches, so the blow's return is still pending when the stun
    // begins.
    machine.SwitchTo<StunnedArenaBossState>();
    // Has to outlast the blow's return but not the stun, or the check below proves nothing.
    Play("wait 1.5");
    EXPECT_TRUE(machine.IsIn<StunnedArenaBossState>()) << "the blow's return cut the stun short";

    // The hooks out and a member on one of them: the stun takes them away and the member is let go.
    machine.SwitchTo<HookBossState>();
    Play("wait 1.2");
    Hero& hero = *Squad().Heroes().front();
    Hook* hook = Global<World>().ActiveScene().Root().GetInChildren<Hook>();
    ASSERT_NE(hook, nullptr);
    // Caught by a direct call, so the test does not depend on a hook reaching a moving hero.
    hook->Catch(hero);
    ASSERT_TRUE(hero.GetHookedHandler().IsActive());
    machine.SwitchTo<StunnedArenaBossState>();
    // A short wait lets the removal of the hooks take effect before the scene is searched.
    Play("wait 0.05");
    EXPECT_EQ(Global<World>().ActiveScene().Root().GetInChildren<Hook>(), nullptr);
    EXPECT_FALSE(hero.GetHookedHandler().IsActive());
    // Long enough for a step left over from the hook state to come due. It must not pull the boss
    // back into that state.
    Play("wait 3");
    EXPECT_FALSE(machine.IsIn<HookBossState>()) << BossState();

    // A charge under way: leaving it stops the boss and takes its dealer away.
    machine.SwitchTo<RushArenaBossState>();
    Play("wait 1.1");
    ASSERT_NE(Global<World>().ActiveScene().Root().GetInChildren<RushDamageDealer>(), nullptr);
    machine.SwitchTo<StunnedArenaBossState>();
    // Taken right after the switch, so any distance covered from here on is movement that outlived
    // the charge.
    const Vec3 stopped = boss.Position();
    Play("wait 0.5");
    EXPECT_EQ(Global<World>().ActiveScene().Root().GetInChildren<RushDamageDealer>(), nullptr);
    EXPECT_LT(Distance(boss.Position(), stopped), 0.01f) << "the charge ran on";
}

TEST_F(ArenaFight, ABonusIsShownForAMemberFreeOfTheSquadsObjectAndOneShotBreaksItsBarrel) {
    UntilTheFight();
    auto& bonuses = Get<ArenaBonusManager>();
    ASSERT_FALSE(bonuses.AvailableBonuses().empty());
    const ArenaBonusData& damage = *bonuses.AvailableBonuses().front().Prototype().Data();
    Hero& hero = *Squad().Heroes().front();
    // Without a squad among its parents, a member cannot lead the bonus to the squad by way of its
    // object's ancestors.
    ASSERT_EQ(hero.Owner().GetInParents<HeroesSquad>(), nullptr) << "the arena frees every member";
    // The heroes run off sideways, away from the squad's object; the text rises over them, not over it.
    Vec3 centre(0);
    for (const Ref<Hero>& member : Squad().Heroes()) {
        // Moves only the members, so their centre leaves the squad's own object behind and a text
        // placed over that object would miss.
        member->Owner().SetPosition(member->Owner().Position() + Vec3(8, 0, 0));
        centre += member->Owner().Position();
    }
    centre /= static_cast<float>(Squad().Heroes().size());
    // The average height is replaced by the fixed one at which the text is expected, since height
    // also affects where a point lands on the screen.
    centre.y = 1.5f;
    bonuses.UseBonus(hero, damage);
    const ArenaBonusView* view =
        Get<UIFactory>().FindItem<GamePanel>()->DamageContainer().GetInChildren<ArenaBonusView>();
    ASSERT_NE(view, nullptr);
    // No frame has run since UseBonus, so heroes, camera and text are still where they were when
    // the text was placed.
    EXPECT_NEAR(view->Owner().Position().x, Camera::Main()->WorldToScreenPoint(centre).x, 1.f);
    Play("wait 0.1");

    Object* barrel = bonuses.SpawnBarrel();
    ASSERT_NE(barrel, nullptr);
    EXPECT_TRUE(barrel->Require<ArenaBonusContainer>().IsAlive());
    // A single point of damage is enough, whatever the squad's weapons deal.
    barrel->Require<ArenaBonusContainer>().TakeDamage({.Damage = 1});
    EXPECT_FALSE(barrel->Require<ArenaBonusContainer>().IsAlive()) << "one shot breaks a barrel";
}

TEST_F(ArenaFight, ABarrelRollsInOnlyWhileABonusIsLeftToGive) {
    UntilTheFight();
    BossFightZoneTile& arena = *FindArenaTile(&Get<BridgeRoadGenerator>());
    // Registers a template holding just one bonus and instantiates it. The name keeps the two
    // templates apart, and the doubled braces are fmt's escapes for single ones.
    const auto manager = [&](std::string_view name, std::string_view bonus) -> ArenaBonusManager& {
        Global<Content>().AddText(fmt::format("templates/test/{}", name),
                                  fmt::format("ArenaBonusManager: {{bonusViewPrefab: templates/battle/boss/bonus-text, "
                                              "bonusBarrelPrefab: templates/battle/boss/barrel, availableBonuses: "
                                              "[templates/battle/boss/bonuses/{}]}}",
                                              bonus));
        return Instantiate(Content::Load<Template>(fmt::format("templates/test/{}", name)))
            .Require<ArenaBonusManager>();
    };
    for (const Ref<Hero>& hero : Squad().Heroes())
        if (hero && hero->UpgradeProgression)
            while (!hero->UpgradeProgression->IsUpgraded()) hero->UpgradeProgression->Increment(1);
    // Shared by both managers, which still add to it after Load has returned, so it must outlive
    // their use.
    BossZoneEnemies targets;
    // A hero's upgrade alone, with every hero upgraded: it is taken out, and nothing is left to draw from.
    ArenaBonusManager& upgrades = manager("upgrades", "upgrade");
    upgrades.Load(arena, targets);
    ASSERT_FALSE(upgrades.HasHeroToUpgrade());
    // This call finds the upgrade useless, drops it from the list and has nothing left to draw.
    // The second call below starts with the list already empty.
    EXPECT_EQ(upgrades.SpawnBarrel(), nullptr);
    EXPECT_TRUE(upgrades.AvailableBonuses().empty());
    EXPECT_EQ(upgrades.SpawnBarrel(), nullptr) << "an emptied list gives no barrel";
    // A barrel that was not spawned must not leave a target behind either.
    EXPECT_EQ(targets.Count(), 0u);

    ArenaBonusManager& shields = manager("shields", "shield");
    shields.Load(arena, targets);
    Object* barrel = shields.SpawnBarrel();
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(targets.Count(), 1u) << "the squad may shoot it";
}

// Fixture for parts that work without a battle: each test creates the objects it needs.
class ArenaBossParts : public EngineTest {};

TEST_F(ArenaFight, TheShellsSpotsStayApartInsideTheRingAndARingTooSmallForThemAllGetsThoseThatFit) {
    UntilTheFight();
    BossFightZoneTile& arena = *FindArenaTile(&Get<BridgeRoadGenerator>());
    // A copy, so the changes below do not reach the boss's own settings.
    BossDamageZoneSkillSettings settings = Boss()->Settings->DamageZone;
    settings.DamageZoneRadius = 2;
    // The upper end is excluded, so {6, 7} asks for exactly 6 and {100, 101} further down for
    // exactly 100.
    settings.ProjectilesCount = {6, 7};
    DamageZonesSpawner spawner(*Boss(), settings, arena);
    spawner.CreatePositions(arena.Centre());
    ASSERT_EQ(spawner.ZonesPositionsCount(), 6);
    for (std::size_t i = 0; i < spawner.ZonesPositions().size(); ++i) {
        EXPECT_LE(Distance(spawner.ZonesPositions()[i], arena.Centre()), arena.Radius());
        // Compares each pair once. Two circles of radius 2 stay clear of each other when their
        // centres are at least 4 apart.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(Distance(spawner.ZonesPositions()[i], spawner.ZonesPositions()[j]), 4);
    }
    // A hundred circles of 10 cannot fit a ring of 18: the draw stops with what it found.
    settings.DamageZoneRadius = 10;
    settings.ProjectilesCount = {100, 101};
    DamageZonesSpawner crowded(*Boss(), settings, arena);
    crowded.CreatePositions(arena.Centre());
    // Only bounds are checked, because how many circles fit depends on where the first ones were
    // drawn.
    EXPECT_GE(crowded.ZonesPositionsCount(), 1);
    EXPECT_LT(crowded.ZonesPositionsCount(), 100);
}

TEST_F(ArenaBossParts, HealthCrossesLayersOnceAHitAndTheCycleWrapsEachStepWithAFreshCharge) {
    struct Case {
        float Hit;
        int Layer;
        // The share left of the current layer, not of all health. The hit of 260 leaves 740, which
        // is 240 of the third layer's 250, or 0.96.
        float Fraction;
        bool LayerChanged;
    };
    // 1000 in four layers of 250.
    const std::vector<Case> cases{
        {260, 3, 0.96f, true}, {40, 3, 0.8f, false}, {200, 2, 1, true}, {499, 1, 0.004f, true}, {5, 1, 0, false}};
    Object& owner = Object::Create("Boss");
    auto& health = owner.Add<ArenaBossHealth>();
    health.Load(1000, 4);
    int changes = 0;
    // No hit can report -1, so a hit that raises neither event fails the check of the fraction.
    float fraction = -1;
    // This event stands for a change of layer and the next one for a hit within a layer. Both
    // store the share, but only this one counts.
    health.OnHealthChanged.Subscribe(&owner, [&](float, float share, int) { ++changes, fraction = share; });
    health.OnHealthOnlyChanged.Subscribe(&owner, [&](float, float share) { fraction = share; });
    // The hit of 200 leaves exactly 500, which counts as a full second layer and not as an empty
    // third. 499 more leaves 1 of 250, or 0.004, and the final 5 stops at 0 with the layer still
    // 1.
    for (const Case& step : cases) {
        const int before = changes;
        health.TakeDamage(step.Hit);
        EXPECT_EQ(health.CurrentLayer(), step.Layer) << "after a hit of " << step.Hit;
        EXPECT_NEAR(fraction, step.Fraction, 0.001f) << "after a hit of " << step.Hit;
        EXPECT_EQ(changes > before, step.LayerChanged) << "after a hit of " << step.Hit;
    }
    EXPECT_EQ(health.CurrentHealth(), 0);
    Destroy(owner);

    FightStateProgression progression;
    progression.SetCooldown(8);
    EXPECT_EQ(progression.ActivateTime(), 4) << "a new skill starts half charged";
    // Fills the charge at once, with no time passing.
    progression.SetAvailable();
    EXPECT_TRUE(progression.CanActivate());
}

TEST_F(ArenaBossParts, TheBarEasesToEachHitAtItsSpeedRefillsForANewLayerAndHidesOnceEmpty) {
    Object& bar = Instantiate(Content::Load<Template>("templates/battle/boss/health"));
    auto& view = bar.Require<ArenaBossHealthView>();
    const Graphic& fill = bar.Find("Frame/Fill")->Require<Graphic>();
    const auto layers = [&] { return bar.Find("Layers/Label")->GetInChildren<Text>()->GetText(); };
    view.Load(1000, 3);
    // Its speed is 0.8 of the bar a second.
    view.UpdateHealth(800, 0.6f);
    // 0.25 s at 0.8 a second drains 0.2, so the fill is at 0.8 on its way to 0.6. The tolerance
    // allows for a frame more or less.
    Play(0.25f);
    EXPECT_NEAR(fill.Fill(), 0.8f, 0.02f);
    EXPECT_TRUE(view.IsActive());
    // A hit while it drains goes on from where the fill is.
    view.UpdateHealth(700, 0.5f);
    // From 0.8 down to 0.5 takes 0.375 s, so the fill has arrived and the view has stopped easing.
    Play(0.5f);
    EXPECT_FLOAT_EQ(fill.Fill(), 0.5f);
    EXPECT_FALSE(view.IsActive());
    // Hits within a layer leave the label alone. Only UpdateLayer changes it.
    EXPECT_EQ(layers(), "X3");

    view.UpdateLayer(300, 0.75f, 2);
    EXPECT_EQ(layers(), "X2");
    // The new layer starts from a full bar: 0.125 s drains 0.1, giving 0.9. The target of 0.75 is
    // reached after about 0.31 s.
    Play(0.125f);
    EXPECT_NEAR(fill.Fill(), 0.9f, 0.02f);
    Play(0.5f);
    EXPECT_FLOAT_EQ(fill.Fill(), 0.75f);

    view.UpdateHealth(0, 0);
    // Emptying 0.75 takes about 0.94 s, so the bar is still shown after 0.5 s and hidden after a
    // full second.
    Play(0.5f);
    EXPECT_TRUE(bar.IsActiveInHierarchy());
    Play(0.5f);
    EXPECT_FLOAT_EQ(fill.Fill(), 0);
    EXPECT_FALSE(bar.IsActiveInHierarchy());
}

TEST_F(ArenaBossParts, TheBarOfABossOffTheScreenStaysWholeBetweenTheTopRowAndTheJoystick) {
    Object& layer = *Spawn("{Canvas: {mode: Overlay}, children: {Bars: {}}}").Find("Bars");
    Object& bar = Instantiate(Content::Load<Template>("templates/battle/boss/health"), &layer);
    auto& view = bar.Require<ArenaBossHealthView>();
    // No frame has run yet, so the layout is built by hand before any area is read.
    Rect::RebuildLayout();
    const Area screen = Rect::Of(layer).WorldArea();
    // World size of one layout unit, which turns the margins below into world distances. With a
    // unit of 0.5, the 230 at the top becomes 115.
    const float unit = screen.Size().y / Rect::Of(layer).Height();
    // Encloses the bar and every part below it, since a part may stick out of the bar's own
    // rectangle.
    const auto reach = [&] {
        Area area = Rect::Of(bar).WorldArea();
        for (const Rect* part : bar.GetAllInChildren<Rect>()) area = area.Enclosing(part->WorldArea());
        return area;
    };
    const Vec2 middle = screen.Centre();
    view.SetPosition(Vec3(middle, 0));
    EXPECT_EQ(Vec2(bar.Position()), middle) << "on screen it stays over the boss";
    // Above the screen, off to its left, and far below at the right edge, so each side's limit is
    // put to the test.
    for (const Vec2& away : {Vec2(middle.x, screen.Max.y + 300), Vec2(screen.Min.x - 500, middle.y),
                             Vec2(screen.Max.x, screen.Min.y - 900)}) {
        view.SetPosition(Vec3(away, 0));
        const Area area = reach();
        // The top and bottom margins keep clear of the top row and the joystick, while at the
        // sides the bar may reach the screen's edge.
        EXPECT_LE(area.Max.y, screen.Max.y - 230 * unit) << away.x << ", " << away.y;
        EXPECT_GE(area.Min.y, screen.Min.y + 560 * unit) << away.x << ", " << away.y;
        EXPECT_GE(area.Min.x, screen.Min.x) << away.x << ", " << away.y;
        EXPECT_LE(area.Max.x, screen.Max.x) << away.x << ", " << away.y;
    }
}

TEST_F(ArenaBossParts, HooksAndShotsFanEvenlyAndALoneOneGoesAtMinusHalfTheSpread) {
    // The step is the spread divided by one less than the count: 60 over 2 gives 30 here, and 60
    // over 4 gives 15 below. A lone one has no step and stays at the first angle.
    EXPECT_EQ(HookBossState::FanAngles(3, 60), (std::vector<float>{-30, 0, 30}));
    EXPECT_EQ(HookBossState::FanAngles(5, 60), (std::vector<float>{-30, -15, 0, 15, 30}));
    EXPECT_EQ(HookBossState::FanAngles(1, 40), (std::vector<float>{-20}));
    // A multiplier above 1 counts only for what it adds, so 1.25 gives 0.25. Exactly 1 is kept as
    // a plain amount and does not become 0.
    EXPECT_EQ(ArenaBonusApplier::Added(1.25f), 0.25f);
    EXPECT_EQ(ArenaBonusApplier::Added(0.25f), 0.25f);
    EXPECT_EQ(ArenaBonusApplier::Added(1), 1);
}

} // namespace
} // namespace greenhold::battle
