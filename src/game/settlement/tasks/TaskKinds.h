#pragma once

#include <vector>

#include "game/economy/estates/EstateGroup.h"
#include "game/settlement/defence/Enemies.h"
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

class GatheringSuppliesTask : public InGameTask {
public:
    void Inject(SuppliesStatistic& statistic, SuppliesSources& sources, TaskGuide& guide);

    void FirstTimeActivate(TaskProgress& progress) const override;
    bool IsCompleted(const TaskProgress& progress) const override { return Counter(progress)->Count >= Goal; }
    std::optional<TaskCounter> Counter(const TaskProgress& progress) const override;
    void Ping(const TaskProgress& progress) const override;
    std::optional<std::string> Serialize(const TaskProgress& progress) const override;
    void Deserialize(TaskProgress& progress, std::string_view text) const override;

    SupplyType Supply = SupplyType::Wood;
    int Goal = 1;

private:
    SuppliesStatistic* _statistic = nullptr;
    SuppliesSources* _sources = nullptr;
    TaskGuide* _guide = nullptr;

    DESCRIBE(GatheringSuppliesTask, (InGameTask), Supply, Goal);
};

class GetWorkersTask : public InGameTask {
public:
    void Inject(LocationSurvivors& survivors, TaskGuide& guide);

    bool IsCompleted(const TaskProgress& progress) const override { return Counter(progress)->Count >= TargetCount; }
    std::optional<TaskCounter> Counter(const TaskProgress& progress) const override;
    void Ping(const TaskProgress& progress) const override;

    int TargetCount = 1;

private:
    LocationSurvivors* _survivors = nullptr;
    TaskGuide* _guide = nullptr;

    DESCRIBE(GetWorkersTask, (InGameTask), TargetCount);
};

class KillEnemyTask : public InGameTask {
public:
    void Inject(CombatStatistic& statistic, Enemies& enemies, TaskGuide& guide);

    void FirstTimeActivate(TaskProgress& progress) const override;
    bool IsCompleted(const TaskProgress& progress) const override { return Counter(progress)->Count >= Goal; }
    std::optional<TaskCounter> Counter(const TaskProgress& progress) const override;
    void Ping(const TaskProgress& progress) const override;
    std::optional<std::string> Serialize(const TaskProgress& progress) const override;
    void Deserialize(TaskProgress& progress, std::string_view text) const override;

    EnemyType Enemy = EnemyType::Insect;
    // Only kills by the player's taps count.
    bool ByTap = false;
    int Goal = 1;

private:
    int Kills() const;

    CombatStatistic* _statistic = nullptr;
    Enemies* _enemies = nullptr;
    TaskGuide* _guide = nullptr;

    DESCRIBE(KillEnemyTask, (InGameTask), Enemy, ByTap, Goal);
};

class SurvivorUpgradeTask : public InGameTask {
public:
    void Inject(SurvivorsUpgrades& upgrades, TaskGuide& guide);

    void FirstTimeActivate(TaskProgress& progress) const override;
    bool IsCompleted(const TaskProgress& progress) const override { return Counter(progress)->Count >= Goal; }
    std::optional<TaskCounter> Counter(const TaskProgress& progress) const override;
    void Ping(const TaskProgress& progress) const override;
    std::optional<std::string> Serialize(const TaskProgress& progress) const override;
    void Deserialize(TaskProgress& progress, std::string_view text) const override;

    int Goal = 1;

private:
    SurvivorsUpgrades* _upgrades = nullptr;
    TaskGuide* _guide = nullptr;

    DESCRIBE(SurvivorUpgradeTask, (InGameTask), Goal);
};

// Done at the next upgrade of any of its groups after it was taken in. That it was done is kept.
class UpgradeAnyEstate : public InGameTask {
public:
    void Inject(TaskGuide& guide) { _guide = &guide; }

    void Init(TaskProgress& progress) const override;
    bool IsCompleted(const TaskProgress& progress) const override { return progress.IsDone; }
    void Ping(const TaskProgress& progress) const override;
    std::optional<std::string> Serialize(const TaskProgress& progress) const override;
    void Deserialize(TaskProgress& progress, std::string_view text) const override;

    std::vector<EstateGroup> Groups;

private:
    TaskGuide* _guide = nullptr;

    DESCRIBE(UpgradeAnyEstate, (InGameTask), Groups);
};

// Done when its estate is obtained; with `IsUpgradeNextLevel`, the level of the target's group that was next when the
// task was first taken in, which is kept.
class UpgradeEstateTask : public InGameTask {
public:
    void Inject(TaskGuide& guide) { _guide = &guide; }

    void Init(TaskProgress& progress) const override;
    bool IsCompleted(const TaskProgress& progress) const override;
    void Ping(const TaskProgress& progress) const override;
    std::optional<std::string> Serialize(const TaskProgress& progress) const override;
    void Deserialize(TaskProgress& progress, std::string_view text) const override;

    Estate* Target = nullptr;
    bool IsUpgradeNextLevel = false;

private:
    TaskGuide* _guide = nullptr;

    DESCRIBE(UpgradeEstateTask, (InGameTask), Target, IsUpgradeNextLevel);
};

// Counts the raids won at the gate; its "Go" shows the way they come by.
class DefendRaidTask : public InGameTask {
public:
    void Inject(CombatStatistic& statistic, TowerDefenceRunner& raids, TaskGuide& guide);

    bool IsCompleted(const TaskProgress& progress) const override { return Counter(progress)->Count >= Goal; }
    std::optional<TaskCounter> Counter(const TaskProgress& progress) const override;
    void Ping(const TaskProgress& progress) const override;

    int Goal = 1;

private:
    CombatStatistic* _statistic = nullptr;
    TowerDefenceRunner* _raids = nullptr;
    TaskGuide* _guide = nullptr;

    DESCRIBE(DefendRaidTask, (InGameTask), Goal);
};

// Counts the battles won in the campaign.
class ClearStageTask : public InGameTask {
public:
    void Inject(BattleLevelsProgression& progression, WindowsManager& windows, TaskGuide& guide, MapLevelsRoad* road);

    bool IsCompleted(const TaskProgress& progress) const override { return Counter(progress)->Count >= Goal; }
    std::optional<TaskCounter> Counter(const TaskProgress& progress) const override;
    void Ping(const TaskProgress& progress) const override;

    int Goal = 1;

private:
    BattleLevelsProgression* _progression = nullptr;
    WindowsManager* _windows = nullptr;
    TaskGuide* _guide = nullptr;
    MapLevelsRoad* _road = nullptr;

    DESCRIBE(ClearStageTask, (InGameTask), Goal);
};

} // namespace greenhold::settlement
