/*
 * Runs the town with a local store and checks what purchases give, when it is written, and what a
 * kill or restart does to it. A typical test picks the store's answer, asks the offer system for a
 * purchase, lets a Play script pass time or end the game, and then compares supplies and saved
 * lists with a baseline taken before. The fixtures for passes, piggy bank and water chest build on
 * the one for offers and share its store and gem helpers. Services are looked up anew after a kill
 * or restart, so a reference taken earlier is not used beyond one.
 */
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/offers/OfferConditions.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/iap/IAPService.h"
#include "game/offers/passes/DailyPasses.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/deliveries/SuppliesDeliveryDispatcher.h"
#include "game/settlement/drops/CollectablesDropper.h"
#include "game/settlement/golem/GolemConstructor.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/offers/PiggyBank.h"
#include "game/settlement/offers/WaterChest.h"
#include "game/settlement/pets/Pets.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

// The tests count on what these products hold: the small pack pays 150 gems, the large one a card
// chest and 8000 caps. A change to either offer has to be followed in the sums below.
constexpr auto SmallPack = "bastion.ward.Tarvok.supplies_small";
constexpr auto LargePack = "bastion.ward.Tarvok.supplies_large";
constexpr auto Golem = "bastion.ward.Tarvok.golem";

// Each helper looks its service up on every call and keeps nothing, so the helpers can be used on
// both sides of a restart.
class OffersTest : public TownTest {
protected:
    OfferSystem& Offers() { return Get<OfferSystem>(); }
    LocalIAPService& Store() { return Get<LocalIAPService>(); }
    // Dereferences the lookup without a check, so the id has to be one of a known offer.
    const OfferData& Offer(std::string_view productId) { return *Offers().FindOffer(productId); }
    int Gems() { return Stored(SupplyType::Gems).CountWithIncoming(); }
    // Reads the written value and not the live storage, which tells a payment already saved from
    // one that is only counted in memory.
    int SavedGems() { return Get<ISaveLoad>().Load("Gems", 0, SaveGroup::Storages); }
    std::vector<std::string> Saved(std::string_view key) {
        // A missing key reads as an empty list, so an expectation of empty holds both for a list
        // never written and for one that was cleared.
        return Get<ISaveLoad>().Load(key, std::vector<std::string>{}, SaveGroup::IAP);
    }
};

TEST_F(OffersTest, APurchaseAskedAndConfirmedPaysOnceAndIsWrittenAtOnce) {
    const int gems = Gems();
    std::vector<std::string> events;
    // All three handlers push into one list, so the comparison below checks the order of the
    // events as well as their number.
    Offers().SomeOfferPurchased.Subscribe(&Offers(), [&](const std::string& id) { events.push_back("some " + id); });
    Offers().OnOfferPurchased.Subscribe(
        &Offers(), [&](const OfferData&, bool restore) { events.push_back(restore ? "restored" : "purchased"); });
    Offers().OnOfferUpdated.Subscribe(&Offers(), [&](const OfferData&) { events.push_back("updated"); });

    Offers().PurchaseOffer(Offer(SmallPack));
    Play("until visible StoreConfirmation\n expect visible \"Buy for $0.99? Nothing is charged in this build\"");
    EXPECT_EQ(Gems(), gems) << "nothing before the player's yes";
    Play("tap StoreConfirmation/BuyButton\n until hidden StoreConfirmation\n wait 0.1");
    EXPECT_EQ(events, (std::vector<std::string>{std::string("some ") + SmallPack, "purchased", "updated"}));
    EXPECT_EQ(Gems(), gems + 150);
    // No restart or later save comes between the payment and this check: the gems have to be in
    // the save already.
    EXPECT_EQ(SavedGems(), gems + 150);
    // The store keeps two lists: a product stays in the purchased one, and is in the owed one only
    // until the game has given its contents. Paid out, it is in the first and not in the second.
    EXPECT_EQ(Saved("iap_purchased_products"), std::vector<std::string>{SmallPack});
    EXPECT_TRUE(Saved("iap_owed_products").empty());
    // A consumable without a condition stays for sale.
    EXPECT_TRUE(Offers().IsOfferAvailable(Offer(SmallPack)));

    Play("restart\n until scene Main\n wait 0.5");
    EXPECT_EQ(Gems(), gems + 150) << "a start does not pay it again";
}

