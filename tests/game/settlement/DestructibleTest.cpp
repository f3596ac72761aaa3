/*
 * Checks how things that can be hurt take damage, and how the town displays it. The first tests
 * use bare objects without a game and pin down the order of events and what death makes final. The
 * others run in a loaded town, where bars, rings, numbers and the radiation mark follow a target
 * once it is registered, and where triggers raise a building's health.
 */
#include "engine/assets/Content.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/combat/HealthBars.h"
#include "game/settlement/construction/DestructibleBuildings.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using DestructibleTest = EngineTest;

TEST_F(DestructibleTest, ItDiesOnceWhateverItsListenersDo) {
    Destructible target(Object::Create("Target"), nullptr, 10, 2);
    std::vector<std::string> heard;
    target.Hitted.Subscribe(&Own, [&](float damage, DamageType, Vec3, Destructible&) {
        heard.push_back(fmt::format("hit {}", damage));
        // A listener strikes again from within the hit. That second blow must be refused, or death
        // would be announced twice.
        EXPECT_FALSE(target.Hit(1, DamageType::PlayerTap, {}));
    });
    target.Die.Subscribe(&Own, [&] { heard.emplace_back("died"); });
    target.AliveStateChanged.Subscribe(&Own, [&] { heard.emplace_back("changed"); });

    target.IsHittable = false;
    EXPECT_FALSE(target.Hit(30, DamageType::Bullet, {}));
    // An unhittable target refuses the bullet but takes the tap. The listener hears the full 30,
    // although just 10 health were left to lose.
    EXPECT_TRUE(target.Hit(30, DamageType::PlayerTap, {}));
    EXPECT_THAT(heard, testing::ElementsAre("hit 30", "died", "changed"));
    // Healing fills the health up to its maximum of 10 but does not bring the target back to life.
    target.RestoreHealth(50);
    EXPECT_EQ(target.Health.Value(), 10);
    EXPECT_FALSE(target.IsAlive);
}

TEST_F(DestructibleTest, ArmourSwallowsWholeHitsButNotOnceDead) {
    ArmoredDestructible boss(Object::Create("Boss"), nullptr, 20, 10, 2);
    boss.Hit(30, DamageType::PlayerTap, {});
    EXPECT_EQ(boss.Armor.Value(), 20);
    // The armour of 20 breaks under 30, and the 10 left over are lost: passed on, they would have
    // used up all 10 health. The tap before it did not even scratch the armour.
    boss.Hit(30, DamageType::Bullet, {});
    EXPECT_EQ(boss.Health.Value(), 10);
    boss.Hit(10, DamageType::Bullet, {});
    EXPECT_FALSE(boss.IsAlive);
    // Armour can be refilled on a dead boss, but the next hit is refused before it reaches it, so
    // it stays at 20.
    boss.RestoreArmor();
    EXPECT_FALSE(boss.Hit(30, DamageType::Bullet, {}));
    EXPECT_EQ(boss.Armor.Value(), 20);
}

using HealthBarsTest = GameTest;

