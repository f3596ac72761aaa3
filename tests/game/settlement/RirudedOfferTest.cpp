/*
 * Takes Riruded's special offer through its life in a played town: she comes after six battles, a
 * countdown of ten hours starts, and the offer ends when it runs out or she is bought. The offer
 * system holds the countdown, and the button in the main panel, the popup and the card in the
 * heroes shop have to agree with it. Restarts, kills and clock jumps check what is saved. Most
 * tests begin with SheComes, which brings the game to the moment her offer opens.
 */
#include "engine/ui/Rect.h"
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
    // Gems still on their way to the storage are included, so a payment counts before it has
    // landed.
    int Gems() { return Stored(SupplyType::Gems).CountWithIncoming(); }
    Object& HudButton() { return Named<RirudedOfferPopupButton>("MainPanel/LeftBar/RirudedOfferButton").Owner(); }
    // True only if the object and all its parents are active, so a button inside a closed popup
    // does not show. A path that leads nowhere counts as not shown.
    bool Shows(std::string_view path) {
        Object* object = Global<World>().FindObject(path, Inactive::Include);
        return object && object->IsActiveInHierarchy();
    }
    Rect& Icon() { return Named<Rect>("RirudedOfferPopup/Frame/Body/Rewards/Hero/Figure"); }
    // Six battles won: she comes, her offer is on sale and its countdown starts.
    void SheComes() {
        // The walkthroughs are skipped before the battle level is set, and the popups about new
        // features dismissed after it. One test has already skipped both walkthroughs when it
        // calls this, so skipping has to bear repeating.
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
    // The tolerance of 0.01 hours is 36 seconds, room for the time played since she came.
    EXPECT_NEAR(Hours(System().GetRemainingTime()).count(), 10, 0.01);
    EXPECT_TRUE(HudButton().IsActive());
}

