#pragma once

namespace greenhold {

// What the heroes shop may know of Riruded's paid offer: whether her card is on show, and the way from that card to
// her offer. The offer itself lives with the settlement's traders.
class IRirudedSpecialSystem {
public:
    virtual ~IRirudedSpecialSystem() = default;
    virtual bool CanShowCard() const = 0;
    virtual void RedirectShopCard() = 0;
    virtual bool IsTimerActive() const = 0;
};

} // namespace greenhold
