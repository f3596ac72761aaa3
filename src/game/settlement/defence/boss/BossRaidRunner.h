#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/time/Occasions.h"
#include "game/core/triggers/GameObserver.h"
#include "game/settlement/defence/boss/RaiderBoss.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class CameraController;
class GameObserversUpdater;
class GameTimeService;
class ITimelineBehaviour;
class OccasionsTimeline;
} // namespace greenhold

namespace greenhold::settlement {

class DestructibleBuildings;
class Enemy;
class EnemiesFactory;
class InGameSurvivor;
class LocationSurvivors;
class RaiderFactory;
class TDRaidsProgression;
class TDWay;

// A boss raid that a trigger brings.
struct BossRaidLaunchData {
    ObserverTriggerInfo Observer;
    RaidBossData* BossData = nullptr;

    DESCRIBE(BossRaidLaunchData, (), Observer, BossData);
};

struct BossRaidConfig : Asset {
    std::vector<BossRaidLaunchData> LaunchData;

    void Validate() const;
    DESCRIBE(BossRaidConfig, (Asset), LaunchData);
};

// What a boss raid is given by the runner that makes it.
struct BossRaidServices {
    RaiderFactory& Raiders;
    EnemiesFactory& Enemies;
    LocationSurvivors& Survivors;
    DestructibleBuildings& Buildings;
    CameraController& Camera;
};

// One boss raid on the timeline: it makes the boss at the start of its way and brings the camera there. It lasts until
// the boss is dead or gone. A killed boss is taken away two seconds after its fall and the gate is healed; a boss that
// finds the gate down becomes a common enemy that hunts a worker. It pays nothing.
class BossTdRaidOccasion : public Scope, public IOccasion, public ILongTermOccasion, public IVisibleOccasion {
public:
    BossTdRaidOccasion(Scope* parent, const BossRaidServices& services, const TDWay& way, const RaidBossData& data);

    Task<> Run() override;
    Task<> Execution() override;
    void EmergencyCleanup() override {}
    const VisibleOccasionData& VisibleData() const override { return _visibleData; }

    // Whether it goes on after this frame.
    bool IsUnderWay() const;
    // Null before it has run and once the boss has gone.
    RaiderBoss* Boss() const { return _boss.Get(); }
    // Killed, rather than gone through the gate.
    bool IsBossKilled() const;

private:
    void HandleArrived();
    void HandleFinished(bool isSucceed);
    Task<> ConvertBossToEnemy();
    // The camera goes along with the boss as he walks in, until he reaches the gate or the player takes the camera.
    Task<> FollowBoss();
    InGameSurvivor* GetWorkerTarget() const;

    BossRaidServices _services;
    const TDWay& _way;
    const RaidBossData& _data;
    const VisibleOccasionData& _visibleData;
    Ref<RaiderBoss> _boss;
    bool _isConverting = false;
    bool _hasArrived = false;
};

// Makes the boss raids: for the timeline's boss raid, for the triggers of its launch list, and for the cheat. Owned
// by the settlement's context.
class BossRaidRunner : public Service, public IInitializable {
public:
    BossRaidRunner(std::vector<Ref<TDWay>> ways, const RaidBossData& data, const BossRaidConfig& config,
                   OccasionsTimeline& timeline, GameTimeService& clock, ITimelineBehaviour& timelineBehaviour,
                   GameObserversUpdater& triggers, RaiderFactory& raiders, EnemiesFactory& enemies,
                   LocationSurvivors& survivors, DestructibleBuildings& buildings, CameraController& camera);

    void Initialize() override;
    // The timeline schedules it unless it is for a trigger or a cheat.
    std::shared_ptr<BossTdRaidOccasion> StartRaid(const RaidBossData& data, int atTime, bool isCheat);
    // The runner's own boss, a game second from now.
    void ActivateBossRaid();
    void ActivateSelectedBossRaid(const RaidBossData& data);
    const TDWay* FindWay(int index) const;

    // Follows the last start or end that was reported.
    bool IsActive = false;
    // Of every boss raid, so that the defenders know where to go.
    int WayIndex() const { return _data.WayIndex; }
    const std::vector<Ref<TDWay>>& Ways() const { return _ways; }

    Event<BossTdRaidOccasion&> Started;
    Event<BossTdRaidOccasion&> Finished;

private:
    void OnRaidStarted(IOccasion& occasion);
    void OnRaidEnded(IOccasion& occasion);
    Task<> Cleanup(std::shared_ptr<BossTdRaidOccasion> raid);

    std::vector<Ref<TDWay>> _ways;
    const RaidBossData& _data;
    const BossRaidConfig& _config;
    OccasionsTimeline& _timeline;
    GameTimeService& _clock;
    GameObserversUpdater& _triggers;
    BossRaidServices _services;
    // Until they have ended.
    std::vector<std::shared_ptr<BossTdRaidOccasion>> _made;
};

// A notification for each boss raid under way, which brings the camera to the boss. Owned by the settlement's context.
class BossRaidNotifications : public Service {
public:
    BossRaidNotifications(BossRaidRunner& runner, InGameNotifications& notifications);

private:
    InGameNotifications& _notifications;
    std::map<const BossTdRaidOccasion*, InGameNotifications::Entry> _shown;
};

// Fires once that many raids have been won in this location and all of its other triggers have fired.
class BossRaidStartObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override;
    void Validate() const;

    int CompleteRaidsCount = 0;
    std::vector<GameObserver*> ToBuild;

private:
    DESCRIBE(BossRaidStartObserver, (GameObserver), CompleteRaidsCount, ToBuild);
};

} // namespace greenhold::settlement
