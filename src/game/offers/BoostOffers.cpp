/*
 * Links a boost's panel in a feature's window with the popup that explains the boost. The panel
 * passes the key of its window along when it opens the popup, and the popup uses that key to open
 * the window again once its own resources are unloaded.
 */
#include "game/offers/BoostOffers.h"

#include "engine/ui/Button.h"
#include "game/offers/OfferData.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/OfferViews.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

REGISTER(BoostOfferPanel);
REGISTER(InvestOfferInfoPopup);
REGISTER(OfflineRewardOfferInfoPopup);

void BoostOfferPanel::CheckContent() const {
    Component::CheckContent();
    if (!_offerButton || !_infoButton) throw Error("a boost's panel needs its buy button and its info button");
}

void BoostOfferPanel::OnCreate() {
    if (!_offer) throw Error("a boost's panel needs its offer");
    _offerButton->SetOfferData(*_offer);
    _infoButton->Clicked.Subscribe(this, &BoostOfferPanel::OpenInfo);
}

void BoostOfferPanel::OpenInfo() {
    Window* feature = Owner().GetInParents<Window>();
    // A panel outside any window passes no content, so nothing is reopened afterwards.
    _windows->Open(_infoPopup, feature ? std::make_shared<BoostOfferInfoContent>(feature->Key()) : nullptr);
}

void BoostOfferInfoPopup::CheckContent() const {
    Window::CheckContent();
    if (!_targetOffer || !_offerButton) throw Error("a boost's window needs its offer and its buy button");
}

void BoostOfferInfoPopup::OnCreate() {
    _offers->OnOfferPurchased.Subscribe(this, [this](const OfferData& offer, bool) {
        // The subscription is made once, at creation, so a purchase can also be reported while the
        // popup is hidden; then there is nothing to close.
        if (&offer == _targetOffer && Owner().IsActiveInHierarchy()) TryClose();
    });
}

Task<> BoostOfferInfoPopup::LoadResources(Scope* operation) {
    _offerButton->SetOfferData(*_targetOffer);
    co_await Window::LoadResources(operation);
}

void BoostOfferInfoPopup::UnloadResources() {
    Window::UnloadResources();
    // If another window is already open on this layer, the feature's window stays closed rather
    // than pushing in.
    if (const auto* content = Content<BoostOfferInfoContent>(); content && !_windows->IsAnyWindowOpened(Layer()))
        _windows->Open(content->ReturnTo);
}

} // namespace greenhold