TEST_F(OffersTest, ACancelledOrFailedPurchaseGivesNothing) {
    const int gems = Gems();
    int failed = 0;
    std::vector<std::string> reasons;
    // Cancelling, a lost connection and a refusal by the store all arrive through this one event
    // and differ only in the reason.
    Store().OnPurchaseFailed.Subscribe(&Store(), [&](const std::string&, const std::string& reason) {
        ++failed;
        reasons.push_back(reason);
    });
    Offers().PurchaseOffer(Offer(SmallPack));
    // No answer has been set yet, so the store asks the player, and the first failure comes from
    // the cancel button.
    Play("until visible StoreConfirmation\n tap StoreConfirmation/CancelButton\n wait 0.2");
    Store().Connected = false;
    Offers().PurchaseOffer(Offer(SmallPack));
    Play("wait 0.2");
    // The connection comes back before the next attempt, so that the third reason is the store's
    // answer and not the connection again.
    Store().Connected = true;
    Store().Answer = LocalStoreAnswer::Fail;
    Offers().PurchaseOffer(Offer(SmallPack));
    Play("wait 0.2");
    EXPECT_EQ(failed, 3);
    EXPECT_EQ(reasons, (std::vector<std::string>{"cancelled", "no connection", "failed"}));
    EXPECT_EQ(Gems(), gems);
    EXPECT_TRUE(Store().PurchasedProducts().empty());
}

TEST_F(OffersTest, AKillBeforeOrAfterTheStoresAnswerPaysNothingTwiceAndLosesNothing) {
    const int gems = Gems();
    // Killed while the store asks: nothing was bought.
    Offers().PurchaseOffer(Offer(SmallPack));
    Play("until visible StoreConfirmation\n kill\n until scene Main\n wait 0.5");
    EXPECT_EQ(Gems(), gems);
    EXPECT_TRUE(Store().PurchasedProducts().empty());

    // Killed after the store's answer and before the game gave it: the store still owes it, and the next start pays.
    Get<ISaveLoad>().Save("iap_purchased_products", std::vector<std::string>{SmallPack}, SaveGroup::IAP);
    // Writing both lists by hand stages the moment between the store's answer and the payment:
    // bought, but still owed.
    Get<ISaveLoad>().Save("iap_owed_products", std::vector<std::string>{SmallPack}, SaveGroup::IAP);
    Play("wait 0.1\n kill\n until scene Main\n wait 0.5");
    EXPECT_EQ(Gems(), gems + 150);
    EXPECT_TRUE(Store().OwedProducts().empty());
    // The second kill shows that the cleared debt was written too. Were it cleared in memory only,
    // this start would pay again and the gems would stand at 300 above the baseline.
    Play("kill\n until scene Main\n wait 0.5");
    EXPECT_EQ(Gems(), gems + 150) << "paid once";
}

// The large pack is given in steps: its card chest is rolled first and handed to the rewards
// tracker, and the 8000 caps follow. Until the end the grant stays in the pending list with a
// count of the chests rolled, which is how a new start knows where to go on.
TEST_F(OffersTest, CardChestsPlayFirstAndAKillDuringOneLosesNeitherThemNorTheRest) {
    const int caps = Stored(SupplyType::Caps).CountWithIncoming();
    Store().Answer = LocalStoreAnswer::Buy;
    Offers().PurchaseOffer(Offer(LargePack));
    Play("wait 0.5");
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), caps) << "the chest comes before the supplies";
    ASSERT_EQ(Offers().PendingGrants().size(), 1u);
    // One chest is counted as rolled while the caps are still unpaid. After the kill this count
    // keeps the chest from being rolled a second time.
    EXPECT_EQ(Offers().PendingGrants()[0].CardsRolled, 1);
    // The chest's cards are the tracker's to pay from here, also after a kill.
    ASSERT_TRUE(Get<ChestRewardsTracker>().SaveData.has_value());
    EXPECT_FALSE(Get<ChestRewardsTracker>().SaveData->ChestRewards.empty());

    // The grant goes on past the chest already rolled, and pays the rest once.
    Play("kill\n until scene Main\n wait 1");
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), caps + 8000);
    EXPECT_TRUE(Offers().PendingGrants().empty());
    // Another start finds no pending grant, so the caps stay at 8000 above the baseline and do not
    // reach 16000.
    Play("kill\n until scene Main\n wait 1");
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), caps + 8000);
}

