#pragma once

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

// Leads the player to the build menu of the storage that a supply needs.
class IBuildMenuGuide {
public:
    virtual ~IBuildMenuGuide() = default;

    virtual void ShowBuildMenuFor(SupplyType type) = 0;
};

} // namespace greenhold
