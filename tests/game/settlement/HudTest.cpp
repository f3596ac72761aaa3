/*
 * Plays the settlement screen as a whole game and checks what the player would see there:
 * notifications, badges, banners, feature popups and the tutorial hand. Tests act through scripted
 * Play commands or by calling services got with Get, then compare on-screen objects with the
 * services' state. Most start from HudTest, which has already entered the Main scene, and many set
 * buildings going with Build and then wait for the news of them. The waits belong to what is
 * tested: many checks fall just before and just after a change, so altering a delay in the HUD can
 * break a test whose logic is untouched.
 */
#include "engine/assets/Content.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/triggers/GameObserver.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/economy/supplies/SuppliesAttractors.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"
#include "game/settlement/defence/raids/NotificationBanners.h"
#include "game/settlement/defence/raids/TowerDefenceRunner.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/hud/NotificationClickHandlerFactory.h"
#include "game/settlement/hud/TutorialUI.h"
#include "game/settlement/survivors/LocationSurvivors.h"
#include "game/settlement/tasks/InGameTasks.h"
#include "support/GameTest.h"

namespace greenhold::settlement {
namespace {

using Kind = InGameNotificationType;

// Counts its clicks in its scene half, which holds the camera that it was given.
class ClickCounter : public NotificationClickHandlerSO {
public:
    // Copies Step out of the asset and keeps no reference to the asset itself, but it does refer
    // to the camera, so it must not outlive the scene's controller.
    struct Counter : NotificationClick {
        Counter(const ClickCounter& asset, CameraController& camera) : Step(asset.Step), Camera(camera) {}
        void HandleClick(const InGameNotification&, Scope*) override { Clicks += Step; }

        int Step;
        int Clicks = 0;
        CameraController& Camera;
    };

    // Hands over the asset alone; the constructor's camera argument is left for the scene's
    // container to fill in.
    std::unique_ptr<NotificationClick> MakeClick(Container& scene) const override {
        return scene.Create<Counter>(*this);
    }

    // The default differs from the 2 that the test's text asset gives. Two clicks therefore add up
    // to 4 if the field was read from the asset, and to 2 if it was not.
    int Step = 1;

    DESCRIBE(ClickCounter, (NotificationClickHandlerSO), Step);
};
REGISTER(ClickCounter);

// Gives each test a running Main scene with half a second already played, so start-up is behind it
// when the first check comes.
struct HudTest : GameTest {
    void SetUp() override {
        Enter("Main");
        Play("wait 0.5");
    }

