#include "engine/assets/Content.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesAttractors.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using enum InGameNotificationType;

struct HudTest : GameTest {
    void SetUp() override {
        Enter("Main");
        Play("wait 0.5");
    }

    InGameNotifications& List() { return Get<InGameNotifications>(); }
    ConstructableEstateRecord& Build(std::string_view name) {
        auto& record = dynamic_cast<ConstructableEstateRecord&>(*Get<LevelEstates>().GetRecord(name));
        auto& site = Get<ConstructionSite>();
        site.StartConstruction(record, record.Supplies, record.Time);
        Play("wait 0.1");
        return record;
    }
};

TEST_F(HudTest, EachFinishedBuildingIsShownAndPaidForOnce) {
    const std::array built{&Build("CAMPFIRE_1"), &Build("WOOD_STORAGE_1")};
    Play("until text notification/Body/Counter \"2\" within 2");
    const Storage& caps = Get<Storages>()[SupplyType::Caps];
    for (const ConstructableEstateRecord* record : built) {
        int expected = caps.Count();
        Play("tap Notifications/notification\n wait 0.7\n expect hidden notification/Body/Counter");
        EXPECT_EQ(caps.Count(), expected);
        Play("wait 0.5");
        for (const auto& [type, count] : record->Supplies) expected += 100 * count;
        EXPECT_EQ(caps.Count(), expected);
        EXPECT_GT(Get<SuppliesAttractorFactory>().Owner().ChildCount(), 0);
        const Vec3 place = Get<Buildings>().GetBuildingPlace(*record->Estate)->Owner().Position();
        EXPECT_LT(Distance(Get<CameraController>().GetCameraCenterWorldPosition(), place), 0.5f);
    }
    Play("expect hidden Notifications/notification");
}

TEST_F(HudTest, TheCounterIsRightAfterARemovalDuringAFlightAndBehindAWindow) {
    Get<WindowsManager>().Open(WindowKey::SettingsWindow);
    Play("until hidden MainPanel");
    List().AddNotification(Water);
    Play("tap SettingsWindow/Frame/CloseButton\n wait 1");
    List().AddNotification(Water);
    const auto third = List().AddNotification(Water);
    Play("wait 0.2");
    List().Notifications.Remove(third);
    Play("wait 1.5\n expect text notification/Body/Counter \"2\"");
}

TEST_F(HudTest, TheFirstCountdownEndsAllOfItsKind) {
    List().AddNotification(ZiveRaziTimer, {}, 62);
    List().AddNotification(ZiveRaziTimer, {}, 500);
    Play("until text notification/Timer \"1m 1s\" within 2\n wait 61");
    EXPECT_EQ(List().Notifications.Count(), 2);
    Play("until hidden Notifications/notification within 2");
    EXPECT_EQ(List().Notifications.Count(), 0);
}

TEST_F(HudTest, FullWaterCallsOnceUntilSomeIsTaken) {
    Storage& water = Get<Storages>()[SupplyType::PurificatedWater];
    EXPECT_EQ(List().Notifications.Count(), 0);
    water.SetCapacity(2);
    for (const int expected : {0, 1, 1}) {
        water.PutImmediately(water.Type(), 1);
        EXPECT_EQ(List().Notifications.Count(), expected);
    }
    water.Remove(2);
    EXPECT_EQ(List().Notifications.Count(), 0);
}

} // namespace
} // namespace greenhold::settlement
