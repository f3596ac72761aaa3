/*
 * Plays through the heroes' shop as a player would and compares what it shows with the heroes and
 * supplies stored behind it. Most tests first set up heroes and supplies directly, then open the
 * shop and tap through it by script, with waits that let windows arrive before the next tap. Some
 * kill the game to see what had reached the disk. The last ones leave the shop's own panels for
 * the mill's window, the idle heroes in the settlement and the way this shop and the treasure shop
 * share the screen.
 */
#include "engine/async/Waits.h"
#include "engine/render/Camera.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesListPanel.h"
#include "game/campaign/heroes/HeroesShop.h"
#include "game/core/startup/GameState.h"
#include "game/economy/supplies/StorageView.h"
#include "game/economy/supplies/SupplyView.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/production/ManufactoryBuilding.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

using Names = std::vector<std::string>;

class HeroesShopTest : public TownTest {
protected:
    HeroesStorage& Heroes() { return Get<HeroesStorage>(); }
    void Give(SupplyType type, int count) { Stored(type).PutImmediately(type, count); }
    void OpenShop() { Play("wait 1\n tap HeroesShopButton\n wait 0.5"); }
    // The names come in the order of the child objects, so comparing the list checks the order of
    // the cards as well as which are there.
    Names CardsIn(std::string_view section) {
        Names names;
        for (const Object* card : Named<Rect>(section).Owner().Children()) names.push_back(card->Name());
        return names;
    }
};

TEST_F(HeroesShopTest, CardsAreOrderedByLevelAndRarityAndAnOfferHeroShowsOnlyOnceOwned) {
    Heroes().UnlockHero(HeroName::Friday);
    OpenShop();
    // Zezeziv is owned from the start. Both heroes are at level 1 here, so rarity decides; the
    // level bought below then puts Zezeziv in front.
    EXPECT_EQ(CardsIn("Content/Squad"), (Names{"Friday", "Zezeziv"}));
    const Names missing = CardsIn("Content/Missing");
    const auto place = [&](const char* name) { return std::ranges::find(missing, name) - missing.begin(); };
    EXPECT_LT(place("Dance"), place("Cowghoul")) << "one that can be found now comes first, whatever its rarity";
    EXPECT_LT(place("Aizek"), place("Eli"));
    // A name that is not found gives the end of the list, so a place equal to the size means that
    // Riruded has no card at all.
    EXPECT_EQ(place("Riruded"), std::ssize(missing));

    // These caps pay for one level of Zezeziv and leave too little for another, which is why no
    // card can be upgraded afterwards.
    Give(SupplyType::Caps, 90);
    Play("tap Squad/Zezeziv\n wait 0.5\n tap LevelButton\n tap ResourcesBar/CloseButton\n wait 0.5");
    EXPECT_EQ(CardsIn("Content/Squad"), (Names{"Zezeziv", "Friday"}));
    EXPECT_TRUE(Named<HeroesListPanel>("HeroesList").GetUpgradeableCards().empty());

    Heroes().UnlockHero(HeroName::Riruded);
    // The first close button led from the hero back to the list; this one leaves the shop, so that
    // it is built anew with Riruded in it.
    Play("tap ResourcesBar/CloseButton");
    OpenShop();
    EXPECT_EQ(CardsIn("Content/Squad"), (Names{"Zezeziv", "Friday", "Riruded"}));
}

// The caps paid and the level they bought reach the disk together, so a kill keeps both or neither.
TEST_F(HeroesShopTest, ALevelAndTheCapsPaidForItSurviveAKillTogether) {
    Give(SupplyType::Caps, 1000);
    // The trip to the background comes before the purchase and none follows it, so what survives
    // the kill must have been written by the purchase itself.
    Play("background");
    OpenShop();
    Play("tap Squad/Zezeziv\n wait 0.5\n tap LevelButton\n wait 0.5");
    const int caps = Stored(SupplyType::Caps).Count();
    // Without this check an ignored tap would leave the caps as they were, and the comparison
    // after the kill would prove nothing about a payment.
    ASSERT_LT(caps, 1000);
    ASSERT_EQ(Heroes().AllHeroes().At(HeroName::Zezeziv)->Level, 2);
    Play("kill\n until scene Main\n wait 1");
    EXPECT_EQ(Heroes().AllHeroes().At(HeroName::Zezeziv)->Level, 2);
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps);
}

