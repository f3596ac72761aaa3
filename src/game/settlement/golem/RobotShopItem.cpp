/*
 * Fills the shop card with the robot's look, the price and the ads watched, and sends a tap on the
 * button to the golem shop. Everything shown is read afresh in Refresh, which runs when the card
 * is enabled and whenever the ads count changes. Inject has to come before either, as all of them
 * use its pointers without a check.
 */
#include "game/settlement/golem/RobotShopItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "game/campaign/shop/ShopItem.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/settlement/golem/GolemConstructor.h"

namespace greenhold::settlement {

REGISTER(RobotShopItem);

void RobotShopItem::Inject(GolemShop& shop, GolemConstructor& constructor, const GolemSettings& settings,
                           AdsCounter& adsCounter, ScenesSwitcher& scenes) {
    _shop = &shop;
    _constructor = &constructor;
    _settings = &settings;
    _adsCounter = &adsCounter;
    _scenes = &scenes;
}

void RobotShopItem::CheckContent() const {
    if (!_buyButton || !_adsSlider || !_adsText || !_priceText || !_robotIcon || !_robotName)
        throw Error("It needs a buyButton, an adsSlider, an adsText, a priceText, a robotIcon and a robotName");
    if (!_robotLoc1 || !_robotLoc2 || _robotNameKey1.Key.empty() || _robotNameKey2.Key.empty())
        throw Error("It needs the robot's icon and name key of the first location and of the later ones");
}

void RobotShopItem::OnEnable() {
    // Completeness is looked at here, on enabling, and not in Refresh.
    if (_constructor->IsAllPartsInstalled()) Owner().SetActive(false);
    Refresh();
}

void RobotShopItem::OnStart() {
    // Subscribed from start to destruction, not just while the card is enabled.
    _adsCounter->Changed.Subscribe(this, &RobotShopItem::Refresh);
    _buyButton->Clicked.Subscribe(this, &RobotShopItem::Purchase);
}

void RobotShopItem::OnDestroy() {
    _adsCounter->Changed.Unsubscribe(this);
    _buyButton->Clicked.Clear();
}

void RobotShopItem::Refresh() {
    const bool isFirstLocation = _scenes->CompletedLevels() == 0;
    _robotIcon->SetSprite(isFirstLocation ? _robotLoc1 : _robotLoc2);
    _robotName->SetText(Localize((isFirstLocation ? _robotNameKey1 : _robotNameKey2).Key));
    _priceText->SetText(std::to_string(_shop->Price()));
    // The ads of earlier locations count for nothing here, in the text as on the bar.
    const int goal = _settings->AdsForParts.back();
    // With a count of 12, an offset of 10 and a goal of 20 the card reads 2/20 and the bar is a
    // tenth full. A count below the offset shows 0.
    const int watched = std::max(_adsCounter->Count() - _adsCounter->ZeroOffset(), 0);
    _adsText->SetText("{}/{}", watched, goal);
    _adsSlider->SetFill(goal > 0 ? Clamp01(static_cast<float>(watched) / static_cast<float>(goal)) : 1.f);
}

void RobotShopItem::Purchase() {
    // Other refusals pass without a sign here. The hint panel is optional, and CheckContent does
    // not ask for it.
    if (_shop->TryBuy() == Refusal::TooFewGems && _crystalRequirementPanel)
        PlayCrystalRequirementHint(this, *_crystalRequirementPanel, _crystalRequirementDefPos,
                                   Vec2(0, _crystalRequirementDefPos.y + 50), _panelMove);
}

} // namespace greenhold::settlement
