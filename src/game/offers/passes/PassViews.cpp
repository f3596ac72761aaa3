/*
 * Shows the passes for sale in the shop and in a popup, along with the HUD button that leads to
 * them and the box for ending the ads. `PassOffersView` does the shared work: its owners call
 * `Refresh` when they appear, which starts a countdown for each running pass, and `Stop` when they
 * go away. The views keep no state of a purchase; they ask the pass or offer system again whenever
 * it raises its event.
 */
#include "game/offers/passes/PassViews.h"

#include "engine/async/Waits.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/OfferViews.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

REGISTER(PassOffersView);
REGISTER(DailyPassesShopTab);
REGISTER(NoAdsContainer);
REGISTER(DailyPassesButton);
REGISTER(DailyPassOffersPopup);

namespace {

// What the purchase that ends the ads does; it has no behaviour of its own.
class NoAdsInfoPopup : public Window {
    DESCRIBE(NoAdsInfoPopup, (Window));
};

REGISTER(NoAdsInfoPopup);

} // namespace

void PassOffersView::CheckContent() const {
    for (const Pass* pass : {&_monthly, &_weekly})
        if (!pass->Offer || !pass->Button || !pass->Timer || !pass->TimerText)
            throw Error("each pass needs its offer, button, timer and timer text");
}

// The reward rows come from the config and not from the running pass, so they are built once here
// and `Refresh` leaves them alone.
void PassOffersView::OnCreate() {
    _passes->OnPassUpdated.Subscribe(this, &PassOffersView::Refresh);
    for (Pass* pass : {&_monthly, &_weekly}) {
        pass->Button->SetOfferData(*pass->Offer);
        const PassOffer* offer = _passes->Data().Find(pass->Offer->IAPProductId());
        if (!pass->DailyRewards || !offer || !_rewardTemplate) continue;
        for (const OfferReward& reward : offer->Rewards)
            Instantiate(_rewardTemplate, pass->DailyRewards.Get()).Load(reward);
    }
}

void PassOffersView::Refresh() {
    RefreshPass(_monthly, _monthlyCountdown);
    RefreshPass(_weekly, _weeklyCountdown);
}

void PassOffersView::Stop() {
    _monthlyCountdown.CancelWork();
    _weeklyCountdown.CancelWork();
}

void PassOffersView::RefreshPass(Pass& pass, Scope& countdown) {
    const bool runs = _passes->IsRunning(*pass.Offer);
    pass.Button->Owner().SetActive(!runs);
    pass.Timer->SetActive(runs);
    // `Refresh` runs at every pass update, so the old countdown has to end first, or two loops
    // would write the same text.
    countdown.CancelWork();
    if (runs) Countdown(pass.Offer->IAPProductId(), pass.TimerText).Within(&countdown);
}

// The id and the text are taken by value because the coroutine outlives the call that starts it.
// The time left is asked for anew each round, so late wake-ups do not add up, and the loop ends
// only after "00:00" has been written.
Task<> PassOffersView::Countdown(std::string productId, Ref<Text> text) {
    while (true) {
        const auto left = _passes->GetRemainingTime(productId);
        text->SetText(PassCountdownText(left));
        if (left <= std::chrono::milliseconds{}) co_return;
        co_await Delay(1);
    }
}

void DailyPassesShopTab::Show() {
    _container->SetActive(true);
    _offers->Refresh();
}

void DailyPassesShopTab::Hide() {
    _offers->Stop();
    _container->SetActive(false);
}

void DailyPassesButton::Inject(DailyPassSystem& passes, GameObserversUpdater& triggers) {
    _passes = &passes;
    _triggers = &triggers;
}

void DailyPassesButton::OnCreate() {
    _passes->OnPassUpdated.Subscribe(this, &DailyPassesButton::Refresh);
    // A trigger that has already happened needs no listener; the `Refresh` below shows the button
    // at once.
    if (_gameObserver && !_triggers->IsHappened(*_gameObserver))
        _triggers->AddListener(*_gameObserver, this, &DailyPassesButton::Opened);
    Refresh();
}

void DailyPassesButton::Refresh() {
    // Without an observer the button is open from the start.
    const bool open = !_gameObserver || _triggers->IsHappened(*_gameObserver);
    // Hidden while both passes run: there is nothing left to buy.
    Owner().SetActive(open && _passes->ActivePasses.size() < 2);
}

// Refreshed first, so that the button is already active when the punch plays.
void DailyPassesButton::Opened() {
    Refresh();
    Tween::PunchScale(this, &Owner(), Vec3(0.25f), 0.5f);
}

// The countdowns are stopped before the window lets go of its resources, as they write to its
// texts.
void DailyPassOffersPopup::UnloadResources() {
    _offers->Stop();
    Window::UnloadResources();
}

void NoAdsContainer::Inject(OfferSystem& offers, WindowsManager& windows) {
    _offers = &offers;
    _windows = &windows;
}

void NoAdsContainer::OnCreate() {
    // Neither the offer nor whether it was restored matters, since the box goes by any purchase at
    // all.
    _offers->OnOfferPurchased.Subscribe(this, [this](const OfferData&, bool) { Refresh(); });
    if (_infoButton) _infoButton->Clicked.Subscribe(this, [this] { _windows->Open(WindowKey::NoAdsInfoPopup); });
}

void NoAdsContainer::Refresh() {
    _box->SetActive(!_offers->IsAnyOfferPurchased());
}

} // namespace greenhold