TEST_F(OffersTest, ProductIdsMatchIgnoringCaseButPurchasedOnesExactly) {
    const int gems = Gems();
    Store().Answer = LocalStoreAnswer::Buy;
    // Raising the store's event directly skips the purchase itself and tests only how the id is
    // matched to an offer. It differs from the small pack's id in case alone and still pays 150;
    // the second argument says whether this is a restore.
    Store().OnPurchaseSucceeded.Raise("BASTION.WARD.TARVOK.SUPPLIES_SMALL", false);
    Play("wait 0.1");
    EXPECT_EQ(Gems(), gems + 150);
    EXPECT_FALSE(Offers().IsOfferPurchased("BASTION.WARD.TARVOK.SUPPLIES_SMALL"));
    // An id of no offer does nothing at all.
    Store().OnPurchaseSucceeded.Raise("bastion.ward.Tarvok.nothing", false);
    Play("wait 0.1");
    EXPECT_EQ(Gems(), gems + 150);
}

TEST_F(OffersTest, TheGolemsOfferBuildsEveryPartOnceAndItsRestoreAtOnce) {
    // Used only up to the kill below; afterwards the constructor is fetched again.
    GolemConstructor& golem = Get<GolemConstructor>();
    Store().Answer = LocalStoreAnswer::Buy;
    Offers().PurchaseOffer(Offer(Golem));
    Play("wait 0.2");
    EXPECT_TRUE(golem.IsAllPartsInstalled()) << "counted on in the purchase's frame";
    EXPECT_FALSE(Offers().IsOfferAvailable(Offer(Golem))) << "bought once";
    Play("wait 8");
    Play("kill\n until scene Main\n wait 0.5");
    EXPECT_TRUE(Get<GolemConstructor>().IsAllPartsInstalled());

    // A restore of a non-consumable gives only what applies on restore: the golem's parts, at once.
    Store().RestorePurchases();
    Play("wait 0.2");
    EXPECT_TRUE(Get<GolemConstructor>().IsAllPartsInstalled());
}

TEST_F(OffersTest, TheBoughtAutoLootGathersTheScenesDropsAlsoAfterARestart) {
    Store().Answer = LocalStoreAnswer::Buy;
    // The id comes from the dropper's own constant, so the offer bought here is the one it looks
    // for.
    Offers().PurchaseOffer(Offer(CollectablesDropper::AutoLootOfferAndroidId));
    // The kill comes before any drop is spawned, so the gathering below rests on the saved
    // purchase and not on the event of buying it.
    Play("wait 0.2\n kill\n until scene Main");
    // Counts without what is still incoming: the four gems have to have arrived within the wait,
    // and no tap in the script picks them up.
    const int gems = Stored(SupplyType::Gems).Count();
    Get<CollectablesDropper>().SpawnGems({30, 0.5f, 8}, 4, SupplyType::Gems, 3);
    Play("wait 4");
    EXPECT_EQ(Stored(SupplyType::Gems).Count(), gems + 4);
}

// The first launch already counts as 1 and each restart adds one. A condition of three sessions is
// therefore not met after the first restart, at 2, and is met after the second, at 3.
TEST_F(OffersTest, TheLaunchesAreCountedOncePerLaunchAndReachTheirCondition) {
    SessionTracker& tracker = Get<SessionTracker>();
    EXPECT_EQ(tracker.SessionCounter, 1);
    Play("restart\n until scene Main");
    EXPECT_EQ(Get<SessionTracker>().SessionCounter, 2);

    SessionsCondition second;
    second.RequiredSessions = 3;
    // A watch is made in the container of the active scene. The restart brings up the scene again,
    // so the last check takes the new scene's container and makes a new watch there; the condition
    // itself is a plain local and is used again.
    Container& scene = Context::Of(Global<World>().ActiveScene().Root())->GetContainer();
    const auto watch = second.Watch(scene);
    EXPECT_FALSE(watch->IsReached());
    Play("restart\n until scene Main");
    EXPECT_TRUE(second.Watch(Context::Of(Global<World>().ActiveScene().Root())->GetContainer())->IsReached());
}

} // namespace
} // namespace greenhold::settlement

