/*
 * Exercises hero upgrades, battle statistics and the road's own pieces, each on live objects with
 * the outcome read back. In the upgrade tests points go into a hero's UpgradeProgression, and a
 * HeroesUpgrade that was bound to the hero, or was given the squad's events, applies the
 * configured changes once the bar is full. The statistics tests feed damage to a
 * HeroStatisticHandler and compare its lines, sorted and with shares of the total. The last tests
 * cover the field's size, the clock and the finish trigger. An upgrade has to be bound before the
 * bar fills, which is why Bind comes ahead of the points.
 */
#include "engine/render/Renderer.h"
#include "game/battle/combat/Shields.h"
#include "game/battle/road/FieldInfo.h"
#include "game/battle/road/FinishCondition.h"
#include "game/battle/road/RoadFixture.h"
#include "game/battle/squad/HeroStatisticHandler.h"
#include "game/battle/squad/HeroUpgradeView.h"
#include "game/battle/squad/HeroesUpgrade.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold::battle {
namespace {

// Holds a HeroesUpgrade that was given a factory but no events, so a hero's upgrade is applied
// only after the test calls Bind for that hero.
class HeroUpgradesTest : public RoadFixture {
protected:
    HeroUpgradesTest() {
        // Has to be registered before the Load below can find it by path. Eli's changes are
        // written out here, so his expected numbers follow from this text; the other four come
        // from the game's own balance files, and editing those can move the numbers expected
        // below.
        Global<Content>().AddText("balance/test/upgrades", R"(type: HeroUpgradeConfigsCollection
items:
  - {heroName: Eli, stats: [{type: AttackSpeed, operation: Add, value: 2}, {type: Health, operation: Multiply, value: 2},
                            {type: CriticalChance, operation: Subtract, value: 0.05}]}
  - balance/battle/heroes/upgrades/Riruded
  - balance/battle/heroes/upgrades/Sparrow
  - balance/battle/heroes/upgrades/Simon
  - balance/battle/heroes/upgrades/Dance
)");
        // Built in the body and held as an optional because its config exists only once the text
        // above is registered.
        Upgrades.emplace(Content::Load<HeroUpgradeConfigsCollection>("balance/test/upgrades"));
        Upgrades->Initialize();
        Upgrades->SetHeroesFactory(*Factory);
    }

