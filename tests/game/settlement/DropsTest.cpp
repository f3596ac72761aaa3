/*
 * Checks the gems that lie about the town, from spawning through tapping, expiry and merging to
 * the payment into the storage. The tests spawn through the dropper, raise taps on the camera's
 * tap event and let scripted seconds pass, then read the stored gems and the items left over.
 * Payment lags behind a tap by more than a second, so the waits on either side of it are part of
 * what is checked.
 */
#include "engine/physics/Rigidbody.h"
#include "game/core/time/GameTimeService.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/offers/IOfferSystem.h"
#include "game/presentation/camera/TapTap.h"
#include "game/settlement/drops/CollectablesDropper.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

constexpr Vec3 Clearing{30, 0.5f, 8};

class DropsTest : public TownTest {
protected:
    CollectablesDropper& Dropper() { return Get<CollectablesDropper>(); }
    int Gems() { return Stored(SupplyType::Gems).Count(); }
    void Tap(CollectableItem& item) { Get<TapTap>().Tap.Raise(item.Owner(), {}); }
    // It stays where it is put.
    CollectableItem& Lay(int amount, Vec3 offset = {}) {
        // The item is spawned with 0 and given its amount afterwards, so one spawn call yields
        // exactly one item of a known size, not a shared-out burst.
        CollectableItem& item = Dropper().SpawnGemItem(Clearing + offset, SupplyType::Gems, 0);
        item.Set(amount);
        item.Owner().Require<Rigidbody>().SetKinematic(true);
        return item;
    }
    std::vector<CollectableItem*> Dropped() {
        auto items = FindComponents<CollectableItem>();
        std::erase_if(items, [](auto* item) { return item->Owner().Name().starts_with("Gem"); });
        return items;
    }
};

TEST_F(DropsTest, ADropIsSharedOutBurstsApartAndPaysOncePerItem) {
    // A drop of nothing must add no item: the five shares below all come from the second call. 7
    // over 5 items is 1 each with 2 left over, and the first two take those, giving 2, 2, 1, 1, 1.
    Dropper().SpawnGems(Clearing, 0, SupplyType::Gems, 5);
    Dropper().SpawnGems(Clearing, 7, SupplyType::Gems, 5);
    Play("wait 3");
    std::vector<int> shares;
    float farthest = 0;
    for (CollectableItem* item : Dropped()) {
        shares.push_back(item->GemsAmount);
        // Where each one lands follows the game's draws: it may come to rest on another.
        EXPECT_LT(std::abs(item->Owner().Position().y), 1);
        EXPECT_LT(Distance(item->Owner().Position(), Clearing), 7.4f);
        farthest = std::max(farthest, Distance(item->Owner().Position(), Clearing));
        Tap(*item);
        // The second tap must change nothing; were it paid, the total below would be 14.
        Tap(*item);
    }
    EXPECT_GT(farthest, 1.5f);
    EXPECT_THAT(shares, testing::ElementsAre(2, 2, 1, 1, 1));
    // The payment arrives between 1.1 and 1.3 seconds after the tap, and the five transactions are
    // still counted then.
    Play("wait 1.1");
    EXPECT_EQ(Gems(), 0);
    Play("wait 0.2");
    EXPECT_EQ(Gems(), 7);
    EXPECT_EQ(Dropper().GetTransationsCountWithType(SupplyType::Gems), 5);
    Play("wait 2.1");
    EXPECT_EQ(Dropper().GetTransationsCountWithType(SupplyType::Gems), 0);
    EXPECT_EQ(Dropper().GemItemsCount(), 0);

    // One from the pool pays once, too.
    Tap(Lay(3));
    Play("wait 1.5");
    EXPECT_EQ(Gems(), 10);
}

TEST_F(DropsTest, WhatIsLeftExpiresButALastMomentTapStillPays) {
    Lay(1);
    CollectableItem& late = Lay(20, {3, 0, 0});
    // The tap falls 0.2 seconds before expiry. Half a second later the untouched item has gone and
    // the tapped one is still counted while its payment is under way.
    Play(fmt::format("wait {}", Get<SuppliesSettings>().GemExpireTime - 0.2f));
    Tap(late);
    Play("wait 0.5");
    EXPECT_EQ(Dropper().GemItemsCount(), 1);
    Play("wait 1");
    EXPECT_EQ(Gems(), 20);
}

TEST_F(DropsTest, ACrowdMergesWithoutThoseThatAreCollected) {
    CollectableItem& first = Lay(100);
    for (int index = 0; index < 18; ++index) Lay(1);
    CollectableItem& last = Lay(1000);
    Play("wait 1");
    EXPECT_EQ(Dropper().GemItemsCount(), 20);
    Tap(first);
    Tap(last);
    Play("wait 1.3");
    // Nine units off, this one is too far to join the heap: the 18 ones become a single 18 and it
    // stays a 1. The two tapped items pay their own 100 + 1000.
    Lay(1, {0, 0, 9});
    Play("wait 3");
    EXPECT_EQ(Gems(), 1100);
    std::vector<int> left;
    for (CollectableItem* item : Dropped()) left.push_back(item->GemsAmount);
    EXPECT_THAT(left, testing::ElementsAre(18, 1));
}

TEST_F(DropsTest, AutoLootCollectsAfterTwoSecondsOnceItIsBought) {
    struct Offers : IOfferSystem {
        bool IsOfferPurchased(std::string_view id) const override { return id == Bought; }
        std::string Bought;
    } offers;
    // This dropper is built by hand to take the fake offers, so its Tick has to be subscribed here
    // too. The offers are declared first and so outlive it.
    CollectablesDropper dropper(Object::Create("Holder"), Get<TapTap>(), Get<SuppliesSettings>(), Get<Storages>(),
                                &offers);
    Get<GameTimeService>().EveryFrameTick.Subscribe(&dropper, &CollectablesDropper::Tick);
    offers.Bought = CollectablesDropper::AutoLootOfferIosId;
    offers.SomeOfferPurchased.Raise(offers.Bought);

    dropper.SpawnGems(Clearing, 4, SupplyType::Gems, 5);
    // Two seconds of lying plus the usual delay of a collected item put the payment between 3.1
    // and 3.4 seconds.
    Play("wait 3.1");
    EXPECT_EQ(Gems(), 0);
    Play("wait 0.3");
    EXPECT_EQ(Gems(), 4);
}

} // namespace
} // namespace greenhold::settlement
