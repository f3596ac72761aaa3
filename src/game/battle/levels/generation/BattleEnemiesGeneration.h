#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/battle/levels/generation/BattleLevelGeneratorSettings.h"

namespace greenhold::battle {

using LevelItems = std::vector<std::shared_ptr<LevelItem>>;

// The base health of an enemy's kind, by which drafts weigh and balance their enemies.
float EnemyHealth(const EnemyData& enemy);

// Draws enemy kinds, the stronger more often, and trims a list of them towards a health budget.
class BattleEnemiesGenerationSelector {
public:
    explicit BattleEnemiesGenerationSelector(std::vector<GeneratorEnemyInfo> enemies);

    // Up to `groupsCount` groups of roughly equal health, together near `maxCount` enemies and `maxHealth`.
    std::vector<std::vector<EnemyItem>> GetGroups(int groupsCount, int maxCount, float maxHealth);

    EnemyData* Draw() const;
    float Chance(const EnemyData* enemy) const { return _chances.at(enemy); }

private:
    std::vector<std::vector<EnemyItem>> SoloGroups(int groupsCount);
    std::vector<EnemyItem> FilledList();
    void Decrease(std::vector<EnemyItem>& list, float budget) const;
    void Increase(std::vector<EnemyItem>& list, float budget) const;
    static std::vector<std::vector<EnemyItem>> Distribute(std::vector<EnemyItem> list, int groupsCount);

    std::vector<GeneratorEnemyInfo> _enemies;
    // Each kind's own chance, not accumulated: the last kind takes whatever the others leave.
    std::map<const EnemyData*, float> _chances;
    int _maxCount = 0;
    float _maxHealth = 0;
};

// Fills the gaps between a draft road's barrels and gates with groups of enemies of balanced health.
class BattleEnemiesGenerator {
public:
    BattleEnemiesGenerator(GeneratorInnerSettings innerSettings, float fieldWidth,
                           BattleLevelGeneratorBaseSettings baseSettings, const BattleLevelGeneratorSettings& settings);

    // Needs at least two road items, between which the enemies stand.
    std::vector<EnemyItem> Create(const LevelItems& items);
    std::vector<EnemyItem> CreateEnemiesGroup(EnemyData* enemy, Vec3 spawnPosition, int countInGroup,
                                              const LevelItems& items) const;

private:
    struct Stretch {
        float Start = 0;
        float End = 0;
    };

    static std::vector<Stretch> Stretches(const LevelItems& items);
    std::vector<EnemyItem> FirstGroup(Stretch stretch, const LevelItems& items);
    void Place(std::vector<EnemyItem>& group, Stretch stretch, const LevelItems& items) const;

    BattleEnemiesGenerationSelector _enemiesSelector;
    GeneratorInnerSettings _innerSettings;
    BattleLevelGeneratorBaseSettings _baseSettings;
    const BattleLevelGeneratorSettings& _settings;
    float _fieldWidth = 0;
    float _totalHealth = 0;
    int _maxCount = 0;
};

// Fills equal stretches of a draft level with waves of a set size.
class BattleEnemiesWavesGenerator {
public:
    BattleEnemiesWavesGenerator(GeneratorInnerSettings innerSettings, float fieldWidth,
                                BattleLevelGeneratorBaseSettings baseSettings,
                                const BattleLevelGeneratorSettings& settings);

    std::vector<EnemyItem> Create(const LevelItems& items);
    // Uses the places that the waves left over, so it comes after `Create`.
    std::vector<EnemyItem> CreateAdditional(const std::vector<GeneratorAdditionalEnemy>& enemies,
                                            const LevelItems& items) const;

private:
    BattleEnemiesGenerationSelector _enemiesSelector;
    GeneratorInnerSettings _innerSettings;
    BattleLevelGeneratorBaseSettings _baseSettings;
    const BattleLevelGeneratorSettings& _settings;
    float _fieldWidth = 0;
    std::vector<std::vector<Vec3>> _wavesPositions;
};

// Whether a place is clear of every barrel and gate of the road.
bool IsFreePosition(Vec3 position, const LevelItems& items);

} // namespace greenhold::battle
