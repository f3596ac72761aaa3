/*
 * Works out the crowd game's numbers: gate effects and labels, obstacle mercy, the score against
 * other players, enemy counts and firing positions. Each function uses its arguments alone and
 * keeps no state.
 */
#include "game/crowd/CrowdRules.h"

#include <cmath>

namespace greenhold::crowd {

int GateChange(MultiplierType type, int value, int count) {
    switch (type) {
        case MultiplierType::Add: return value;
        case MultiplierType::Multiply: return count * (value - 1);
        case MultiplierType::Remove: return -std::min(value, count);
        // The division drops its remainder first: a crowd of 10 divided by 3 keeps 3, so the
        // change is 3 - 10 = -7.
        case MultiplierType::Divide: return value == 0 ? 0 : count / value - count;
        case MultiplierType::None: break;
    }
    return 0;
}

std::string_view GateSign(MultiplierType type) {
    switch (type) {
        case MultiplierType::Add: return "+";
        case MultiplierType::Multiply: return "x";
        case MultiplierType::Remove: return "-";
        case MultiplierType::Divide: return "/";
        case MultiplierType::None: break;
    }
    return " ";
}

std::string GateDescription(int fontSize, MultiplierType type, int value) {
    return fmt::format("<size=\"{}\">{}</size>{}", fontSize, GateSign(type), value);
}

bool ObstacleSpares(int heroes, int minSurvive, int nextEnemies) {
    constexpr int HeadStartOverEnemies = 5;
    return heroes <= minSurvive || (nextEnemies >= 0 && heroes - HeadStartOverEnemies < nextEnemies);
}

// Testing both ends first means equal bounds never reach InverseLerp, where the range would have
// no width. With 10 to 30, 20 survivors give t = 0.5 and 52.45.
float BetterThanPercent(int survivors, int min, int max) {
    if (survivors >= max) return 99.9f;
    if (survivors <= min) return 5;
    const float t = InverseLerp(static_cast<float>(min), static_cast<float>(max), static_cast<float>(survivors));
    return t * 94.9f + 5;
}

int LateSpawnCount(int playerCount, int defaultCount) {
    const float share = static_cast<float>(playerCount) * 0.8f;
    return std::min(static_cast<int>(std::nearbyint(share)), defaultCount);
}

int WaveHealth(int playerCount) {
    return playerCount < 40 ? 1 : 2;
}

// Index 13 is column 2 of row 1: x = -5.5 + 2.2 = -3.3, and z lies 1.1 behind the front.
Vec3 FiringRowPosition(int index, float frontZ) {
    constexpr int RowLength = 11;
    constexpr float Spacing = 1.1f;
    return {-5.5f + Spacing * static_cast<float>(index % RowLength), 0,
            frontZ - Spacing * static_cast<float>(index / RowLength)};
}

} // namespace greenhold::crowd
