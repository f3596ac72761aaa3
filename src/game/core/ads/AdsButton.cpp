/*
 * Shows the state of one ad use and turns a press into a reward, trying the free first watch, then
 * a token, then a loaded ad, and otherwise waiting for one to load. The accessor's events redraw
 * the button, and a countdown looks again each second while the use is locked. Outcomes reach the
 * feature through AdsResult. Inject must come before SetAccessConfig, since the accessor is looked
 * up through the ads service.
 */
#include "game/core/ads/AdsButton.h"

#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ads/Ads.h"
#include "game/core/utility/Objects.h"

namespace greenhold {

REGISTER(AdsButton);

void AdsButton::Inject(Ads& ads) {
    _ads = &ads;
    _button->Clicked.Subscribe(this, &AdsButton::HandleButtonClick);
    // RewardAdStarted is shared, so AdsStarted also fires for an ad that another button began.
    _ads->RewardAdStarted.Subscribe(this, [this] { AdsStarted.Raise(); });
    WatchAccessor();
}

void AdsButton::CheckContent() const {
    if (!_button || !_mainIcon || !_lockText || !_tokenCountText || !_notAvailableAdsPanel)
        throw Error("an ad button needs a button, a mainIcon, a lockText, a tokenCountText and a notAvailableAdsPanel");
    _notAvailableAdsPanel->Owner().Require<CanvasGroup>();
}

void AdsButton::SetAccessConfig(AdsAccessConfig* config) {
    _accessConfig = config;
    WatchAccessor();
    RefreshAvailable();
}

void AdsButton::RefreshAvailable() {
    // A button may wait for its feature to give it a use.
    if (!_adsAccessor) return;
    UpdateUIState();
    if (!IsAvailable() && _countdown.IsDone()) _countdown = StartCountdown();
}

bool AdsButton::IsReady() const {
    return _ads->IsRewardReady();
}

bool AdsButton::CanWatchForFree() const {
    return _adsAccessor && _adsAccessor->CanWatchForFree();
}

void AdsButton::WatchAccessor() {
    // The old use must let go first: its events would go on refreshing this button, and a running
    // countdown would keep RefreshAvailable from starting a new one.
    _watchingAccessor.CancelWork();
    _countdown.Cancel();
    _adsAccessor = _ads->GetAccessor(_accessConfig);
    if (!_adsAccessor) return;
    for (Event<>* event : {&_adsAccessor->OnCooldownStarted, &_adsAccessor->TokensChanged, &_adsAccessor->Loaded})
        event->Subscribe(&_watchingAccessor, [this] { RefreshAvailable(); });
}

bool AdsButton::IsAvailable() const {
    // A token opens the button even during a cooldown or before the unlock. Whether an ad is
    // loaded is left to the press.
    return _adsAccessor->Tokens() > 0 || _adsAccessor->IsAdAvailable();
}

void AdsButton::UpdateUIState() {
    const bool available = IsAvailable();
    _button->Interactable = available;
    SafeSetActive(_normalLook, available);
    SafeSetActive(_normalIcon, available && !CanWatchForFree());
    if (_normalText) _normalText->Owner().SetActive(available);
    SafeSetActive(_lockLook, !available);
    SafeSetActive(_lockIcon, !available);
    _lockText->Owner().SetActive(!available);

    // Follows the order of a press: a free watch comes before a token, so the token look waits
    // until the free one is used.
    const bool spendsToken = _adsAccessor->Tokens() > 0 && !CanWatchForFree();
    _mainIcon->SetSprite(spendsToken ? _tokenAdsIcon : _defaultAdsIcon);
    SafeSetActive(_tokenRoot, spendsToken);
    _tokenCountText->SetText(std::to_string(_adsAccessor->Tokens()));
    StateChanged.Raise(available);
}

Task<> AdsButton::StartCountdown() {
    // Checking each second also catches tokens added to a group's pool, which raise no event.
    while (!IsAvailable()) {
        _lockText->SetText(_adsAccessor->GetRemainingTime().ToReadableString());
        co_await RealDelay(1);
    }
    UpdateUIState();
}

void AdsButton::HandleButtonClick() {
    if (!_adsAccessor) return HandleAdCallback(false);
    if (CanWatchForFree()) {
        // The feature may move the button on to another use as it grants the reward.
        AdsAccessor& accessor = *_adsAccessor;
        // Used up before the callback, whose refresh would otherwise still draw the free look.
        accessor.SetFirstTimeUsed();
        HandleAdCallback(true);
        accessor.StartCooldown();
    } else if (_adsAccessor->Tokens() > 0) {
        if (_adsAccessor->ConsumeToken()) HandleAdCallback(true);
    } else if (IsReady()) {
        ShowAd();
    } else {
        _adWait.Cancel();
        _adWait = ShowLoadingAdAnimation();
    }
}

Task<> AdsButton::ShowAd() {
    if (_showAdDelay > 0) {
        _button->Interactable = false;
        co_await Delay(_showAdDelay);
        _button->Interactable = true;
    }
    _ads->TryShowRewardAd(this, _accessConfig, [this](bool success) { HandleAdCallback(success); });
}

Task<> AdsButton::ShowLoadingAdAnimation() {
    constexpr float PatienceSeconds = 3;
    SetLoading(true);
    float elapsed = 0;
    while (IsActiveAndEnabled() && !IsReady()) {
        co_await NextFrame();
        const float before = std::exchange(elapsed, elapsed + Time::Delta());
        // True only on the frame that crosses the limit: 2.99 to 3.01 reports the failure, 3.01 to
        // 3.03 does not. The wait for an ad goes on after it.
        if (before < PatienceSeconds && elapsed >= PatienceSeconds) {
            ShowNoAvailableAdsPanel();
            AdsResult.Raise(false);
        }
    }
    SetLoading(false);
    // The loaded ad is not shown by itself; the player has to press again.
    if (IsReady()) RefreshAvailable();
}

void AdsButton::SetLoading(bool loading) {
    _button->Interactable = !loading;
    SafeSetActive(_loadingOverlay, loading);
    _spinning.CancelWork();
    // Straightens the icon, which a stopped turn leaves at some angle.
    _mainIcon->Owner().SetLocalRotation(NoRotation);
    if (!loading) return;
    Tween::LocalRotate(&_spinning, _mainIcon->Owner(), Vec3(0, 0, -360), 1, Turn::Beyond360)
        .Ease(Ease::Linear)
        .Loops(Tween::Forever)
        .Unscaled();
}

void AdsButton::ShowNoAvailableAdsPanel() {
    if (_panelMove.IsActive()) return;
    Rect& panel = *_notAvailableAdsPanel;
    CanvasGroup& group = panel.Owner().Require<CanvasGroup>();
    // The last run left the panel at its end position. One run takes 0.35 + 0.3 + 0.55 + 0.35 =
    // 1.55 seconds, and further calls do nothing meanwhile.
    panel.SetAnchoredPosition(_notAvailableAdsDefPos);
    _panelMove = Tween::Sequence(this)
                     .Append(Tween::To(this, group, &CanvasGroup::Alpha, 1.f, 0.35f))
                     .AppendInterval(0.3f)
                     .Append(Tween::To(this, panel, &Rect::AnchoredPosition, &Rect::SetAnchoredPosition,
                                       _notAvailableAdsEndPos, 0.55f))
                     .Append(Tween::To(this, group, &CanvasGroup::Alpha, 0.f, 0.35f))
                     .Unscaled();
}

void AdsButton::HandleAdCallback(bool success) {
    // Redrawn first, so that listeners of AdsResult find the button's state up to date.
    if (success) RefreshAvailable();
    AdsResult.Raise(success);
}

} // namespace greenhold
