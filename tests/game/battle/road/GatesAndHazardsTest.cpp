/*
 * Checks what the road's gates, traps and fences do to a squad. Each test puts units of known
 * health into the squad, makes an item through its factory, and then either reports a contact with
 * Touch or calls the item directly, so that no physics has to bring the two together. The results
 * are read off health, stats and the number of heroes. Level settings are changed before an item
 * is made, because the speeds are read from items created after the change.
 */
#include "engine/ui/Image.h"
#include "game/battle/combat/DamageableObstacle.h"
#include "game/battle/road/AssetsCollection.h"
#include "game/battle/road/Gates.h"
#include "game/battle/road/Hazards.h"
#include "game/battle/road/RoadFixture.h"
#include "game/battle/squad/Movement.h"

namespace greenhold::battle {
namespace {

class GatesTest : public RoadFixture {
protected:
    // The qualified name is needed because this class has a Factory of its own, which hides the
    // fixture's factory of heroes. The base class is built first, so both optionals already hold
    // their objects here.
    GatesTest()
        : Factory(Content::Load<GatesDataCollection>("balance/battle/road/gates"), nullptr, *RoadFixture::Factory,
                  *Progression) {}

    BoostGatesContainer& Gate(BoostType type, int value, Vec3 at, GateType look = GateType::Positive) {
        GateItem item;
        item.PrefabType = look;
        item.Type = type;
        item.Value = value;
        return Factory.Create(item, at);
    }
    static BoostGate& FirstGate(const BoostGatesContainer& container) { return *container.Variants().front(); }
    static std::string Text(const BoostGatesContainer& container) {
        return FirstGate(container).Owner().Find("Sign/Text")->Require<greenhold::Text>().GetText();
    }
    static std::string Icon(const BoostGatesContainer& container) {
        return FirstGate(container).Owner().Find("Sign/Icon")->Require<Image>().GetSprite()->Path();
    }
    // Gates judge the squad's side by where its units are, so the test moves their container and
    // leaves the squad's own object alone.
    void SquadAt(float x) { Squad().UnitsContainer()->SetPosition({x, 0, 0}); }

