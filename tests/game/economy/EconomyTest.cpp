/*
 * Checks storages, the views that show them and the estate catalogue, both as single objects built
 * in a test and as parts of the running Main scene. Storage tests construct their own Storage and
 * attach a view made from inline YAML, so the scene's stores don't disturb the counts. Estate
 * tests buy through LevelEstates, where each purchase moves the group's lead record on to the next
 * one. The last tests go through a kill and a change of location to see which state survives.
 */
#include "game/core/saves/LocationCompleter.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/StorageView.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SupplyView.h"
#include "support/GameTest.h"

#include "engine/assets/Content.h"
#include "engine/scene/Template.h"

namespace greenhold {
namespace {

using enum EstateGroup;
using enum SupplyType;

class Economy : public GameTest {
protected:
    void SetUp() override { Enter("Main"); }

    StorageView& MakeView(const std::string& yaml) {
        Global<Content>().AddText("templates/View", yaml);
        return Instantiate(Content::Load<Template>("templates/View"), Vec3(8, 0, 0), NoRotation).Require<StorageView>();
    }
    void Throw(Storage& storage) { storage.Put(Get<SuppliesFactory>().Create(Wood)); }
    void BuyLead(EstateGroup group) { Get<LevelEstates>().Buy(*Get<LevelEstates>().GetLeadRecord(group).Estate); }
    const ConstructableEstateRecord& Lead(EstateGroup group) {
        // A cast to a reference throws std::bad_cast when the group's lead is not a constructable
        // record, so a wrong group fails loudly.
        return dynamic_cast<ConstructableEstateRecord&>(Get<LevelEstates>().GetLeadRecord(group));
    }
};

TEST_F(Economy, AUnitInFlightCountsAsIncomingAndCanBeHandedOutAgain) {
    Storage backpack(Wood, 0, 2);
    backpack.SetView(MakeView("StackStorageView: {}"));
    Throw(backpack);
    Throw(backpack);
    EXPECT_EQ(backpack.CountIncoming(), 2);
    // Both units are still flying, so what is taken here is one of the incoming two: 2 with
    // incoming becomes 1, and one unit lands later.
    backpack.TryTake()->Utilize();
    EXPECT_EQ(backpack.CountWithIncoming(), 1);
    Play("wait 1");
    EXPECT_EQ(backpack.Count(), 1);
    EXPECT_EQ(backpack.CountIncoming(), 0);
}

TEST_F(Economy, AUnitSurvivesTheViewThatItWasFlyingTo) {
    Storage storage(Wood, 0, 20);
    storage.SetView(MakeView("PreparedStorageView: {}"));
    Throw(storage);
    // The view goes while the unit is on its way to it. The storage must still count that unit, as
    // it holds the supply and the view only shows it.
    Destroy(storage.View()->Owner());
    Play("wait 0.1");
    EXPECT_EQ(storage.Count(), 1);
}

TEST_F(Economy, TakingLowersAPositiveCountEvenWithoutAnItemToShow) {
    Storage storage(Wood, 2, 20);
    // With no view attached there is no item to hand over, yet the count falls from 2 to 1. The
    // later takes go through a view that has one left to give, and the second of them must stop at
    // 0 rather than go negative.
    storage.Take(5);
    EXPECT_EQ(storage.Count(), 1);
    storage.SetView(MakeView("StackStorageView: {}"));
    storage.Take(1);
    storage.Take(1);
    EXPECT_EQ(storage.Count(), 0);
}

TEST_F(Economy, APreparedViewShowsItsShareRoundedUp) {
    StorageView& view =
        MakeView("{PreparedStorageView: {items: [A, B, C, D, E]}, children: {A: {}, B: {}, C: {}, D: {}, E: {}}}");
    // Five items stand for the full capacity, and the share is rounded up. 1 of 20 is a quarter of
    // an item and shows 1; 30 of 20 would be 7.5 and is held at 5. A capacity of 0 shows none,
    // whatever the count, and IntMax checks that the arithmetic does not overflow.
    for (const auto& [count, capacity, shown] :
         {std::array{3, 5, 3}, {1, 20, 1}, {4, 0, 0}, {1, IntMax, 1}, {30, 20, 5}}) {
        Storage storage(Wood, count, capacity);
        storage.SetView(view);
        EXPECT_EQ(std::ranges::count_if(view.Owner().Children(), &Object::IsActive), shown)
            << count << " of " << capacity;
    }
}

// The estates are shared descriptions: what one scene makes of them stays in its own catalogue.
TEST_F(Economy, ACatalogueKeepsTheRunsStateAndTheLocationsLookApartFromTheSharedEstates) {
    Global<Content>().AddText("balance/test/estates", R"(
        type: EstatesTable
        gid: test
        records: [{estate: balance/estates/all/AXE_1}]
        overrides: [{estate: balance/estates/all/AXE_1, newNameKey: test_axe}])");
    Estate& axe = Content::Load<Estate>("balance/estates/all/AXE_1");
    LevelEstates& scene = Get<LevelEstates>();
    // A second catalogue beside the scene's, over the same shared Estate. Buying in one must not
    // show in the other, and the new name from the override must not reach the Estate itself.
    LevelEstates own(Content::Load<EstatesTable>("balance/test/estates"));
    own.Initialize();
    int heard = 0;
    own.StatusChanged(axe).Subscribe(&own, [&] { ++heard; });
    own.Buy(axe);
    own.Buy(axe);
    EXPECT_EQ(heard, 2) << "a purchase made again is heard again";
    EXPECT_TRUE(own.IsObtained(axe));
    EXPECT_FALSE(scene.IsObtained(axe));
    EXPECT_EQ(own.Title(axe), TextKey("test_axe"));
    EXPECT_EQ(scene.Title(axe), axe.Title());
    // Claiming takes the estate out of the obtained state and is heard as a third change.
    own.Claim(axe);
    EXPECT_FALSE(own.IsObtained(axe));
    EXPECT_EQ(heard, 3);
}

TEST_F(Economy, AGroupsLevelFollowsItsHighestRowAcrossAGap) {
    LevelEstates& estates = Get<LevelEstates>();
    estates.Buy(*estates.GetRecord("AXE_1")->Estate);
    // AXE_2 is skipped on purpose. The level is that of the highest row bought, 3, and the lead is
    // the row after it, AXE_4, but the current built record stays at AXE_1, the last one before
    // the gap.
    estates.Buy(*estates.GetRecord("AXE_3")->Estate);
    EXPECT_EQ(estates.GetGroupLevel(AXE), 3);
    EXPECT_EQ(estates.GetLeadRecord(AXE).Estate->Name(), "AXE_4");
    EXPECT_EQ(estates.GetCurrentBuiltRecord(AXE)->Estate->Name(), "AXE_1");
    EXPECT_EQ(estates.AddFunctions().at("estate_level")("axe"), 3);
    EXPECT_EQ(estates.GetGroupLevel(NONE), 0);
}

TEST_F(Economy, LevelsPastTheTableCostMoreAndSurviveAKillUnchanged) {
    const int size = Get<LevelEstates>().GetGroupSize(WOOD_STORAGE);
    // Starts at 1, so size - 1 purchases leave the table's last row as the lead, still unbought.
    for (int i = 1; i < size; ++i) BuyLead(WOOD_STORAGE);
    // A copy, not a reference, because the lead moves on with the purchases below and the kill
    // replaces the scene.
    const ConstructableEstateRecord last = Lead(WOOD_STORAGE);
    for (int i = 0; i < 3; ++i) BuyLead(WOOD_STORAGE);
    Play("wait 0.1\n kill\n until scene Main");
    // size - 1 purchases and then 3 more make size + 2. The lead is now three rows past the last
    // one of the table, and its wood costs 60 more in all while its time stays the same.
    EXPECT_EQ(Get<LevelEstates>().GetGroupLevel(WOOD_STORAGE), size + 2);
    EXPECT_EQ(Lead(WOOD_STORAGE).Supplies.At(Wood), last.Supplies.At(Wood) + 60);
    EXPECT_EQ(Lead(WOOD_STORAGE).Time, last.Time);
}

TEST_F(Economy, ToolsAndCurrenciesTravelToTheNextLocation) {
    BuyLead(AXE);
    BuyLead(CAMPFIRE);
    // The same 40 of each, so that the counts in the next location differ only by what is carried
    // over: wood is left behind, dirty water and caps come along.
    for (const SupplyType type : {Wood, DirtyWater, Caps}) Get<Storages>()[type].PutImmediately(type, 40);
    Get<LocationCompleter>().CompleteLevel();
    Play("until scene Level_2");
    EXPECT_EQ(Get<LevelEstates>().GetGroupLevel(AXE), 1);
    EXPECT_EQ(Get<LevelEstates>().GetGroupLevel(CAMPFIRE), 0);
    EXPECT_EQ(Get<Storages>()[Wood].Count(), 0);
    EXPECT_EQ(Get<Storages>()[DirtyWater].Count(), 40);
    EXPECT_EQ(Get<Storages>()[Caps].Count(), 40);
}

} // namespace
} // namespace greenhold
