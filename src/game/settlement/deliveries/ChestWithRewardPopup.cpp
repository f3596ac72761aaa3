/*
 * Shows a delivery box with a normal share and an extra one, which is claimed after a watched ad.
 * On opening, it takes the box from the window's content and fills the header and cards. A claim
 * goes through the dispatcher, starts the flights of supplies and redraws the cards; once both
 * shares are gathered, a delayed close follows. The per-frame update drops finished flights and
 * closes an opened popup that has no box.
 */
#include "game/settlement/deliveries/ChestWithRewardPopup.h"

#include "engine/async/Waits.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/ads/AdsSettings.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/SuppliesAttractors.h"
#include "game/economy/supplies/SuppliesSettings.h"
#include "game/settlement/deliveries/SuppliesDeliveryDispatcher.h"
#include "game/settlement/logistics/ExtraSupplies.h"

namespace greenhold::settlement {
namespace {

constexpr float CloseDelay = 2.25f;

// One share of the box.
struct RewardCard {
    // Received and Claim are opposites: one of the two is switched on and the other off, by
    // whether the share is gathered.
    void Show(const DeliveryBox::Share& share, Sprite* icon) const {
        Received->SetActive(share.IsGathered);
        Claim->SetActive(!share.IsGathered);
        Icon->SetSprite(icon);
        Label->SetText("x" + NumberConverter::ToAbbreviationString(share.Count));
    }

    Ref<Object> Received;
    Ref<Object> Claim;
    Ref<Image> Icon;
    Ref<Text> Label;

    DESCRIBE(RewardCard, (), Received, Claim, Icon, Label);
};

// Offers a box's two shares, and closes itself once both are taken, or when the box is gone.
class ChestWithRewardPopup : public Window, public ISuppliesAddSource {
public:
    void Inject(const SuppliesDeliverySettings& settings, SuppliesDeliveryDispatcher& dispatcher,
                const SuppliesSettings& suppliesSettings, SuppliesAttractorFactory& attractorFactory,
                ExtraSupplies& extraSupplies) {
        _settings = &settings;
        _dispatcher = &dispatcher;
        _suppliesSettings = &suppliesSettings;
        _burst = std::make_unique<BurstWithDirectionAttractorFactory>(attractorFactory);
        _extraSupplies = &extraSupplies;
    }

    bool IsSuppliesSourceUI() const override { return true; }
    Vec3 StartPosition() const override { return Owner().Position(); }
    IAttractorFactoryStrategy* SpecificAnimationStrategy() const override { return _burst.get(); }

private:
    void OnCreate() override {
        _normalButton->Clicked.Subscribe(this, [this] { Claim(false); });
        // A false result claims nothing and leaves the extra share on offer.
        _adsButton->AdsResult.Subscribe(this, [this](bool isWatched) {
            if (isWatched) Claim(true);
        });
    }

    void BeforeSetActive() override {
        // Opened without a box, it has nothing to give, and goes at once.
        const auto* content = Content<ChestWithRewardContent>();
        _box = content ? content->Box : nullptr;
        if (!_box) return;
        FillHeader(*_box);
        FillCards(*_box);
        // A delivery type without a mapping leaves the ad button with whatever config it had.
        if (AdsAccessConfig* const* use = _adsMapping.Find(_box->DeliveryType)) _adsButton->SetAccessConfig(*use);
    }

    void AfterAnimationPlay() override {
        if (_box) CustomEvents::SendEvent({"airdrop_popup", {{"type", EnumName(_box->DeliveryType)}}});
    }

    void OnUpdate() override {
        // The list owns the flights, so finished ones are destroyed here rather than piling up
        // while the popup stays open.
        std::erase_if(_attractors, [](const auto& attractor) { return !attractor || attractor->IsCompleted(); });
        // Waits for Opened, since the box can already be missing while the window is still on its
        // way in. The test repeats with the updates, so a refused TryClose is tried again.
        if (!_box && State() == WindowState::Opened) TryClose();
    }

    // Destroys the flights still under way, so none is held over to the next opening.
    void OnDisable() override { _attractors.clear(); }

    // Two things decide the looks: the supply type of the normal share picks the item name and the
    // chest, while the delivery type picks the description, the backgrounds and whether the bus
    // replaces the chest.
    void FillHeader(const DeliveryBox& box) const {
        const SupplyType type = box.Normal.Type;
        const bool isSpecial = SuppliesUtils::IsSpecialSupply(type);
        const bool isBus = box.DeliveryType == DeliveryType::ZiveRazi;
        const std::string items = Localize(isSpecial                   ? "Items_Diamonds"
                                           : type == SupplyType::Water ? "Items_Water"
                                                                       : "Items_Supplies");
        _header->SetText(Localize(isBus ? "ZiveRazi_Bus_name" : "ChestRewardPopup_Header", items));
        _description->SetText(Localize(_descriptions.At(box.DeliveryType), items));

        Sprite* chest =
            SuppliesUtils::IsProcessedSupply(type) ? _settings->ChestForProcessed : _settings->ChestForBasic;
        // The order matters: a special supply wins over water, and the basic or processed chest
        // serves for the rest.
        _chestIcon->SetSprite(isSpecial                   ? _settings->ChestForSpecial
                              : type == SupplyType::Water ? _settings->ChestForWater
                                                          : chest);
        _chestIcon->Owner().SetActive(!isBus);
        _ziveRazi->SetActive(isBus);
        _waterBg->SetActive(box.DeliveryType == DeliveryType::Water);
        _groundBg->SetActive(IsMultiDropType(box.DeliveryType));
    }

