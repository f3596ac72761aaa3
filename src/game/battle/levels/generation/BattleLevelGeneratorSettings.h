#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/RoadGeneration.h"
#include "game/core/utility/Ranges.h"

namespace greenhold::battle {

struct GeneratorEnemyInfo {
    EnemyData* Enemy = nullptr;
    // The kind's share of a wave.
    int Percent = 0;

    DESCRIBE(GeneratorEnemyInfo, (), Enemy, Percent);
};

enum class PlaceMethod { Wave = 0, Position = 1, Last = 2 };
DESCRIBE_ENUM(PlaceMethod, Wave, Position, Last)

// One enemy beside the waves: in a wave, at a place, or behind everything else.
struct GeneratorAdditionalEnemy {
    EnemyData* Enemy = nullptr;
    PlaceMethod PlaceType = PlaceMethod::Last;
    Vec3 Position{};
    int Wave = 0;

    DESCRIBE(GeneratorAdditionalEnemy, (), Enemy, PlaceType, Position, Wave);
};

struct GeneratorGateBoostTypeInfo {
    BoostType Type = BoostType::AttackDamage;
    // Both ends included.
    IntRange Values;

    DESCRIBE(GeneratorGateBoostTypeInfo, (), Type, Values);
};

// What a first draft of a level is made from. Some fields only describe the level that the draft becomes.
struct BattleLevelGeneratorSettings : Asset {
    void Validate() const;

    int BattlePower = 0;
    int LevelDuration = 0;
    SquadRunDirection RunDirection = SquadRunDirection::Forward;
    LevelVictorySettings VictorySettings;
    int BarrelsCount = 0;
    int UpgradeHeroBarrelsCount = 0;
    bool HasHeroesUpgrades = false;
    std::vector<WeaponConfig*> WeaponRewards;
    std::vector<HeroConfig*> HeroRewards;
    greenhold::Template* HeroesUpgradePresentation = nullptr;
    int GatesCount = 0;
    std::vector<GeneratorGateBoostTypeInfo> BoostTypes;
    float WavesCount = 0;
    int EnemiesInWave = 0;
    std::vector<GeneratorEnemyInfo> Enemies;
    std::vector<float> EnemiesInWavesPercent;
    std::vector<GeneratorAdditionalEnemy> AdditionalEnemies;
    battle::RoadGenerationSettings RoadGenerationSettings;

    DESCRIBE(BattleLevelGeneratorSettings, (Asset), BattlePower, LevelDuration, RunDirection, VictorySettings,
             BarrelsCount, UpgradeHeroBarrelsCount, HasHeroesUpgrades, WeaponRewards, HeroRewards,
             HeroesUpgradePresentation, GatesCount, BoostTypes, WavesCount, EnemiesInWave, Enemies,
             EnemiesInWavesPercent, AdditionalEnemies, RoadGenerationSettings);
};

struct BattleLevelGeneratorBaseSettings {
    float BattlePowerMultiplier = 1;
    // Its `Min` is where the first wave starts.
    FloatRange InteractivePaddings;
    FloatRange DistanceBetweenInteractive;

    DESCRIBE(BattleLevelGeneratorBaseSettings, (), BattlePowerMultiplier, InteractivePaddings,
             DistanceBetweenInteractive);
};

struct GeneratorInnerSettings {
    float InteractivePositionX = 0;
    // The length that the waves share.
    float LevelLength = 0;

    DESCRIBE(GeneratorInnerSettings, (), InteractivePositionX, LevelLength);
};

} // namespace greenhold::battle
