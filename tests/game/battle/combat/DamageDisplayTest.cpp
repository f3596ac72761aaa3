/*
 * Tests what the player sees of damage: rising numbers, health bars, breaking obstacles, the hit
 * flash and views that follow a target. The fixture adds a main camera and an overlay canvas whose
 * container receives the views. Tests raise damage events or hurt dummies, let time run, then read
 * the visible texts, positions or materials. A second fixture adds a health tracker on the same
 * container.
 */
#include "CombatFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/battle/combat/DamageNumbers.h"
#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/combat/HealthBars.h"
#include "game/presentation/effects/DamagedPainter.h"

namespace greenhold::battle {
namespace {

// Takes the screen position as its own object's position, so a test can read back exactly what the
// tracker sent.
class FollowerDummy : public Component, public IFollowerView {
public:
    void SetPosition(Vec3 screen) override { Owner().SetPosition(screen); }
    float OffsetY() const override { return 2; }

    DESCRIBE(FollowerDummy, (Component));
};
REGISTER(FollowerDummy);

struct DamageDisplayTest : CombatTest {
    DamageDisplayTest() {
        Spawn("{at: [0, 18, -14], turn: [50, 0, 0], Camera: {isMain: true}}");
        Container = Spawn("{Canvas: {mode: Overlay}, children: {Container: {}}}").Find("Container");
    }

    // Counts a text only if it is active along with its parents and not empty, so a hidden view
    // leaves no trace in the result.
    static std::vector<std::string> Shown(const Object& container) {
        std::vector<std::string> texts;
        for (const Text* text : container.GetAllInChildren<Text>())
            if (text->Owner().IsActiveInHierarchy() && !text->GetText().empty()) texts.push_back(text->GetText());
        return texts;
    }

