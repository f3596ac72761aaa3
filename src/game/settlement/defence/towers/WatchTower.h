#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "game/core/utility/ModValue.h"
#include "game/settlement/combat/Shooter.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/IBuildingWithWorker.h"

namespace greenhold::settlement {

class Enemies;
class HealthBars;
class InGameSurvivor;
class IWatchTowerShooter;

// A tower that one worker mans: he walks over, climbs to a seat of its view and keeps watch there; the seat aims and
// fires with a shooter made on the tower's stats and damage. It sits on its building place's own object; its level
// picks the entry of `Stats`.
class WatchTower : public BuildingBehaviour, public IBuildingWithWorker {
public:
    void Inject(Enemies& enemies, HealthBars& healthBars, ObjectPool& objectPool);
    void Validate() const;

    const ShooterStats& CurrentStats() const { return _currentStats; }
    ModValue& Damage() { return _damage; }
    const ModValue& Damage() const { return _damage; }
    bool IsManned() const;
    // The seat in which the worker keeps watch, if one does.
    IWatchTowerShooter* MannedSeat() const;

    void OnViewUpdated(int level, Object& view) override;
    void OnDeconstructPrevious() override {}
    void OnGroupLevelChanged(int level) override;

    bool WorkInside() const override { return true; }
    settlement::WorkType GetWorkType() const override { return WorkType; }
    // Where its worker walks to, at the foot of the ladder.
    Object& Transform() const override { return *_foot; }
    int BuildingId() const override;
    int MaxWorkers() const override { return 1; }
    int NextLevelToAddWorker() const override { return 0; }
    void StartWorking(InGameSurvivor& worker) override;
    void StopWorking(InGameSurvivor& worker) override;

    // Entry i is for level i + 1; the levels past the table add a tenth of the last entry's damage each.
    std::vector<ShooterStats> Stats;
    settlement::WorkType WorkType = WorkType::WatchTower;

    // The shot's bullet reaches its victim this long after the trigger is pulled.
    static constexpr float BulletFlightSeconds = Shooter::FlightSeconds;

private:
    void SetLevel(int level, bool beyondTable);
    void ReadSeats(Object& view);
    // Waits for the worker's looks, and gives up if he is taken off meanwhile.
    Task<> Seat(Ref<InGameSurvivor> worker);
    // The view of the new level has its own seats: the worker moves over once the frame is done.
    Task<> Reseat(Ref<InGameSurvivor> worker);
    bool IsAssigned(const InGameSurvivor& worker) const;
    void Unseat(InGameSurvivor& worker);

    Ref<Object> _foot;

    int _level = 0;
    ShooterStats _currentStats;
    ModValue _damage{1};
    std::vector<Ref<IWatchTowerShooter>> _seats;
    Enemies* _enemies = nullptr;
    HealthBars* _healthBars = nullptr;
    ObjectPool* _objectPool = nullptr;
    Scope _seating{this};

    DESCRIBE(WatchTower, (BuildingBehaviour), Stats, WorkType, _foot);
};

} // namespace greenhold::settlement
