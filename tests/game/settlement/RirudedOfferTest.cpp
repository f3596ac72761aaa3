#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/iap/IAPService.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/traders/RirudedOffer.h"
#include "support/TownTest.h"

namespace greenhold::settlement::traders {
namespace {

using namespace std::chrono_literals;

class RirudedOfferTest : public TownTest {
protected:
    RirudedSpecialOfferSystem& System() { return Get<RirudedSpecialOfferSystem>(); }
    OfferSystem& Offers() { return Get<OfferSystem>(); }
    LocalIAPService& Store() { return Get<LocalIAPService>(); }
    int Gems() { return Stored(SupplyType::Gems).CountWithIncoming(); }
    Object& HudButton() { return Named<RirudedOfferPopupButton>("MainPanel/RightBar/RirudedOfferButton").Owner(); }
    // Six battles won: she comes, her offer is on sale and its countdown starts.
    void SheComes() {
        SkipChestWalkthrough();
        SkipHeroesWalkthrough();
        Play("cheat battle-set-level 7\n wait 2");
        DismissNewFeatures();
        Play("wait 1");
    }
};

TEST_F(RirudedOfferTest, HerCountdownStartsWhenSheComesAndIsNotWrittenBefore) {
    EXPECT_FALSE(Offers().IsOfferAvailable(System().TargetOffer()));
    EXPECT_FALSE(System().GetTimerExpirationTime());
    Play("restart\n until scene Main");
    EXPECT_FALSE(
        Get<ISaveLoad>().HasKey(RirudedSpecialOfferSystemSaveBehaviour::TimerExpirationKey, SaveGroup::Default))
        << "no countdown, nothing written";

    SheComes();
    ASSERT_TRUE(System().IsTimerActive());
    using Hours = std::chrono::duration<double, std::ratio<3600>>;
    EXPECT_NEAR(Hours(System().GetRemainingTime()).count(), 10, 0.01);
    EXPECT_TRUE(HudButton().IsActive());
}

// A countdown that was running as the game closed is watched again as it loads: its button goes as it ends.
TEST_F(RirudedOfferTest, ALoadedRunningCountdownStillEndsItsButton) {
    SheComes();
    Play("restart +9h\n until scene Main\n wait 2");
    ASSERT_TRUE(System().IsTimerActive());
    EXPECT_TRUE(HudButton().IsActive());
    int expired = 0;
    System().OnTimerExpired.Subscribe(&System(), [&expired] { ++expired; });
    Play("clock +1h\n wait 2");
    EXPECT_FALSE(System().IsTimerActive());
    EXPECT_EQ(expired, 1);
    EXPECT_FALSE(HudButton().IsActive());
    // It runs once per save: a start after it ended does not begin another.
    Play("restart\n until scene Main\n wait 2");
    EXPECT_FALSE(System().IsTimerActive());
    EXPECT_FALSE(HudButton().IsActive());
}

TEST_F(RirudedOfferTest, TheCountdownShowsHoursMinutesAndSecondsWrappingAtADay) {
    EXPECT_EQ(RirudedOfferPopup::FormatRemaining(0ms), "00:00:00");
    EXPECT_EQ(RirudedOfferPopup::FormatRemaining(9h + 5min + 7s), "09h 05m 07s");
    EXPECT_EQ(RirudedOfferPopup::FormatRemaining(25h + 1s), "01h 00m 01s");
}

TEST_F(RirudedOfferTest, BuyingHerPaysOnceAcrossAKillAndEndsHerOffer) {
    SheComes();
    const int gems = Gems();
    Store().Answer = LocalStoreAnswer::Buy;
    Offers().PurchaseOffer(System().TargetOffer());
    // Killed at once after the store's answer: what the store owes is paid on the next start, and only once.
    Play("wait 0.1\n kill\n until scene Main\n wait 1");
    EXPECT_TRUE(Get<HeroesStorage>().IsUnlocked(HeroName::Riruded));
    EXPECT_EQ(Gems(), gems + 300);
    Play("kill\n until scene Main\n wait 1");
    EXPECT_EQ(Gems(), gems + 300);
    EXPECT_FALSE(Offers().IsOfferAvailable(System().TargetOffer()));
    EXPECT_FALSE(HudButton().IsActive());
    EXPECT_FALSE(Ref(Global<World>().FindObject("Traders/Riruded/Body", Inactive::Include))->IsActive());
}

} // namespace
} // namespace greenhold::settlement::traders
