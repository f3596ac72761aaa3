/*
 * Sends carriers into the town and follows the boxes they leave until they are emptied or time
 * out. The dispatcher holds both carriers and boxes, so the tests read its lists and keep
 * references that go empty when a box is removed.
 */
#include "game/presentation/camera/TapTap.h"
#include "game/settlement/deliveries/SuppliesDeliveryDispatcher.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class DeliveriesTest : public TownTest {
protected:
    SuppliesDeliveryDispatcher& Dispatcher() { return Get<SuppliesDeliveryDispatcher>(); }
    // Raises the tap event on the object itself, so the target need not be in the camera's view.
    void Tap(Component& target) { Get<TapTap>().Tap.Raise(target.Owner(), target.Owner().Position()); }
    // Looks once a second for at most 90 seconds. The count must then match exactly, so a surplus
    // box fails too.
    void WaitForBoxes(int count) {
        for (int second = 0; second < 90 && Dispatcher().Boxes.Count() < count; ++second) Play("wait 1");
        ASSERT_EQ(Dispatcher().Boxes.Count(), count);
    }
};

TEST_F(DeliveriesTest, ACowBringsWaterInTwoSharesThatAreEachGrantedOnce) {
    Buy(EstateGroup::WATER_PURIFICATION);
    DismissNewFeatures();
    Dispatcher().StartDelivery(DeliveryType::Cow);
    WaitForBoxes(1);
    const Ref<DeliveryBox> box = Dispatcher().Boxes[0];
    const int small = box->Normal.Count, large = box->Extra.Count;
    // A tenth rounded up: a large share of 25 gives (25 + 9) / 10 = 3.
    EXPECT_EQ(small, (large + 9) / 10);

    Tap(*box);
    Play("until visible TakeButton\n wait 1\n tap TakeButton\n wait 3\n tap ChestRewardPopup/CloseButton\n wait 2");
    EXPECT_EQ(Stored(SupplyType::Water).Count(), small);
    Tap(*box);
    Play(
        "until visible AdButton\n wait 1\n expect hidden TakeButton\n tap AdButton\n until visible AdBreak\n wait 6\n"
        "tap AdBreak/CloseButton\n until hidden ChestRewardPopup\n wait 3");
    EXPECT_EQ(Stored(SupplyType::Water).Count(), small + large);
    EXPECT_FALSE(box);
}

TEST_F(DeliveriesTest, ACarrierKnockedDownLeavesASecondBox) {
    for (const DeliveryType type : {DeliveryType::Cow, DeliveryType::Copter, DeliveryType::Balloon}) {
        SCOPED_TRACE(EnumName(type));
        Dispatcher().StartDelivery(type);
        const Ref<Deliverer> carrier = Dispatcher().Deliverers[0];
        for (int taps = 0; taps < 12; ++taps) {
            Play("wait 0.3");
            Tap(*carrier);
        }
        // Clears the list, so that the next carrier's two boxes are counted from zero.
        WaitForBoxes(2);
        while (Dispatcher().Boxes.Count() > 0) Dispatcher().RemoveBox(Dispatcher().Boxes[0]);
    }
}

TEST_F(DeliveriesTest, ABoxLeftAloneGoesAfterFiveMinutes) {
    Dispatcher().StartDelivery(DeliveryType::Water, 1);
    const Ref<DeliveryBox> box = Dispatcher().Boxes[0];
    Play("wait 298");
    EXPECT_TRUE(box);
    Play("wait 5");
    EXPECT_FALSE(box);
}

TEST_F(DeliveriesTest, TheBusCarriesColaAndTakesItAwayAgain) {
    Dispatcher().StartDelivery(DeliveryType::ZiveRazi);
    const Ref<DeliveryBox> box = Dispatcher().Boxes[0];
    EXPECT_EQ(box->Extra.Type, SupplyType::DevoCola);
    // Well short of the five minutes an ordinary box lasts, so the bus's departure removes it.
    Play("wait 170");
    EXPECT_FALSE(box);
}

} // namespace
} // namespace greenhold::settlement
