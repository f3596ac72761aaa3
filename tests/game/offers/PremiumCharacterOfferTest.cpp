/*
 * Checks the premium hero offer from its price texts to the purchase that survives a restart. One
 * offer feeds two view models, one for the whole screen and one for the shop's card, and both run
 * the purchase callback they were given. The model tests use an offer built here with known
 * numbers, while the purchase test buys the one from the game's content. That test goes through
 * the local store, whose answer has to be set before the buy button is tapped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Content.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/iap/IAPService.h"
#include "game/offers/premium/PremiumCharacterOffer.h"
#include "support/TownTest.h"

namespace greenhold {
namespace {

const HeroInfo& Friday() {
    return Content::Load<HeroesInfoCollection>("balance/heroes/collection")[HeroName::Friday];
}

// Both prices and the discount value are filled in even without a discount, so a test that passes
// false shows that the flag alone decides whether one is displayed.
std::unique_ptr<PremiumCharacterInAppOffer> OfferWith(bool hasDiscount, std::vector<InAppRewardInfo> rewards) {
    auto offer = std::make_unique<PremiumCharacterInAppOffer>();
    offer->HeroName = HeroName::Friday;
    offer->PurchasePrice = 4.99f;
    offer->OldPurchasePrice = 9.99f;
    offer->HasDiscount = hasDiscount;
    offer->DiscountValue = 50;
    offer->Rewards = std::move(rewards);
    return offer;
}

TEST(PremiumCharacterOfferModels, PricesReadAsTheStoreWritesThem) {
    // Zeros at the end are dropped, and a whole price loses its point too: 10 reads $10 and 0.5
    // reads $0.5.
    const std::pair<float, const char*> cases[] = {{4.99f, "$4.99"}, {9.99f, "$9.99"}, {10, "$10"}, {0.5f, "$0.5"}};
    for (auto [price, text] : cases) EXPECT_EQ(InAppPriceText(price), text) << price;
    EXPECT_EQ(InAppDiscountText(50), "50%\noff");
}

// The whole screen carries the discount on its button; the shop's card on its own mark, its button bare.
class PremiumCharacterOfferTest : public TownTest {
protected:
    const PremiumCharacterInAppOffer& Offer() {
        return Content::Load<PremiumCharacterInAppOffer>("balance/offers/premium/friday");
    }
    // Includes units still flying to the counter, so a payment counts before its animation ends.
    int Count(SupplyType type) { return Stored(type).CountWithIncoming(); }
    bool Shows(std::string_view path) {
        // Searches inactive objects as well, then asks for activity up the hierarchy. A missing
        // object and one under a hidden parent both give false.
        Object* object = Global<World>().FindObject(path, Inactive::Include);
        return object && object->IsActiveInHierarchy();
    }
    void OpenShop() {
        // The walkthrough is skipped first, and the notices of new features are dismissed after
        // the level cheat, since raising the level can bring them up. Only then is the shop's
        // button free to tap.
        SkipChestWalkthrough();
        Play("cheat battle-set-level 2\n wait 1");
        DismissNewFeatures();
        Play("tap MainPanel/TreasuresShopButton\n until visible ShopWindow within 3\n wait 1");
    }
};

TEST_F(PremiumCharacterOfferTest, EachLookCarriesItsDiscountWhereItShowsIt) {
    const std::vector<InAppRewardInfo> gifts{
        {InAppRewardType::Gems, 5}, {InAppRewardType::Caps, 7}, {InAppRewardType::HeroCard, 1}};
    int bought = 0;
    const auto offer = OfferWith(true, gifts);

    // The callback holds a reference to bought, which is declared above both models and so
    // outlives them.
    const PremiumCharacterOfferViewModel screen = CreateOfferModel(*offer, Friday(), [&] { ++bought; });
    EXPECT_EQ(screen.PurchaseButtonModel.PurchasePrice, "$4.99");
    EXPECT_EQ(screen.PurchaseButtonModel.PurchaseOldPrice, "$9.99");
    EXPECT_TRUE(screen.PurchaseButtonModel.HasDiscount);
    EXPECT_EQ(screen.PurchaseButtonModel.DiscountValue, "50%\noff");
    ASSERT_EQ(screen.Rewards.size(), 3u);
    for (size_t i = 0; i < gifts.size(); ++i) {
        EXPECT_EQ(screen.Rewards[i].Type, gifts[i].Type) << "in the offer's order";
        EXPECT_EQ(screen.Rewards[i].Value, gifts[i].Value);
    }
    EXPECT_EQ(screen.SkillDescription.Name, "CROSSCUT");
    EXPECT_EQ(screen.SkillDescription.Descriptions.size(), 2u) << "one line for each of the hero's skills";

    const PremiumCharacterShopOfferViewModel card = CreateShopOfferModel(*offer, Friday(), [&] { ++bought; });
    EXPECT_TRUE(card.HasDiscount);
    EXPECT_EQ(card.DiscountValue, "50%\noff");
    // The same offer with a discount, yet the card's button reports none: the card carries the
    // flag itself, so the discount is not shown twice.
    EXPECT_FALSE(card.PurchaseButtonModel.HasDiscount);
    EXPECT_EQ(card.PurchaseButtonModel.PurchasePrice, "$4.99");

    // Each model runs its own copy of the callback, and one press on each makes 2.
    screen.PurchaseButtonModel.PurchaseAction();
    card.PurchaseButtonModel.PurchaseAction();
    EXPECT_EQ(bought, 2);
    // The offer is a temporary that lives until the end of the statement, long enough for the
    // model to be built and read. No purchase action is given, as nothing is pressed.
    EXPECT_FALSE(CreateOfferModel(*OfferWith(false, gifts), Friday(), {}).PurchaseButtonModel.HasDiscount);
    EXPECT_FALSE(CreateShopOfferModel(*OfferWith(false, gifts), Friday(), {}).HasDiscount);
}

TEST_F(PremiumCharacterOfferTest, TheCardShowsItsMarkExactlyWithADiscountAndItsGiftsInOrder) {
    OpenShop();
    ASSERT_TRUE(Shows("Content/PremiumHero"));
    EXPECT_TRUE(Shows("PremiumHero/DiscountMark"));
    EXPECT_FALSE(Shows("PremiumHero/BuyButton/Discount")) << "the card's button keeps no discount";

    auto& card = Named<PremiumCharacterShopOfferView>("Content/PremiumHero");
    // Loads a second model into a view that already shows the shop's offer, to see that nothing of
    // the first one stays.
    card.Load(CreateShopOfferModel(*OfferWith(false, {{InAppRewardType::HeroCard, 3}, {InAppRewardType::Caps, 40}}),
                                   Friday(), {}));
    // The mark has to go at once, before another frame runs; the gift cells are counted only after
    // the wait.
    EXPECT_FALSE(Shows("PremiumHero/DiscountMark"));
    Play("wait 0.1");
    const std::vector<Object*> cells = Global<World>().FindObject("PremiumHero/Gifts", Inactive::Include)->Children();
    ASSERT_EQ(cells.size(), 2u) << "the cells of what was shown before are gone";
    // The cells follow the order of the rewards: 3 hero cards come first, then 40 caps.
    EXPECT_EQ(cells[0]->Find("Amount")->Require<Text>().GetText(), "3");
    EXPECT_EQ(cells[1]->Find("Amount")->Require<Text>().GetText(), "40");
}

// The buy button buys the offer through the store: the hero and the gifts shown, once, also across a kill; then
// neither look shows again.
TEST_F(PremiumCharacterOfferTest, BuyingPaysTheHeroAndTheGiftsOnceAcrossAKill) {
    OpenShop();
    // Taken before the purchase, because the gifts are checked as gains over what the town already
    // holds.
    const int caps = Count(SupplyType::Caps), crystals = Count(SupplyType::DevoCrystal), gems = Count(SupplyType::Gems);
    ASSERT_FALSE(Get<HeroesStorage>().IsUnlocked(HeroName::Friday));
    Get<LocalIAPService>().Answer = LocalStoreAnswer::Buy;
    // Opens the whole screen directly from its creator instead of waiting for the game to offer
    // it.
    Named<PremiumCharacterOfferCreator>("ShopWindow").ShowOffer();
    Play("until visible PremiumScreen within 3\n tap PremiumScreen/BuyButton\n wait 0.1");
    // The kill comes about 0.2 seconds after the tap, so the hero and the gifts must already be
    // saved or be paid on the next start.
    Play("wait 0.1\n kill\n until scene Main\n wait 1");
    EXPECT_TRUE(Get<HeroesStorage>().IsUnlocked(HeroName::Friday));
    EXPECT_EQ(Count(SupplyType::Caps), caps + 3000);
    EXPECT_EQ(Count(SupplyType::DevoCrystal), crystals + 30);
    EXPECT_EQ(Count(SupplyType::Gems), gems + 300);
    // A second restart must not pay again: the gems stay at 300 over the start.
    Play("kill\n until scene Main\n wait 1");
    EXPECT_EQ(Count(SupplyType::Gems), gems + 300);
    EXPECT_TRUE(Get<OfferSystem>().IsOfferPurchased(*Offer().Offer));

    Play("tap MainPanel/TreasuresShopButton\n until visible ShopWindow within 3\n wait 1");
    EXPECT_FALSE(Shows("Content/PremiumHero"));
    EXPECT_FALSE(Shows("PremiumScreen"));
}

} // namespace
} // namespace greenhold
