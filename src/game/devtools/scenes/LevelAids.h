#pragma once

#include <string>
#include <vector>

#include "game/battle/road/BattleLevelInfo.h"

namespace greenhold {

// How much health of enemies and barrels a battle level holds in each stretch ("wave") of its road.
struct WavesHealth {
    struct Wave {
        float Health = 0;
        int Enemies = 0;
        int Barrels = 0;
    };

    float WaveDistance = 0;
    float FirstZ = 0;
    float LastZ = 0;
    std::vector<Wave> Waves;

    float TotalHealth() const;
    // The lines that the level-aid scene prints: the totals, then a line per wave.
    std::vector<std::string> Report() const;
};

class HealthFromWavesCalculator {
public:
    // Nothing for a level without items or for no waves. When every item stands at one z, all are in the first wave.
    static std::optional<WavesHealth> Calculate(const battle::BattleLevelInfo& level, int wavesCount);
};

} // namespace greenhold
