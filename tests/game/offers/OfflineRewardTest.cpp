/*
 * Checks what a player is paid for time spent away: how minutes are counted and capped, how each
 * supply's rate and the player's level turn them into a reward, and that a claim pays once. The
 * first test gives a system its own data; the claim test uses the scene's system and its popup.
 * The background command stands for the time away, after which the accumulated minutes wait for a
 * claim that sets them back to 0.
 */
#include "game/core/player/Player.h"
#include "game/offers/offline/OfflineReward.h"
#include "support/TownTest.h"

namespace greenhold {
namespace {

class OfflineRewardTest : public TownTest {
protected:
    OfflineRewardSystem& Offline() { return Get<OfflineRewardSystem>(); }
    int Level() { return Get<Player>().Level(); }
};

TEST_F(OfflineRewardTest, TimeAwayIsCappedAndExtraSuppliesAreDivided) {
    OfflineRewardData data;
    data.SupplyRewardDictionary = {{SupplyType::Caps, 10}, {SupplyType::Gems, 3}, {SupplyType::Wood, 10}};
    data.ExtraSupplyTypesFilter = {SupplyType::Gems};
    data.SpecialSupplyTypesFilter = {SupplyType::Caps, SupplyType::Wood};
    Stored(SupplyType::Wood).SetCapacity(0);
    // Built over the scene's OfflineTime but with the data above, so the expected rates do not
    // depend on the game's balance.
    OfflineRewardSystem offline(data, Get<OfflineTime>(), Get<Storages>(), Get<WindowsManager>(), Get<Player>(),
                                nullptr);
    Play("background +500m");

    EXPECT_EQ(offline.AccumulatedTime(), 500);
    EXPECT_EQ(offline.CountedMinutes(), 120);
    // Wood has no storage yet, so it is left out, not shown at 0.
    const OrderedMap<SupplyType, int> expected{{SupplyType::Caps, 10 * Level() * 120},
                                               {SupplyType::Gems, 3 * Level() * 120 / 2}};
    // At level 1 that is 10 * 120 = 1200 caps and 3 * 120 / 2 = 180 gems: types in the extra
    // filter are halved, and 120 of the 500 minutes count.
    EXPECT_EQ(offline.GetAvailableRewards(), expected);
}

TEST_F(OfflineRewardTest, AClaimPaysTheMinutesOnceAndTheAdEightTimes) {
    // Thirty minutes stay below the cap, so all of them are paid.
    Play("background +30m\n until visible OfflineRewardPopup/AdButton within 10");
    const int caps = Stored(SupplyType::Caps).Count();
    const int perMinute = Offline().Data().SupplyRewardDictionary.At(SupplyType::Caps) * Level();

    Offline().ClaimReward(true);
    Play("wait 1");
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps + 8 * 30 * perMinute);
    EXPECT_EQ(Offline().AccumulatedTime(), 0);
    // A second claim, with the buttons back, has nothing to pay.
    Offline().ClaimReward(false);
    Play("wait 1");
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps + 8 * 30 * perMinute);
    EXPECT_EQ(Get<OfflineTime>().GetAccumulatedTime(), 0);
}

TEST(OfflineRewardFormat, ShowsHoursAndMinutes) {
    EXPECT_EQ(OfflineRewardSystem::FormatTime(0), "00:00:00");
    // The argument is in minutes: 135 is 2 hours and 15 minutes, and the seconds stay at 00.
    EXPECT_EQ(OfflineRewardSystem::FormatTime(135), "02:15:00");
    EXPECT_EQ(OfflineRewardSystem::FormatTime(240), "04:00:00");
}

TEST(OfflineRewardData, EachRewardedTypeIsInExactlyOneFilter) {
    OfflineRewardData data;
    data.SupplyRewardDictionary = {{SupplyType::Wood, 1}};
    // A rewarded type in no filter is rejected, in one it passes, and in both it is rejected
    // again.
    EXPECT_THROW(data.Validate(), Error);
    data.ExtraSupplyTypesFilter = {SupplyType::Wood};
    EXPECT_NO_THROW(data.Validate());
    data.SpecialSupplyTypesFilter = {SupplyType::Wood};
    EXPECT_THROW(data.Validate(), Error);
}

} // namespace
} // namespace greenhold
