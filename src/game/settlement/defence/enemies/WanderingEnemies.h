#pragma once

#include <map>
#include <string>

#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/defence/enemies/EnemiesFactory.h"

namespace greenhold {
class GameObserver;
class GameObserversUpdater;
class GameTimeService;
} // namespace greenhold

namespace greenhold::settlement {

class LocationSurvivors;

// Where a wandering enemy lives once its trigger has fired. Its object's name keys its saved respawn time, so the
// points of one scene are named apart.
class WanderingEnemySpawnPoint : public Component {
public:
    const EnemyData* Data = nullptr;
    float MoveRadius = 8;
    // None counts as fired.
    const GameObserver* UnlockTrigger = nullptr;
    bool Respawn = true;
    // Seconds of play after its enemy's death.
    int RespawnTime = 120;

    void Validate() const;
    DESCRIBE(WanderingEnemySpawnPoint, (Component), Data, MoveRadius, UnlockTrigger, Respawn, RespawnTime);
};

// Puts an enemy on each unlocked spawn point, and again a while after it has been killed. Owned by the settlement's
// context.
class WanderingEnemiesFactory : public Service, public IAsyncInitializable {
public:
    // A restore time that is never reached.
    static constexpr int Never = 2147483647;

    WanderingEnemiesFactory(std::vector<Ref<WanderingEnemySpawnPoint>> spawns, EnemiesFactory& enemies,
                            GameTimeService& clock, GameObserversUpdater& triggers);

    Task<> AsyncInitialize() override;
    Task<> Spawn(Ref<WanderingEnemySpawnPoint> point);
    bool IsDeadSpawn(const WanderingEnemySpawnPoint& point) const;
    bool IsTriggerHappened(const WanderingEnemySpawnPoint& point) const;

    // Spawn point name to the play second from which it may spawn again; names of no point are kept.
    std::map<std::string, int> SpawnRestoreTime;

private:
    void OnSecond();
    void OnTrigger(const GameObserver& trigger);
    void OnEnemyDie(Enemy& enemy);
    void OnEnemyDisposed(Enemy& enemy);
    bool IsOccupied(const WanderingEnemySpawnPoint& point) const;

    std::vector<Ref<WanderingEnemySpawnPoint>> _spawns;
    // Each point's enemy, or null while it is being made: a pending spawn occupies the point too.
    std::map<const WanderingEnemySpawnPoint*, Ref<Enemy>> _instances;
    EnemiesFactory& _enemies;
    GameTimeService& _clock;
    GameObserversUpdater& _triggers;
    bool _isCollected = false;
};

// Keeps the respawn times between runs; it loads before the factory spawns. Owned by the settlement's context.
class WanderingEnemiesSaves : public Service, public ISaveBehaviour {
public:
    WanderingEnemiesSaves(WanderingEnemiesFactory& factory, ISaveLoad& saveLoad)
        : _factory(factory), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    WanderingEnemiesFactory& _factory;
    ISaveLoad& _saveLoad;
};

// Gives every free-roaming enemy the nearest survivor it can reach. Owned by the settlement's context.
class WanderingEnemiesAttackSurvivors : public Service, public ITickable {
public:
    WanderingEnemiesAttackSurvivors(EnemiesFactory& enemies, LocationSurvivors& survivors)
        : _enemies(enemies), _survivors(survivors) {}

    void Tick() override;
    InGameSurvivor* TryFindTargetInRange(const Enemy& enemy) const;

private:
    EnemiesFactory& _enemies;
    LocationSurvivors& _survivors;
};

} // namespace greenhold::settlement