    GatesFactory Factory;
};

TEST_F(GatesTest, AGateShowsItsSignedValueAndAZeroLooksNegative) {
    struct Case {
        int Value;
        const char* Text;
        const char* Icon;
    };
    // The look is Positive in all three cases, so the icon follows the value. Zero is written with
    // a plus but takes the icon of a loss.
    for (const auto& [value, text, icon] :
         {Case{5, "+5% damage", "icons/battle/damage-up"}, Case{-5, "-5% damage", "icons/battle/damage-down"},
          Case{0, "+0% damage", "icons/battle/damage-down"}}) {
        const auto& gate = Gate(BoostType::AttackDamage, value, {3, 0, 40});
        EXPECT_EQ(Text(gate), text);
        EXPECT_EQ(Icon(gate), icon);
    }
}

TEST_F(GatesTest, OfAPairOnlyTheSideTheSquadIsOnAppliesAndBothAreSpent) {
    Hero& unit = AddUnit(HeroName::Default, 100);
    std::vector<GateType> entered;
    Gates.Entered.Subscribe(&Own, [&](GateType type) { entered.push_back(type); });
    auto& left = Gate(BoostType::AddUnit, 3, {-3, 0, 40});
    // A difference of 0.05 in z still makes the two gates a pair, each the other's sibling.
    auto& right = Gate(BoostType::TakeDamage, 20, {3, 0, 40.05f}, GateType::Negative);
    EXPECT_EQ(left.Sibling(), &right);
    EXPECT_EQ(right.Sibling(), &left);

    SquadAt(-0.5f);
    // The squad's target box reaches far ahead of it, and the gates wait for its units.
    Touch(right, *Squad().Owner().Find("Picker"));
    EXPECT_TRUE(right.IsActive());
    Touch(right, unit.Owner());
    // The left gate is entered directly after the touch on its sibling, and its boost still counts
    // once: 1 + 3 gives 4 heroes, not 7. The right gate's 20 damage never lands, since the squad
    // stands at x -0.5.
    left.Enter(Squad());
    EXPECT_EQ(Squad().Heroes().size(), 4u);
    EXPECT_FLOAT_EQ(unit.GetHealth().Value(), 100);
    EXPECT_THAT(entered, testing::ElementsAre(GateType::Positive));
    Step();
    // The gate that applied is destroyed with the step, while its sibling still exists and is
    // merely switched off.
    EXPECT_FALSE(Factory.Gates()[0]);
    EXPECT_TRUE(Factory.Gates()[1]);
    EXPECT_FALSE(right.IsActive());
}

TEST_F(GatesTest, ALoneGateIsMissedUnlessTheSquadsSpanOverlapsIt) {
    Hero& unit = AddUnit(HeroName::Default, 100);
    const float chance = unit.Stats.CriticalChance();
    // Two gates on the same side, 0.1 apart, do not become a pair.
    auto& first = Gate(BoostType::CriticalChance, 10, {3, 0, 10});
    auto& second = Gate(BoostType::CriticalChance, 10, {3, 0, 10.1f});
    EXPECT_EQ(first.Sibling(), nullptr);
    EXPECT_EQ(second.Sibling(), nullptr);
    // The gate spans x from 0.5 to 5.5; the squad is 3 wide.
    SquadAt(-1.1f);
    // Half the squad's width is 1.5, so at x -1.1 its right edge is at 0.4, short of the gate's
    // 0.5, and the gate stays. At -0.9 the edge is at 0.6 and the boost applies.
    first.Enter(Squad());
    EXPECT_TRUE(first.IsActive());
    SquadAt(-0.9f);
    first.Enter(Squad());
    EXPECT_FALSE(first.IsActive());
    EXPECT_FLOAT_EQ(unit.Stats.CriticalChance(), chance + 0.1f);
}

TEST_F(GatesTest, BoostsChangeTheSquadByTheirValue) {
    // Both heroes come from the same default unit and differ in name, which decides below who may
    // be taken away.
    Hero& eli = AddUnit(HeroName::Eli, 100);
    Hero& unit = AddUnit(HeroName::Default, 100);
    const float damage = eli.Stats.Damage();
    SquadAt(3);
    Gate(BoostType::AttackDamage, 20, {3, 0, 40}).Enter(Squad());
    EXPECT_FLOAT_EQ(eli.Stats.Damage(), damage * 1.2f);
    Gate(BoostType::TakeDamage, 15, {3, 0, 50}).Enter(Squad());
    EXPECT_FLOAT_EQ(unit.GetHealth().Value(), 85);
    // Fewer wounds heal, but no further than full health.
    Gate(BoostType::TakeDamage, -10, {3, 0, 55}).Enter(Squad());
    EXPECT_FLOAT_EQ(unit.GetHealth().Value(), 95);
    Gate(BoostType::TakeDamage, -10, {3, 0, 57}).Enter(Squad());
    EXPECT_FLOAT_EQ(unit.GetHealth().Value(), 100);
    // Three are to go, but there is just one plain unit. It leaves, and the named hero stays.
    Gate(BoostType::AddUnit, -3, {3, 0, 60}).Enter(Squad());
    EXPECT_THAT(Squad().Heroes(), testing::ElementsAre(&eli));
}

TEST_F(GatesTest, GatesMoveWithTheRoadUnlessTheSquadRunsPastThem) {
    Level().RunDirection = SquadRunDirection::Forward;
    // A squad that runs forward comes to the gates by itself, so they stand still.
    EXPECT_EQ(Gate(BoostType::AddUnit, 1, {3, 0, 40}).Owner().Require<ForwardMovement>().MoveSpeed(), 0);
    Level().RunDirection = SquadRunDirection::InPlace;
    Level().Multipliers.GatesSpeed = 1.5f;
    // The road's -8 times 1.5 gives -12.
    EXPECT_FLOAT_EQ(Gate(BoostType::AddUnit, 1, {3, 0, 60}).Owner().Require<ForwardMovement>().MoveSpeed(), -12);
    Level().MovementSpeedOverrides[LevelItemType::Gate] = 3;
    // An override is taken as it stands: neither the multiplier nor the road's direction touches
    // it.
    EXPECT_FLOAT_EQ(Gate(BoostType::AddUnit, 1, {3, 0, 80}).Owner().Require<ForwardMovement>().MoveSpeed(), 3);
}

class HazardsTest : public RoadFixture {
protected:
    const AssetsCollection& Assets() { return Content::Load<AssetsCollection>("balance/battle/assets"); }
};

TEST_F(HazardsTest, ATrapHurtsEachMemberOnceByAQuarterOfItsOwnMaximum) {
    TrapsFactory traps(Assets(), nullptr, *Progression);
    Trap& trap = traps.Create({0, 0, 40});
    EXPECT_FLOAT_EQ(trap.Owner().Require<ForwardMovement>().MoveSpeed(), -8);
    Hero& first = AddUnit(HeroName::Default, 100);
    Hero& second = AddUnit(HeroName::Default, 40);
    Touch(trap, first.Owner());
    Touch(trap, second.Owner());
    // A second touch by the same hero costs nothing more, so 100 ends at 75 and not lower. The
    // other hero loses 10 of its 40.
    Touch(trap, first.Owner());
    EXPECT_FLOAT_EQ(first.GetHealth().Value(), 75);
    EXPECT_FLOAT_EQ(second.GetHealth().Value(), 30);

    Level().RunDirection = SquadRunDirection::Forward;
    EXPECT_EQ(traps.Create({0, 0, 60}).Owner().Require<ForwardMovement>().MoveSpeed(), 0);
}

TEST_F(HazardsTest, AFenceIsAsStrongAsTheSquadAndBreaksOnTheHeroWhoRunsIntoIt) {
    FencesFactory fences(nullptr, *Factory, nullptr, nullptr);
    fences.Initialize();
    Hero& toucher = AddUnit(HeroName::Default, 200);
    Hero& weak = AddUnit(HeroName::Default, 20);
    Hero& strong = AddUnit(HeroName::Default, 500);
    // A seventh of the squad's power.
    const float power = Squad().PowerInfo().TotalBattlePower;
    // With no power the fence would have no health either, and the comparison below would prove
    // nothing.
    ASSERT_GT(power, 0);
    DamageableObstacle& fence = fences.Create(Assets().Fence, {0, 0, 40});
    EXPECT_FLOAT_EQ(fence.GetHealth().Value(), power / 7);

    Touch(fence, toucher.Owner());
    // The hero who touches loses 30 % of its maximum, 60 of 200, and the others lose half of that
    // amount, 30 each. That is more than the weak one has.
    EXPECT_FLOAT_EQ(toucher.GetHealth().Value(), 140);
    EXPECT_FALSE(weak.IsAlive());
    EXPECT_FLOAT_EQ(strong.GetHealth().Value(), 470);
    EXPECT_FALSE(fence.IsAlive());
}

TEST_F(HazardsTest, AHeroThatTheFenceKillsStillHurtsTheRest) {
    FencesFactory fences(nullptr, *Factory, nullptr, nullptr);
    Hero& toucher = AddUnit(HeroName::Default, 10);
    // This leaves 2 of 10, less than the 3 that the fence takes. The others still lose half of the
    // full 3, not of the 2 that were left: 100 - 1.5 = 98.5.
    toucher.GetHealth().TakeDamage(8);
    Hero& other = AddUnit(HeroName::Default, 100);
    EXPECT_TRUE(fences.TryDealDamageToSquad(toucher.Owner().Require<Collider>()));
    EXPECT_FALSE(toucher.IsAlive());
    EXPECT_FLOAT_EQ(other.GetHealth().Value(), 98.5f);
    // A collider that belongs to no hero deals nothing, and the call says so by returning false.
    Object& stranger = Spawn("BoxCollider: {isTrigger: true}");
    EXPECT_FALSE(fences.TryDealDamageToSquad(stranger.Require<Collider>()));
}

} // namespace
} // namespace greenhold::battle