// A countdown that was running as the game closed is watched again as it loads: its button goes as it ends.
TEST_F(RirudedOfferTest, ALoadedRunningCountdownStillEndsItsButton) {
    SheComes();
    // Nine of the ten hours pass while the game is closed, leaving a little under one; the clock
    // jump of an hour below then takes it past the end.
    Play("restart +9h\n until scene Main\n wait 2");
    ASSERT_TRUE(System().IsTimerActive());
    EXPECT_TRUE(HudButton().IsActive());
    int expired = 0;
    // Subscribed while the loaded countdown still runs. Two seconds are played after the jump, so
    // an end announced on every frame would count more than once.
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

// Each part is padded to two digits. Whole days are dropped, so 25 hours and a second read as one
// hour and a second, and nothing left is written in a form of its own, with colons and no letters.
TEST_F(RirudedOfferTest, TheCountdownShowsHoursMinutesAndSecondsWrappingAtADay) {
    EXPECT_EQ(RirudedOfferPopup::FormatRemaining(0ms), "00:00:00");
    EXPECT_EQ(RirudedOfferPopup::FormatRemaining(9h + 5min + 7s), "09h 05m 07s");
    EXPECT_EQ(RirudedOfferPopup::FormatRemaining(25h + 1s), "01h 00m 01s");
}

TEST_F(RirudedOfferTest, BuyingHerPaysOnceAcrossAKillAndEndsHerOffer) {
    SheComes();
    const int gems = Gems();
    // The answer is set beforehand, so the purchase goes through without the confirmation that the
    // heroes shop test has to tap.
    Store().Answer = LocalStoreAnswer::Buy;
    Offers().PurchaseOffer(System().TargetOffer());
    // Killed at once after the store's answer: what the store owes is paid on the next start, and only once.
    Play("wait 0.1\n kill\n until scene Main\n wait 1");
    EXPECT_TRUE(Get<HeroesStorage>().IsUnlocked(HeroName::Riruded));
    EXPECT_EQ(Gems(), gems + 300);
    // A second kill shows that the payment itself was saved: were the debt still open, this start
    // would add another 300.
    Play("kill\n until scene Main\n wait 1");
    EXPECT_EQ(Gems(), gems + 300);
    EXPECT_FALSE(Offers().IsOfferAvailable(System().TargetOffer()));
    EXPECT_FALSE(HudButton().IsActive());
    // Inactive objects are included in the search, because her body is expected to be there but
    // switched off.
    EXPECT_FALSE(Ref(Global<World>().FindObject("Traders/Riruded/Body", Inactive::Include))->IsActive());
}

// Her popup as she first comes closes by sending her icon into her button; opened again it has her icon in its place,
// and closes as other popups do.
TEST_F(RirudedOfferTest, ClosedAsSheFirstComesHerIconFliesIntoHerButton) {
    SheComes();
    Play("until visible RirudedOfferPopup/BuyButton within 10\n wait 0.5");
    Rect& icon = Icon();
    // The flight takes the icon out of its parent, so the parent tells later whether the icon is
    // back in place and whether a flight has begun.
    Object* const home = icon.Owner().Parent();
    const Vec3 start = icon.Owner().Position();
    const Vec3 button = HudButton().Position();
    // The second tap comes 0.1 seconds into the flight. After 1.1 more the icon should have
    // arrived, with the popup still open.
    Play("tap RirudedOfferPopup/Frame/CloseButton\n wait 0.1\n tap RirudedOfferPopup/Frame/CloseButton\n wait 1.1");
    EXPECT_LT(glm::distance(icon.Owner().Position(), button), 1.f) << "a second tap does not cut the flight short";
    EXPECT_TRUE(Shows("RirudedOfferPopup")) << "it stays over her button a while";
    Play("until hidden RirudedOfferPopup within 5");

    Play("tap MainPanel/RirudedOfferButton\n until visible RirudedOfferPopup/BuyButton within 5\n wait 0.5");
    EXPECT_EQ(icon.Owner().Parent(), home);
    EXPECT_LT(glm::distance(icon.Owner().Position(), start), 1.f);
    Play("tap RirudedOfferPopup/Frame/CloseButton\n wait 0.2");
    EXPECT_EQ(icon.Owner().Parent(), home) << "opened by a tap, it closes without a flight";
    Play("until hidden RirudedOfferPopup within 5");
}

TEST_F(RirudedOfferTest, HerSkillShowsOnItsButtonAndGoesOnTheTint) {
    SheComes();
    Play("until visible RirudedOfferPopup/BuyButton within 10\n wait 0.5");
    EXPECT_FALSE(Shows("RirudedOfferPopup/Frame/Body/SkillInfo"));
    Play("tap RirudedOfferPopup/Frame/Body/Rewards/Hero/SkillButton\n wait 0.5");
    ASSERT_TRUE(Shows("RirudedOfferPopup/Frame/Body/SkillInfo"));
    Play("expect text RirudedOfferPopup/Frame/Body/SkillInfo/Heading/Label \"ON THE AIR\"");
    Play("tap RirudedOfferPopup/Frame/Body/SkillTint\n wait 0.3");
    EXPECT_FALSE(Shows("RirudedOfferPopup/Frame/Body/SkillInfo"));
    EXPECT_TRUE(Shows("RirudedOfferPopup/Frame/Body/BuyButton")) << "the tint hides her skill, not her popup";
}

// Her card leads from the heroes shop to her popup while her offer is on sale, and is gone once she is bought.
TEST_F(RirudedOfferTest, HerCardInTheHeroesShopLeadsToHerOfferWhileItIsOnSale) {
    SkipChestWalkthrough();
    SkipHeroesWalkthrough();
    Play("tap HeroesShopButton\n until visible HeroesShop within 5\n wait 0.5");
    EXPECT_FALSE(Shows("Squad/RirudedOffer")) << "not before she comes";
    Play("tap ResourcesBar/CloseButton\n until hidden HeroesShop within 5");

    SheComes();
    // Her popup opens by itself when she comes, so it is closed first; only then can the shop be
    // opened and her card tapped.
    Play(
        "until visible RirudedOfferPopup/BuyButton within 10\n wait 0.5\n tap RirudedOfferPopup/Frame/CloseButton\n"
        "until hidden RirudedOfferPopup within 5\n tap HeroesShopButton\n until visible Squad/RirudedOffer within 5\n"
        "wait 0.5\n tap Squad/RirudedOffer\n until visible RirudedOfferPopup/BuyButton within 5");
    EXPECT_FALSE(Shows("HeroesShop")) << "the shop closes for her popup";

    // No answer is set for the store here, so its confirmation appears and is tapped. The popup
    // announcing her has to be dismissed by its backdrop before the shop can be opened again.
    Play(
        "tap RirudedOfferPopup/BuyButton\n until visible StoreConfirmation within 5\n tap StoreConfirmation/BuyButton\n"
        "until visible NewFeatureUnlockedPopup/Body/RirudedHero within 5\n wait 1\n tap "
        "NewFeatureUnlockedPopup/Backdrop\n"
        "until hidden NewFeatureUnlockedPopup within 5\n tap HeroesShopButton\n until visible Squad/Riruded within 5");
    EXPECT_FALSE(Shows("Squad/RirudedOffer")) << "she is one of the squad now";
}

} // namespace
} // namespace greenhold::settlement::traders
