#pragma once

#include <string>
#include <string_view>

#include "engine/base/Event.h"

namespace greenhold {

// What the player has bought, for features that must not know the offers themselves.
class IOfferSystem {
public:
    virtual ~IOfferSystem() = default;
    virtual bool IsOfferPurchased(std::string_view productId) const = 0;

    Event<const std::string&> SomeOfferPurchased;
};

} // namespace greenhold
