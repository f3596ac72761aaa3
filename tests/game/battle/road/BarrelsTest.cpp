/*
 * Checks road barrels on their own and then as the factory makes them. A barrel takes hits or a
 * touch from the squad, breaks once, pays its reward once and is removed a little later. The first
 * group sets barrels up by hand to pin down damage, contact, modifiers and rolling. The second
 * builds them from level data, which decides their health, speed and rewards, so those tests write
 * the level's fields first and create the barrel afterwards.
 */
#include "game/battle/enemies/Enemy.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/road/Barrels.h"
#include "game/battle/road/BarrelsFactory.h"
#include "game/battle/road/RoadFixture.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/battle/squad/Movement.h"

namespace greenhold::battle {
namespace {

class BarrelsTest : public RoadFixture {
protected:
    // Places a barrel from the game's own template, with no modifiers. Setup can be called again
    // on the result, which is how a test adds a modifier that needs the finished barrel.
    Barrel& MakeBarrel(Vec3 at, float health, std::function<void()> reward = {}) {
        auto& barrel =
            Instantiate(TemplateOf<Barrel>(Content::Load<Template>("templates/battle/road/barrel")), at, NoRotation);
        barrel.Setup(health, std::move(reward), BarrelRewardType::Weapon, {});
        return barrel;
    }
    static std::string Shown(const Barrel& barrel) { return barrel.Owner().Find("Health")->Require<Text>().GetText(); }
    // Both halves matter: the whole model must be gone and the broken one showing, so a barrel
    // caught between the two does not count.
    static bool IsBroken(const Barrel& barrel) {
        return !barrel.Owner().Find("Whole")->IsActive() && barrel.Owner().Find("Broken")->IsActive();
    }
};

TEST_F(BarrelsTest, HitsShowTheHealthRoundedUpMoveToTheFrontAndABrokenBarrelPaysOnce) {
    int rewards = 0;
    std::vector<BarrelRewardType> destroyed;
    std::vector<Vec3> shownAt;
    Barrels.Destroyed.Subscribe(&Own, [&](BarrelRewardType type) { destroyed.push_back(type); });
    Barrels.Damaged.Subscribe(&Own, [&](const DamagedInfo& info) { shownAt.push_back(info.HitPosition); });
    Barrel& barrel = MakeBarrel({2, 0, 30}, 20.8f, [&] { ++rewards; });
    // The starting text drops the fraction, so 20.8 reads 20. After a hit it is rounded up: 20.8 -
    // 10.6 leaves 10.2, which reads 11.
    EXPECT_EQ(Shown(barrel), "20");

    barrel.TakeDamage({.Damage = 10.6f, .HitPosition = {2, 1, 31}});
    EXPECT_EQ(Shown(barrel), "11");
    EXPECT_FALSE(IsBroken(barrel));
    barrel.TakeDamage({.Damage = 1, .HitPosition = {2, 1, 20}});
    ASSERT_EQ(shownAt.size(), 2u);
    // The first hit, at z = 31, lies behind the barrel's middle and is moved to its front: height
    // 1.56 and z = 30 - 1.56 - 0.1 = 28.34. The second, at z = 20, is already in front and stays
    // where it was.
    EXPECT_EQ(shownAt[0], Vec3(2, 1.56f, 30 - 1.56f - 0.1f));
    EXPECT_EQ(shownAt[1], Vec3(2, 1, 20));

    // Exactly nothing left breaks it; the blast that follows and a second death change nothing.
    barrel.TakeDamage({.Damage = 9.2f});
    barrel.TakeDamage({.Damage = 5});
    barrel.Die();
    EXPECT_EQ(rewards, 1);
    EXPECT_THAT(destroyed, testing::ElementsAre(BarrelRewardType::Weapon));
    // Two hits and the breaking one were announced; the damage of 5 that came after was not.
    EXPECT_EQ(shownAt.size(), 3u);
    EXPECT_TRUE(IsBroken(barrel));
    // A broken barrel must stay where it fell, even when it is given a speed afterwards.
    barrel.Movement().SetSpeed(-8);
    Step(3);
    EXPECT_FLOAT_EQ(barrel.Owner().Position().z, 30);

    // The handle turns false once the barrel is destroyed. It still holds after 1.9 and no longer
    // after 2.1, so the remains lie for about two seconds.
    Ref<Barrel> handle = &barrel;
    Play(1.9f);
    EXPECT_TRUE(handle);
    Play(0.2f);
    EXPECT_FALSE(handle);
}

TEST_F(BarrelsTest, RunningIntoOneHurtsTheTouchesAndItsNeighboursOnceEvenWhenOneDies) {
    Hero& toucher = AddUnit(HeroName::Default, 100, {0, 0, 0});
    Hero& near = AddUnit(HeroName::Default, 10, {2, 0, 0});
    Hero& nearer = AddUnit(HeroName::Default, 50, {-2, 0, 0});
    Hero& far = AddUnit(HeroName::Default, 50, {4, 0, 0});
    int rewards = 0;
    Barrel& barrel = MakeBarrel({0, 0, 1}, 50, [&] { ++rewards; });

    Touch(barrel, toucher.Owner());
    // The barrel broke at the first touch, so this one must do nothing: the hero ends at 40,
    // having lost a fifth of 50 once, and the reward stays at one.
    Touch(barrel, nearer.Owner());
    EXPECT_FLOAT_EQ(toucher.GetHealth().Value(), 70);
    // Neighbours lose a fifth of their health, here 2 of 10, while the one who touched loses 30 of
    // 100. The hero at x = 4 is out of reach.
    EXPECT_FLOAT_EQ(near.GetHealth().Value(), 8);
    EXPECT_FLOAT_EQ(nearer.GetHealth().Value(), 40);
    EXPECT_FLOAT_EQ(far.GetHealth().Value(), 50);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(barrel.IsAlive());
}

TEST_F(BarrelsTest, AContactThatKillsItsNeighbourStillReachesTheRest) {
    Hero& toucher = AddUnit(HeroName::Default, 100);
    // Only 0.1 of its health of 1 is left. A fifth of the full amount, 0.2, kills it, where a
    // fifth of the remainder would not. It joins between the other two, so it drops out of the
    // squad while the damage is still being dealt.
    AddUnit(HeroName::Default, 1, {1, 0, 0}).GetHealth().TakeDamage(0.9f);
    Hero& last = AddUnit(HeroName::Default, 100, {-1, 0, 0});
    Barrel& barrel = MakeBarrel({0, 0, 1}, 50);
    Touch(barrel, toucher.Owner());
    EXPECT_EQ(Squad().Heroes().size(), 2u);
    EXPECT_FLOAT_EQ(last.GetHealth().Value(), 80);
}

TEST_F(BarrelsTest, ABarrelThatTheSquadHasPassedBreaksWithItsReward) {
    int rewards = 0;
    Barrel& barrel = MakeBarrel({0, 0, 10}, 50, [&] { ++rewards; });
    Barrel::Modifiers modifiers;
    modifiers.push_back(std::make_unique<DestroyBehindHeroBarrelModifier>(&Squad(), barrel));
    // The modifier needs the barrel to exist, hence the second Setup. This replaces the first
    // reward instead of adding to it, or the count at the end would be 2.
    barrel.Setup(50, [&] { ++rewards; }, BarrelRewardType::Hero, std::move(modifiers));
    Step();
    EXPECT_TRUE(barrel.IsAlive());
    // From behind the barrel at z = 10 the squad is put just past it, at 10.5, with no hit or
    // touch involved.
    Squad().Owner().SetPosition({0, 0, 10.5f});
    Step(3);
    EXPECT_FALSE(barrel.IsAlive());
    EXPECT_EQ(rewards, 1);
}

TEST_F(BarrelsTest, ItRollsOnlyWhileItMoves) {
    Barrel& barrel = MakeBarrel({0, 0, 10}, 50);
    Object& inner = *barrel.Owner().Find("Inner");
    const Quat start = inner.LocalRotation();
    barrel.UpdateRotationSpeed(8);
    barrel.Movement().SetDirection(0);
    Play(0.5f);
    EXPECT_EQ(inner.LocalRotation(), start);
    // The rolling speed is the moving speed over the radius, turned into degrees: 8 / 1.56 is
    // about 5.13 radians, or 294 degrees, a second. It is set even while the barrel stands still;
    // only the turning waits for movement.
    EXPECT_FLOAT_EQ(barrel.RotationSpeed(), 8 / 1.56f * 57.29578f);
    barrel.Movement().SetSpeed(8).SetDirection(-1);
    Play(0.5f);
    EXPECT_NE(inner.LocalRotation(), start);
    // Half a second at 8 towards the squad takes it from 10 to about 6; the margin allows for the
    // length of a step.
    EXPECT_NEAR(barrel.Owner().Position().z, 6, 0.2f);
}

} // namespace
} // namespace greenhold::battle

