#pragma once

#include <vector>

#include "engine/base/Ref.h"

namespace greenhold::battle {

class Hero;

// Picks the few heroes of the squad whose shots are heard and spaces their shots. Owned by the squad.
class ShootingAudioHandler {
public:
    void SetCurrentLevel(int locationIndex, int levelIndex) { (void)locationIndex, (void)levelIndex; }
    void Refresh(const std::vector<Ref<Hero>>&) {}
    void TryAddToQueue(Hero&) {}
    // At most one queued shot a call.
    void TryPlaySound() {}
    void TryPlayLoopSound(Hero&) {}
    void TryDeactivateLoopSound(Hero&) {}
    void TryDeactivateLoopSounds() {}
};

} // namespace greenhold::battle