    std::optional<HeroesUpgrade> Upgrades;
};

TEST_F(HeroUpgradesTest, PointsFillUpToThreeAndTheUpgradeComesOnce) {
    struct Case {
        std::vector<int> Counts;
        std::vector<int> Points;
        int Upgrades;
    };
    // A point is heard as the zero-based index of the highest mark reached, once per call. A count
    // of 2 from empty is heard as 1, and a further 2 stops at the cap and is heard as 2, not 3. A
    // count of 0 still moves the bar by one, so {0, 0} gives 0 and 1. The fourth call in {1, 1, 1,
    // 1} finds the bar full and is not heard at all.
    for (const auto& [counts, points, upgrades] :
         {Case{{1, 1, 1, 1}, {0, 1, 2}, 1}, Case{{3}, {2}, 1}, Case{{0, 0}, {0, 1}, 0}, Case{{2, 2}, {1, 2}, 1}}) {
        Hero& hero = AddUnit(HeroName::Eli, 100);
        std::vector<int> heard;
        int completed = 0;
        hero.UpgradeProgression->ProgressionUpdated.Subscribe(&Own, [&](Hero&, int point) { heard.push_back(point); });
        hero.UpgradeProgression->Upgraded.Subscribe(&Own, [&] { ++completed; });
        for (const int count : counts) hero.UpgradeProgression->Increment(count);
        EXPECT_EQ(heard, points);
        EXPECT_EQ(completed, upgrades);
        EXPECT_LE(hero.UpgradeProgression->Current(), 3);
    }
}

TEST_F(HeroUpgradesTest, TheBarsMarksLightOneByOneOrTwoAtOnceAndShowTheBarAWhile) {
    // Pairs the counts with the number of marks that end up lit: {1, 2} lights one and then two
    // more, and three zeros light three because each zero counts as one.
    for (const auto& [counts, lit] :
         {std::pair{std::vector{1}, 1}, {{1, 1}, 2}, {{2}, 2}, {{1, 2}, 3}, {{0, 0, 0}, 3}}) {
        Hero& hero = AddUnit(HeroName::Eli, 100);
        auto& view = Instantiate(Content::Load<UICollection>("balance/battle/ui").HeroUpgradeView);
        view.Load(nullptr);
        // Hidden first, so that being active afterwards can only come from the points that arrive.
        view.Owner().SetActive(false);
        Upgrades->Bind(hero, view);
        ASSERT_EQ(view.PointsCount(), HeroUpgradeProgression::MaxProgression);
        for (const int count : counts) hero.UpgradeProgression->Increment(count);
        EXPECT_TRUE(view.Owner().IsActiveInHierarchy());
        for (int i = 0; i < view.PointsCount(); ++i) EXPECT_EQ(view.IsPointActivated(i), i < lit) << i;
        // By 2.1 s without a new point the bar has hidden itself.
        Play(2.1f);
        EXPECT_FALSE(view.Owner().IsActiveInHierarchy());
        // A fresh load shows every mark unlit again.
        view.Load(nullptr);
        EXPECT_FALSE(view.IsPointActivated(0));
    }
    // A fallen hero's mark lights out of sight.
    Hero& fallen = AddUnit(HeroName::Eli, 100);
    auto& view = Instantiate(Content::Load<UICollection>("balance/battle/ui").HeroUpgradeView);
    view.Owner().SetActive(false);
    Upgrades->Bind(fallen, view);
    fallen.Die();
    fallen.UpgradeProgression->Increment(1);
    EXPECT_TRUE(view.IsPointActivated(0));
    EXPECT_FALSE(view.Owner().IsActiveInHierarchy());
}

TEST_F(HeroUpgradesTest, StatsChangeAsConfiguredButTheHealthThatIsLeftStays) {
    Hero& eli = AddUnit(HeroName::Eli, 100);
    // Leaves 60 of 100, so that a rise of the maximum can be told apart from a heal.
    eli.GetHealth().TakeDamage(40);
    eli.Stats.Base.Health = 100;
    // A delay of 0.5 s is a speed of 2 a second. Adding 2 makes it 4, which is a delay of 0.25 s;
    // the configured value changes the speed and not the delay itself.
    eli.Stats.Attack.AttackDelay = 0.5f;
    eli.Stats.Attack.CriticalChance = 0.2f;
    Upgrades->Bind(eli);
    eli.UpgradeProgression->Increment(3);
    // The other two follow directly: 100 * 2 = 200 for the base health and 0.2 - 0.05 = 0.15 for
    // the critical chance.
    EXPECT_FLOAT_EQ(eli.Stats.Attack.AttackDelay, 0.25f);
    EXPECT_FLOAT_EQ(eli.Stats.Base.Health, 200);
    EXPECT_FLOAT_EQ(eli.Stats.Attack.CriticalChance, 0.15f);
    EXPECT_FLOAT_EQ(eli.GetHealth().Value(), 60);
    // Filling it again, as a developer may, applies nothing more.
    eli.UpgradeProgression->Upgrade();
    EXPECT_FLOAT_EQ(eli.Stats.Attack.AttackDelay, 0.25f);
}

TEST_F(HeroUpgradesTest, RirudedBringsFourHelpersAndADeadHeroGetsNothing) {
    Hero& riruded = AddUnit(HeroName::Riruded, 100);
    riruded.Stats.Base.Health = 100;
    riruded.Stats.InitialDamage = 50;
    Upgrades->Bind(riruded);
    riruded.UpgradeProgression->Upgrade();
    // Riruded himself and four helpers. He was added first and holds index 0, so the loop starts
    // at 1.
    ASSERT_EQ(Squad().Heroes().size(), 5u);
    for (int i = 1; i < 5; ++i) {
        const Hero& helper = Squad().Item(i);
        // Of Riruded's health after his upgrade's own 1.2 times.
        EXPECT_FLOAT_EQ(helper.GetHealth().MaxValue(), 46.8f);
        EXPECT_FLOAT_EQ(helper.GetHealth().Value(), 46.8f);
        EXPECT_FLOAT_EQ(helper.Stats.Attack.Damage, 13.649999f);
    }

    Hero& sparrow = AddUnit(HeroName::Sparrow, 100);
    Upgrades->Bind(sparrow);
    // Dies after Bind but before the bar fills, so being bound is not enough: the hero must be
    // alive when the upgrade completes.
    sparrow.Die();
    sparrow.UpgradeProgression->Upgrade();
    EXPECT_EQ(sparrow.Statistic->HealthHealed, 0);
}

TEST_F(HeroUpgradesTest, WithTheEventsItFindsEachFilledHeroOnceAndPassesOverTheDead) {
    // Given the squad's events as well as the factory, this one needs no Bind call. It is
    // initialized before the first unit is added.
    HeroesUpgrade upgrades(Content::Load<HeroUpgradeConfigsCollection>("balance/test/upgrades"), &Heroes, &*Factory);
    upgrades.Initialize();
    Hero& riruded = AddUnit(HeroName::Riruded, 100);
    Hero& sparrow = AddUnit(HeroName::Sparrow, 100);
    riruded.UpgradeProgression->Increment(3);
    // Riruded, Sparrow and the four helpers.
    EXPECT_EQ(Squad().Heroes().size(), 6u);
    sparrow.Die();
    sparrow.UpgradeProgression->Increment(3);
    AddUnit(HeroName::Eli, 100).UpgradeProgression->Increment(3);
    // Still 6: Sparrow's death took one away and Eli added one. Had Riruded's upgrade run again
    // when another hero's bar filled, four more helpers would stand here.
    EXPECT_EQ(Squad().Heroes().size(), 6u);
    EXPECT_EQ(sparrow.Statistic->HealthHealed, 0);
}

TEST_F(HeroUpgradesTest, SparrowHealsTheSquadAndCountsOnlyWhatWasMissing) {
    Hero& sparrow = AddUnit(HeroName::Sparrow, 100);
    Hero& hurt = AddUnit(HeroName::Default, 100);
    hurt.GetHealth().TakeDamage(30);
    // Read before the upgrade, since the check below is relative to it.
    const float damage = hurt.Stats.Attack.Damage;
    Upgrades->Bind(sparrow);
    sparrow.UpgradeProgression->Upgrade();
    EXPECT_FLOAT_EQ(hurt.GetHealth().Value(), 100);
    EXPECT_FLOAT_EQ(hurt.Stats.Attack.Damage, damage * 1.1f);
    // The hurt unit lacked 30 and Sparrow lacked nothing, so 30 is the whole sum; health that was
    // already full adds nothing to the statistic.
    EXPECT_FLOAT_EQ(sparrow.Statistic->HealthHealed, 30);
}

TEST_F(HeroUpgradesTest, SimonShieldsHimselfAndDanceShieldsEveryoneAndHitsHarder) {
    Hero& simon = AddUnit(HeroName::Simon, 100);
    Hero& other = AddUnit(HeroName::Default, 100);
    simon.Stats.Base.Health = 100;
    other.Stats.Base.Health = 100;
    Upgrades->Bind(simon);
    simon.UpgradeProgression->Upgrade();
    EXPECT_TRUE(simon.Shield->IsActive());
    EXPECT_FALSE(other.Shield->IsActive());
    simon.TakeDamage(10);
    // Of the 10 damage 8 gets through, so the shield's armour takes a fifth of the blow.
    EXPECT_FLOAT_EQ(simon.GetHealth().Value(), 92);

    Hero& dance = AddUnit(HeroName::Dance, 100);
    // Taken after Simon's upgrade and before Dance's, so the factor of 1.3 is Dance's alone.
    const float damage = other.Stats.Attack.Damage;
    Upgrades->Bind(dance);
    dance.UpgradeProgression->Upgrade();
    EXPECT_TRUE(other.Shield->IsActive());
    EXPECT_FLOAT_EQ(other.Stats.Attack.Damage, damage * 1.3f);
    // Armour 1 takes the whole hit while the shield lasts.
    other.TakeDamage(30);
    EXPECT_FLOAT_EQ(other.GetHealth().Value(), 100);
}

TEST_F(HeroUpgradesTest, EveryNamedHeroHasOneUpgradeInContent) {
    // Uses the game's real upgrade list in place of the fixture's test one, so a hero added to the
    // heroes collection is covered here without touching the test.
    HeroesUpgrade upgrades(Content::Load<HeroUpgradeConfigsCollection>("balance/battle/heroes/upgrade-configs"));
    upgrades.Initialize();
    for (const HeroInfo* hero : Content::Load<HeroesInfoCollection>("balance/heroes/collection")) {
        Hero& unit = AddUnit(hero->Name, 100);
        upgrades.Bind(unit);
        EXPECT_NO_THROW(unit.UpgradeProgression->Upgrade()) << EnumName(hero->Name);
        // Takes the unit out of the squad before the next hero joins it.
        unit.Die();
    }
}

// Feeds the handler hand-made statistics, with no squad or factory involved, so the totals are
// exactly what a test puts in.
class HeroStatisticsTest : public EngineTest {
protected:
    void Count(HeroName name, float dealt, float received = 0) {
        // Each statistic is allocated on its own because the handler is given a reference to it;
        // growing the vector moves the pointers but not the statistics.
        auto& statistic = _statistics.emplace_back(std::make_unique<HeroGameplayStatistic>());
        statistic->AddDealtDamage(dealt);
        statistic->AddReceivedDamage(received);
        Handler.Add(name, Own, *statistic);
    }