// A counter whose units stay in mid-air, as they do while they fly in.
class MidAirView : public StorageView {
public:
    // The condition never holds, so the task never ends and the unit counts as incoming for the
    // rest of the test.
    Task<> Put(Ref<SupplyView>, Scope*) override {
        co_await Until([] { return false; });
    }
    SupplyView* TryGetLast() override { return nullptr; }

    DESCRIBE(MidAirView, (StorageView));
};

// Closing it writes what the counters will hold once what flies in has landed, as every other writer does.
TEST_F(HeroesShopTest, ClosingItKeepsTheCapsAndCrystalsStillFlyingIn) {
    Give(SupplyType::Caps, 500);
    Give(SupplyType::DevoCrystal, 5);
    Play("background");
    OpenShop();
    for (const SupplyType type : {SupplyType::Caps, SupplyType::DevoCrystal}) {
        Stored(type).SetView(Object::Create(fmt::format("{}Counter", type)).Add<MidAirView>());
        Stored(type).Put(Ref<SupplyView>(&Object::Create("Unit").Add<SupplyView>()));
        // If the unit had already landed, the test would pass without touching the case it is
        // about.
        ASSERT_EQ(Stored(type).CountIncoming(), 1);
    }
    Play("tap ResourcesBar/CloseButton\n wait 0.5\n kill\n until scene Main\n wait 1");
    // The 500 caps and the one in the air make 501, and the 5 crystals become 6 in the same way;
    // the kill comes before either unit lands.
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), 501);
    EXPECT_EQ(Stored(SupplyType::DevoCrystal).Count(), 6);
}

TEST_F(HeroesShopTest, TheNewBadgeHidesTheOrdinaryOneUntilTheShopWasOpened) {
    Give(SupplyType::Caps, 1000);
    // Both badges have a reason to show at once: the caps can buy a level, and Simon is new. The
    // new badge wins until the shop has been opened, and then the ordinary one takes its place.
    Heroes().UnlockHero(HeroName::Simon);
    Play("until visible HeroesShopButton/NewBadge\n expect hidden HeroesShopButton/Badge");
    OpenShop();
    Play(
        "tap ResourcesBar/CloseButton\n until hidden HeroesShopButton/NewBadge\n until visible HeroesShopButton/Badge");
}

TEST_F(HeroesShopTest, TheArrowsWrapAroundTheUnlockedHeroesAndEachHasASkillText) {
    // One hero stays locked, so the arrows have somebody to skip.
    for (const auto& [name, hero] : Heroes().AllHeroes())
        if (name != HeroName::Cowghoul) Heroes().UnlockHero(name);
    OpenShop();
    Play("tap Squad/Dance\n wait 0.5");
    Names seen;
    // Each pass notes the hero shown before it taps on. The round starts at Dance and is back
    // there at index 15, so sixteen passes cover a full lap and its wrap.
    for (int i = 0; i < 16; ++i) {
        seen.push_back(Named<Text>("UpgradePanel/Ribbon/Title").GetText());
        EXPECT_FALSE(Named<Text>("SkillInfo/Heading/Label").GetText().empty()) << seen.back();
        Play("tap NextButton\n wait 0.3");
    }
    EXPECT_EQ((Names{seen[8], seen[9], seen[10], seen[15]}), (Names{"Chitman", "Zezeziv", "Simon", "Dance"}));
    // The loop's last tap has moved one hero past Dance, so one step back must show Dance again.
    Play("tap PreviousButton\n expect text UpgradePanel/Ribbon/Title \"Dance\"");
}

TEST_F(HeroesShopTest, TheLastPromotionClosesItsPopupAndTheTopLevelLeavesNoButton) {
    for (int level = 1; level < 150; ++level) Heroes().LevelUp(HeroName::Zezeziv);
    for (int grade = 0; grade < 13; ++grade) Heroes().GradeUp(HeroName::Zezeziv);
    // The promotion takes 200 cards and 1000 crystals, so the bars must end at 3 and 0. The three
    // cards left over show that the price is subtracted and the count not simply cleared.
    Heroes().AddCards(HeroName::Zezeziv, 203);
    Give(SupplyType::DevoCrystal, 1000);
    OpenShop();
    Play("tap Squad/Zezeziv\n wait 0.5\n expect visible GradeButton/Badge\n tap GradeButton\n wait 1");
    // The stars are read in the popup before the promotion is confirmed: the fourth is full, and
    // the fifth stands at two thirds with its next part marked.
    const std::vector<Star*> stars = StarFillUtility::StarsOf(Named<Rect>("Body/Stars").Owner());
    EXPECT_TRUE(stars[3]->Owner().Find("Full")->IsActive());
    EXPECT_TRUE(stars[4]->Owner().Find("TwoThirds")->IsActive());
    EXPECT_TRUE(stars[4]->Owner().Find("Next")->IsActive());

    Play(
        "tap PromoteButton\n until hidden AddStarPopUp\n expect hidden GradeButton\n expect hidden LevelButton\n"
        "expect text ResourcesBar/Cards/Label \"3\"\n expect text ResourcesBar/Crystals/Label \"0\"");
}

