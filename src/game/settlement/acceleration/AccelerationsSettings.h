#pragma once

#include "engine/scene/Template.h"
#include "game/core/triggers/GameObserver.h"
#include "game/settlement/acceleration/DrAlbertBehaviour.h"

namespace greenhold::settlement {

// How long workers hurry, and how the doctor who sells it comes and goes. All times are seconds.
struct AccelerationsSettings : Asset {
    void Validate() const;

    int TapDuration = 3;
    // Each of the first `MaxStack` drinks of a run makes the next one last longer.
    int AccelerationTime = 120;
    int MaxStack = 5;
    int AdditionalTimePerStack = 60;
    TemplateOf<DrAlbertBehaviour> AlbertPrefab;
    ObserverTriggerInfo AlbertUnlock;
    float AlbertCountdown = 60;
    float TimeInCamp = 60;

    DESCRIBE(AccelerationsSettings, (Asset), TapDuration, AccelerationTime, MaxStack, AdditionalTimePerStack,
             AlbertPrefab, AlbertUnlock, AlbertCountdown, TimeInCamp);
};

} // namespace greenhold::settlement
