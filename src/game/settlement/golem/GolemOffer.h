#pragma once

#include "engine/di/Lifecycle.h"
#include "game/offers/OfferHosts.h"

namespace greenhold {
struct OfferData;
}

namespace greenhold::settlement {

class GolemConstructor;

// The offer that builds every part of the golem at once, as the offers see the golem. Owned by the settlement context.
class GolemOffer : public Service, public IGolemOfferHost {
public:
    GolemOffer(const OfferData* offer, GolemConstructor& constructor) : _constructor(constructor), _offer(offer) {}

    const OfferData* Offer() const { return _offer; }

    void OnOfferSystemInited(const std::vector<std::string>& purchased) override;
    void CompleteParts() override;
    Task<> BuildAllPartsAsync(float delay) override;
    void BuildAllPartsInstantly() override;
    bool IsComplete() const override;

private:
    Task<> CompleteOnceRestored();

    GolemConstructor& _constructor;
    const OfferData* _offer;
};

} // namespace greenhold::settlement