TEST_F(HeroesShopTest, ThePromotionShowsTheSheetNowAndTheSheetItPromises) {
    // At level 2 the figures have fractions: 33.3 damage and 333.3 health; the first promotion adds 15 and 150.
    Heroes().LevelUp(HeroName::Zezeziv);
    Heroes().AddCards(HeroName::Zezeziv, 2);
    Give(SupplyType::DevoCrystal, 10);
    OpenShop();
    Play("tap Squad/Zezeziv\n wait 0.5\n tap GradeButton\n wait 1");
    const auto shown = [&](const char* path) { return Named<Text>(path).GetText(); };
    EXPECT_EQ((Names{shown("Damage/Value"), shown("Health/Value")}), (Names{"33", "333"}));
    // The popup's current figures must be those of the sheet behind it, and its targets add the
    // promotion to the exact values: 33.3 + 15 = 48.3 shows as 48, and 333.3 + 150 = 483.3 as 483.
    EXPECT_EQ((Names{shown("Damage/Current"), shown("Health/Current")}), (Names{"33", "333"}));
    EXPECT_EQ((Names{shown("Damage/Target"), shown("Health/Target")}), (Names{"48", "483"}));
    Play("tap PromoteButton\n wait 0.5\n tap AddStarPopUp/CloseButton\n until hidden AddStarPopUp");
    // Once promoted, the sheet must show the very figures that the popup promised.
    EXPECT_EQ((Names{shown("Damage/Value"), shown("Health/Value")}), (Names{"48", "483"}));
}

TEST_F(HeroesShopTest, AtTheLevelCapThePriceGivesWayToPromotionAndALoneHeroHasNoArrows) {
    // Nine level-ups take the hero from 1 to 10, the cap before any promotion. The caps given next
    // are plentiful, so a disabled button can only be due to the level.
    for (int level = 1; level < 10; ++level) Heroes().LevelUp(HeroName::Zezeziv);
    Give(SupplyType::Caps, 100000);
    OpenShop();
    Play(
        "tap Squad/Zezeziv\n wait 0.5\n expect text Sheet/Level \"Level 10/10\"\n expect hidden LevelUpgrade/Price\n"
        "expect visible CapNote\n expect hidden NextButton\n expect hidden PreviousButton");
    EXPECT_FALSE(Named<Button>("LevelButton").Interactable);

    // Simon is below his cap, so the price must come back and the note go; with two heroes owned,
    // the arrows return too.
    Heroes().UnlockHero(HeroName::Simon);
    Play("tap ResourcesBar/CloseButton\n wait 0.5\n tap ResourcesBar/CloseButton\n until hidden HeroesShop");
    OpenShop();
    Play("tap Squad/Simon\n wait 0.5");
    Play("expect visible LevelUpgrade/Price\n expect hidden CapNote\n expect visible NextButton");
}

TEST_F(HeroesShopTest, APopupIgnoresTapsUntilItHasArrivedAndThenClosesByItsBackground) {
    OpenShop();
    Get<HeroesShop>().ShowNotEnoughGems();
    // The same spot is tapped twice. The first tap comes 0.1 seconds after the popup is called and
    // must do nothing; the second, a second later, closes it.
    Play("wait 0.1\n tap 0.5 0.9\n wait 1\n expect visible NoGemsPopup/Note\n tap 0.5 0.9\n until hidden NoGemsPopup");
}