namespace greenhold::battle {
namespace {

class BarrelsFactoryTest : public RoadFixture {
protected:
    // The test content is registered first, because the hero config names the figure template, and
    // the factory is made last.
    BarrelsFactoryTest() {
        Global<Content>().AddText("templates/test/figure", "Renderer: {model: models/battle/trap}");
        Global<Content>().AddText("balance/test/hero",
                                  "type: HeroConfig\nname: Eli\nprefab: templates/battle/squad/default-unit\n"
                                  "presentation: templates/test/figure");
        Barrels.emplace(Content::Load<AssetsCollection>("balance/battle/assets"), *Factory, *Progression, nullptr,
                        nullptr, nullptr, nullptr, RunDirection, nullptr);
        Barrels->Initialize();
    }

    BarrelItem Item(BarrelRewardType type) {
        BarrelItem item;
        item.Rewards.push_back({.RewardType = type});
        return item;
    }
    // Refills the factory's upgrade pool and returns a sorted copy, so the comparison ignores the
    // order and the factory's own pool stays as drawn.
    std::vector<HeroName> Pool(int count) {
        Level().UpgradeHeroBarrelsCount = count;
        Barrels->FillUpgradeRewards();
        auto pool = Barrels->Rewards().UpgradeRewards();
        std::ranges::sort(pool);
        return pool;
    }

