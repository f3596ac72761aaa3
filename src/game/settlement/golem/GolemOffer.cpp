/*
 * Carries the purchased golem offer over to the constructor in two steps: the missing parts are
 * first counted as on, and the platform is brought into line afterwards, either at once or by the
 * animated sequence.
 */
#include "game/settlement/golem/GolemOffer.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "game/offers/OfferData.h"
#include "game/settlement/golem/GolemConstructor.h"

namespace greenhold::settlement {

void GolemOffer::OnOfferSystemInited(const std::vector<std::string>& purchased) {
    if (_offer && std::ranges::find(purchased, _offer->IAPProductId()) != purchased.end()) CompleteOnceRestored();
}

Task<> GolemOffer::CompleteOnceRestored() {
    // The golem's saves may load after the offers start; they have all loaded by the next frame.
    co_await NextFrame();
    // A golem that is complete or already on has nothing left to receive, so a purchase reported
    // again changes nothing.
    if (_constructor.IsActive() || _constructor.IsAllPartsInstalled()) co_return;
    CompleteParts();
    BuildAllPartsInstantly();
}

void GolemOffer::CompleteParts() {
    _constructor.SetAssembledIndexFinal();
}

Task<> GolemOffer::BuildAllPartsAsync(float delay) {
    co_await Delay(delay);
    co_await _constructor.BuildAllPartsWithAnimations();
}

bool GolemOffer::IsComplete() const {
    return _constructor.IsAllPartsInstalled();
}

void GolemOffer::BuildAllPartsInstantly() {
    // Passes the constructor its own count, so CompleteParts must run first.
    _constructor.SetAssembledIndex(_constructor.AssembledIndex());
}

} // namespace greenhold::settlement