    HeroStatisticHandler Handler{Content::Load<HeroesInfoCollection>("balance/heroes/collection")};

private:
    std::vector<std::unique_ptr<HeroGameplayStatistic>> _statistics;
};

// The damage adds up to 500: 10.7 + 289.3 = 300 for the two default units, 120 for Simon and 80
// for Eli. That gives shares of 0.6, 0.24 and 0.16. Simon precedes Eli although he was added
// later, because named heroes are sorted by damage, while the default line stays last even with
// the largest share.
TEST_F(HeroStatisticsTest, NamedHeroesComeFirstAndEveryDefaultUnitSharesOneLine) {
    Count(HeroName::Default, 10.7f, 5);
    Count(HeroName::Eli, 80);
    Count(HeroName::Default, 289.3f);
    Count(HeroName::Simon, 120, 15);
    const auto results = Handler.GetStatistic();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].IsHero);
    EXPECT_EQ(results[0].DamageDealt.Value, 120);
    EXPECT_FLOAT_EQ(results[0].DamageDealt.Progression, 0.24f);
    EXPECT_EQ(results[0].Icon,
              Content::Load<HeroesInfoCollection>("balance/heroes/collection")[HeroName::Simon].Icons.Head);
    EXPECT_EQ(results[1].DamageDealt.Value, 80);
    EXPECT_FLOAT_EQ(results[1].DamageDealt.Progression, 0.16f);
    EXPECT_FALSE(results[2].IsHero);
    EXPECT_EQ(results[2].DamageDealt.Value, 300);
    EXPECT_FLOAT_EQ(results[2].DamageDealt.Progression, 0.6f);
    // The default units took 5 of the 20 received in all.
    EXPECT_FLOAT_EQ(results[2].DamageReceived.Progression, 0.25f);
    // Nobody healed, so the total is 0 and the share must come out as 0 and not as the result of a
    // division by zero.
    for (const auto& result : results) EXPECT_EQ(result.HealthHealed.Progression, 0);
}

