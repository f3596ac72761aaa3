#include "engine/render/Camera.h"
#include "game/campaign/chests/ChestsShopPanels.h"
#include "game/campaign/chests/TreasureShop.h"
#include "game/campaign/shop/ShopItem.h"
#include "game/campaign/shop/ShopWindow.h"
#include "game/presentation/feedback/Feedbacks.h"
#include "game/presentation/widgets/Switches.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/TownTest.h"

namespace greenhold {
namespace {

class ShopTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        // The shop's own lesson is not about this.
        SkipChestWalkthrough();
    }

    void OpenShop() {
        Get<WindowsManager>().Open(WindowKey::ShopWindow, std::make_shared<ShopWindowContent>());
        Play("until visible ShopWindow within 5\n wait 0.5");
    }
    void CloseShop() {
        Play("tap ShopWindow/Safe/Resources/CloseButton\n until hidden ShopWindow within 5\n wait 0.5");
    }
    ShopItem& Item(std::string_view name) { return Named<ShopItem>(fmt::format("Supplies/{}", name)); }
    std::string TextOf(std::string_view path) { return Named<Text>(path).GetText(); }
    bool IsShown(std::string_view path) { return Named<Rect>(path).Owner().IsActiveInHierarchy(); }
    int Saved(SupplyType type) { return Get<ISaveLoad>().Load(EnumName(type), -1, SaveGroup::Storages); }
};

// While the shop covers the settlement, nothing of it is drawn and its sounds and haptics are off; afterwards they are
// as the player had them, also after a kill in the shop.
TEST_F(ShopTest, TheShopHushesTheSettlementAndGivesItBackAsItWas) {
    for (const bool mutedBefore : {false, true}) {
        SCOPED_TRACE(mutedBefore ? "muted before" : "sound on before");
        auto& feedbacks = Get<Feedbacks>();
        if (feedbacks.IsSoundMuted() != mutedBefore) feedbacks.SwitchSound();
        const Camera& camera = *Camera::Main();
        const LayerMask layers = camera.Layers;
        OpenShop();
        EXPECT_TRUE(feedbacks.IsSoundMuted());
        EXPECT_FALSE(feedbacks.IsHapticEnabled());
        EXPECT_EQ(camera.Layers, LayerMask{});
        EXPECT_EQ(camera.Clear, Backdrop::Keep);
        CloseShop();
        EXPECT_EQ(feedbacks.IsSoundMuted(), mutedBefore);
        EXPECT_TRUE(feedbacks.IsHapticEnabled());
        EXPECT_EQ(camera.Layers, layers);
        EXPECT_EQ(camera.Clear, Backdrop::Sky);
    }
    Get<Feedbacks>().SwitchSound();
    OpenShop();
    Play("kill\n until scene Main\n wait 0.5");
    EXPECT_FALSE(Get<Feedbacks>().IsSoundMuted()) << "the shop's hush is not the player's choice";
}

// A free supply is free at once; after its claim an ad gives the smaller amount until, eight hours later, it is free
// again. Each claim is written at once, and restarts the eight hours.
TEST_F(ShopTest, AFreeSupplyComesEveryEightHoursAndForAnAdMeanwhile) {
    OpenShop();
    ShopItem& item = Item("CapsFree");
    const int caps = Stored(SupplyType::Caps).Count();
    EXPECT_TRUE(item.IsFreeNow());
    EXPECT_TRUE(IsShown("CapsFree/FreeBadge"));
    EXPECT_EQ(TextOf("CapsFree/Amount"), "+ 400");

    Named<Button>("CapsFree/BuyButton").Click();
    Play("wait 1.2");
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps + 400);
    EXPECT_EQ(Saved(SupplyType::Caps), caps + 400);
    EXPECT_FALSE(item.IsFreeNow());
    EXPECT_FALSE(IsShown("CapsFree/BuyButton"));
    EXPECT_TRUE(IsShown("CapsFree/AdButton"));
    EXPECT_EQ(TextOf("CapsFree/Amount"), "+ 200");
    EXPECT_TRUE(TextOf("CapsFree/Countdown/Timer").starts_with("07h 59m")) << TextOf("CapsFree/Countdown/Timer");

    Play("clock +5h\n wait 1.2");
    item.ReleaseReward(true);
    Play("wait 1.2");
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps + 600);
    EXPECT_TRUE(TextOf("CapsFree/Countdown/Timer").starts_with("07h 59m")) << "an ad's claim restarts the wait";

    Play("clock +8h\n wait 1.5");
    EXPECT_TRUE(item.IsFreeNow());
    EXPECT_TRUE(IsShown("CapsFree/BuyButton"));
    EXPECT_EQ(TextOf("CapsFree/Amount"), "+ 400");
    CloseShop();
    Play("restart\n until scene Main\n wait 0.5");
    OpenShop();
    EXPECT_TRUE(Item("CapsFree").IsFreeNow());
}