    void FillCards(const DeliveryBox& box) const {
        const SupplyData& supply = (*_suppliesSettings)[box.Normal.Type];
        _normalCard.Show(box.Normal, supply.BunchIconSmall);
        _extraCard.Show(box.Extra, supply.BunchIconLarge);
    }

    void Claim(bool isExtra) {
        // The box can vanish between the opening and a click or the end of an ad.
        if (!_box) return;
        DeliveryBox& box = *_box;
        CustomEvents::SendEvent(
            {"airdrop_get", {{"type", EnumName(box.DeliveryType)}, {"reward_type", isExtra ? "ads" : "normal"}}});
        isExtra ? _dispatcher->ClaimExtra(box, *this) : _dispatcher->ClaimNormal(box, *this);
        ShowFlight(box.Normal);
        // Comes after the claim, because the cards read IsGathered to choose what they show.
        FillCards(box);
        if (box.IsFullyGathered()) After(WhileActive(), CloseDelay, [this] { TryClose(); });
    }

    // The two filters are independent: a type in both can get two flights, a type in neither gets
    // none.
    void ShowFlight(const DeliveryBox::Share& share) {
        const auto fly = [&](Object& target) {
            _attractors.push_back(_burst->Create(share.Type, share.Count, StartPosition(), true, target, {}));
        };
        if (std::ranges::count(_settings->SpecialSupplyTypesFilter, share.Type) > 0) fly(*_crossButtonTarget);
        // AimAtExtraSupplies also moves the target, so it has to run before the flight towards it
        // is created.
        if (std::ranges::count(_settings->ExtraSupplyTypesFilter, share.Type) > 0 && AimAtExtraSupplies())
            fly(*_extraSupplyAttractorTarget);
    }

    // Pushed outwards when the boxes lie behind the popup, so that the flight can be seen.
    bool AimAtExtraSupplies() const {
        // The first box of the first kind gives the direction. With no kinds, or no box in the
        // first, the target stays where it was and no flight is made to it.
        const auto& kinds = _extraSupplies->Boxes();
        if (kinds.empty() || kinds.begin()->second.empty()) return false;
        const Vec3 place = kinds.begin()->second.begin()->second->Transform()->Position();
        // The world position goes to the screen and then into the popup's local plane, where a
        // point's length is its distance from the popup's origin. A failed conversion falls back
        // to that origin.
        Vec2 point = Canvas::RootOf(Owner())
                         ->ScreenToLocal(Owner(), Vec2(Camera::Main()->WorldToScreenPoint(place)))
                         .value_or(Vec2(0));
        // With _minDistance 200 and _offsetF 150, a point at (100, 0) moves to (250, 0), while one
        // at (300, 0) stays.
        if (glm::length(point) < _minDistance) point += Normalized(point) * _offsetF;
        _extraSupplyAttractorTarget->SetPosition(Owner().TransformPoint(Vec3(point, 0)));
        return true;
    }

    Ref<Image> _chestIcon;
    Ref<Text> _header;
    Ref<Text> _description;
    OrderedMap<DeliveryType, TextKey> _descriptions;
    Ref<Object> _waterBg;
    Ref<Object> _groundBg;
    Ref<Object> _ziveRazi;
    RewardCard _normalCard;
    RewardCard _extraCard;
    Ref<Button> _normalButton;
    Ref<AdsButton> _adsButton;
    Ref<Object> _extraSupplyAttractorTarget;
    Ref<Object> _crossButtonTarget;
    float _minDistance = 0;
    float _offsetF = 0;
    OrderedMap<DeliveryType, AdsAccessConfig*> _adsMapping;

    const SuppliesDeliverySettings* _settings = nullptr;
    SuppliesDeliveryDispatcher* _dispatcher = nullptr;
    const SuppliesSettings* _suppliesSettings = nullptr;
    ExtraSupplies* _extraSupplies = nullptr;
    std::unique_ptr<BurstWithDirectionAttractorFactory> _burst;
    std::vector<std::unique_ptr<SuppliesAttractor>> _attractors;
    Ref<DeliveryBox> _box;

    DESCRIBE(ChestWithRewardPopup, (Window), _chestIcon, _header, _description, _descriptions, _waterBg, _groundBg,
             _ziveRazi, _normalCard, _extraCard, _normalButton, _adsButton, _extraSupplyAttractorTarget,
             _crossButtonTarget, _minDistance, _offsetF, _adsMapping);
};

REGISTER(ChestWithRewardPopup);

} // namespace
} // namespace greenhold::settlement
