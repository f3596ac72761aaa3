#pragma once

#include "engine/scene/Template.h"
#include "game/campaign/chests/ChestRewards.h"
#include "game/campaign/shop/ShopWidgets.h"
#include "game/core/ads/AdsButton.h"

namespace greenhold {

// A chest on a shop's shelf. Only the one that can be free has the timer, the free marks and the ad button, and only
// the others need a price.
class ChestCard : public Component {
public:
    void Load(const std::string& price, std::function<void()> click);
    void SetFree();
    // An ad opens it until the timer has run out.
    void ShowFreeTimer();
    void SetTimerValue(const std::string& text) { _timerText->SetText(text); }
    void ShowCrystalRequirementPanel();
    Button& GetButton() const { return *_button; }
    // The mark of a free chest, on the card's button.
    Object& FreeMark() const { return *_freeButtonText; }

private:
    void OnCreate() override;
    void ShowFree(bool isFree);
    void UpdateButtonLocked(bool available);

    Ref<Button> _button;
    Ref<Text> _buttonText;
    Ref<Object> _getForFreeContainer;
    Ref<Text> _timerText;
    Ref<Object> _freeButtonText;
    Ref<Object> _freeNotification;
    Ref<AdsButton> _adsButton;
    Ref<Object> _alert;
    Ref<CanvasGroup> _crystalRequirementPanel;
    Vec2 _crystalRequirementDefPos{0};
    Tween _panelMove;

    DESCRIBE(ChestCard, (Component), _button, _buttonText, _getForFreeContainer, _timerText, _freeButtonText,
             _freeNotification, _adsButton, _alert, _crystalRequirementPanel, _crystalRequirementDefPos);
};

struct ChestPresentationPopupModel {
    HeroRarity Rarity = HeroRarity::Rare;
    bool IsAds = false;
    bool IsFree = false;
    std::string OpenPrice;
    bool CanOpen = false;
    // Only what it holds, with no way to buy it: for the prizes of other features.
    bool IsInfoState = false;
    std::function<void()> OpenChestAction;
    // After its ad has earned the chest.
    std::function<void()> AdWatchedAction;
    ChestReward PossibleReward;
    std::vector<ChestReward> Rewards;
};

// One line of what a chest holds.
class ChestRewardPresentation : public Component {
public:
    void Load(const ChestReward& reward);

private:
    Ref<Image> _icon;
    Ref<Text> _value;

    DESCRIBE(ChestRewardPresentation, (Component), _icon, _value);
};

// What a chest holds, with the chance of its extra reward, and the button that offers it: the body of every chest
// popup. The buy button runs the open action only while the chest can be opened.
class ChestOffer : public Component {
public:
    void Load(ChestPresentationPopupModel model);
    Button& BuyButton() const { return *_buyButton; }
    AdsButton& AdButton() const { return *_adsButton; }
    const ChestPresentationPopupModel& Model() const { return _model; }

private:
    void OnCreate() override;

    Ref<Image> _possibleRewardIcon;
    Ref<Text> _possibleRewardChanceText;
    Ref<Object> _rewardsContainer;
    Ref<Button> _buyButton;
    Ref<AdsButton> _adsButton;
    Ref<Text> _buttonText;
    Ref<Object> _buttonGemIcon;
    TemplateOf<ChestRewardPresentation> _line;
    Colour _notEnoughTextColor;
    ChestPresentationPopupModel _model;

    DESCRIBE(ChestOffer, (Component), _possibleRewardIcon, _possibleRewardChanceText, _rewardsContainer, _buyButton,
             _adsButton, _buttonText, _buttonGemIcon, _line, _notEnoughTextColor);
};

// Tells what a chest holds, and offers it, over the treasure shop's shelf. It sits beside a `PopupAnimations`.
class ChestPresentationPopup : public Component {
public:
    void Load(ChestPresentationPopupModel model) { _offer->Load(std::move(model)); }
    Button& BuyButton() const { return _offer->BuyButton(); }

private:
    void OnCreate() override;

    Ref<ChestOffer> _offer;
    Ref<Button> _closeButton;
    Ref<Button> _background;

    DESCRIBE(ChestPresentationPopup, (Component), _offer, _closeButton, _background);
};

struct TreasureShopPanel : Component {
    OrderedMap<HeroRarity, Ref<ChestCard>> Cards;

    DESCRIBE(TreasureShopPanel, (Component), Cards);
};

// The root of the treasure shop's interface.
struct ChestsShopPanels : Component {
    Ref<TreasureShopPanel> TreasureShop;
    Ref<greenhold::ResourcesView> ResourcesView;
    OrderedMap<HeroRarity, TemplateOf<ChestPresentationPopup>> PresentationPopups;

    DESCRIBE(ChestsShopPanels, (Component), TreasureShop, ResourcesView, PresentationPopups);
};

} // namespace greenhold