namespace greenhold::settlement {
namespace {

constexpr auto WeeklyPass = "bastion.ward.Tarvok.weekly_pass";
constexpr auto MonthlyPass = "bastion.ward.Tarvok.monthly_pass";

class PassesTest : public OffersTest {
protected:
    DailyPassSystem& Passes() { return Get<DailyPassSystem>(); }
    void Buy(std::string_view productId) {
        // The answer stays set after the call, so later purchases in the same test go through
        // without a confirmation as well.
        Store().Answer = LocalStoreAnswer::Buy;
        Offers().PurchaseOffer(Offer(productId));
        Play("wait 0.2");
    }
    bool RewardScheduled() { return Get<WindowsManager>().IsWindowScheduled(WindowKey::DailyPassRewardPopup); }
    // The next start of the game, on the next day: its reward popup, if one comes, is claimed.
    bool NextDayClaims() {
        // The clock moves before the restart, so the new day is already there when the game starts
        // and decides on the popup.
        Play("clock +1d\n restart\n until scene Main\n wait 0.5");
        // Half a second after the start the popup may still be queued or may already have left the
        // queue and be opening, so both states count as a reward offered.
        if (!RewardScheduled() && !Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::DailyPassRewardPopup))
            return false;
        // Claims through the system without touching the popup, and for the weekly pass only.
        Passes().GetDailyReward(WeeklyPass, Offers());
        Play("wait 0.1");
        return true;
    }
};

// The day of purchase pays nothing, days one to six pay 1500 caps each, and the start on day seven
// finds the pass over.
TEST_F(PassesTest, AWeeklyPassPaysOnceEachDayAfterItsPurchaseSixTimesAndThenGoes) {
    Buy(WeeklyPass);
    EXPECT_TRUE(Passes().IsRunning(Offer(WeeklyPass)));
    EXPECT_FALSE(RewardScheduled()) << "not on the day it was bought";
    // "06d" means that at least six but fewer than seven whole days are left. Only the day part is
    // compared, since the rest runs on with the clock.
    EXPECT_EQ(PassCountdownText(Passes().GetRemainingTime(WeeklyPass)).substr(0, 3), "06d");

    int caps = Stored(SupplyType::Caps).CountWithIncoming();
    ASSERT_TRUE(NextDayClaims());
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), caps + 1500);
    // A second claim on the same day, as from a second popup, gives nothing.
    Passes().GetDailyReward(WeeklyPass, Offers());
    EXPECT_EQ(Stored(SupplyType::Caps).CountWithIncoming(), caps + 1500);
    EXPECT_EQ(Passes().ActivePasses.Find(WeeklyPass)->DaysClaimed, 1);
    // A restart on the same day brings no popup, and the claim was written.
    Play("wait 0.1\n kill\n until scene Main\n wait 0.5");
    EXPECT_FALSE(RewardScheduled());
    EXPECT_EQ(Passes().ActivePasses.Find(WeeklyPass)->DaysClaimed, 1);

    // Starts at 2 because the first day was claimed above; five more claims bring the count to
    // six.
    for (int day = 2; day <= 6; ++day) EXPECT_TRUE(NextDayClaims()) << "day " << day;
    // The pass can still be found after its last claim; it is the next day's start that ends it.
    EXPECT_EQ(Passes().ActivePasses.Find(WeeklyPass)->DaysClaimed, 6);
    EXPECT_FALSE(NextDayClaims()) << "the seventh day ends it";
    EXPECT_FALSE(Passes().IsRunning(Offer(WeeklyPass)));
}

TEST_F(PassesTest, TheMonthlyPassRaisesTheBuildingsHealthAndThePetsFindsAtOnceAndAfterARestart) {
    // Both lambdas look up their object on each call, so the same ones serve before and after the
    // restarts. A value of 1 means no bonus, and 1.5 is the pass's half more.
    const auto health = [this] { return Gate().HealthPercentModValue.ResultValue(); };
    const auto finds = [this] { return Get<Pets>().RewardPercentModValue.ResultValue(); };
    EXPECT_FLOAT_EQ(health(), 1);
    EXPECT_FLOAT_EQ(finds(), 1);
    Buy(MonthlyPass);
    EXPECT_TRUE(Passes().IsMonthlyPassActive());
    EXPECT_FLOAT_EQ(health(), 1.5f);
    EXPECT_FLOAT_EQ(finds(), 1.5f);
    Play("kill\n until scene Main\n wait 0.5");
    EXPECT_TRUE(Get<DailyPassSystem>().IsMonthlyPassActive());
    EXPECT_FLOAT_EQ(health(), 1.5f) << "the saved pass is on before the effects start";
    EXPECT_FLOAT_EQ(finds(), 1.5f);
    // A day missed is lost, and the pass ends thirty days after the day bought.
    Play("clock +30d\n restart\n until scene Main\n wait 0.5");
    EXPECT_FALSE(Get<DailyPassSystem>().IsMonthlyPassActive());
    EXPECT_FLOAT_EQ(health(), 1);
    EXPECT_FLOAT_EQ(finds(), 1);
}