// A supply sold for gems takes them and gives it, both written at once; without the gems nothing changes, and the
// card says why, once however often it is pressed.
TEST_F(ShopTest, ASupplyForGemsNeedsItsGems) {
    OpenShop();
    ShopItem& item = Item("CapsPouch");
    Storage& gems = Stored(SupplyType::Gems);
    gems.Remove(gems.Count());
    const int caps = Stored(SupplyType::Caps).Count();
    for (int press = 0; press < 3; ++press) item.ReleaseReward(false);
    Play("wait 0.2");
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps);
    EXPECT_GT(Named<CanvasGroup>("CapsPouch/NeedGems").Alpha, 0.f);

    gems.PutImmediately(SupplyType::Gems, 25);
    item.ReleaseReward(false);
    Play("wait 0.2");
    EXPECT_EQ(gems.Count(), 5);
    EXPECT_EQ(Stored(SupplyType::Caps).Count(), caps + 2500);
    EXPECT_EQ(Saved(SupplyType::Gems), 5);
    EXPECT_EQ(Saved(SupplyType::Caps), caps + 2500);
    EXPECT_TRUE(IsShown("CapsPouch/BuyButton")) << "a supply for gems is never on a countdown";
}

// A gem chest with too few gems only plays its hint; the Rare chest always opens its popup, with its ad while it is not
// free; and a chest for gems opens from its popup's button.
TEST_F(ShopTest, TheChestCardsOpenTheirPopups) {
    OpenShop();
    Storage& gems = Stored(SupplyType::Gems);
    gems.Remove(gems.Count());
    Play("tap Content/EpicChest\n wait 0.5");
    EXPECT_FALSE(Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::ShopChestPopup));

    ASSERT_TRUE(Get<TreasureShop>().TryOpenChest(HeroRarity::Rare));
    Play("until visible SkipButton within 5\n tap SkipButton\n until visible Summary/ConfirmButton within 10\n wait 1");
    Play("tap Summary/ConfirmButton\n until hidden Summary within 10\n wait 0.5");
    Play("tap Content/RareChest\n until visible ShopChestPopup within 3\n wait 0.5");
    EXPECT_TRUE(IsShown("ShopChestPopup/Frame/Body/Offer/AdButton"));
    EXPECT_FALSE(IsShown("ShopChestPopup/Frame/Body/Offer/BuyButton"));
    EXPECT_EQ(TextOf("ShopChestPopup/Frame/Ribbon/Title"), "Rare chest");
    Play("tap ShopChestPopup/Frame/CloseButton\n until hidden ShopChestPopup within 3\n wait 0.5");

    gems.PutImmediately(SupplyType::Gems, 200);
    Play("tap Content/EpicChest\n until visible ShopChestPopup within 3\n wait 0.5");
    EXPECT_EQ(TextOf("ShopChestPopup/Frame/Ribbon/Title"), "Epic chest");
    EXPECT_TRUE(IsShown("ShopChestPopup/Frame/Body/Offer/Picture/Epic"));
    EXPECT_FALSE(IsShown("ShopChestPopup/Frame/Body/Offer/Picture/Chest"));
    // The buy button gives under the finger exactly when a press opens the chest.
    ChestOffer& offer = Named<ChestOffer>("ShopChestPopup/Frame/Body/Offer");
    ClickAnimation& press = Named<ClickAnimation>("ShopChestPopup/Frame/Body/Offer/BuyButton");
    EXPECT_TRUE(press.IsActive());
    ChestPresentationPopupModel model = Get<TreasureShop>().CreateChestPresentationPopupModel(HeroRarity::Epic);
    model.CanOpen = false;
    offer.Load(model);
    EXPECT_FALSE(press.IsActive());
    Play("tap ShopChestPopup/Frame/CloseButton\n until hidden ShopChestPopup within 3\n wait 0.5");
    Play("tap Content/EpicChest\n until visible ShopChestPopup within 3\n wait 0.5");
    EXPECT_TRUE(press.IsActive());
    Play("tap ShopChestPopup/BuyButton\n wait 0.5");
    EXPECT_TRUE(Get<TreasureShop>().Sequence());
    EXPECT_EQ(gems.Count(), 50);
    EXPECT_FALSE(Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::ShopChestPopup));
}

} // namespace
} // namespace greenhold