    Object* Container = nullptr;
    HeroesEvents Heroes;
    EnemyEvents Enemies;
    BarrelEvents Barrels;
};

TEST_F(DamageDisplayTest, OnlyCriticalHitsOnEnemiesShowANumberAndHeroesShowTheirShields) {
    DamageSystem numbers(Content::Load<DamageViewTemplates>("balance/battle/combat/views/damage-views"), Pool, Enemies,
                         Barrels, Heroes);
    numbers.Initialize();
    // No container has been given yet, so even a critical hit must pass without a number and
    // without failing.
    Enemies.Damaged.Raise({.Damage = 37.9f, .IsCritical = true});
    EXPECT_TRUE(Shown(*Container).empty());

    numbers.Setup(Container);
    // With the container in place an ordinary hit still shows nothing.
    Enemies.Damaged.Raise({.Damage = 12, .HitPosition = {0, 1, 5}});
    EXPECT_TRUE(Shown(*Container).empty());
    Barrels.Damaged.Raise({.Damage = 37.9f, .IsCritical = true, .HitPosition = {0, 1, 5}});
    // The fraction is cut off, not rounded: 37.9 shows as 37.
    EXPECT_THAT(Shown(*Container), testing::ElementsAre("-37"));
    Play(1);
    EXPECT_TRUE(Shown(*Container).empty());

    SquadDummy& hero = Hero({1, 0, 0});
    // The second argument is the part the shields took, the third the part that reached health.
    Heroes.Damaged.Raise(hero, 0, 25);
    EXPECT_THAT(Shown(*Container), testing::ElementsAre("-25"));
    Play(1);
    // Fully absorbed: the shields' part, and no harm to health.
    Heroes.Damaged.Raise(hero, 40, 0);
    EXPECT_THAT(Shown(*Container), testing::UnorderedElementsAre("-40", "0"));
}

TEST_F(DamageDisplayTest, ATargetsQuickCriticalHitsAddUpInOneNumberAndLaterOnesShowAnew) {
    DamageSystem numbers(Content::Load<DamageViewTemplates>("balance/battle/combat/views/damage-views"), Pool, Enemies,
                         Barrels, Heroes);
    numbers.Initialize();
    numbers.Setup(Container);
    Object& boss = Spawn("{at: [0, 0, 6]}");
    Object& raider = Spawn("{at: [2, 0, 6]}");
    const auto critical = [&](Object& target, float damage) {
        Enemies.Damaged.Raise(
            {.HitTransform = &target, .Damage = damage, .IsCritical = true, .HitPosition = {0, 1, 6}});
    };
    critical(boss, 100);
    Play(0.3f);
    // Comes 0.3 s after the first hit on the same target, so 100 + 50 merge into one number. The
    // raider's 7 stays apart because numbers are gathered by target.
    critical(boss, 50);
    critical(raider, 7);
    EXPECT_THAT(Shown(*Container), testing::UnorderedElementsAre("-150", "-7"));
    // Past the gathering's time the next hit has a number of its own, while the first still rises.
    Play(0.4f);
    critical(boss, 20);
    EXPECT_THAT(Shown(*Container), testing::UnorderedElementsAre("-150", "-7", "-20"));
}

TEST_F(DamageDisplayTest, ANumberByAnEdgeOfTheScreenPopsAndRisesWithinIt) {
    DamageSystem numbers(Content::Load<DamageViewTemplates>("balance/battle/combat/views/damage-views"), Pool, Enemies,
                         Barrels, Heroes);
    numbers.Initialize();
    numbers.Setup(Container);
    // The container's world area stands for the screen, which the number's reach has to stay
    // within.
    const Area screen = Rect::Of(*Container).WorldArea();
    struct Case {
        // Moves tells whether the number must be shifted from the point where the hit projects on
        // the screen.
        Vec3 Hit;
        bool Moves;
    };
    // The middle of the road; a boss at the far side of the ring, by the top and past it; the sides.
    for (const auto& [hit, moves] : {Case{{0, 1, 6}, false}, Case{{0, 2, 12}, true}, Case{{0, 2, 60}, true},
                                     Case{{-9, 1, 4}, true}, Case{{5, 1, 4}, true}}) {
        Enemies.Damaged.Raise({.Damage = 120, .IsCritical = true, .HitPosition = hit});
        // The number just raised is taken to be the container's last damage view.
        const DamageView& view = *Container->GetAllInChildren<DamageView>().back();
        const Area reach = view.Reach();
        const Vec2 projected = Camera::Main()->WorldToScreenPoint(hit);
        // A number in the middle must sit exactly on the projected hit. Near or past an edge it
        // must have been moved, and the four checks below then prove that its whole reach fits.
        EXPECT_EQ(Vec2(view.Owner().Position()) != projected, moves) << hit.x << ", " << hit.z;
        EXPECT_GE(reach.Min.x, screen.Min.x) << hit.x << ", " << hit.z;
        EXPECT_LE(reach.Max.x, screen.Max.x) << hit.x << ", " << hit.z;
        EXPECT_GE(reach.Min.y, screen.Min.y) << hit.x << ", " << hit.z;
        EXPECT_LE(reach.Max.y, screen.Max.y) << hit.x << ", " << hit.z;
        // Lets this number run out before the next case raises its own.
        Play(1);
    }
}

struct BattleHealthBarsTest : DamageDisplayTest {
    BattleHealthBarsTest() { Tracker.Initialize(); }

