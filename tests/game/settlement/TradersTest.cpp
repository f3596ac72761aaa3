/*
 * Plays a trader's visit in a running town, from his arrival through his offer to his leaving, and
 * checks what goods he brings. The tests reach the offer through a shared helper, then raise the
 * popup's and the ad button's events by hand, so no real ad is needed and its answer can be timed
 * against the end of the stay. The distributor holds the visiting character and the queue, and the
 * popup holds the flag of a claim under way.
 */
#include "game/core/ads/AdsButton.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/traders/TraderPopup.h"
#include "game/settlement/traders/Traders.h"
#include "support/TownTest.h"

namespace greenhold::settlement::traders {
namespace {

class TradersTest : public TownTest {
protected:
    SpecialCharactersDistributor& Distributor() { return Get<SpecialCharactersDistributor>(); }
    // Paul, standing and offering.
    SpecialCharacterPromoter& PaulOffers() {
        // The visit is brought on by building the wood store. The log line tells that he is
        // coming, not that he has arrived, so the loop below goes on polling his state second by
        // second for up to a minute.
        BuildNow("WOOD_STORAGE_1");
        Play("until log \"Paul comes to trade\" within 20");
        for (int second = 0;
             second < 60 && (!Distributor().ActiveCharacter() || Distributor().ActiveCharacter()->CurrentState() !=
                                                                     SpecialCharacterPromoter::State::Propose);
             ++second)
            Play("wait 1");
        return *Distributor().ActiveCharacter();
    }
    // The cast to a reference throws if the window under this key is of another type, so a wrong
    // popup fails the test at once.
    SpecialResourceRewardPopup& Popup() {
        return dynamic_cast<SpecialResourceRewardPopup&>(
            Get<WindowsManager>().GetWindow(WindowKey::SpecialResourceProposalRewardPopup));
    }
};

TEST_F(TradersTest, AClaimAfterTheStayEndedSendsTheTraderBackOnce) {
    SpecialCharacterPromoter& paul = PaulOffers();
    ASSERT_EQ(paul.CurrentState(), SpecialCharacterPromoter::State::Propose);
    int wentAway = 0;
    Distributor().WentAway.Subscribe(&paul, [&wentAway] { ++wentAway; });
    // Longer than the stay: he has to be leaving by himself before the claim is raised.
    Play("wait 41");
    EXPECT_EQ(wentAway, 1) << "the stay is over";
    // The ad's answer lands as he walks off.
    Popup().RewardClaimed.Raise("Wood", 40);
    // Still one: a claim that comes while he is already leaving must not send him away a second
    // time.
    EXPECT_EQ(wentAway, 1);
    Play("until log \"Paul has gone\" within 60");
    EXPECT_EQ(Distributor().ActiveCharacter(), nullptr);
    // He is back in the queue exactly once. A second departure could have put him there twice.
    EXPECT_EQ(Distributor().Queue(), std::vector<SpecialCharacterName>{SpecialCharacterName::Paul});
}

TEST_F(TradersTest, AFailedAdLeavesNoClaimUnderWay) {
    SpecialCharacterPromoter& paul = PaulOffers();
    // The popup is opened straight from the content his own provider makes, without a tap on him
    // in the world.
    Get<WindowsManager>().Open(WindowKey::SpecialResourceProposalRewardPopup,
                               paul.Owner().Require<SpecialResourceProposalContentProvider>().GetContent());
    Play("until visible SpecialResourceProposalRewardPopup/TakeButton within 5");
    AdsButton& take = Named<AdsButton>("SpecialResourceProposalRewardPopup/Frame/Body/TakeButton");
    take.AdsStarted.Raise();
    EXPECT_TRUE(Popup().IsRewardInProgress);
    // False is an ad that gave no reward. The flag has to fall here, or the popup would still
    // count a claim as under way when the stay ends.
    take.AdsResult.Raise(false);
    EXPECT_FALSE(Popup().IsRewardInProgress);
    // So the end of the stay closes the popup.
    Play("until hidden SpecialResourceProposalRewardPopup within 45");
}

TEST_F(TradersTest, GoodsGrowWithTheStoresHeroesAndPlayer) {
    const SpecialCharacterRewardCount& count = Get<SpecialCharacterRewardCount>();
    // The capacities set the amounts: room for 150 wood gives 300 wood, twice as much, and 75
    // planks, half as much. Room for 40 rocks gives 20 bricks.
    Stored(SupplyType::Wood).SetCapacity(150);
    Stored(SupplyType::Rocks).SetCapacity(40);
    EXPECT_EQ(count.GetRewardValue(SupplyType::Wood), 300);
    EXPECT_EQ(count.GetRewardValue(SupplyType::WoodPlanks), 75);
    EXPECT_EQ(count.GetRewardValue(SupplyType::Bricks), 20);
    // Compared with the heroes' total level and not a fixed number, so the check holds whatever
    // heroes the town starts with.
    EXPECT_EQ(count.GetRewardValue(SupplyType::Caps), count.GetTotalHeroesLevels() * 1000);
    EXPECT_EQ(count.GetRewardValue(SupplyType::DevoCrystal), count.GetTotalHeroesLevels());
    // Water is not among the traders' goods, and its amount comes out as zero and not as an error.
    EXPECT_EQ(count.GetRewardValue(SupplyType::Water), 0);
}

} // namespace
} // namespace greenhold::settlement::traders
