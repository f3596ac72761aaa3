/*
 * Turns a wave's size into a list of enemies and lets them into the arena one at a time at random
 * points. Spawn takes the size from the current wave, has FillEnemiesInWave choose the kinds, then
 * draws from that list until it is empty and registers each enemy it makes with the zone.
 */
#include "game/battle/boss/ArenaEnemiesSpawner.h"

#include <cmath>

#include "engine/async/Waits.h"
#include "engine/base/Random.h"
#include "game/battle/arena/BossZone.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/levels/EnemiesFactory.h"

namespace greenhold::battle {

std::vector<const EnemyData*> ArenaEnemiesSpawner::FillEnemiesInWave(int total) const {
    std::vector<const EnemyData*> wave;
    if (_info.Enemies.empty()) return wave;
    float sum = 0;
    for (const SpawnEnemyInfo& kind : _info.Enemies) sum += static_cast<float>(kind.Percent);
    for (const SpawnEnemyInfo& kind : _info.Enemies) {
        // Percents are weighed against their own sum, so they need not add up to 100: 50, 30 and
        // 20 with a total of 7 give 3, 2 and 1, which leaves one for the random fill.
        const float share =
            sum > 0 ? std::floor(static_cast<float>(kind.Percent) / sum * static_cast<float>(total)) : 0;
        for (int i = 0; i < static_cast<int>(share); ++i) wave.push_back(kind.Enemy);
    }
    while (static_cast<int>(wave.size()) < total) wave.push_back(Random::Pick(_info.Enemies).Enemy);
    return wave;
}

Task<> ArenaEnemiesSpawner::Spawn() {
    if (_info.EnemiesInWavesPercent.empty()) co_return;
    const float share = _info.EnemiesInWavesPercent[static_cast<std::size_t>(_currentWaveIndex)];
    const int total = static_cast<int>(share * static_cast<float>(_info.EnemiesInWave));
    // Moves on before the first wait, so a call that overlaps this wave takes the next one.
    if (_currentWaveIndex + 1 < static_cast<int>(_info.EnemiesInWavesPercent.size())) ++_currentWaveIndex;
    std::vector<const EnemyData*> wave = FillEnemiesInWave(total);
    std::vector<Ref<Object>> freePoints = _spawnPoints;
    while (!wave.empty()) {
        const int index = Random::Range(0, static_cast<int>(wave.size()));
        const EnemyData* data = wave[static_cast<std::size_t>(index)];
        wave.erase(wave.begin() + index);
        std::erase_if(freePoints, [](const Ref<Object>& point) { return !point; });
        if (freePoints.empty()) freePoints = _spawnPoints;
        // The refill may bring back points that are gone by now, so it is filtered too; with none
        // left, the rest of the wave is dropped.
        std::erase_if(freePoints, [](const Ref<Object>& point) { return !point; });
        if (freePoints.empty()) co_return;
        const int at = Random::Range(0, static_cast<int>(freePoints.size()));
        const Vec3 position = freePoints[static_cast<std::size_t>(at)]->Position();
        freePoints.erase(freePoints.begin() + at);
        Enemy& enemy = _factory.CreateBossFightEnemy(*data, position);
        _bossZoneEnemies.Register(enemy);
        co_await Delay(static_cast<float>(Random::Range(100, 200)) / 1000);
    }
}

} // namespace greenhold::battle