    // Built after the base fixture's constructor has run, and so once the battle has been set up.
    HealthTracker Tracker{Content::Load<HealthViewTemplates>("balance/battle/combat/views/health-bars")};
};

TEST_F(BattleHealthBarsTest, AnEnemysBarComesWithItsFirstHitDrainsAndHidesTwoSecondsLater) {
    Health& health = Enemy({0, 0, 6}, 2000).Owner().Require<Health>();
    Tracker.Add(health);
    // The bar's container is not set yet, so this hit changes health without creating a bar.
    health.TakeDamage(10);
    EXPECT_EQ(Tracker.ViewOf(health), nullptr);

    Tracker.Setup(Container);
    // 2000 - 10 - 740 = 1250, and 1250 / 2000 = 0.625 is where the fill must end up.
    health.TakeDamage(740);
    HealthView& bar = *Tracker.ViewOf(health);
    EXPECT_THAT(Shown(bar.Owner()), testing::ElementsAre("1250"));
    EXPECT_FLOAT_EQ(bar.TargetValue(), 0.625f);
    Play(0.1f);
    // The target value jumps at once while the fill follows: after 0.1 s it is still above 0.625,
    // after 1.1 s it has arrived.
    EXPECT_GT(bar.FillValue(), 0.625f);
    Play(1);
    EXPECT_FLOAT_EQ(bar.FillValue(), 0.625f);
    EXPECT_TRUE(bar.ActiveInHierarchy());
    // 2.1 s have passed since the last hit, just over the two seconds a bar stays up.
    Play(1);
    EXPECT_FALSE(bar.ActiveInHierarchy());

    // A killing hit lets a shown bar drain to empty with no number, and it hides itself then.
    health.TakeDamage(250);
    // The hit of 250 leaves 1000 and brings the bar back; this one takes health to -300.
    health.TakeDamage(1300);
    EXPECT_TRUE(bar.ActiveInHierarchy());
    EXPECT_TRUE(Shown(bar.Owner()).empty());
    Play(1.5f);
    EXPECT_FALSE(bar.ActiveInHierarchy());
    // Later blows on the fallen bring nothing back.
    health.TakeDamage(10);
    EXPECT_FALSE(bar.ActiveInHierarchy());
    // Killed by its first hit, an enemy never shows a bar.
    Health& other = Enemy({2, 0, 6}, 100).Owner().Require<Health>();
    Tracker.Add(other);
    other.TakeDamage(150);
    EXPECT_EQ(Tracker.ViewOf(other), nullptr);

    Tracker.Remove(health);
    // The view is looked up again a frame after the removal.
    Step();
    EXPECT_EQ(Tracker.ViewOf(health), nullptr);
}

TEST_F(BattleHealthBarsTest, NumbersRoundHalfToEvenAndAbbreviateOnlyFromAHundredThousand) {
    Tracker.Setup(Container);
    Health& boss = Enemy({0, 0, 10}, 150000).Owner().Require<Health>();
    HealthView& bar = *Tracker.CreateBossHealthBar(boss);
    EXPECT_THAT(Shown(bar.Owner()), testing::Contains(testing::HasSubstr("K")));
    // Halves go to the even neighbour: 0.5 gives 0 and 2.5 gives 2, but 3.5 gives 4. 99999 is
    // still written in full, while the boss's 150000 above carries a K.
    for (const auto& [value, text] : {std::pair{99999.f, "99999"}, {0.5f, "0"}, {2.5f, "2"}, {3.5f, "4"}}) {
        bar.UpdateValue(value);
        EXPECT_THAT(Shown(bar.Owner()), testing::Contains(text)) << value;
    }
    // The fallen show no number at all.
    bar.UpdateValue(-8);
    EXPECT_THAT(Shown(bar.Owner()), testing::Each(testing::Not(testing::ContainsRegex("[0-9]"))));
}

TEST_F(BattleHealthBarsTest, AHerosBarWaitsForItsFirstChangeAndRefreshHideLeavesAHiddenBarAlone) {
    Tracker.Setup(Container);
    Health& health = Hero({0, 0, 0}).Owner().Require<Health>();
    HealthView& bar =
        Instantiate(Content::Load<HealthViewTemplates>("balance/battle/combat/views/health-bars").HeroHealthView);
    // The bar is tied to the hero's health first; creating the squad's bars then brings it under
    // the container.
    Tracker.TrackHeroHealth(health, bar);
    Tracker.CreateHealthBarForSquad();
    EXPECT_TRUE(bar.Owner().IsWithin(*Container));
    EXPECT_FALSE(bar.ActiveInHierarchy());
    // Refreshing the hide delay must not reveal a bar that has not been shown yet.
    bar.RefreshHide();
    EXPECT_FALSE(bar.ActiveInHierarchy());
    health.TakeDamage(30);
    EXPECT_TRUE(bar.ActiveInHierarchy());
    // 100 - 30 leaves 70 of 100.
    EXPECT_FLOAT_EQ(bar.TargetValue(), 0.7f);
}

TEST_F(DamageDisplayTest, AnObstacleBreaksWhenItsActionSaysSoAndIgnoresItsWreck) {
    Object& fence = Spawn(R"(
at: [0, 0, 5]
DamageableObstacle: {initialHealth: 50, collider: ., whole: Whole, destroyed: Broken}
BoxCollider: {size: [4, 2, 1], isTrigger: true}
children: {Whole: {}, Broken: {active: false}})");
    auto& obstacle = fence.Require<DamageableObstacle>();
    bool breaks = false;
    int asked = 0;
    // The action counts its calls and returns the current value of breaks, which it holds by
    // reference, so the test can change the answer later. The 80 passed here replaces the 50 from
    // the description.
    obstacle.Setup([&](Collider&) { return ++asked, breaks; }, 80, nullptr, nullptr);
    EXPECT_FLOAT_EQ(obstacle.HealthValue(), 80);

    SquadDummy& hero = Hero({0, 0, 5});
    Step(2);
    // Two frames inside the trigger ask the action once: the question belongs to entering, not to
    // staying.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(obstacle.IsAlive());
    // The hero has to leave and let frames pass, so that coming back counts as a new entry.
    hero.Owner().SetPosition({0, 0, -5});
    Step(2);
    breaks = true;
    hero.Owner().SetPosition({0, 0, 5});
    Step(2);
    EXPECT_FALSE(obstacle.IsAlive());
    EXPECT_FALSE(fence.Find("Whole")->IsActive());
    EXPECT_TRUE(fence.Find("Broken")->IsActive());

    // A hit on the wreck must leave its health at 0 rather than take it to -5.
    obstacle.TakeDamage({.Damage = 5});
    EXPECT_FLOAT_EQ(obstacle.HealthValue(), 0);
    // The reference turns false once the object is destroyed. The two plays bracket that moment,
    // about three seconds after the break.
    const Ref<Object> wreck = &fence;
    Play(2.9f);
    EXPECT_TRUE(wreck);
    Play(0.2f);
    EXPECT_FALSE(wreck);
}

TEST_F(DamageDisplayTest, AHitFlashesTheModelForTwoFramesAndAnotherHitRestartsTheWait) {
    Object& unit = Spawn(R"(
DamagedPainter: {damagedMaterial: materials/battle/hit-flash}
children:
  Body: {Renderer: {model: models/weapons/pistol}}
  BlobShadow: {Renderer: {model: models/weapons/pistol}})");
    auto& body = unit.Find("Body")->Require<Renderer>();
    auto& shadow = unit.Find("BlobShadow")->Require<Renderer>();
    // Kept from before the flash, since the test compares material pointers to see that the very
    // same one comes back.
    Material* plain = body.SharedMaterial();
    Material* flash = &Content::Load<Material>("materials/battle/hit-flash");
    auto& painter = unit.Require<DamagedPainter>();

    painter.PaintDamaged();
    EXPECT_EQ(body.SharedMaterial(), flash);
    // The blob shadow under the same painter keeps its own material.
    EXPECT_EQ(shadow.SharedMaterial(), plain);
    Step();
    // Painted again one frame into the flash. Without a restart the flash would be over after the
    // next frame; with it, two further frames are needed.
    painter.PaintDamaged();
    Step();
    EXPECT_EQ(body.SharedMaterial(), flash);
    Step(2);
    EXPECT_EQ(body.SharedMaterial(), plain);
}

TEST_F(DamageDisplayTest, AFollowerHangsOverItsTargetRaisedByItsOffsetUntilItIsRemoved) {
    Object& target = Spawn("{at: [2, 0, 8]}");
    auto& follower = Spawn("FollowerDummy: {}").Require<FollowerDummy>();
    UIFollowTracker tracker;
    const Camera& camera = *Camera::Main();
    tracker.Add(target, follower);
    // Adding places the follower at once, but straight on the target; the offset comes with the
    // first refresh.
    EXPECT_EQ(Vec2(follower.Owner().Position()), Vec2(camera.WorldToScreenPoint(target.Position())));
    tracker.Refresh();
    // The offset of 2 is added in world space before projecting, not to the screen position.
    EXPECT_EQ(Vec2(follower.Owner().Position()), Vec2(camera.WorldToScreenPoint(target.Position() + Vec3(0, 2, 0))));
    tracker.Remove(target);
    target.SetPosition({-3, 0, 4});
    tracker.Refresh();
    // Still the projection of the old place, (2, 0, 8) raised by 2, although the target has moved.
    EXPECT_EQ(Vec2(follower.Owner().Position()), Vec2(camera.WorldToScreenPoint(Vec3(2, 2, 8))));
}

} // namespace
} // namespace greenhold::battle
