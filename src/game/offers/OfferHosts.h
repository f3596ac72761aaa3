#pragma once

#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Math.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class Rect;

// What an offer's window asks of the scene that shows it; the scene's own services answer.

// Leaves supplies that were won in a box of their own beside the storages.
class IPrizeSupplies {
public:
    virtual ~IPrizeSupplies() = default;

    virtual void AddPrize(const SuppliesAmountSDictionary& supplies) = 0;
};

// The one pointing hand of the lessons.
class IPointingHand {
public:
    virtual ~IPointingHand() = default;

    virtual void ShowHandOnUI(const Rect& target, Vec2 offset) = 0;
    virtual void HideHand() = 0;
};

// The golem, for the offer that builds all of its parts at once.
class IGolemOfferHost {
public:
    virtual ~IGolemOfferHost() = default;

    // As the offers start, with what the store holds as bought: a golem whose offer was bought is completed at once.
    virtual void OnOfferSystemInited(const std::vector<std::string>& purchased) = 0;
    // Counts every part on and writes it; raises nothing that plays.
    virtual void CompleteParts() = 0;
    // After `CompleteParts`: the parts fly on after the delay, or stand there at once.
    virtual Task<> BuildAllPartsAsync(float delay) = 0;
    virtual void BuildAllPartsInstantly() = 0;
    // Every part of this location is on.
    virtual bool IsComplete() const = 0;
};

// Leads the player to the build menu of the storage that a supply needs.
class IBuildMenuGuide {
public:
    virtual ~IBuildMenuGuide() = default;

    virtual void ShowBuildMenuFor(SupplyType type) = 0;
};

} // namespace greenhold
