/*
 * Reads the field's size from its zone's world box on each call, and runs the seconds counter as
 * an endless loop that stops only through cancellation.
 */
#include "game/battle/road/FieldInfo.h"

#include "engine/async/Waits.h"
#include "engine/render/Renderer.h"

namespace greenhold::battle {

REGISTER(FieldInfo);
REGISTER(PlaytimeTimer);

float FieldInfo::Width() const {
    return _zone->WorldBox().Size().x;
}

float FieldInfo::Distance() const {
    return _zone->WorldBox().Size().z;
}

Task<> PlaytimeTimer::Count() {
    for (int seconds = 0;; ++seconds) {
        _text->SetText(std::to_string(seconds));
        co_await Delay(1);
    }
}

} // namespace greenhold::battle
