/*
 * Fills the treasure shop's cards and the popups that show a chest's contents, and turns presses
 * into the callbacks their loader gave them. A card is either free or waiting on its timer, and
 * the active free text tells the two apart when the ad button reports a change. A popup passes its
 * model to an offer, which draws itself from it and keeps it, so a later press acts on the latest
 * load.
 */
#include "game/campaign/chests/ChestsShopPanels.h"

#include "game/campaign/chests/ChestTweens.h"
#include "game/core/utility/Interface.h"
#include "game/presentation/widgets/Switches.h"

namespace greenhold {

REGISTER(ChestCard);
REGISTER(ChestRewardPresentation);
REGISTER(ChestOffer);
REGISTER(ChestPresentationPopup);
REGISTER(TreasureShopPanel);
REGISTER(ChestsShopPanels);

void ChestCard::Load(const std::string& price, std::function<void()> click) {
    if (_buttonText) _buttonText->SetText(price);
    SetClickHandler(*_button, this, std::move(click));
}

void ChestCard::SetFree() {
    ShowFree(true);
    _button->Interactable = true;
    _alert->SetActive(false);
}

// ShowFree comes first: while the free text is active, UpdateButtonLocked ignores what the ad
// button reports.
void ChestCard::ShowFreeTimer() {
    ShowFree(false);
    _adsButton->RefreshAvailable();
}

void ChestCard::ShowCrystalRequirementPanel() {
    constexpr float Seconds = 0.35f;
    // Calls during a run are ignored, so repeated presses do not restart the notice. A run lasts
    // 0.35 + 0.3 + 0.35 + 0.35 = 1.35 seconds.
    if (_panelMove.IsPlaying()) return;
    Rect& panel = _crystalRequirementPanel->GetRect();
    // A finished run leaves the panel at (0, -50), so each new one has to put it back first.
    panel.SetAnchoredPosition(_crystalRequirementDefPos);
    _panelMove =
        Tween::Sequence(this)
            .Append(FadeIn(this, _crystalRequirementPanel, Seconds))
            .AppendInterval(0.3f)
            .Append(Tween::To(this, panel, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, Vec2(0, -50), Seconds))
            .Append(FadeOut(this, _crystalRequirementPanel, Seconds))
            .Unscaled();
}

void ChestCard::OnCreate() {
    if (_adsButton) _adsButton->StateChanged.Subscribe(this, &ChestCard::UpdateButtonLocked);
}

void ChestCard::ShowFree(bool isFree) {
    _freeButtonText->SetActive(isFree);
    _freeNotification->SetActive(isFree);
    _getForFreeContainer->SetActive(!isFree);
    _adsButton->Owner().SetActive(!isFree);
}

void ChestCard::UpdateButtonLocked(bool available) {
    // The free chest waits for no ad.
    if (_freeButtonText->IsActive()) return;
    _button->Interactable = available;
    _alert->SetActive(available);
}

void ChestRewardPresentation::Load(const ChestReward& reward) {
    _icon->SetSprite(reward.Icon);
    _value->SetText(fmt::format("x{}", reward.Value));
}

void ChestOffer::Load(ChestPresentationPopupModel model) {
    _model = std::move(model);
    _possibleRewardIcon->SetSprite(_model.PossibleReward.Icon);
    _possibleRewardChanceText->SetText(fmt::format("{}%", _model.PossibleReward.Value));
    for (Object* line : _rewardsContainer->Children()) Destroy(*line);
    for (const ChestReward& reward : _model.Rewards) Instantiate(_line, _rewardsContainer.Get()).Load(reward);

    // A free rare chest has both IsAds and IsFree set, so needsAd is false and the buy button
    // shows. Once it is no longer free, the ad button takes its place. In the info state neither
    // shows.
    const bool needsAd = _model.IsAds && !_model.IsFree;
    _adsButton->Owner().SetActive(needsAd && !_model.IsInfoState);
    _buyButton->Owner().SetActive(!needsAd && !_model.IsInfoState);
    _buyButton->Interactable = _model.CanOpen;
    // It gives under the finger only when a press opens the chest.
    if (auto* press = _buyButton->Owner().Get<ClickAnimation>()) press->SetActive(_model.CanOpen);
    _buttonText->SetText(_model.OpenPrice);
    _buttonText->SetColour(_model.CanOpen ? Colour{1, 1, 1, 1} : _notEnoughTextColor);
    _buttonGemIcon->SetActive(!_model.IsFree);
    if (needsAd && !_model.IsInfoState) _adsButton->RefreshAvailable();
}

void ChestOffer::OnCreate() {
    // Subscribed once, although Load may run many times: the handler reads _model at the press, so
    // it needs no renewal.
    _buyButton->Clicked.Subscribe(this, [this] {
        if (_model.CanOpen && _model.OpenChestAction) _model.OpenChestAction();
    });
    _adsButton->AdsResult.Subscribe(this, [this](bool watched) {
        if (watched && _model.AdWatchedAction) _model.AdWatchedAction();
    });
}

void ChestPresentationPopup::OnCreate() {
    for (const Ref<Button>& button : {_closeButton, _background})
        button->Clicked.Subscribe(this, [this] { Owner().Require<PopupAnimations>().Hide(); });
}

} // namespace greenhold