TEST_F(HeroesShopTest, AMillShowsItsHeroGreyAndLockedUntilFound) {
    Buy(EstateGroup::SAWMILL);
    const Object& place = Get<Buildings>().GetBuildingPlace(EstateGroup::SAWMILL)->Owner();
    for (const bool isLocked : {true, false}) {
        // The camera is put on the mill's first slot so that a tap in the middle of the screen
        // opens its window.
        Get<CameraController>().LookAt(place.GetInChildren<ManufactoryBuilding>()->Slot(0).Position(), 0.1f);
        Play("wait 0.5\n tap 0.5 0.5\n until visible SawmillWindow/Hero/Portrait\n wait 1");
        const Image& portrait = Named<Image>("SawmillWindow/Frame/Hero/Portrait");
        // The portrait is the same in both passes; only the grey and the lock tell whether the
        // hero is owned.
        EXPECT_EQ(portrait.GetSprite(), Get<HeroesInfoCollection>()[HeroName::Friday].Icons.Full);
        EXPECT_EQ(portrait.Greyed, isLocked);
        EXPECT_EQ(Named<Image>("SawmillWindow/Frame/Hero/Lock").Owner().IsActive(), isLocked);
        Play("tap SawmillWindow/CloseButton\n wait 1");
        // Unlocking at the end of the first pass prepares the second, which expects the hero free.
        // The repeat after the second pass is not looked at.
        Heroes().UnlockHero(HeroName::Friday);
    }
}

TEST_F(HeroesShopTest, AnIdleHeroComesWithItsTriggerStaysAfterARestartAndTurnsToTheCamera) {
    EXPECT_TRUE(Global<World>().FindObject("IdleZezeziv"));
    EXPECT_FALSE(Global<World>().FindObject("IdleFriday"));
    Buy(EstateGroup::SAWMILL);
    // The second script buys nothing, so after the restart the hero can only come from the saved
    // sawmill.
    for (const char* script : {"wait 3", "restart\n until scene Main\n wait 3"}) {
        Play(script);
        const Object* friday = Global<World>().FindObject("IdleFriday");
        ASSERT_TRUE(friday);
        const Vec3 toCamera = Camera::Main()->Owner().Position() - friday->Position();
        // The height is dropped because the hero turns only about the vertical axis. Between two
        // unit vectors, a distance of 0.01 is an angle of about half a degree.
        EXPECT_LT(Distance(friday->Forward(), Normalized(Vec3(toCamera.x, 0, toCamera.z))), 0.01f);
    }
}

TEST_F(HeroesShopTest, EitherShopCoversTheSettlementForAsLongAsItShows) {
    // The state is read anew at each call, so every check sees the moment it is made in.
    const auto state = [&] { return Get<GameState>().State(); };
    Play("wait 1");
    EXPECT_EQ(state(), GameStateType::Normal);
    OpenShop();
    EXPECT_EQ(state(), GameStateType::FullScreenWindow);
    Play("tap ResourcesBar/CloseButton\n wait 0.1");
    EXPECT_EQ(state(), GameStateType::Normal);

    Get<TreasureShop>().Open();
    Play("wait 0.1");
    EXPECT_EQ(state(), GameStateType::FullScreenWindow);
    Get<TreasureShop>().Close();
    Play("wait 0.1");
    EXPECT_EQ(state(), GameStateType::Normal);
}

TEST_F(HeroesShopTest, EitherShopIsAWindowByKeyAndTheOtherMakesWayForIt) {
    auto& windows = Get<WindowsManager>();
    OpenShop();
    // The addresses are compared, so the window on top must be the very object registered under
    // the key.
    EXPECT_EQ(windows.GetTopWindowOnLayer(WindowLayer::FullScreen), &windows.GetWindow(WindowKey::HeroesShop));
    windows.Open(WindowKey::TreasureShop);
    Play("wait 0.1");
    // Nothing closed the heroes' shop here; opening the other window on the same layer has to do
    // it.
    EXPECT_FALSE(Get<HeroesShop>().IsEnabled());
    EXPECT_TRUE(Get<TreasureShop>().IsShowing());
    windows.Close(windows.GetWindow(WindowKey::TreasureShop));
    Play("wait 0.1");
    EXPECT_FALSE(Get<TreasureShop>().IsShowing());
    // Closing the treasure shop must not bring back the heroes' shop that made way for it, so the
    // layer ends up empty.
    EXPECT_FALSE(windows.IsAnyWindowOpened(WindowLayer::FullScreen));
}

} // namespace
} // namespace greenhold::settlement
