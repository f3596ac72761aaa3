#pragma once

#include <vector>

#include "game/economy/estates/EstateGroup.h"
#include "game/settlement/combat/Enemies.h"
#include "game/settlement/tasks/InGameTasks.h"

namespace greenhold {
class BattleLevelsProgression;
class CameraController;
class HeroesShop;
class LevelEstates;
class Rect;
class TreasureShop;
} // namespace greenhold

namespace greenhold::settlement {

class Buildings;
class CombatStatistic;
class ConstructionSite;
class LocationSurvivors;
class MapLevelsRoad;
class SuppliesSources;
class SuppliesStatistic;
class SurvivorsUpgrades;
class TowerDefenceRunner;
class TutorialUI;

// The ways a task shows the player where it is done: the build menu at an estate, the upgrades, a place in the world,
// each with the pointing hand until the next touch. Owned by the settlement context.
class TaskGuide : public Service {
public:
    TaskGuide(WindowsManager& windows, ConstructionSite& site, TutorialUI& hand, CameraController& camera,
              LevelEstates& estates, Buildings& buildings, HeroesShop* heroesShop, TreasureShop* treasureShop);

    // Each of these ends the guidance before it. The hand goes at the next touch, or when another screen opens.
    // Nothing while the construction site is busy.
    void ShowInBuildMenu(const Estate& estate, bool withHand);
    void ShowSurvivorUpgrade();
    void PointAt(Object& target);
    void PointAtButton(const Rect& button);
    // Points at it for as long as it is seen; a hit on the enemy ends it.
    void TrackInWorld(Object& target);
    void LookAt(Vec3 position) const;
    void HideHand();

    CameraController& Camera() const { return _camera; }
    LevelEstates& Estates() const { return _estates; }
    Buildings& Places() const { return _buildings; }
    bool IsSiteIdle() const;
    // Whether the hand is this guide's now, and not a lesson's.
    bool IsPointing() const { return _isPointing; }

private:
    Task<> RunBuildMenu(const Estate* estate, bool withHand, Scope* scope);
    Task<> RunSurvivorUpgrade(Scope* scope);
    Task<> HideAtNextTouch(Scope* scope);

    WindowsManager& _windows;
    ConstructionSite& _site;
    TutorialUI& _hand;
    CameraController& _camera;
    LevelEstates& _estates;
    Buildings& _buildings;
    // The last guidance: a new one ends it.
    Scope _guidance{this};
    bool _isPointing = false;
};

// A task done once a statistic has grown by `Goal`: from when its block was set with `WhenActivated`, else from the
// start. A kind says what it counts in its progress's `Count`.
class CountedTask : public InGameTask {
public:
    int Goal = 1;

    DESCRIBE(CountedTask, (InGameTask), Goal);
};

// The run of a counted task, which keeps its start value.
class CountedTaskProgress : public TaskProgress {
public:
    explicit CountedTaskProgress(const CountedTask& task) : _task(task) {}

    void FirstTimeActivate() override;
    bool IsCompleted() const override { return Counter()->Count >= _task.Goal; }
    std::optional<TaskCounter> Counter() const override { return TaskCounter{Count() - _startValue, _task.Goal}; }
    std::optional<std::string> Serialize() const override;
    void Deserialize(std::string_view text) override;

protected:
    // The statistic's total now.
    virtual int Count() const = 0;

private:
    const CountedTask& _task;
    int _startValue = 0;
};

// Each kind's progress, which reads the scene, is beside it in TaskKinds.cpp.

class GatheringSuppliesTask : public CountedTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    SupplyType Supply = SupplyType::Wood;

    DESCRIBE(GatheringSuppliesTask, (CountedTask), Supply);
};

// Counts the common workers of the location.
class GetWorkersTask : public CountedTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    DESCRIBE(GetWorkersTask, (CountedTask));
};

class KillEnemyTask : public CountedTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    EnemyType Enemy = EnemyType::Insect;
    // Only kills by the player's taps count.
    bool ByTap = false;

    DESCRIBE(KillEnemyTask, (CountedTask), Enemy, ByTap);
};

// Counts the levels of all survivor upgrades.
class SurvivorUpgradeTask : public CountedTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    DESCRIBE(SurvivorUpgradeTask, (CountedTask));
};

// Done at the next upgrade of any of its groups after it was taken in. That it was done is kept.
class UpgradeAnyEstate : public InGameTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    std::vector<EstateGroup> Groups;

    DESCRIBE(UpgradeAnyEstate, (InGameTask), Groups);
};

// Done when its estate is obtained; with `IsUpgradeNextLevel`, the level of the target's group that was next when the
// task was first taken in, which is kept.
class UpgradeEstateTask : public InGameTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    Estate* Target = nullptr;
    bool IsUpgradeNextLevel = false;

    DESCRIBE(UpgradeEstateTask, (InGameTask), Target, IsUpgradeNextLevel);
};

// Counts the raids won at the gate; its "Go" shows the way they come by.
class DefendRaidTask : public CountedTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    DESCRIBE(DefendRaidTask, (CountedTask));
};

// Counts the battles won in the campaign.
class ClearStageTask : public CountedTask {
public:
    std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const override;

    DESCRIBE(ClearStageTask, (CountedTask));
};

} // namespace greenhold::settlement