    InGameNotifications& List() { return Get<InGameNotifications>(); }
    // Starts construction directly with the record's own cost and time, without going through the
    // build menu. The name must belong to a constructable estate, since the cast to a reference
    // throws std::bad_cast otherwise. It returns after 0.1 s without checking that the building is
    // finished, so callers wait for the result they need.
    ConstructableEstateRecord& Build(std::string_view name) {
        auto& record = dynamic_cast<ConstructableEstateRecord&>(*Get<LevelEstates>().GetRecord(name));
        auto& site = Get<ConstructionSite>();
        site.StartConstruction(record, record.Supplies, record.Time);
        Play("wait 0.1");
        return record;
    }
};

TEST_F(HudTest, EachFinishedBuildingIsShownAndPaidForOnce) {
    // Elements of a braced list are evaluated left to right, so the campfire is begun first. The
    // loop below relies on that order when it pairs each tapped notification with a record.
    const std::array built{&Build("CAMPFIRE_1"), &Build("WOOD_STORAGE_1")};
    DismissNewFeatures();
    Play("until text notification/Body/Counter \"2\" within 2");
    const Storage& caps = Get<Storages>()[SupplyType::Caps];
    for (const ConstructableEstateRecord* record : built) {
        // Read afresh for each building, so the second payment is measured from the balance that
        // the first one left.
        int expected = caps.Count();
        // The counter hides as soon as one notification remains. The balance is still unchanged
        // 0.7 s after the tap and has to be right 0.5 s later, so the caps arrive between the two
        // checks.
        Play("tap Notifications/notification\n wait 0.7\n expect hidden notification/Body/Counter");
        EXPECT_EQ(caps.Count(), expected);
        Play("wait 0.5");
        // Pays 100 caps for each unit of supply that the building cost: a cost of 3 of one kind
        // and 2 of another would add 500.
        for (const auto& [type, count] : record->Supplies) expected += 100 * count;
        EXPECT_EQ(caps.Count(), expected);
        EXPECT_GT(Get<SuppliesAttractorFactory>().Owner().ChildCount(), 0);
        const Vec3 place = Get<Buildings>().GetBuildingPlace(*record->Estate)->Owner().Position();
        // The tap also moves the camera, whose centre must now lie within half a world unit of the
        // building.
        EXPECT_LT(Distance(Get<CameraController>().GetCameraCenterWorldPosition(), place), 0.5f);
    }
    Play("expect hidden Notifications/notification");
}

TEST_F(HudTest, AHandlersSceneHalfIsMadeOnceFromTheAssetsFieldsAndTheScenesServices) {
    // The text has to be added before Load asks for that key.
    Global<Content>().AddText("test/counter", "type: ClickCounter\nstep: 2");
    const auto& asset = Content::Load<ClickCounter>("test/counter");
    const auto entry = List().AddNotification(Kind::Water);
    auto& factory = Get<NotificationClickHandlerFactory>();
    auto& first = dynamic_cast<ClickCounter::Counter&>(factory.For(asset));
    first.HandleClick(*entry, nullptr);
    // A second request must give back the same object. A fresh one would start from zero and end
    // at 2 clicks instead of 4.
    auto& second = dynamic_cast<ClickCounter::Counter&>(factory.For(asset));
    second.HandleClick(*entry, nullptr);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Clicks, 4);
    EXPECT_EQ(&second.Camera, &Get<CameraController>());
}

TEST_F(HudTest, TheCounterIsRightAfterARemovalDuringAFlightAndBehindAWindow) {
    // The first notification is added while the window hides the panel, the other two after it has
    // closed.
    Get<WindowsManager>().Open(WindowKey::SettingsWindow);
    Play("until hidden MainPanel");
    List().AddNotification(Kind::Water);
    Play("tap SettingsWindow/Frame/CloseButton\n wait 1");
    List().AddNotification(Kind::Water);
    const auto third = List().AddNotification(Kind::Water);
    Play("wait 0.2");
    // Removed 0.2 s after it was added, while still flying in. Three were added and one is gone,
    // so the counter must settle on 2 and not count the removed one when its flight would have
    // ended.
    List().Notifications.Remove(third);
    Play("wait 1.5\n expect text notification/Body/Counter \"2\"");
}

TEST_F(HudTest, TheColumnClosesUpOnlyWithNoFingerDownAndSlidesThere) {
    List().AddNotification(Kind::Water);
    Play("wait 1");
    // A different kind from the first, so that RemoveAllWithType can take this item away and leave
    // the other. It sits above the water item although it was added later.
    List().AddNotification(Kind::ZiveRaziTimer, {}, 500);
    Play("wait 1.5");
    Object& column = *Global<World>().FindObject("Notifications");
    Object& upper = column.Child(0);
    Object& lower = column.Child(1);
    const auto heightOf = [](Object& item) { return Rect::Of(item).WorldArea().Centre().y; };
    // Both heights are noted before the removal, because the upper item cannot be measured
    // afterwards and its place is where the lower one must arrive.
    const float upperHeight = heightOf(upper);
    const float lowerHeight = heightOf(lower);

    // The finger goes down before the removal; pressed later, it would find the column already
    // closing up.
    Global<Input>().Press(0, Vec2(Global<Screen>().Size) * Vec2(0.8f, 0.3f));
    List().RemoveAllWithType(Kind::ZiveRaziTimer);
    Play("wait 1.5");
    EXPECT_EQ(heightOf(lower), lowerHeight) << "it moved while a finger was down";
    Global<Input>().Release(0, Global<Input>().PointerPosition());
    // A tenth of a second after the release the item must be strictly between its old and new
    // heights, which tells a slide from a jump. A further second brings it to within one unit of
    // the end.
    Play("wait 0.1");
    EXPECT_GT(heightOf(lower), lowerHeight);
    EXPECT_LT(heightOf(lower), upperHeight) << "it jumped instead of sliding";
    Play("wait 1");
    EXPECT_NEAR(heightOf(lower), upperHeight, 1);
}

TEST_F(HudTest, OneHandPointsOutScaredWorkersUntilATouchOrAWindow) {
    auto& survivors = Get<LocationSurvivors>();
    const Ref<InGameSurvivor> first = survivors.InGame[0];
    const Ref<InGameSurvivor> second = survivors.InGame[1];
    // Looks the hands up anew at each call, since they come and go between the checks.
    const auto hands = [this] { return Get<TutorialUI>().Owner().GetAllInChildren<ToWorldAttacher>(); };
    // A ghoul at each one's side, biting it.
    const auto scare = [this](InGameSurvivor& survivor) {
        Ref<Enemy> ghoul =
            Get<EnemiesFactory>()
                .Create(&Content::Load<EnemyData>("balance/defence/enemies/ghoul"), survivor.Position(), NoRotation)
                .Result();
        ghoul->SetTarget(&survivor);
        return ghoul;
    };
    const Ref<Enemy> firstGhoul = scare(*first);
    scare(*second);
    // Two taps in a row must leave a single hand, on the second survivor: the later tap replaces
    // the earlier hand and does not add one.
    Play("wait 1.5\n tap Notifications/notification\n tap Notifications/notification\n wait 1.5");
    ASSERT_EQ(hands().size(), 1u);
    EXPECT_EQ(hands()[0]->AttachedTransform.Get(), &second->Owner());
    Play("tap 0.8 0.3\n wait 0.1");
    EXPECT_TRUE(hands().empty());

    // The notification can be tapped again, so neither the earlier taps nor the touch elsewhere
    // used it up.
    Play("tap Notifications/notification\n wait 1.5");
    EXPECT_EQ(hands().size(), 1u);
    Get<WindowsManager>().Open(WindowKey::SettingsWindow);
    Play("wait 0.1");
    EXPECT_TRUE(hands().empty());

    // Hitting the first ghoul alone leaves one notification, and its Reason shows that it is the
    // second survivor's.
    firstGhoul->Hit(100, DamageType::Bullet, {});
    Play("wait 0.1");
    ASSERT_EQ(List().Notifications.Count(), 1);
    EXPECT_EQ(List().Notifications[0]->Reason.Get(), &second->Owner());
    // No frame is played between this call and the check, so the entry must leave the list within
    // the call itself.
    survivors.RemoveInGame(*second);
    EXPECT_EQ(List().Notifications.Count(), 0);
}

TEST_F(HudTest, TheTutorialHandOutlivesTheWindowThatItPointsInto) {
    auto& tutorial = Get<TutorialUI>();
    Object& window = Object::Create("Window", &tutorial.Owner());
    Object& row = Object::Create("Row", &window);
    // The hand points at a button two levels below the window, so the destruction reaches its
    // target through the parents.
    tutorial.ShowHandOnUI(Rect::Of(Object::Create("Button", &row)), {});
    Destroy(window);
    Play("wait 0.1\n expect hidden TutorialHand");
    // The same hand must still work after its target was destroyed, this time pointing at a
    // survivor in the world.
    tutorial.ShowHand(Get<LocationSurvivors>().InGame[0]->Owner(), {});
    Play("wait 0.1\n expect visible TutorialHand");
}

TEST_F(HudTest, TheFirstCountdownEndsAllOfItsKind) {
    List().AddNotification(Kind::ZiveRaziTimer, {}, 62);
    List().AddNotification(Kind::ZiveRaziTimer, {}, 500);
    // With 61 s shown, a wait of 61 s stops just short of the end, and both entries are still
    // there. When the first runs out, the second goes too, though it has about 438 s left.
    Play("until text notification/Timer \"1m 1s\" within 2\n wait 61");
    EXPECT_EQ(List().Notifications.Count(), 2);
    Play("until hidden Notifications/notification within 2");
    EXPECT_EQ(List().Notifications.Count(), 0);
}

TEST_F(HudTest, FullWaterCallsOnceUntilSomeIsTaken) {
    Storage& water = Get<Storages>()[SupplyType::PurificatedWater];
    EXPECT_EQ(List().Notifications.Count(), 0);
    water.SetCapacity(2);
    // With room for 2, the first unit leaves the storage short of full and gives no notification,
    // the second fills it and gives one, and the third must not add another.
    for (const int expected : {0, 1, 1}) {
        water.PutImmediately(water.Type(), 1);
        EXPECT_EQ(List().Notifications.Count(), expected);
    }
    water.Remove(2);
    EXPECT_EQ(List().Notifications.Count(), 0);
}

using MainPanelTest = GameTest;

TEST_F(MainPanelTest, ANewBadgeHidesTheOrdinaryOneAndAnItemWaitsForItsTrigger) {
    // Uses the bare GameTest fixture, because the test's own trigger and template are added before
    // it waits for the Main scene.
    Settings.Scene = "Main";
    Game();
    Global<Content>().AddText("balance/triggers/item", "{type: CryoCapsuleObserver, id: 9001, context: Main}");
    // Extends the real panel with one ordinary and one new badge for the same window, and with an
    // item tied to the trigger above, so each can be watched by itself.
    Global<Content>().AddText("templates/panel", R"(
        like: windows/MainPanel
        MainPanel: {badges: {HeroesShop: Plain}, newBadges: {HeroesShop: New}}
        children:
          Plain: {like: templates/widgets/notification}
          New: {like: templates/widgets/notification}
          Item: {EnableItemAfterTrigger: {gameObserver: balance/triggers/item}})");
    Play("until scene Main");
    const Object& panel = Instantiate(Content::Load<Template>("templates/panel"));
    const auto shown = [&] { return std::pair(panel.Find("Plain")->IsActive(), panel.Find("New")->IsActive()); };
    auto& tracker = Get<MainPanelNotificationTracker>();
    tracker.SetFlag(WindowKey::HeroesShop, true, NotificationType::Default);
    EXPECT_EQ(shown(), std::pair(true, false));
    tracker.SetFlag(WindowKey::HeroesShop, true, NotificationType::New);
    EXPECT_EQ(shown(), std::pair(false, true));
    // Raises the event directly, without the window ever having been opened. Closing clears both
    // badges: the ordinary one does not come back once the new one goes.
    Get<WindowsManager>().Closed.Raise(WindowKey::HeroesShop);
    EXPECT_EQ(shown(), std::pair(false, false));

    Play("wait 0.1");
    EXPECT_FALSE(panel.Find("Item")->IsActive());
    // Loads the trigger by the same key that the item's gameObserver names, so that shooting it
    // reaches the item.
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/item"));
    Play("wait 0.1");
    EXPECT_TRUE(panel.Find("Item")->IsActive());
}

TEST_F(HudTest, BannersTellTheBattlePowerOfEachBuildingOneAfterTheOther) {
    // Finds the panel even while it is inactive, so the strips can be counted whether or not the
    // panel is on show.
    const auto banners = [] {
        return Ref(Global<World>().FindObject("MainPanel", Inactive::Include))
            ->GetAllInChildren<BattlePowerStrip>()
            .size();
    };
    Build("CAMPFIRE_1");
    Build("WOOD_STORAGE_1");
    Play("until visible \"POWER +2\" within 2");
    EXPECT_EQ(banners(), 1u);
    // Both buildings give the same text, so the text cannot tell one banner from the other. The
    // count still being 1 after 2.4 s shows that they queue and do not stack.
    Play("wait 2.4");
    EXPECT_EQ(banners(), 1u) << "the second waits until the first has stayed and gone";
    Play("until visible \"POWER +2\" within 1\n wait 3");
    EXPECT_EQ(banners(), 0u);
    Get<NotificationBannersLauncher>().AddToQueueAndTryShow(static_cast<NotificationBannerType>(6));
    EXPECT_FALSE(Get<NotificationBannersLauncher>().IsShowing()) << "a type without a banner is passed over";
}

TEST_F(HudTest, ARaidIsAnnouncedByTheBannerOfItsKindTheCreaturesASecondAfterTheySetOut) {
    const auto strips = [] {
        return Ref(Global<World>().FindObject("MainPanel", Inactive::Include))
            ->GetAllInChildren<StartRaidStrip>()
            .size();
    };
    const auto& raids = Get<TowerDefenceRunner>();
    // Advances in steps of 0.02 s, for at most 4 s, and stops once the number of active raids
    // grows, so the waits after it count from the moment of setting out. Comparing with the number
    // before lets an earlier raid still be under way. A failed ASSERT here leaves the lambda but
    // not the test.
    const auto startRaid = [&](std::string_view wave) {
        const std::size_t before = raids.Active.size();
        Play("cheat raid-" + std::string(wave));
        for (int frame = 0; frame < 200 && raids.Active.size() == before; ++frame) Play("wait 0.02");
        ASSERT_GT(raids.Active.size(), before) << "the raid has set out";
    };

    // The insects' wave is of spiders, which come under the ghouls' banner.
    startRaid("1");
    // Nothing may show 0.8 s after setting out, and the banner must be up within a further second,
    // which brackets the one-second delay.
    Play("wait 0.8");
    EXPECT_EQ(strips(), 0u);
    Play("until visible \"Ghouls are coming!\" within 1");
    EXPECT_EQ(strips(), 1u);
    Play("wait 2.4");
    EXPECT_EQ(strips(), 0u) << "it has stayed and gone";

    startRaid("2");
    Play("wait 0.05");
    EXPECT_EQ(strips(), 1u) << "a raid of raiders is announced at once";
    Play("until visible \"Raiders are coming!\" within 0.7");
}

TEST_F(HudTest, TheBattlesArePresentedAsTheBattleButtonsBadgeFirstShowsAndLandOnIt) {
    const auto& panel = dynamic_cast<MainPanel&>(Get<WindowsManager>().GetWindow(WindowKey::MainPanel));
    Build("CAMPFIRE_1");
    // One building is not enough: neither the popup nor the badge may appear until the second is
    // built.
    Play("wait 1.5\n expect hidden NewFeatureUnlockedPopup\n expect hidden MainPanel/BattleMapButton/Badge");
    Build("WOOD_STORAGE_1");
    // The tasks, opened by the same building though checked at a slower rate, are presented first.
    Play("until visible NewFeatureUnlockedPopup/Body/Tasks within 3\n expect visible MainPanel/BattleMapButton/Badge");
    // The tasks' popup has to be dismissed first, because the battles are presented after it has
    // gone.
    Play("wait 1.5\n tap NewFeatureUnlockedPopup/Backdrop\n until hidden NewFeatureUnlockedPopup within 3.5");
    Play("until visible NewFeatureUnlockedPopup/Body/Fight within 3\n wait 1.5\n expect visible \"Battles\"");
    Play("tap NewFeatureUnlockedPopup/Backdrop\n wait 2.5");
    const Object& fight = *Global<World>().FindObject("NewFeatureUnlockedPopup/Body/Fight");
    EXPECT_LT(Distance(fight.Position(), panel.BattleMapButton().Owner().Position()), 1);
}

TEST_F(HudTest, ANewFeatureFliesOntoItsButtonAndItsPopupClosesOnceItHasLanded) {
    // Opens the battles and dismisses their popup beforehand, so that the tasks' popup is the next
    // to appear.
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/campaign/FightsOpen"));
    DismissNewFeatures();
    Build("CAMPFIRE_1");
    Build("WOOD_STORAGE_1");
    Play("until visible NewFeatureUnlockedPopup/Body/Tasks within 3\n wait 1.5\n tap NewFeatureUnlockedPopup/Backdrop");
    // Mid-flight it is in sight, bowing over the screen on its way.
    Play(
        "wait 0.2\n tap NewFeatureUnlockedPopup/Backdrop\n wait 0.5\n expect visible "
        "NewFeatureUnlockedPopup/Body/Tasks");
    // Counted from the first tap this is 0.2 + 0.5 + 0.9 = 1.6 s, when the icon must be on its
    // button. The steps below look again at 2.5 s, still open, and allow until 3.0 s for closing,
    // on either side of 2.75.
    Play("wait 0.9");
    const auto& panel = dynamic_cast<MainPanel&>(Get<WindowsManager>().GetWindow(WindowKey::MainPanel));
    const Object& icon = *Global<World>().FindObject("NewFeatureUnlockedPopup/Body/Tasks");
    EXPECT_LT(Distance(icon.Position(), panel.TasksButton().Owner().Position()), 1) << "it has landed";
    // Hiding, flight, fading and a second's pause: 2.75 s from the first tap, the second changing nothing.
    Play(
        "wait 0.9\n expect visible NewFeatureUnlockedPopup/Body/Tasks\n until hidden NewFeatureUnlockedPopup within "
        "0.5\n wait 0.1");
    EXPECT_EQ(Get<InGameTasksRunner>().Active().size(), 2u) << "the tasks began once the popup had closed";
}

TEST_F(HudTest, EachVictoryPresentsWhatItOpensInTurnOnItsOwnButtonAndNotTheBattles) {
    const auto& panel = dynamic_cast<MainPanel&>(Get<WindowsManager>().GetWindow(WindowKey::MainPanel));
    // Type is the name of the icon under the popup's Body, Name the text expected in its footer,
    // and Button the place where the icon must land.
    struct Feature {
        std::string Type;
        std::string Name;
        Rect& Button;
    };
    // The victories that open features, and what each presents, in its order.
    const std::vector<std::pair<int, std::vector<Feature>>> victories = {
        {1,
         {{"Shop", "Chest shop", panel.TreasuresShopButton()}, {"PiggyBank", "Piggy bank", panel.PiggyBankButton()}}},
        {2,
         {{"Heroes", "Heroes", panel.HeroesShopButton()}, {"DailyPasses", "Daily passes", panel.DailyPassesButton()}}}};
    Play("wait 1\n expect hidden MainPanel/TreasuresShopButton\n expect hidden MainPanel/PiggyButton");
    for (const auto& [level, features] : victories) {
        // Each victory is set only after the features of the one before have been presented and
        // closed, so the two lists cannot mix.
        Get<BattleLevelsProgression>().SetLevel(level);
        for (const Feature& feature : features) {
            SCOPED_TRACE(feature.Type);
            Play(fmt::format("until visible NewFeatureUnlockedPopup/Body/{} within 3", feature.Type));
            Play("expect hidden NewFeatureUnlockedPopup/Body/Fight");
            EXPECT_TRUE(feature.Button.Owner().IsActiveInHierarchy()) << "its button comes with the popup";
            Play(fmt::format("wait 1.5\n expect text NewFeatureUnlockedPopup/Footer/Name \"{}\"", feature.Name));
            Play("tap NewFeatureUnlockedPopup/Backdrop\n wait 2.5");
            const Object& icon = *Global<World>().FindObject("NewFeatureUnlockedPopup/Body/" + feature.Type);
            EXPECT_LT(Distance(icon.Position(), feature.Button.Owner().Position()), 1) << "it has landed";
            // The popup must close before the next feature is awaited, which keeps the
            // presentations one at a time.
            Play("until hidden NewFeatureUnlockedPopup within 1");
        }
        // The battles are presented by their button's badge, not by a victory.
        Play("wait 2\n expect hidden NewFeatureUnlockedPopup");
    }
}

TEST_F(HudTest, EachPartOfTheCamperWonIsPresentedInTurnWithItsNameAndLandsOnTheBuildButton) {
    const auto& panel = dynamic_cast<MainPanel&>(Get<WindowsManager>().GetWindow(WindowKey::MainPanel));
    // In the order of the camper's parts; all won at once, as a jump over several battles gives them.
    const std::vector<std::pair<std::string, std::string>> parts = {
        {"CarBase", "Chassis"},         {"CarEngine", "Engine"},    {"CarNukeEngine", "Atomic cell"},
        {"CarWheel", "Steering wheel"}, {"CarSpine", "Roof frame"}, {"CarCraneAndRam", "Crane and ram"}};
    // The battles, whose badge the buildings show among the parts, wait until every part has been presented.
    for (int step = 1; step <= 6; ++step)
        Get<LevelEstates>().Buy(*Get<LevelEstates>().GetRecord(fmt::format("CLEAR_EXPEDITION_{}", step))->Estate);
    // The loop follows the order of the list, so a part shown out of turn fails either its own
    // wait or the check that the other five are hidden.
    for (const auto& [type, name] : parts) {
        SCOPED_TRACE(type);
        Play(fmt::format("until visible NewFeatureUnlockedPopup/Body/{} within 5\n wait 1.5", type));
        for (const auto& [other, unused] : parts)
            if (other != type) Play(fmt::format("expect hidden NewFeatureUnlockedPopup/Body/{}", other));
        // The part's own name and line; the footer of the other features stays out.
        Play(fmt::format("expect text NewFeatureUnlockedPopup/CarName/Name \"{}\"", name));
        Play(
            "expect visible NewFeatureUnlockedPopup/CarName/Description\n expect hidden "
            "NewFeatureUnlockedPopup/Footer");
        Play(
            R"(expect text NewFeatureUnlockedPopup/Title/Description "A new part for the camper! Build it from the build menu")");
        Play("tap NewFeatureUnlockedPopup/Backdrop\n wait 1.8");
        const Object& icon = *Global<World>().FindObject("NewFeatureUnlockedPopup/Body/" + type);
        // All six parts share one landing place, the build button, unlike the features of the
        // victories, which each have their own.
        EXPECT_LT(Distance(icon.Position(), panel.CraftButton().Owner().Position()), 1) << "it has landed";
        // Waits for this part's icon to go, not for the whole popup, so the test does not require
        // the popup to close between parts.
        Play("until hidden NewFeatureUnlockedPopup/Body/" + type + " within 2");
    }
    // The battles come last, once the sixth part has gone.
    Play("until visible NewFeatureUnlockedPopup/Body/Fight within 3");
}

} // namespace
} // namespace greenhold::settlement
