/*
 * Draws the buttons for rewarded helpers and turns a press into a token spent or an ad shown. A
 * model passed to Setup is reduced to one named look, which Apply spreads over the button's icons,
 * marks and colours. SetClickHandler wires the press, and its outcome leaves through AdsResult,
 * whether a token, an ad or a failure produced it. While a button waits for an ad, OnUpdate keeps
 * its look in step with the ad's readiness. The view creates the buttons and passes later changes
 * to them by id.
 */
#include "game/battle/run/rewarded/GameplayRewardedButton.h"

#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "game/core/ads/Ads.h"
#include "game/core/utility/Interface.h"

namespace greenhold::battle {

REGISTER(GameplayRewardedButton);
REGISTER(RewardedItemsButtonsView);

using enum GameplayRewardedButtonStateName;

// Every optional part is set on each change of look, so nothing lingers from the previous one. The
// token icon is the exception: an empty Token leaves it as it stands.
void GameplayRewardedButtonStates::Apply(const Look& look) {
    Name = look.Name;
    GameplayRewardedButton& b = _button;
    if (b._button) b._button->Interactable = look.Interactable;
    b.Show(b._countContainer, look.Count);
    b.Show(b._adsIcon, look.AdsIcon);
    b.Show(b._timerContainer, look.Timer);
    if (look.Token) b.Show(b._tokenIcon, *look.Token);
    b.SetActiveEnabled(look.Active);
    b.UpdateColors(look.Enabled);
}

void GameplayRewardedButtonStates::SetupFree() {
    Apply({Free, true, false, false, false, false, false, true});
}
void GameplayRewardedButtonStates::SetupActive() {
    Apply({Active, true, true, false, false, false, true, true});
}
// A button with charges is in the same look whether it is on or off; only its marks of being on differ.
void GameplayRewardedButtonStates::SetupNotActive() {
    Apply({Active, true, true, false, false, false, false, true});
}
// Not interactable, so a free helper that is on can't be switched off by a press.
void GameplayRewardedButtonStates::SetupActiveFree() {
    Apply({ActiveFree, false, false, false, false, false, true, true});
}
void GameplayRewardedButtonStates::SetupCountdown() {
    Apply({Countdown, false, false, false, true, false, false, false});
}
void GameplayRewardedButtonStates::SetupAdsAvailable() {
    Apply({AdsAvailable, true, false, true, false, std::nullopt, false, true});
}
void GameplayRewardedButtonStates::SetupAdsDisabled() {
    Apply({AdsDisabled, false, false, true, false, std::nullopt, false, false});
}
void GameplayRewardedButtonStates::SetupTokenAvailable() {
    Apply({AdsTokenAvailable, true, false, false, false, true, false, true});
    // The token count is written only on entering this look and doesn't follow later changes by
    // itself.
    GameplayRewardedButton& b = _button;
    if (b._tokenCountText && b._adsAccessor) b._tokenCountText->SetText("{}", b._adsAccessor->Tokens());
}

void GameplayRewardedButton::Inject(Ads& ads) {
    _ads = &ads;
    _adsAccessor = ads.GetAccessor(_accessConfig);
    _states = std::make_unique<GameplayRewardedButtonStates>(*this);
}

// The click handlers use _button without a null check, so they rely on this one.
void GameplayRewardedButton::CheckContent() const {
    if (!_button) throw Error("a button is needed");
    if (!_accessConfig) throw Error("accessConfig is needed");
}

void GameplayRewardedButton::Setup(const GameplayRewardedButtonModel& model) {
    _id = model.Id;
    _model = model;
    UpdateState(model);
}

// The first match wins: free, then charges, then the countdown, then a token, then an ad. With 2
// battles left, not free, not active and the timer enabled, the button shows "2" in the not-active
// look and no countdown.
void GameplayRewardedButton::UpdateState(const GameplayRewardedButtonModel& model) {
    _model = model;
    // Before Inject there are no looks to apply; the model is kept, but nothing is drawn.
    if (!_states) return;
    if (_countText) _countText->SetText("{}", model.BattlesCount);
    if (!model.IsFree && model.BattlesCount > 0) {
        if (model.IsActive)
            _states->SetupActive();
        else
            _states->SetupNotActive();
    } else if (!model.IsFree && model.IsTimerEnabled) {
        _states->SetupCountdown();
    } else if (!model.IsFree) {
        if (_adsAccessor && _adsAccessor->Tokens() > 0)
            _states->SetupTokenAvailable();
        else if (_ads && _ads->IsRewardReady())
            _states->SetupAdsAvailable();
        else
            _states->SetupAdsDisabled();
    } else {
        _states->SetupFree();
    }
}

// Changes the look alone: _model keeps its count and flags until the next Setup or UpdateState.
// isFree is tested first, so it outweighs isActive.
void GameplayRewardedButton::SetActive(bool isActive, bool isFree) {
    if (!_states) return;
    if (isFree)
        _states->SetupActiveFree();
    else if (isActive)
        _states->SetupActive();
    else
        _states->SetupNotActive();
}

void GameplayRewardedButton::UpdateTime(const std::string& time) {
    if (_timerText) _timerText->SetText(time);
}

// Zero hides the counter; any other count only rewrites the text and relies on the current look to
// have the container shown.
void GameplayRewardedButton::SetUsageCount(int count) {
    if (count == 0)
        Show(_countContainer, false);
    else if (_countText)
        _countText->SetText("{}", count);
}

// Replaces whatever the press did before, so repeated setups don't stack handlers. The action is
// added ahead of the token or ad step. Which of those two follows is settled here, by the tokens
// held now, not at the press.
void GameplayRewardedButton::SetClickHandler(std::function<void()> action, bool addAds) {
    _clicks.CancelWork();
    _button->Clicked.Clear();
    greenhold::AddClickHandler(*_button, &_clicks, std::move(action));
    // A token stands in for the ad, so only a press that would show one spends it: a free or charged press keeps it.
    if (!addAds) return;
    if (_adsAccessor && _adsAccessor->Tokens() > 0)
        greenhold::AddClickHandler(*_button, &_clicks, [this] { TryConsumeToken(); });
    else
        greenhold::AddClickHandler(*_button, &_clicks, [this] { TryShowAds(); });
}

void GameplayRewardedButton::AddClickHandler(std::function<void()> action) {
    greenhold::AddClickHandler(*_button, &_clicks, std::move(action));
}

// Keeps one listener at a time; an empty handler just drops the old one.
void GameplayRewardedButton::SetAdsResultHandler(std::function<void(bool)> handler) {
    _results.CancelWork();
    if (handler) AdsResult.Subscribe(&_results, std::move(handler));
}

void GameplayRewardedButton::TryConsumeToken() {
    // Active names the look of a charged button both on and off, so neither spends a token. The
    // count is checked too, since SetActive can change the look without the model.
    if (_model.BattlesCount > 0 || StateName() == Active) return;
    // The press has already stopped the battle's clock for the ad; with the token gone meanwhile, the ad stands in.
    if (!_adsAccessor || !_adsAccessor->ConsumeToken()) return TryShowAds();
    AdsResult.Raise(true);
}

// With no ad ready, failure is raised at once, so the listener gets an answer either way.
void GameplayRewardedButton::TryShowAds() {
    if (_ads && _ads->IsRewardReady())
        _ads->TryShowRewardAd(this, _accessConfig, [this](bool result) { HandleAdCallback(result); });
    else
        AdsResult.Raise(false);
}

void GameplayRewardedButton::HandleAdCallback(bool result) {
    AdsResult.Raise(result);
}

void GameplayRewardedButton::OnUpdate() {
    if (!_states || !_ads) return;
    const GameplayRewardedButtonStateName name = _states->Name;
    // Only the two ad looks follow readiness; free, charged, countdown and token looks must not be
    // overwritten from here.
    if (name != AdsAvailable && name != AdsDisabled) return;
    const bool ready = _ads->IsRewardReady();
    if (name == AdsDisabled && ready) {
        Log::Info("[Battle] {} - {}", name, ready ? "True" : "False");
        _states->SetupAdsAvailable();
    } else if (name == AdsAvailable && !ready) {
        Log::Info("[Battle] {} - {}", name, ready ? "True" : "False");
        _states->SetupAdsDisabled();
    }
}

void GameplayRewardedButton::Show(const Ref<Object>& object, bool shown) const {
    if (object) object->SetActive(shown);
}

void GameplayRewardedButton::SetActiveEnabled(bool isEnabled) const {
    for (const Ref<Object>& each : _active) Show(each, isEnabled);
}

// The images' own colours are read before the first tint; read later, the disabled colour could be
// stored as their own. An empty image still gets a white entry so that both lists share indices.
// Texts need no such store, having a fixed colour for each state.
void GameplayRewardedButton::UpdateColors(bool isEnabled) {
    if (_ownColours.size() != _disabledImages.size())
        for (std::size_t i = _ownColours.size(); i < _disabledImages.size(); ++i)
            _ownColours.push_back(_disabledImages[i] ? _disabledImages[i]->GetColour() : Colour::White());
    for (std::size_t i = 0; i < _disabledImages.size(); ++i)
        if (_disabledImages[i]) _disabledImages[i]->SetColour(isEnabled ? _ownColours[i] : _disabledImagesColor);
    for (const Ref<Text>& text : _disabledTexts)
        if (text) text->SetColour(isEnabled ? _enabledColor : _disabledColor);
}

GameplayRewardedButton& RewardedItemsButtonsView::CreateButton(const GameplayRewardedButtonModel& model) {
    GameplayRewardedButton& button = Instantiate(model.ButtonPrefab, _container ? _container.Get() : &Owner());
    button.Setup(model);
    // The first button made for an id stays the one the other methods reach.
    if (!_buttons.Find(model.Id)) _buttons[model.Id] = button;
    return button;
}

void RewardedItemsButtonsView::SetButtonActive(const std::string& id, bool active) {
    if (GameplayRewardedButton* button = GetItem(id)) button->Owner().SetActive(active);
}

void RewardedItemsButtonsView::TrySetTime(const std::string& id, const std::string& time) {
    if (GameplayRewardedButton* button = GetItem(id)) button->UpdateTime(time);
}

void RewardedItemsButtonsView::UpdateButtonState(const std::string& id, const GameplayRewardedButtonModel& model) {
    if (GameplayRewardedButton* button = GetItem(id)) button->Setup(model);
}

void RewardedItemsButtonsView::UpdateButtonActiveState(const std::string& id, bool active, bool free) {
    if (GameplayRewardedButton* button = GetItem(id)) button->SetActive(active, free);
}

void RewardedItemsButtonsView::UpdateButtonUsageCount(const std::string& id, int count) {
    if (GameplayRewardedButton* button = GetItem(id)) button->SetUsageCount(count);
}

// Null for an unknown id as well as for an empty reference; the callers then do nothing.
GameplayRewardedButton* RewardedItemsButtonsView::GetItem(const std::string& id) const {
    const Ref<GameplayRewardedButton>* found = _buttons.Find(id);
    return found && *found ? found->Get() : nullptr;
}

// Stops presses on the whole group without touching each button's Interactable, so their looks
// stay as they are.
void RewardedItemsButtonsView::Lock() {
    Owner().GetOrAdd<CanvasGroup>().BlocksRaycasts = false;
}

void RewardedItemsButtonsView::Unlock() {
    Owner().GetOrAdd<CanvasGroup>().BlocksRaycasts = true;
}

} // namespace greenhold::battle