TEST_F(HeroStatisticsTest, CompanionsCountInTheWholeButNeverLeadANamedHero) {
    Count(HeroName::Eli, 10);
    auto dog = std::make_unique<HeroGameplayStatistic>();
    dog->AddDealtDamage(90);
    Handler.Add(AdditionalHeroName::BuddyDog, Own, *dog);
    const auto results = Handler.GetStatistic();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].IsHero);
    // Eli's 10 out of 100, the dog's 90 included. His line still comes first, ahead of the larger
    // one.
    EXPECT_FLOAT_EQ(results[0].DamageDealt.Progression, 0.1f);
    const auto companions = Handler.GetAdditionalStatistic();
    ASSERT_EQ(companions.size(), 1u);
    // Among the companions alone the dog did everything, so here the share is 90 of 90 and not 90
    // of 100.
    EXPECT_FLOAT_EQ(companions[0].DamageDealt.Progression, 1);
}

using SquadStatisticsTest = RoadFixture;

TEST_F(SquadStatisticsTest, EveryUnitThatTheSquadHeldCountsOnceTheDeadToo) {
    HeroStatisticHandler handler(Content::Load<HeroesInfoCollection>("balance/heroes/collection"), &*Factory);
    Hero& eli = AddUnit(HeroName::Eli, 100);
    Hero& unit = AddUnit(HeroName::Default, 100);
    // The handler already learns of units through the factory, as the default unit below shows by
    // being counted without an Add. Adding Eli by hand as well must not double him.
    handler.Add(eli);
    eli.Statistic->AddDealtDamage(30);
    unit.Statistic->AddDealtDamage(10);
    unit.Die();
    const auto results = handler.GetStatistic();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].DamageDealt.Value, 30);
    // The dead unit's 10 of 40. With Eli counted twice it would be 10 of 70.
    EXPECT_FLOAT_EQ(results[1].DamageDealt.Progression, 0.25f);
    // Asking again gives the same 30, so reading the results does not add them up anew.
    EXPECT_EQ(handler.GetStatistic()[0].DamageDealt.Value, 30);
}

