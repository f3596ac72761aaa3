#pragma once

#include "game/settlement/survivors/DyingWorkers.h"

namespace greenhold {
class GameTimeService;
class LevelEstates;
class Storages;
} // namespace greenhold

namespace greenhold::settlement {

// The radio tower's rules, by its level: how many workers a call brings, how long the tower then waits, and what gems
// take off that wait. Owned by the settlement context.
class RadioTower : public Service {
public:
    RadioTower(const RadioTowerSettings& settings, WorkersSpawner& spawner, WorkersSpawnerSaves& spawnerSaves,
               LevelEstates& levelEstates, GameTimeService& clock, Storages& storages, ISaveLoad& saves);

    // In real seconds, 0 when a call can be made.
    int GetRemainRecalling() const;
    bool IsRecalling() const { return GetRemainRecalling() > 0; }
    int GetCountdown() const;
    int GetMaxWorkersAdd() const;
    int GetReduceTimePrice() const;

    // Calls in workers up to the limit and starts the countdown.
    void Recall();
    // The tower is counting down and the gems suffice.
    bool CanSkipRecall() const;
    // Takes a tenth of the whole countdown off the wait for its gems, and writes both at once; otherwise false, with
    // nothing changed.
    bool TrySkipRecall();

private:
    int Level() const;

    const RadioTowerSettings& _settings;
    WorkersSpawner& _spawner;
    WorkersSpawnerSaves& _spawnerSaves;
    LevelEstates& _levelEstates;
    GameTimeService& _clock;
    Storages& _storages;
    ISaveLoad& _saves;
};

} // namespace greenhold::settlement
