/*
 * Follows a companion of the squad through its blow, its turning and its death. The fixture builds
 * the hero, the companion and the enemies, and the tests call the attack and the damage directly
 * instead of waiting for the battle to bring them about. Events are counted through subscriptions,
 * which shows what the rest of the battle gets to hear.
 */
#include "game/battle/combat/Health.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/enemies/EnemiesFixture.h"
#include "game/battle/enemies/EnemyStates.h"
#include "game/battle/squad/AdditionalHero.h"
#include "game/battle/squad/HeroStatistics.h"

namespace greenhold::battle {
namespace {

using AdditionalHeroTest = EnemiesFixture;

TEST_F(AdditionalHeroTest, ABlowHitsEveryLivingEnemyWithinReachOnceForTheWholeAreaDamage) {
    AddHero({0, 0, -3});
    AdditionalHero& dog = AddCompanion({0, 0, 0}, 100);
    dog.LoadStats({.AoeDamage = 30});
    Enemy& near = MakeEnemy({0, 0, 1.5f});
    Enemy& aside = MakeEnemy({1, 0, 0.5f});
    Enemy& far = MakeEnemy({0, 0, 5});
    // It lies about 1.41 away, closer than the 1.5 of the near enemy, so only its death keeps it
    // out of the blow. The statistic below is therefore 2 x 30 = 60.
    Enemy& dead = MakeWalker({-1, 0, 1}, TypeId::Of<IdleEnemyState>());
    dead.TakeDamage(Hit(100));
    Step();

    dog.Attack->DealDamage();
    EXPECT_EQ(near.Health->Value(), 70);
    EXPECT_EQ(aside.Health->Value(), 70);
    EXPECT_EQ(far.Health->Value(), 100);
    EXPECT_EQ(dog.Statistic->DamageDealt, 60);
    EXPECT_FALSE(dog.Attack->IsActive);
}

TEST_F(AdditionalHeroTest, ItTurnsToItsTargetNoFurtherThanFortyFiveDegreesAndTiltsToo) {
    AddHero({0, 0, -3});
    AdditionalHero& dog = AddCompanion({0, 0, 0}, 100);
    // The enemy is about 72 degrees up from straight ahead, well past the limit, so the turn has
    // to stop at 45.
    Enemy& above = MakeEnemy({0, 3, 1});
    ASSERT_TRUE(dog.Attack->CanAttack());
    dog.Attack->Attack(above);
    EXPECT_FALSE(dog.Attack->CanAttack());
    Step(20);
    const Quat rotation = dog.Owner().Rotation();
    EXPECT_NEAR(Angle(NoRotation, rotation), 45, 0.5f);
    EXPECT_GT((rotation * Axis::Forward).y, 0.5f) << "the look is not flattened";

    dog.Attack->DealDamage();
    Step(20);
    EXPECT_NEAR(Angle(NoRotation, dog.Owner().Rotation()), 0, 0.5f) << "straight ahead once the blow is dealt";
}

TEST_F(AdditionalHeroTest, ItsShieldsAndItsFallAreReportedAsAHerosButTheBattleGoesOn) {
    AddHero({0, 0, -3});
    AdditionalHero& dog = AddCompanion({0, 0, 0}, 100);
    std::vector<std::pair<int, int>> damaged;
    int deaths = 0;
    int lost = 0;
    Get<HeroesEvents>().Damaged.Subscribe(
        &Own, [&](ISquadMember&, int blocked, int taken) { damaged.emplace_back(blocked, taken); });
    Get<HeroesEvents>().Died.Subscribe(&Own, [&](ISquadMember&) { ++deaths; });
    Squad->Lost.Subscribe(&Own, [&] { ++lost; });

    dog.TakeDamage(10.5f);
    dog.Shield->AddShield({.Health = 100, .Armor = 0.5f});
    // Armor of 0.5 splits the 9 into 4.5 blocked and 4.5 taken, and each is reported as 5, so the
    // two may add up to more than the hit. The unshielded 10.5 is reported as 11.
    dog.TakeDamage(Hit(9));
    EXPECT_EQ(damaged, (std::vector<std::pair<int, int>>{{0, 11}, {5, 5}}));

    dog.TakeDamage(Hit(1000));
    // Neither a blow after death nor a direct Die() may report the death again.
    dog.TakeDamage(Hit(10));
    dog.Die();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(Squad->AdditionalHeroes().empty());
    EXPECT_EQ(Squad->DeadAdditionalHeroes().size(), 1u);
    EXPECT_TRUE(Squad->IsAlive());
}

} // namespace
} // namespace greenhold::battle