TEST_F(PassesTest, TheCountdownReadsDaysHoursMinutesAndSecondsAndEndsAtZero) {
    using namespace std::chrono;
    EXPECT_EQ(PassCountdownText(days(1) + hours(2) + minutes(3) + seconds(4)), "01d 02h 03m 04s");
    // Nothing left and a time already past both give the short form, so a pass that ran out never
    // shows a negative countdown.
    EXPECT_EQ(PassCountdownText(milliseconds(0)), "00:00");
    EXPECT_EQ(PassCountdownText(milliseconds(-5)), "00:00");
}

} // namespace
} // namespace greenhold::settlement

namespace greenhold::settlement {
namespace {

class PiggyBankTest : public OffersTest {
protected:
    PiggyBankSystem& Bank() { return Get<PiggyBankSystem>(); }
    // Shoots the observer named in the bank's config, which opens the bank. Points added before
    // this are dropped and not kept for later.
    void Open() { Get<GameObserversUpdater>().Shoot(*Bank().Config().GameObserver); }
};

TEST_F(PiggyBankTest, GemsDropInUpToTheCapacityAndItsPurchasePaysThemOnceAndRaisesItsLevel) {
    Bank().AddPoints(PiggyBankPointType::Building);
    EXPECT_EQ(Bank().CurrentGems(), 0) << "nothing before the bank is open";
    Open();
    // Nine building points come to 135, 15 each, two short of the threshold of 137. The single
    // upgrade point that follows is enough to pass it.
    for (int i = 0; i < 9; ++i) Bank().AddPoints(PiggyBankPointType::Building);
    EXPECT_EQ(Bank().CurrentGems(), 135);
    EXPECT_EQ(Bank().PurchaseThreshold(), 137);
    EXPECT_FALSE(Bank().CanPurchase());
    Bank().AddPoints(PiggyBankPointType::Upgrade);
    EXPECT_TRUE(Bank().CanPurchase());
    for (int i = 0; i < 10; ++i) Bank().AddPoints(PiggyBankPointType::Battle);
    EXPECT_EQ(Bank().CurrentGems(), 200) << "it fills to its capacity and no further";

    const int gems = Gems();
    Store().Answer = LocalStoreAnswer::Buy;
    Offers().PurchaseOffer(*Bank().CurrentOffer());
    // The kill comes before the checks, so the payment, the new level and the emptied bank are all
    // read from what was saved. Paid again at the start, the gems would be 400 above the baseline.
    Play("wait 0.2\n kill\n until scene Main\n wait 0.5");
    EXPECT_EQ(Gems(), gems + 200);
    EXPECT_EQ(Get<PiggyBankSystem>().CurrentLevel(), 1);
    EXPECT_EQ(Get<PiggyBankSystem>().CurrentGems(), 0);
    EXPECT_EQ(Get<PiggyBankSystem>().MaxCapacity(), 400);
}

TEST_F(PiggyBankTest, ARestoreRaisesTheLevelAndPaysNothing) {
    Open();
    // Puts gems into the bank first, so that a restore which paid them out would show in the
    // count.
    Bank().AddPoints(PiggyBankPointType::Battle);
    const int gems = Gems();
    Get<ISaveLoad>().Save("iap_purchased_products", std::vector<std::string>{"bastion.ward.Tarvok.piggy_bank_2"},
                          SaveGroup::IAP);
    Play("wait 0.1\n kill\n until scene Main");
    // The flag marks a restore: the level goes straight from 0 to 2, the number in the product's
    // id, and no gems are paid.
    Store().OnPurchaseSucceeded.Raise("bastion.ward.Tarvok.piggy_bank_2", true);
    Play("wait 0.2");
    EXPECT_EQ(Get<PiggyBankSystem>().CurrentLevel(), 2);
    EXPECT_EQ(Gems(), gems);
}

TEST_F(PiggyBankTest, TheCardsShowTheGroupOfTheFirstUnclaimedAndPayOnceFromTheirLevel) {
    PiggyBankSystem& bank = Bank();
    EXPECT_EQ(bank.GetRewardState(0), PiggyBankRewardState::Ready);
    EXPECT_EQ(bank.GetRewardState(1), PiggyBankRewardState::NotReady);
    const int gems = Gems();
    // The first card pays its 20 gems once and refuses the second claim; the next card refuses
    // because its level is not reached.
    EXPECT_TRUE(bank.ClaimCardReward(0, Offers()));
    EXPECT_FALSE(bank.ClaimCardReward(0, Offers()));
    EXPECT_FALSE(bank.ClaimCardReward(1, Offers()));
    EXPECT_EQ(Gems(), gems + 20);
    // Three claimed flags leave the card of index 3 without one, and it counts as unclaimed: the
    // group shown is that card alone. With a fourth flag nothing is left and the list is empty.
    bank.LoadSavedData(0, 3, {true, true, true});
    ASSERT_EQ(bank.GetActualRewardsCard().size(), 1u);
    EXPECT_EQ(bank.GetRewardIndex(*bank.GetActualRewardsCard()[0]), 3);
    bank.LoadSavedData(0, 3, {true, true, true, true});
    EXPECT_TRUE(bank.GetActualRewardsCard().empty());
}

} // namespace
} // namespace greenhold::settlement