    // Takes the place of the inherited Barrels, so in these tests the name means the factory and
    // not the source of the Destroyed and Damaged events. Being optional, it can be built in the
    // constructor's body once the content is there.
    std::optional<BarrelsFactory> Barrels;
};

TEST_F(BarrelsFactoryTest, ARewardBarrelIsAsStrongAsTheLevelAndCarriesItsHeroesAcross) {
    AddUnit(HeroName::Default, 10);
    BarrelItem item = Item(BarrelRewardType::Hero);
    item.Rewards[0].Hero = &Content::Load<HeroConfig>("balance/test/hero");
    item.Rewards[0].Count = 3;
    Barrel& barrel = Barrels->Create(item, {1, 0, 40});
    EXPECT_FLOAT_EQ(barrel.GetHealth().Value(), 350);
    std::vector<float> xs;
    for (const auto& figure : barrel.RewardItems()) xs.push_back(figure->Position().x);
    // Three figures stand 1.36 apart, centred on the barrel's x of 1: -0.36, 1 and 2.36.
    EXPECT_THAT(xs,
                testing::ElementsAre(testing::FloatEq(1 - 1.36f), testing::FloatEq(1), testing::FloatEq(1 + 1.36f)));
    EXPECT_FLOAT_EQ(barrel.RewardItems()[0]->Position().y, 2 * 1.56f);

    barrel.TakeDamage({.Damage = 400});
    // The damage of 400 is more than the 350 health, and the reward's three heroes join the one
    // already there.
    EXPECT_EQ(Squad().Heroes().size(), 4u);
    EXPECT_FALSE(barrel.RewardItems()[1]->IsActive());
}

TEST_F(BarrelsFactoryTest, ItsSpeedFollowsTheRunDirection) {
    struct Case {
        SquadRunDirection Run;
        std::optional<float> Override;
        float BarrelSpeed;
        float Expected;
    };
    // A squad that runs forward leaves barrels at rest, override or not. In place they come at 8,
    // or at the override of 5; backward the two speeds add up before the multiplier: -(8 + 8.5) *
    // 2 = -33.
    for (const auto& [run, override, multiplier, expected] :
         {Case{SquadRunDirection::Forward, {}, 1, 0}, Case{SquadRunDirection::InPlace, {}, 1, -8},
          Case{SquadRunDirection::Backward, {}, 2, -(8 + 8.5f) * 2}, Case{SquadRunDirection::Forward, 5.f, 1, 0},
          Case{SquadRunDirection::InPlace, 5.f, 1, -5}}) {
        Level().RunDirection = run;
        Level().Multipliers.BarrelSpeed = multiplier;
        // The level is shared by all the cases, so an override from an earlier one has to go
        // first.
        Level().MovementSpeedOverrides.clear();
        if (override) Level().MovementSpeedOverrides[LevelItemType::Barrel] = *override;
        Barrel& barrel = Barrels->Create(Item(BarrelRewardType::Weapon), {0, 0, 40});
        EXPECT_FLOAT_EQ(barrel.Movement().MoveSpeed(), expected) << EnumName(run);
        EXPECT_FLOAT_EQ(barrel.RotationSpeed(), expected / 1.56f * 57.29578f);
    }
    // The level still carries the last case's barrel override of 5 and its multiplier of 1 during
    // these two checks.
    Level().RunDirection = SquadRunDirection::Forward;
    EXPECT_EQ(Barrels->CreateExplosionBarrel({0, 0, 40}).Movement().MoveSpeed(), 0);
    Level().RunDirection = SquadRunDirection::Backward;
    EXPECT_FLOAT_EQ(Barrels->CreateExplosionBarrel({0, 0, 40}).Movement().MoveSpeed(), -11.72f);
}

TEST_F(BarrelsFactoryTest, UpgradesGoThreeToAHeroAndTheLastOneStays) {
    AddUnit(HeroName::Eli, 10);
    // With a single hero to upgrade, the limit of three gives way and all seven go to Eli.
    EXPECT_EQ(Pool(7), std::vector<HeroName>(7, HeroName::Eli));
    AddUnit(HeroName::Simon, 10);
    AddUnit(HeroName::Dance, 10);
    AddUnit(HeroName::Default, 10);
    // Which heroes get three may change from one filling to the next, so several rounds are drawn
    // and only the sizes are compared: 7 splits into 3, 3 and 1. The default hero is in the squad
    // but gets none.
    for (int round = 0; round < 5; ++round) {
        const auto pool = Pool(7);
        std::map<HeroName, int> counts;
        for (const HeroName name : pool) ++counts[name];
        std::vector<int> sizes;
        for (const auto& [name, count] : counts) sizes.push_back(count);
        std::ranges::sort(sizes);
        EXPECT_EQ(sizes, (std::vector{1, 3, 3}));
        EXPECT_FALSE(counts.contains(HeroName::Default));
    }

    Level().UpgradeHeroBarrelsCount = 1;
    Barrels->FillUpgradeRewards();
    const HeroName last = Barrels->Rewards().UpgradeRewards().front();
    // A pool of one is asked four times and keeps answering, so drawing does not use up the last
    // entry.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Barrels->Rewards().GetRandomHeroUpgradeReward(), last);
}

TEST_F(BarrelsFactoryTest, APriorityHeroIsUpgradedFirstUntilItsUpgradeIsDone) {
    Hero& eli = AddUnit(HeroName::Eli, 10);
    AddUnit(HeroName::Simon, 10);
    Level().PriorityUpgradeHeroes = {HeroName::Aizek, HeroName::Eli, HeroName::Simon};
    // With no upgrades in the pool, the answers below can come only from the priority list. Aizek
    // heads it but is not in the squad, so Eli is next.
    Level().UpgradeHeroBarrelsCount = 0;
    Barrels->FillUpgradeRewards();
    EXPECT_EQ(Barrels->Rewards().GetRandomHeroUpgradeReward(), HeroName::Eli);
    eli.UpgradeProgression->Upgrade();
    EXPECT_EQ(Barrels->Rewards().GetRandomHeroUpgradeReward(), HeroName::Simon);

    // The hero is chosen when the barrel is made, and the level's own record keeps its name.
    BarrelItem item = Item(BarrelRewardType::HeroUpgrade);
    item.Rewards[0].UpgradesCount = 1;
    Barrel& barrel = Barrels->Create(item, {0, 0, 40});
    EXPECT_EQ(item.Rewards[0].HeroName, HeroName::Default);
    // Breaking the barrel pays the upgrade to Simon, the hero chosen at creation, since Eli's is
    // already done.
    barrel.Die();
    EXPECT_EQ(Squad().GetHeroByName(HeroName::Simon)->UpgradeProgression->Current(), 1);
}

TEST_F(BarrelsFactoryTest, ABlastHurtsTheEnemiesNearItButNoBoss) {
    Global<Content>().AddText("templates/test/enemy",
                              "layer: Enemy\nbattle::Enemy: {}\nHealth: {}\n"
                              "CapsuleCollider: {radius: 0.5, height: 2, centre: [0, 1, 0]}");
    const auto enemy = [&](Vec3 at, EnemyPowerType grade) -> Enemy& {
        auto& made = Instantiate(TemplateOf<Enemy>(Content::Load<Template>("templates/test/enemy")), at, NoRotation);
        // The grade is set after the enemy is made, because one template serves all three.
        made.Grade = grade;
        made.Owner().Require<Health>().SetValue(1000);
        return made;
    };
    Enemy& near = enemy({3, 0, 40}, EnemyPowerType::Common);
    Enemy& boss = enemy({-2, 0, 40}, EnemyPowerType::Boss);
    Enemy& far = enemy({7, 0, 40}, EnemyPowerType::Elite);
    Barrel& barrel = Barrels->CreateExplosionBarrel({0, 0, 40});
    EXPECT_FLOAT_EQ(barrel.GetHealth().Value(), 5);
    Step();
    barrel.TakeDamage({.Damage = 5});
    EXPECT_FLOAT_EQ(near.HealthValue(), 500);
    // The boss stands 2 from the barrel, closer than the common enemy at 3 that lost half its
    // health, so its grade spares it. The elite at 7 is simply too far away.
    EXPECT_FLOAT_EQ(boss.HealthValue(), 1000);
    EXPECT_FLOAT_EQ(far.HealthValue(), 1000);
}

} // namespace
} // namespace greenhold::battle