TEST_F(HealthBarsTest, DisplaysFollowWoundsTapsAndHealingAndGoWithDeath) {
    Enter("Main");
    Object& body = Object::Create("Body");
    Destructible target(body, &Content::Load<Sprite>("icons/sword"), 100, 2);
    const Object& rings = Get<InWorldIndicatorsFactory>().Owner();
    const auto ringCount = [&] { return rings.GetAllInChildren<InWorldIndicator>().size(); };
    const auto ringsBefore = ringCount();
    const auto isMarked = [&] { return body.Find("Rad")->IsActive(); };
    Get<HealthBars>().AddAlivable(target, HitSource::Game);
    Get<DamageVisualizer>().Subscribe(target, false);
    EXPECT_EQ(body.GetInChildren<HpBar>(), nullptr);

    target.Hit(7.9f, DamageType::Radiation, {});
    EXPECT_TRUE(isMarked());
    // The number shown drops the fraction, so 7.9 reads as 7. A wound below one, such as the 0.4
    // further down, is still shown as 1.
    Play("until visible \"-7\" within 0.2\n until hidden \"-7\" within 1.4\n wait 2");
    target.Hit(0.4f, DamageType::Jaws, {});
    EXPECT_FALSE(isMarked());
    Play("until visible \"-1\" within 0.2");
    target.Hit(1, DamageType::Radiation, {});
    // Healing to full clears the radiation's mark. The hit just before renewed it, so age alone
    // could not have removed it by the next wound.
    target.RestoreHealth(100);
    EXPECT_EQ(body.GetInChildren<HpBar>(), nullptr);

    target.Hit(50, DamageType::Jaws, {});
    EXPECT_FALSE(isMarked());
    Get<HealthBars>().AddAlivable(target, HitSource::Tap);
    target.Hit(25, DamageType::PlayerTap, {});
    // The bar measures from the health at the registration for taps: 50 were left then and 25
    // remain, which makes one half and not a quarter.
    EXPECT_FLOAT_EQ(body.GetInChildren<HpBar>()->Progress(), 0.5f);
    EXPECT_EQ(ringCount(), ringsBefore + 1);
    target.Hit(25, DamageType::Jaws, {});
    Play("wait 0.5");
    EXPECT_EQ(body.GetInChildren<HpBar>(), nullptr);
    EXPECT_EQ(ringCount(), ringsBefore);
}

// Each hit of the radiation renews its mark, which a later wound clears only once three seconds have passed since the
// last of them.
TEST_F(HealthBarsTest, TheRadiationsMarkGrowsOldThreeSecondsAfterItsLastHit) {
    Enter("Main");
    Object& body = Object::Create("Body");
    Destructible target(body, &Content::Load<Sprite>("icons/sword"), 100, 2);
    Get<HealthBars>().AddAlivable(target, HitSource::Game);
    const auto isMarked = [&] { return body.Find("Rad")->IsActive(); };
    target.Hit(5, DamageType::Radiation, {});
    EXPECT_TRUE(isMarked());
    Play("wait 2");
    target.Hit(5, DamageType::Radiation, {});
    Play("wait 2");
    // Four seconds after the first hit but two after the second, so the mark stays if its age
    // counts from the latest one.
    target.Hit(1, DamageType::Jaws, {});
    EXPECT_TRUE(isMarked()) << "two seconds after the last hit";
    Play("wait 1.5");
    target.Hit(1, DamageType::Jaws, {});
    EXPECT_FALSE(isMarked());
}

TEST_F(HealthBarsTest, AHealthBonusWaitsForItsBuildingAndGrowsWithItsTriggers) {
    Settings.Scene = "Main";
    Game();
    // The texts must be in place before the scene and the wall's template are loaded, and after
    // the game has created its content.
    Global<Content>().AddText("balance/triggers/bonus", "{type: CryoCapsuleObserver, id: 9001}");
    Global<Content>().AddText("templates/wall", R"(
        DestructibleBuilding: {maxHealthPerLevel: [100, 100]}
        DestructibleHealthModifier:
          modifiers: [{reason: balance/triggers/core/GameStarted, percentValue: 0.25},
                      {reason: balance/triggers/bonus, percentValue: 0.5}])");
    Play("until scene Main");
    auto& wall = Instantiate(Content::Load<Template>("templates/wall")).Require<DestructibleBuilding>();
    Play("wait 0.1");
    // The modifiers exist before the building has a level, so the bonus of the start trigger has
    // to wait for this call. It then gives 100 * 1.25 = 125.
    wall.Init(1);
    Play("wait 0.1");
    EXPECT_EQ(wall.GetDestructible()->MaxHealth, 125);
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/bonus"));
    Play("wait 0.1");
    // Bonuses add up and do not multiply: 100 * (1 + 0.25 + 0.5) = 175, where multiplying would
    // give 187.5.
    EXPECT_EQ(wall.GetDestructible()->MaxHealth, 175);
}

} // namespace
} // namespace greenhold::settlement
