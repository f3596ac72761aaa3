#pragma once

#include <memory>
#include <vector>

#include "game/core/utility/ModValue.h"
#include "game/settlement/actors/AnimatorBrain.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/defence/Shooter.h"
#include "game/settlement/production/IBuildingWithWorker.h"

namespace greenhold::settlement {

class Enemies;
class HealthBars;

// A tower that one worker mans: he walks over, climbs to its seat and keeps watch there with a rifle.
// It sits on its building place's own object; its level picks the entry of `Stats`.
class WatchTower : public BuildingBehaviour, public IBuildingWithWorker {
public:
    void Inject(Enemies& enemies, HealthBars& healthBars, ObjectPool& objectPool);
    void Validate() const;

    const ShooterStats& CurrentStats() const { return _currentStats; }
    ModValue& Damage() { return _damage; }
    const ModValue& Damage() const { return _damage; }
    bool IsManned() const { return _seated.Get() != nullptr; }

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
    void OnLateUpdate() override;
    void SetLevel(int level, bool beyondTable);
    void Seat();
    void Shoot();

    Ref<Object> _foot;
    // Above the building place, for each level of the view.
    std::vector<float> _seatHeights;
    ClipTransition _watching;
    ClipTransition _shooting;
    // Degrees a second.
    float _turnSpeed = 360;
    Tool _weapon = Tool::M4;

    int _level = 0;
    ShooterStats _currentStats;
    ModValue _damage{1};
    Ref<InGameSurvivor> _seated;
    Playing _watchingAnimation;
    // While a worker is seated.
    std::unique_ptr<Shooter> _shooter;
    Enemies* _enemies = nullptr;
    HealthBars* _healthBars = nullptr;
    ObjectPool* _objectPool = nullptr;
    Scope _shots{this};

    DESCRIBE(WatchTower, (BuildingBehaviour), Stats, WorkType, _foot, _seatHeights, _watching, _shooting, _turnSpeed,
             _weapon);
};

} // namespace greenhold::settlement
