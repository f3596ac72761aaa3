#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Event.h"

namespace greenhold {

// What the chest screens have to say. They play no sound themselves.
struct ChestEvents : Asset {
    Event<> CardDropped;
    Event<> ChestOpened;
    Event<> ChestDroppedDown;

    DESCRIBE(ChestEvents, (Asset));
};

} // namespace greenhold
