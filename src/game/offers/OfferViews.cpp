/*
 * Draws the purchase side of an offer: a button with price and discount, an object that shows
 * while the offer can be bought, and a cell for one reward. The button shows the store's metadata
 * when the store supports it, else the catalogue's written price, and sends a click to the offer
 * system only when the device and the store are both connected. The showing and hiding follow the
 * offer system's update event. The three components share no state with each other; they hold
 * plain pointers to offers and services that must outlive them.
 */
#include "game/offers/OfferViews.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/async/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/chests/ChestTweens.h"
#include "game/core/utility/Device.h"
#include "game/offers/OfferHosts.h"
#include "game/offers/OfferSystem.h"

namespace greenhold {

REGISTER(OfferButton);
REGISTER(EnableAfterOfferAvailable);
REGISTER(OfferRewardCell);

double ParsePrice(std::string_view text) {
    std::string digits;
    // Thousands commas go, points stay: "$1,299.50" becomes "1299.50". With two points, as in
    // "1.2.3", strtod stops at the second and gives 1.2.
    for (const char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    if (digits.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // Text such as "." passes the empty check but holds no number; strtod then leaves end at the
    // start, and the result is 0.
    return end == digits.c_str() ? 0 : value;
}

double PriceBeforeDiscount(double price, float discountPercent) {
    // The price is what remains after the discount, so it is divided by the remaining share: 3.99
    // at 20 percent is 3.99 / 0.8 = 4.9875, shown as 4.99. The percentage must stay below 100, or
    // the divisor is zero.
    const double original = price / (1 - discountPercent / 100.0);
    return std::round(original * 100) / 100;
}

std::string CurrencySymbol(const std::optional<ProductMetadata>& metadata, std::string_view writtenPrice) {
    if (metadata && !metadata->LocalizedPriceString.empty()) {
        const std::string& text = metadata->LocalizedPriceString;
        std::size_t end = 0;
        while (end < text.size() && !(text[end] >= '0' && text[end] <= '9')) ++end;
        // A price that starts with a digit has no leading symbol, so the written price decides.
        if (end > 0) {
            std::string symbol = text.substr(0, end);
            const auto blank = [](char c) { return c == ' ' || c == '\t'; };
            while (!symbol.empty() && blank(symbol.back())) symbol.pop_back();
            while (!symbol.empty() && blank(symbol.front())) symbol.erase(symbol.begin());
            return symbol;
        }
    }
    return writtenPrice.empty() ? std::string() : std::string(1, writtenPrice.front());
}

void OfferButton::Inject(OfferSystem& offers, IIAPService& store) {
    _offers = &offers;
    _store = &store;
}

void OfferButton::CheckContent() const {
    if (!_priceText) throw Error("an offer button needs its priceText");
}

void OfferButton::OnCreate() {
    _button = Owner().Require<Button>();
    _button->Clicked.Subscribe(this, &OfferButton::OnPurchaseClicked);
    // Kept transparent until a click without a connection fades it in.
    if (_noConnectionPanel) _noConnectionPanel->Alpha = 0;
}

void OfferButton::OnEnable() {
    // Ends a refresh that may still wait for the store, so that two never write to the same texts.
    _refresh.CancelWork();
    RefreshUI().Within(&_refresh).Within(WhileEnabled());
}

void OfferButton::SetOfferData(const OfferData& offer) {
    // Only the address is kept, so the offer must live as long as the button shows it.
    _offerData = &offer;
    _refresh.CancelWork();
    // On a hidden button nothing starts here; OnEnable reads the new offer when it shows.
    if (Owner().IsActiveInHierarchy()) RefreshUI().Within(&_refresh).Within(WhileEnabled());
}

void OfferButton::UpdatePrice(const std::string& text) {
    _priceText->SetText(text);
}

Task<> OfferButton::RefreshUI() {
    // Without an offer or a product the texts stay as they are.
    if (!_offerData || !_offerData->IAPProductData) co_return;
    const IAPProductData& product = *_offerData->IAPProductData;
    std::string display = product.Price;
    double price = ParsePrice(display);
    std::optional<ProductMetadata> metadata;
    if (_store->SupportsProductMetadata()) {
        metadata = _store->GetProductMetadata(product.ProductId());
        // The store tells its prices once it has them.
        while (!metadata) {
            // One try a frame with no limit of its own; the wait ends with the metadata, a new
            // refresh or the button being disabled.
            co_await NextFrame();
            metadata = _store->GetProductMetadata(product.ProductId());
        }
        display = metadata->LocalizedPriceString;
        price = metadata->LocalizedPrice;
    }
    UpdatePrice(display);
    UpdateDiscount(price, metadata);
}

// Called from RefreshUI alone, which has already made sure that the offer has a product.
void OfferButton::UpdateDiscount(double price, const std::optional<ProductMetadata>& metadata) {
    if (!_discountContainer) return;
    const IAPProductData& product = *_offerData->IAPProductData;
    _discountContainer->SetActive(product.HasDiscount());
    if (!product.HasDiscount() || !_discountText) return;
    _discountText->SetText(fmt::format("{}{:.2f}", CurrencySymbol(metadata, product.Price),
                                       PriceBeforeDiscount(price, product.DiscountPercent)));
}

void OfferButton::OnPurchaseClicked() {
    if (!_offerData) return;
    if (Outside<IDevice>().HasInternet() && _store->IsConnected())
        _offers->PurchaseOffer(*_offerData);
    else
        ShowNoConnectionPanel();
}

void OfferButton::ShowNoConnectionPanel() {
    constexpr float FadeSeconds = 0.35f;
    // Clicks during a showing are ignored, so the panel doesn't jump back to its start.
    if (!_noConnectionPanel || _panelMove.IsPlaying()) return;
    Rect& panel = _noConnectionPanel->GetRect();
    // The last showing left the panel at its end position, so each one starts by putting it back.
    // The whole sequence takes 0.35 + 0.3 + 0.55 + 0.35 = 1.55 seconds.
    panel.SetAnchoredPosition(_noConnectionDefPos);
    _panelMove = Tween::Sequence(this)
                     .Append(FadeIn(this, _noConnectionPanel, FadeSeconds))
                     .AppendInterval(0.3f)
                     .Append(Tween::To(this, panel, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition,
                                       _noConnectionEndPos, 0.55f))
                     .Append(FadeOut(this, _noConnectionPanel, FadeSeconds))
                     .Unscaled();
}

void EnableAfterOfferAvailable::Inject(OfferSystem& offers, IGolemOfferHost* golem) {
    _offers = &offers;
    _golem = golem;
}

void EnableAfterOfferAvailable::OnCreate() {
    if (!_offer) return;
    // Subscribed for the object's whole life, so that a hidden view can show again.
    _offers->OnOfferUpdated.Subscribe(this, [this](const OfferData& offer) {
        // Offers are compared by address: the event must carry the same object that this view was
        // given.
        if (&offer == _offer) Refresh();
    });
    Refresh();
}

void EnableAfterOfferAvailable::Refresh() {
    if (!_offer) return;
    // With no golem host the golem's offer counts as done and stays hidden.
    const bool golemDone = _isGolem && (!_golem || _golem->IsComplete());
    Owner().SetActive(_offers->IsOfferAvailable(*_offer) && !golemDone);
}

void OfferRewardCell::Load(const OfferReward& reward) {
    using Kind = OfferRewardCategory;
    Sprite* sprite = nullptr;
    // The plain number is the default; the cases below replace or clear it where a number would
    // say nothing.
    std::string amount = fmt::format("{}", reward.Amount);
    switch (reward.Category) {
        case Kind::Supply: sprite = (*_icons)[reward.SupplyType]; break;
        case Kind::AdsToken:
        case Kind::AdsTokenGroup: sprite = _adTokenIcon; break;
        case Kind::HeroCard: sprite = _heroIcon; break;
        case Kind::RandomHeroCard: sprite = _icons->GetRarityCard(reward.RandomHeroCard); break;
        case Kind::UnlockHero:
            sprite = _heroIcon;
            // An unlocked hero shows its name in place of an amount.
            amount = EnumName(reward.UnlockHero);
            break;
        case Kind::Robot:
            sprite = _golemIcon;
            amount.clear();
            break;
        // An effect has no picture here: the sprite stays null and the amount is empty.
        case Kind::Effect: amount.clear(); break;
    }
    if (_icon) _icon->SetSprite(sprite);
    if (_amount) _amount->SetText(amount);
}

} // namespace greenhold
