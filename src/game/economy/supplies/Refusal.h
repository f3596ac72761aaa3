#pragma once

#include "engine/base/Describe.h"

namespace greenhold {

// Why a player's action was refused, so that its window can say so; `None` when it was done.
enum class Refusal {
    None,
    TooFewGems,
    // What it would buy is had already.
    NothingToBuy,
    // It waits for a free claim, a cooldown or its own last run to end.
    NotYet,
    // The water or other supply that it costs is short.
    TooFewSupplies,
};
DESCRIBE_ENUM(Refusal, None, TooFewGems, NothingToBuy, NotYet, TooFewSupplies);

} // namespace greenhold