// The victory screen's shield and heart are what the blows took and what was healed back: a blow that a shield soaks
// up counts only as far as it reached the hero.
TEST_F(SquadStatisticsTest, WhatABlowTakesIsCountedAsFarAsItReachesTheHero) {
    HeroStatisticHandler handler(Content::Load<HeroesInfoCollection>("balance/heroes/collection"), &*Factory);
    Hero& eli = AddUnit(HeroName::Eli, 100);
    handler.Add(eli);
    eli.TakeDamage(12);
    // The first blow met no shield and counts in full. Armour of 0.5 halves the next one, so 12 +
    // 5 = 17 is received.
    eli.Shield->AddShield({.Health = 100, .Armor = 0.5f});
    eli.TakeDamage(10);
    const auto results = handler.GetStatistic();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].DamageReceived.Value, 17);
    EXPECT_FLOAT_EQ(results[0].DamageReceived.Progression, 1);
}

using BattleFieldTest = RoadFixture;

TEST_F(BattleFieldTest, TheFieldIsItsZonesSizeAndTheClockCountsWholeSeconds) {
    Object& field = Spawn(
        "FieldInfo: {zone: Zone}\nchildren: {Zone: {scale: [12, 1, 300], "
        "Renderer: {model: models/battle/gate-panel}}}");
    const auto& info = field.Require<FieldInfo>();
    // The size is measured on the drawn zone in world units, so the model's own extent counts
    // along with the scale.
    const Vec3 panel = field.Find("Zone")->Require<Renderer>().WorldBox().Size();
    EXPECT_FLOAT_EQ(info.Width(), panel.x);
    EXPECT_FLOAT_EQ(info.Distance(), panel.z);
    // Guards against taking the scale for the width: the scale alone would give 12.
    EXPECT_GT(info.Width(), 12 * 4);

    Object& clock = Spawn("PlaytimeTimer: {text: .}\nText: {}");
    const auto shown = [&] { return clock.Require<Text>().GetText(); };
    clock.Require<PlaytimeTimer>().Activate();
    EXPECT_EQ(shown(), "0");
    Play(1.01f);
    EXPECT_EQ(shown(), "1");
    // Brings the clock to 59.01 s, just past a whole second, so the rounding down is not left to a
    // frame's length.
    Play(58);
    EXPECT_EQ(shown(), "59");
    // The next run counts from 0, alone.
    clock.Require<PlaytimeTimer>().Activate();
    EXPECT_EQ(shown(), "0");
    Play(1.01f);
    // A first run still counting would have reached 60 by now.
    EXPECT_EQ(shown(), "1");
}

TEST_F(BattleFieldTest, AFinishTellsOnceUntilItIsSwitchedOnAgain) {
    auto& finish =
        Instantiate(TemplateOf<FinishBattleTrigger>(Content::Load<Template>("templates/battle/road/finish-trigger")));
    int entered = 0;
    finish.Entered.Subscribe(&Own, [&] { ++entered; });
    Hero& first = AddUnit(HeroName::Default, 10);
    Hero& second = AddUnit(HeroName::Default, 10);
    // Has a collider but no hero, so its touch is not an entry.
    Object& stranger = Spawn("BoxCollider: {isTrigger: true}");
    Touch(finish, stranger);
    Touch(finish, first.Owner());
    Touch(finish, second.Owner());
    EXPECT_EQ(entered, 1);
    // Switching the object off and on arms the trigger again. The second hero, whose earlier touch
    // was ignored, is then counted.
    finish.Owner().SetActive(false);
    finish.Owner().SetActive(true);
    Touch(finish, second.Owner());
    EXPECT_EQ(entered, 2);
}

} // namespace
} // namespace greenhold::battle
