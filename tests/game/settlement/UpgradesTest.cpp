/*
 * Plays the survivors' upgrade window through scripted taps and also drives the upgrades service
 * directly, then checks stored water, the workers' resulting values and the next price. The tests
 * share one fixture, whose helpers read prices and values from the balance table, so expectations
 * follow the table instead of repeating its numbers. Levels are stored from zero while the window
 * shows them from one: stored level 1 reads "Lvl 2" and uses Values[1].
 */
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/upgrades/UpgradesWindow.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using enum SurvivorUpgradeType;

class UpgradesTest : public TownTest {
protected:
    SurvivorsUpgrades& Upgrades() { return Get<SurvivorsUpgrades>(); }
    // The type must have a row in the table, as the search result is dereferenced directly.
    const HeroUpgrade& Row(SurvivorUpgradeType type) {
        return *std::ranges::find(Get<HeroUpgradesTable>().Upgrades, type, &HeroUpgrade::Type);
    }
    // Indexed by the level being bought, so the first purchase, from stored level 0 to 1, costs
    // Price(1).
    int Price(int level) { return Get<HeroUpgradesTable>().Prices[level]; }
    InGameSurvivor& Worker(int index) { return *Get<LocationSurvivors>().InGame[index]; }
    // The upgrade button is hidden until the purifier is bought, so the purchase has to come
    // before the tap. Levels a test wants to see on opening are set before this call.
    void OpenWith(int water) {
        Play("expect hidden UpgradeButton");
        Buy(EstateGroup::WATER_PURIFICATION);
        DismissNewFeatures();
        Stored(SupplyType::Water).PutImmediately(SupplyType::Water, water);
        Play("until visible UpgradeButton/Badge\n wait 1\n tap UpgradeButton\n until visible \"Light feet\"\n wait 1");
    }
};

TEST_F(UpgradesTest, WaterBuysALevelAndThenAnAdDoesAndBothOutlastARestart) {
    // One unit short of two levels: the first purchase leaves Price(2) - 1, so the ad button
    // replaces buying for the second.
    OpenWith(Price(1) + Price(2) - 1);
    Play(R"(expect text Survivors/Level "Lvl 1"
            expect hidden Survivors/AdButton
            tap Survivors/BuyButton
            until text Survivors/Level "Lvl 2")");
    EXPECT_EQ(Stored(SupplyType::Water).Count(), Price(2) - 1);
    EXPECT_EQ(Worker(0).MoveSpeed.ResultValue(), Row(MoveSpeed).Values[1]);

    Play(R"(tap Survivors/AdButton
            until visible AdBreak
            wait 6
            tap AdBreak/CloseButton
            until text Survivors/Level "Lvl 3")");
    // The ad raised the level without taking water.
    EXPECT_EQ(Stored(SupplyType::Water).Count(), Price(2) - 1);

    // Those who are there from the start are set up before the levels load.
    Play("restart\n until scene Main");
    EXPECT_EQ(Worker(0).MoveSpeed.ResultValue(), Row(MoveSpeed).Values[2]);
}

TEST_F(UpgradesTest, TheFirstLocationSellsTwentyLevels) {
    // Nineteen levels are already bought, so the tap buys the twentieth and the row then points to
    // the next valley.
    Upgrades().SetLevel(Row(MoveSpeed), 19);
    OpenWith(100000);
    Play("tap Survivors/BuyButton\n until visible \"More in valley 2\"");
    const auto& tab = Get<UpgradesWindow>().SurvivorsTab();
    EXPECT_EQ(tab.GetFirstUpgradeableItem()->Owner().Find("Title")->Require<Text>().GetText(), "Steady hands");
}

TEST_F(UpgradesTest, EachChangesItsOwnWorkAlsoForNewcomersAndTheDrinkComesOnTop) {
    const std::map<SurvivorUpgradeType, WorkType> changes{{WoodMiningSpeed, WorkType::GatheringWood},
                                                          {StoneMiningSpeed, WorkType::GatheringRocks},
                                                          {IronMiningSpeed, WorkType::GatheringIron},
                                                          {WaterMiningSpeed, WorkType::GatheringWater},
                                                          {BuildSpeed, WorkType::Construction}};
    int level = 1;
    for (const auto& [type, work] : changes) Upgrades().SetLevel(Row(type), ++level);
    // Added after the levels were set, so the newcomer must pick them up on joining, while
    // Worker(0) was there before they changed.
    Survivor& newcomer = Get<LocationSurvivors>().AddNewWorker(Worker(0).Soul().Data);
    Get<SurvivorsAccelerator>().Accelerate(Worker(0), false, 3);
    for (const auto& [type, work] : changes) {
        const float seconds = Row(type).Values[Upgrades().GetLevel(Row(type))];
        EXPECT_EQ(newcomer.WorkTime(work).ResultValue(), seconds);
        // The drink halves the upgraded time for the accelerated worker only; the newcomer keeps
        // the full one.
        EXPECT_EQ(Worker(0).Soul().WorkTime(work).ResultValue(), seconds / 2);
    }

    Upgrades().Upgrade(Row(MoveSpeed));
    // The five rows above hold levels 2 to 6 and MoveSpeed is now at 1, so the cheapest is a row
    // still at 0.
    EXPECT_EQ(Upgrades().GetPriceOfCheapestUpgrade(), Price(1));
    Upgrades().Upgrade(Row(PlankMiningSpeed));
    EXPECT_EQ(Upgrades().GetPriceOfCheapestUpgrade(), Price(2));
    // 2 + 3 + 4 + 5 + 6 from the loop, plus 1 each for MoveSpeed and PlankMiningSpeed.
    EXPECT_EQ(Upgrades().GetSumOfAllUpgradeLevels(), 22);
    for (const HeroUpgrade& row : Get<HeroUpgradesTable>().Upgrades) Upgrades().SetLevel(row, 39);
    // IntMax stands for nothing left to buy.
    EXPECT_EQ(Upgrades().GetPriceOfCheapestUpgrade(), IntMax);
}

} // namespace
} // namespace greenhold::settlement
