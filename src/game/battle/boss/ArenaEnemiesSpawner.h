#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/scene/Object.h"
#include "game/battle/arena/ArenaBossData.h"

namespace greenhold::battle {

class BossZoneEnemies;
class EnemiesFactory;

// Calls the boss's waves into the arena: one when the fight starts and one at each change of weapons, the last wave
// again once they have all come. A wave uses every spawn point once before it uses any again.
class ArenaEnemiesSpawner : public Scope {
public:
    ArenaEnemiesSpawner(const ArenaEnemiesInfo& info, EnemiesFactory& factory, BossZoneEnemies& targets,
                        std::vector<Ref<Object>> spawnPoints)
        : _info(info), _factory(factory), _bossZoneEnemies(targets), _spawnPoints(std::move(spawnPoints)) {}

    // The enemies come 100 to 199 ms apart; nobody waits for the wave.
    Task<> Spawn();
    // Each kind by its share, truncated, and the rest of random kinds.
    std::vector<const EnemyData*> FillEnemiesInWave(int total) const;
    int CurrentWaveIndex() const { return _currentWaveIndex; }

private:
    const ArenaEnemiesInfo& _info;
    EnemiesFactory& _factory;
    BossZoneEnemies& _bossZoneEnemies;
    std::vector<Ref<Object>> _spawnPoints;
    int _currentWaveIndex = 0;
};

} // namespace greenhold::battle
