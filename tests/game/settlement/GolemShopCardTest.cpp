#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "game/campaign/shop/ShopWindow.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/golem/GolemConstructor.h"
#include "game/settlement/golem/GolemPlatform.h"
#include "game/settlement/golem/RobotShopItem.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

// The content's goals are 1, 3, 5, 8 and 12 ads for the five parts of a location.
class GolemShopCardTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        SkipChestWalkthrough();
    }

    GolemConstructor& Constructor() { return Get<GolemConstructor>(); }
    void OpenShop() {
        Get<WindowsManager>().Open(WindowKey::ShopWindow, std::make_shared<ShopWindowContent>());
        Play("until visible ShopWindow within 5\n wait 0.5");
    }
    void CloseShop() {
        Play("tap ShopWindow/Safe/Resources/CloseButton\n until hidden ShopWindow within 5\n wait 0.5");
    }
    RobotShopItem& Card() { return Named<RobotShopItem>("Content/Golem"); }
    bool IsCardShown() { return Named<Rect>("Content/Golem").Owner().IsActiveInHierarchy(); }
    std::string TextOf(std::string_view path) { return Named<Text>(path).GetText(); }
    int SavedGems() { return Get<ISaveLoad>().Load("Gems", -1, SaveGroup::Storages); }
    Object& Find(std::string_view path) { return *Ref(Global<World>().FindObject(path, Inactive::Include)); }
    Object& Part(int index) { return Find("Golem/Platform/Parts").Child(index); }
    Object& Place(int index) { return Find("Golem/Platform/Places").Child(index); }
};

// Too few gems only play the hint, however often it is pressed; enough of them put every missing part on, and a kill
// while the parts fly keeps both the price paid and the parts.
TEST_F(GolemShopCardTest, TheGolemIsBoughtWholeAndAKillKeepsIt) {
    Get<AdsCounter>().Restore(4, 0);
    Constructor().AssembleNext();
    OpenShop();
    EXPECT_EQ(TextOf("Golem/Ads/Bar/Label"), "4/12");
    EXPECT_FLOAT_EQ(Named<Graphic>("Golem/Ads/Bar/Fill").Fill(), 4.f / 12);
    EXPECT_EQ(TextOf("Golem/Title"), "Scrap golem");
    EXPECT_EQ(TextOf("Golem/BuyButton/Price/Label"), std::to_string(Get<GolemShop>().Price()));

    Storage& gems = Stored(SupplyType::Gems);
    gems.Remove(gems.Count());
    gems.PutImmediately(SupplyType::Gems, Get<GolemShop>().Price() - 1);
    for (int press = 0; press < 3; ++press) Named<Button>("Golem/BuyButton").Click();
    Play("wait 0.2");
    EXPECT_GT(Named<CanvasGroup>("Golem/NeedGems").Alpha, 0.f);
    EXPECT_EQ(gems.Count(), Get<GolemShop>().Price() - 1);
    EXPECT_EQ(Constructor().AssembledIndex(), 0);

    gems.PutImmediately(SupplyType::Gems, 11);
    Named<Button>("Golem/BuyButton").Click();
    EXPECT_EQ(gems.Count(), 10);
    EXPECT_EQ(SavedGems(), 10);
    EXPECT_TRUE(Constructor().IsAllPartsInstalled());
    EXPECT_EQ(Get<ISaveLoad>().Load("golem_idx", -7, SaveGroup::Pets), 4);
    // The shop makes way for the parts, which fly onto the platform.
    Play("until hidden ShopWindow within 5\n wait 1.5");
    EXPECT_GT(glm::length(Part(4).Position() - Place(4).Position()), 1) << "the last part is still to come";

    Play("kill\n until scene Main within 60\n wait 1");
    EXPECT_EQ(Stored(SupplyType::Gems).Count(), 10);
    EXPECT_EQ(Constructor().AssembledIndex(), 4);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(glm::length(Part(i).Position() - Place(i).Position()), 0, 1e-3f) << i;
    OpenShop();
    EXPECT_FALSE(IsCardShown());
}

// With every part on the card is gone, and a purchase would take nothing.
TEST_F(GolemShopCardTest, ACompleteGolemIsNotForSale) {
    Get<AdsCounter>().Restore(12, 0);
    for (int i = 0; i < 5; ++i) Constructor().AssembleNext();
    ASSERT_TRUE(Constructor().IsAllPartsInstalled());
    OpenShop();
    EXPECT_FALSE(IsCardShown());
    Storage& gems = Stored(SupplyType::Gems);
    gems.PutImmediately(SupplyType::Gems, 5000);
    const int before = gems.Count();
    EXPECT_EQ(Get<GolemShop>().TryBuy(), Refusal::NothingToBuy);
    Card().Purchase();
    Play("wait 0.5");
    EXPECT_EQ(gems.Count(), before);
    EXPECT_TRUE(Get<WindowsManager>().IsWindowOpenedOrOpening(WindowKey::ShopWindow));
}

// A later location sells its own golem, and counts only the ads watched since it began.
TEST_F(GolemShopCardTest, ALaterLocationSellsItsOwnGolem) {
    Play("cheat complete-level\n until scene Level_2 within 60\n wait 2");
    Get<AdsCounter>().Restore(15, 12);
    OpenShop();
    ASSERT_TRUE(IsCardShown());
    EXPECT_EQ(TextOf("Golem/Title"), "Frost golem");
    EXPECT_EQ(TextOf("Golem/Ads/Bar/Label"), "3/12");
    EXPECT_FLOAT_EQ(Named<Graphic>("Golem/Ads/Bar/Fill").Fill(), 3.f / 12);
    EXPECT_EQ(Named<Image>("Golem/Picture/Icon").GetSprite()->Path(), "icons/golem/robot-2");
}

} // namespace
} // namespace greenhold::settlement
