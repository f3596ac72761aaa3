/*
 * Follows an investment from a full store through its twelve hours to the return, first on
 * InvestSystem alone and then through the popup. Starting one empties the store, the clock command
 * moves time on, and retrieving pays five times the invested amount if there is room for it. The
 * popup tests open and close the window between changes, since the window takes its state on
 * opening.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/ads/AdsButton.h"
#include "game/offers/invest/InvestPopup.h"
#include "game/offers/invest/Investment.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/TownTest.h"

namespace greenhold {
namespace {

class InvestmentTest : public TownTest {
protected:
    InvestSystem& Invest() { return Get<InvestSystem>(); }
    void Open() {
        Get<WindowsManager>().Open(WindowKey::InvestPopup);
        Play("until visible InvestPopup/Tabs/Caps within 5\n wait 0.5");
    }
    void Close() { Play("tap InvestPopup/CloseButton\n until hidden InvestPopup within 5"); }
    std::string Shown(std::string_view path) { return Named<Text>(path).GetText(); }
    // A press needs the button both shown and interactable. GetOrAdd supplies a CanvasGroup when
    // the button has none yet, so the query does not depend on one being there.
    bool CanPressInvest() {
        Object& button = Named<AdsButton>("InvestPopup/Frame/Body/InvestButton").Owner();
        return button.IsActiveInHierarchy() && button.GetOrAdd<CanvasGroup>().Interactable;
    }
};

TEST_F(InvestmentTest, AmountsFollowTheSupplyAndOneRunsAtATimeForTwelveHours) {
    Stored(SupplyType::Wood).SetCapacity(20);
    // For wood the required amount is the store's whole capacity. Water and caps grow with the
    // water building's level and the sum of hero levels instead, and gems, at 0, cannot be
    // invested.
    EXPECT_EQ(Invest().CalculateRequiredAmount(SupplyType::Wood), 20);
    EXPECT_EQ(Invest().CalculateRequiredAmount(SupplyType::Water), 20 * Invest().GetWaterBuildingLvL());
    EXPECT_EQ(Invest().CalculateRequiredAmount(SupplyType::Caps), 100 * Invest().GetSumHeroesLvl());
    EXPECT_EQ(Invest().CalculateRequiredAmount(SupplyType::Gems), 0);

    Stored(SupplyType::Wood).PutImmediately(SupplyType::Wood, 19);
    EXPECT_FALSE(Invest().StartInvesting(SupplyType::Wood)) << "a store that is not full";
    Stored(SupplyType::Wood).PutImmediately(SupplyType::Wood, 1);
    ASSERT_TRUE(Invest().StartInvesting(SupplyType::Wood));
    EXPECT_EQ(Stored(SupplyType::Wood).Count(), 0);
    // Refilled to 20 of 20, so the refusal that follows can only come from the investment already
    // running.
    Stored(SupplyType::Wood).PutImmediately(SupplyType::Wood, 20);
    EXPECT_FALSE(Invest().CanInvest(SupplyType::Wood)) << "one at a time";

    // Eleven hours are not enough to retrieve; the twelfth, added below, completes it.
    Play("clock +11h\n wait 2");
    EXPECT_TRUE(Invest().IsInvesting(SupplyType::Wood));
    EXPECT_FALSE(Invest().RetrieveInvestment(SupplyType::Wood));
    Play("clock +1h\n wait 2");
    EXPECT_TRUE(Invest().IsInvestmentComplete(SupplyType::Wood));
    EXPECT_EQ(Invest().TotalInvestCount, 1);
}

TEST_F(InvestmentTest, APopupShowsWhatWasInvestedAndRefreshesOnEveryOpening) {
    Stored(SupplyType::Wood).SetCapacity(20);
    Stored(SupplyType::Wood).PutImmediately(SupplyType::Wood, 10);
    Open();
    EXPECT_FALSE(CanPressInvest()) << "half a store";
    Close();
    // Filled while the popup was closed: the same tab, opened again, lets it start.
    Stored(SupplyType::Wood).PutImmediately(SupplyType::Wood, 10);
    Open();
    EXPECT_TRUE(CanPressInvest());
    Close();

    ASSERT_TRUE(Invest().StartInvesting(SupplyType::Wood));
    // A bigger store since: the running investment still shows what it took, five times over.
    Stored(SupplyType::Wood).SetCapacity(500);
    Open();
    // 20 invested times five is 100. Had the popup used the present capacity of 500, it would read
    // 2500.
    EXPECT_EQ(Shown("InvestPopup/Frame/Body/Graph/End/Amount"), "100");
    // Just under twelve hours remain, which reads as 11:59 and some seconds, so only the first
    // digit is compared.
    EXPECT_TRUE(Shown("InvestPopup/Frame/Body/Timer/Time").starts_with("1")) << "of twelve hours";
    Close();
    Play("clock +12h\n wait 2");
    Open();
    EXPECT_EQ(Shown("InvestPopup/Frame/Body/Return/Amount"), "100");
    // Workers may bring wood meanwhile; the return is what the storage gains over it.
    Stored(SupplyType::Wood).SetCapacity(0);
    Play("tap InvestPopup/RetrieveButton\n wait 1");
    // With a capacity of 0 the retrieval must leave the investment as it was, so that the same
    // button pays it once there is room.
    EXPECT_EQ(Invest().GetInvestmentData(SupplyType::Wood)->InvestedAmount, 20) << "nowhere to put it: it waits";
    Stored(SupplyType::Wood).SetCapacity(500);
    const int before = Stored(SupplyType::Wood).CountWithIncoming();
    Play("tap InvestPopup/RetrieveButton\n wait 0.2");
    // Counts units still in flight, as the payment need not have landed after 0.2 seconds.
    EXPECT_EQ(Stored(SupplyType::Wood).CountWithIncoming(), before + 100);
    EXPECT_EQ(Invest().GetInvestmentData(SupplyType::Wood), nullptr);
}

TEST(InvestPopupCountdown, ShowsWholeHours) {
    using namespace std::chrono;
    EXPECT_EQ(InvestPopup::FormatRemaining(hours(12) - seconds(1)), "11:59:59");
    // Hours run past 24 rather than turning into days, and a part of a second is cut off, not
    // rounded: 999 milliseconds read as zero.
    EXPECT_EQ(InvestPopup::FormatRemaining(hours(30)), "30:00:00");
    EXPECT_EQ(InvestPopup::FormatRemaining(milliseconds(999)), "00:00:00");
}

} // namespace
} // namespace greenhold
