#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "game/core/time/Occasions.h"
#include "game/settlement/defence/raids/RaiderFactory.h"
#include "game/settlement/defence/raids/UnitsMover.h"

namespace greenhold {
class CameraController;
}

namespace greenhold::settlement {

class DestructibleBuilding;
class DestructibleBuildings;
class Enemy;
class EnemiesFactory;
class InGameSurvivor;
class LocationSurvivors;

// One raider of a raid as it stands, for a raid that is saved while it is under way.
struct SavedRaider {
    int Type = 0;
    float Health = 0;
    float Distance = 0;
    bool IsActive = false;
    Vec3 Offset{0};

    DESCRIBE(SavedRaider, (), Type, Health, Distance, IsActive, Offset);
};

struct SavedRaid {
    int Wave = 0;
    int Way = 0;
    int Power = 0;
    // Those still alive; none once its raiders have all been made free enemies, which the enemies' own saves keep.
    std::vector<SavedRaider> Raiders;
    // The game second that it was scheduled for, which tells the timeline's slot that it fills; -1 when unknown.
    int ScheduledTime = -1;

    DESCRIBE(SavedRaid, (), Wave, Way, Power, Raiders, ScheduledTime);
};

// What a raid is given by the runner that makes it.
struct TDRaidServices {
    RaiderFactory& Raiders;
    EnemiesFactory& Enemies;
    LocationSurvivors& Survivors;
    DestructibleBuildings& Buildings;
    CameraController& Camera;
};

// One raid on the timeline: it brings the camera to its way, makes its raiders at the way's start and lets them set off
// one after another, walks them in line to the gate, sends them at it, and turns those that find it down into free
// enemies. It lasts while any of its raiders is alive. Its work lives in its own scope, which the runner keeps until
// the raid's bodies are gone.
class TDRaid : public Scope, public IOccasion, public ILongTermOccasion, public IVisibleOccasion {
public:
    TDRaid(Scope* parent, const TDRaidServices& services, const TDWay& way, const WaveData& wave, int power,
           std::optional<SavedRaid> restored = std::nullopt);

    Task<> Run() override;
    Task<> Execution() override;
    void EmergencyCleanup() override {}
    const VisibleOccasionData& VisibleData() const override;

    // One frame of the raid; true while it goes on.
    bool Tick();
    // Lets the last deaths play out, then removes what is left of the raid.
    Task<> WaitForEndDieAnimationsAndCleanup();
    Vec3 GetAverageRaidersPosition() const;
    InGameSurvivor* GetWorkerTarget() const;
    // Of its living raiders, for the saves; none before it has run or once it has ended.
    std::optional<SavedRaid> Save() const;

    int Power() const { return _power; }
    TDRaidEnemyType EnemyType() const { return _wave.EnemyType; }
    const WaveData& Wave() const { return _wave; }
    int Index() const { return _way.Index; }
    bool HasAliveEnemies() const { return !_enemies.empty(); }
    bool HasAliveRaiders() const { return !_raiders.empty(); }
    bool HasRun() const { return _mover != nullptr; }

    // A dead raider has left the raid, where it died.
    Event<TDRaid&, Vec3> RaiderDied;
    // A raider at a fallen gate is being made a free enemy.
    Event<TDRaid&> RaiderConverted;

private:
    struct DelaySpawnEnemyInfo {
        int Price = 0;
        float Radius = 0;
        float Speed = 0;
        std::shared_ptr<Unit> Unit;
        Ref<SimpleRaider> Raider;
    };

    Task<> SpawnRaider(const RaiderData* type, Vec3 position, int gatesDirection, const SavedRaider* saved);
    Task<> DelayedUnitsActivator();
    // The camera goes along with the foremost raider until the first reach the gate or the player takes the camera.
    Task<> FollowRaiders();
    std::optional<Vec3> LeadingRaider() const;
    std::vector<DelaySpawnEnemyInfo> GetSortedRaidersInfo() const;
    void UpdateSimpleRaiders();
    void RemoveUnit(const std::shared_ptr<Unit>& unit);
    Task<> ConvertSimpleRaiderToEnemy(Ref<SimpleRaider> raider);
    void BuryBodies();
    DestructibleBuilding* Gate();

    TDRaidServices _services;
    const TDWay& _way;
    const WaveData& _wave;
    const int _power;
    std::optional<SavedRaid> _restored;
    std::unique_ptr<UnitsMoverAlongSplineInLine> _mover;
    OrderedMap<Ref<SimpleRaider>, std::shared_ptr<Unit>> _raiders;
    // Dead ones, until their bodies have sunk.
    std::vector<Ref<SimpleRaider>> _bodies;
    std::vector<Ref<Enemy>> _enemies;
    Ref<DestructibleBuilding> _gate;
};

} // namespace greenhold::settlement
