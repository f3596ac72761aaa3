/*
 * Plays a town with a radio tower and checks the call for workers, the wait that follows it, the
 * gems that shorten the wait and the notice at its end. The fixture builds the tower before each
 * test and opens its window through the windows manager. The wait is measured from LastRecallTime
 * in the workers' spawner against the elapsed game time, so the tests move that one number back
 * instead of playing ten minutes.
 */
#include "engine/ui/Text.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/time/GameTimeService.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/survivors/RadioTower.h"
#include "game/settlement/survivors/RadioTowerWindow.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class RadioTowerTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        PresentTheBattles();
        Buy(EstateGroup::CAMPFIRE);
        Buy(EstateGroup::HOUSE_1);
        Buy(EstateGroup::RADIO_TOWER);
        Play("wait 2");
    }

    RadioTowerWindow& Window() { return Named<RadioTowerWindow>("RadioTowerWindow"); }
    WorkersSpawner& Spawner() { return Get<WorkersSpawner>(); }
    RadioTower& Tower() { return Get<RadioTower>(); }
    void Open() {
        auto content = std::make_shared<BuildingWindowContent>();
        content->Building = *Get<Buildings>().GetBuildingPlace(EstateGroup::RADIO_TOWER);
        Get<WindowsManager>().Open(WindowKey::RadioTower, content);
        Play("until visible RadioTowerWindow\n wait 0.5");
    }
    // Counts the entries now listed, not how often the tower has notified.
    int Notified() {
        return static_cast<int>(std::ranges::count_if(Get<InGameNotifications>().Notifications, [](const auto& entry) {
            return entry->Type == InGameNotificationType::RadioTower;
        }));
    }
};

TEST_F(RadioTowerTest, ACallBringsWorkersUpToTheLimitAndStartsTheCountdown) {
    LocationSurvivors& survivors = Get<LocationSurvivors>();
    const int limit = Spawner().GetWorkersLimit();
    ASSERT_GE(survivors.GetWorkersCount(), 1);
    // A worker has to go first: with the town at its limit a call would have no room to add
    // anyone.
    Play("cheat killworker\n wait 0.5");
    const int left = survivors.GetWorkersCount();
    ASSERT_LT(left, limit);

    Open();
    EXPECT_EQ(Named<Text>("RadioTowerWindow/Frame/Body/Crew/Figure/Value").GetText(),
              fmt::format("<color=#0DC00F>{}</color>/{}", left, limit));
    Play(
        "expect hidden RadioTowerWindow/Frame/Body/Waiting\n tap RadioTowerWindow/Frame/Body/Call/CallButton\n"
        "until hidden RadioTowerWindow\n wait 1");
    EXPECT_GT(survivors.GetWorkersCount(), left);
    // Both bounds hold at once: no more than the tower adds in one call, and never past the town's
    // limit.
    EXPECT_LE(survivors.GetWorkersCount(), std::min(limit, left + Tower().GetMaxWorkersAdd()));
    EXPECT_GT(Tower().GetRemainRecalling(), Tower().GetCountdown() - 5);

    Open();
    Play("expect hidden RadioTowerWindow/Frame/Body/Call\n expect visible RadioTowerWindow/Frame/Body/Waiting");
    // Only the prefix is compared: a few seconds into a wait of 600 the label may read anything
    // from 9m 50 to 9m 59.
    EXPECT_THAT(Named<Text>("RadioTowerWindow/Frame/Body/Waiting/Time/Label").GetText(),
                testing::StartsWith("0h 9m 5"));
}

// A tenth of 600 is 60 in single precision, where double precision would take 61.
TEST_F(RadioTowerTest, GemsTakeATenthOffTheCountdownAndItsEndIsNotifiedOnce) {
    RadioTowerWindow& window = Window();
    ASSERT_EQ(Tower().GetCountdown(), 600);
    // A call made this very second puts the whole wait ahead, so the window opens with its skip
    // button showing.
    Spawner().LastRecallTime = Get<GameTimeService>().ElapsedSeconds;
    const int price = Tower().GetReduceTimePrice();
    // Enough for exactly two skips: the tap below takes the first, TrySkipRecall the second, and
    // the third attempt finds nothing to pay with.
    Stored(SupplyType::Gems).PutImmediately(SupplyType::Gems, price * 2);
    Open();
    const int before = Spawner().LastRecallTime;
    Play("tap RadioTowerWindow/Frame/Body/Waiting/SkipButton\n wait 0.2");
    EXPECT_EQ(Spawner().LastRecallTime, before - 60);
    EXPECT_EQ(Stored(SupplyType::Gems).Count(), price);
    // Written at once, gems and wait alike.
    ISaveLoad& saves = Get<ISaveLoad>();
    EXPECT_EQ(saves.Load("lastrecallworkers", 0, SaveGroup::Workers), before - 60);
    EXPECT_EQ(saves.Load(EnumName(SupplyType::Gems), 0, SaveGroup::Storages), price);

    // The divider shortens the whole wait, 600 / 1.25 = 480, and the skip follows it: a tenth is
    // now 48 seconds, not 60.
    Spawner().RecallingDividerTime.SetBaseValue(1.25f);
    EXPECT_EQ(Tower().GetCountdown(), 480);
    EXPECT_TRUE(Tower().TrySkipRecall());
    EXPECT_EQ(Spawner().LastRecallTime, before - 60 - 48);
    // Without the gems a skip does nothing.
    EXPECT_FALSE(Tower().CanSkipRecall());
    EXPECT_FALSE(Tower().TrySkipRecall());
    EXPECT_EQ(Spawner().LastRecallTime, before - 60 - 48);
    // Back to a wait of 600 seconds, which the offsets of 599, 500 and 530 below count on.
    Spawner().RecallingDividerTime.SetBaseValue(1);

    // Left at one second, the bar shows all but the last percent.
    Spawner().LastRecallTime = Get<GameTimeService>().ElapsedSeconds - 599;
    Play("wait 0.1");
    EXPECT_EQ(Named<Text>("RadioTowerWindow/Frame/Body/Waiting/Progress/Label").GetText(), "99%");

    // Closed, the window still tells of the countdown's end, once while its notification is listed.
    Spawner().LastRecallTime = Get<GameTimeService>().ElapsedSeconds - 500;
    // 100 seconds are left and the skip takes 60, so 40 remain: 30 seconds of play are too few to
    // end the wait, and 12 more pass it.
    Stored(SupplyType::Gems).PutImmediately(SupplyType::Gems, price);
    window.OnSkipRecallClick();
    Play("tap RadioTowerWindow/Frame/CloseButton\n until hidden RadioTowerWindow\n wait 30");
    EXPECT_EQ(Notified(), 0);
    Play("wait 12");
    EXPECT_EQ(Notified(), 1);
    Spawner().LastRecallTime = Get<GameTimeService>().ElapsedSeconds - 530;
    Stored(SupplyType::Gems).PutImmediately(SupplyType::Gems, price);
    // The window is hidden by now, so its handler is called directly. Of 70 seconds 10 remain, and
    // they run out within the 12 played.
    window.OnSkipRecallClick();
    Play("wait 12");
    EXPECT_EQ(Notified(), 1);
}

} // namespace
} // namespace greenhold::settlement
