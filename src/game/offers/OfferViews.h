#pragma once

#include <string>
#include <string_view>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/offers/OfferData.h"
#include "game/offers/iap/IAPService.h"

namespace greenhold {

class Button;
class CanvasGroup;
class IconsStorage;
class IGolemOfferHost;
class Image;
class OfferSystem;
class Text;

// What a price text says in numbers: every character but digits and points dropped, so "1,299.00" is 1299; 0 when
// nothing is left to read.
double ParsePrice(std::string_view text);
// The price before the discount, rounded to cents, halves away from zero.
double PriceBeforeDiscount(double price, float discountPercent);
// The leading non-digits of the store's price, trimmed; otherwise the first character of the written price.
std::string CurrencySymbol(const std::optional<ProductMetadata>& metadata, std::string_view writtenPrice);

// The purchase button of one offer: its price as the store tells it, the price before its discount crossed out, and a
// short panel when the store cannot be reached.
class OfferButton : public Component {
public:
    void Inject(OfferSystem& offers, IIAPService& store);
    void CheckContent() const override;

    const OfferData* Offer() const { return _offerData; }
    void SetOfferData(const OfferData& offer);
    void UpdatePrice(const std::string& text);
    Button& GetButton() const { return Owner().Require<Button>(); }

private:
    void OnCreate() override;
    void OnEnable() override;
    Task<> RefreshUI();
    void UpdateDiscount(double price, const std::optional<ProductMetadata>& metadata);
    void OnPurchaseClicked();
    void ShowNoConnectionPanel();

    const OfferData* _offerData = nullptr;
    Ref<Text> _priceText;
    Ref<Object> _discountContainer;
    Ref<Text> _discountText;
    Ref<CanvasGroup> _noConnectionPanel;
    Vec2 _noConnectionDefPos;
    Vec2 _noConnectionEndPos{0, 60};

    Ref<Button> _button;
    OfferSystem* _offers = nullptr;
    IIAPService* _store = nullptr;
    Scope _refresh{this};
    Tween _panelMove;

    DESCRIBE(OfferButton, (Component), _offerData, _priceText, _discountContainer, _discountText, _noConnectionPanel,
             _noConnectionDefPos, _noConnectionEndPos);
};

// Its object shows exactly while its offer may be bought; for the golem's offer, also only while parts are missing.
class EnableAfterOfferAvailable : public Component {
public:
    void Inject(OfferSystem& offers, IGolemOfferHost* golem);

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void Refresh();

    const OfferData* _offer = nullptr;
    // The golem's offer: hidden as well once the golem is complete.
    bool _isGolem = false;

    OfferSystem* _offers = nullptr;
    IGolemOfferHost* _golem = nullptr;

    DESCRIBE(EnableAfterOfferAvailable, (Component), _offer, _isGolem);
};

// One thing that an offer gives, as a picture and an amount.
class OfferRewardCell : public Component {
public:
    void Inject(IconsStorage& icons) { _icons = &icons; }

    void Load(const OfferReward& reward);

private:
    Ref<Image> _icon;
    Ref<Text> _amount;
    // The pictures of what has none among the supplies.
    Sprite* _adTokenIcon = nullptr;
    Sprite* _golemIcon = nullptr;
    Sprite* _heroIcon = nullptr;

    IconsStorage* _icons = nullptr;

    DESCRIBE(OfferRewardCell, (Component), _icon, _amount, _adTokenIcon, _golemIcon, _heroIcon);
};

} // namespace greenhold