namespace greenhold::settlement {
namespace {

class WaterChestTest : public OffersTest {
protected:
    WaterChestOfferSystem& Chests() { return Get<WaterChestOfferSystem>(); }
    void Deliver() { Get<SuppliesDeliveryDispatcher>().StartDelivery(DeliveryType::Water, 0); }
};

TEST_F(WaterChestTest, AWaterDeliveryBringsTheChestOfTheGecsLevelWhichLeavesAfterThreeMinutesForTwenty) {
    Deliver();
    EXPECT_FALSE(Chests().Chest()) << "none before the GEC stands";
    // This is not the Buy of PassesTest, from which this fixture does not derive; it takes an
    // estate group and not a product id.
    Buy(EstateGroup::GEC);
    ASSERT_TRUE(Chests().CurrentOffer());
    EXPECT_EQ(Chests().CurrentOffer()->IAPProductId(), "bastion.ward.Tarvok.water_chest_1");

    // Two deliveries in a row still bring only one chest and one notification.
    Deliver();
    Deliver();
    ASSERT_TRUE(Chests().Chest());
    EXPECT_EQ(
        std::ranges::count_if(Get<InGameNotifications>().Notifications,
                              [](const auto& entry) { return entry->Type == InGameNotificationType::WaterChestOffer; }),
        1);
    // A copy of the position, so it stays at the starting point while the chest drifts on.
    const Vec3 start = Chests().Chest()->Position();
    Play("wait 2");
    EXPECT_NEAR(Distance(start, Chests().Chest()->Position()), 2, 0.2f) << "it drifts at a unit a second";

    Get<TapTap>().Tap.Raise(*Chests().Chest(), {});
    Play("until visible WaterChestOfferPopup within 3\n expect visible WaterChestOfferPopup/BuyButton");
    // Closing the popup is not a purchase and the chest stays. It has been out for more than two
    // seconds already, so its three minutes are over by the end of the 180.
    Play("tap WaterChestOfferPopup/Frame/CloseButton\n wait 180");
    EXPECT_FALSE(Chests().Chest()) << "ignored, it leaves after three minutes";
    Deliver();
    EXPECT_FALSE(Chests().Chest()) << "and comes again no sooner than twenty minutes later";
    // Moves the clock instead of waiting. The time alone brings no chest; it takes the delivery
    // after it.
    Play("clock +20m");
    Deliver();
    EXPECT_TRUE(Chests().Chest());

    // Bought, it goes at once.
    Store().Answer = LocalStoreAnswer::Buy;
    Offers().PurchaseOffer(*Chests().CurrentOffer());
    Play("wait 0.2");
    EXPECT_FALSE(Chests().Chest());
}

} // namespace
} // namespace greenhold::settlement
