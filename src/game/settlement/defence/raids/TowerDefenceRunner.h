#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/defence/raids/TDRaid.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class Feedbacks;
class GameObserver;
class GameObserversUpdater;
class GameTimeService;
class OccasionsTimeline;
class ITimelineBehaviour;
} // namespace greenhold

namespace greenhold::settlement {

class CombatStatistic;

// The count of raids won in this location, which sets the power of those to come. It starts at 1.
class TDRaidsProgression : public Service, public IInitializable, public IPerformLocationComplete {
public:
    explicit TDRaidsProgression(ISaveLoad& saveLoad) : _saveLoad(saveLoad) {}

    void Initialize() override { LoadCompleted(); }
    void LoadCompleted();
    // Counts one more, and writes it at once.
    void SaveCompleted();
    // Forgets the count in the saves; the next location starts again at 1.
    void Clear();
    void PerformLocationComplete() override { Clear(); }

    int CompletedRaidsCount = 1;

private:
    ISaveLoad& _saveLoad;
};

// Makes the raids, for the timeline's three kinds and for the start triggers, and keeps those under way. Owned by the
// settlement's context.
class TowerDefenceRunner : public Service, public IInitializable {
public:
    TowerDefenceRunner(std::vector<Ref<TDWay>> ways, const RaidsSettings& settings, OccasionsTimeline& timeline,
                       GameTimeService& clock, ITimelineBehaviour& timelineBehaviour, TDRaidsProgression& progression,
                       GameObserversUpdater& triggers, RaiderFactory& raiders, EnemiesFactory& enemies,
                       LocationSurvivors& survivors, DestructibleBuildings& buildings, CameraController& camera);

    void Initialize() override;
    // A raid of that wave; the timeline schedules it unless it is for a trigger or a cheat.
    std::shared_ptr<TDRaid> StartRaidTypeIndex(int index, int atTime, bool isCheat);
    // The raids that were under way when the game was saved, back at once where they were. Each takes the place of
    // the raid that the timeline has laid again for its slot.
    void Restore(const std::vector<SavedRaid>& raids);
    std::vector<SavedRaid> Save() const;

    const TDWay* GetWayForWave(const WaveData& wave) const;
    const std::vector<Ref<TDWay>>& Ways() const { return _ways; }
    const WaveData& GetWaveWithIndex(int index) const;
    int GetRaidPower() const;
    bool IsAnyRaidActive() const { return !Active.empty(); }

    // Started and not yet ended, in the order they started.
    std::vector<std::shared_ptr<TDRaid>> Active;
    Event<TDRaid&> Started;
    Event<TDRaid&> Finished;

private:
    std::shared_ptr<TDRaid> MakeRaid(int waveIndex, const TDWay& way, int power, int scheduledTime,
                                     std::optional<SavedRaid> restored);
    void ForgetLaidAgain(int scheduledTime);
    void StartRaidNow(const StartRaidData& start);
    void OnRaidStarted(IOccasion& occasion);
    void OnRaidFinished(IOccasion& occasion);
    Task<> Cleanup(std::shared_ptr<TDRaid> raid);

    std::vector<Ref<TDWay>> _ways;
    const RaidsSettings& _settings;
    OccasionsTimeline& _timeline;
    GameTimeService& _clock;
    TDRaidsProgression& _progression;
    GameObserversUpdater& _triggers;
    TDRaidServices _services;
    // Every raid made and not yet cleaned up, with what the saves keep of it.
    struct Made {
        std::shared_ptr<TDRaid> Raid;
        int Wave = 0;
        int Way = 0;
        int ScheduledTime = -1;
    };
    std::vector<Made> _made;
};

// Judges each raid: a won one is reported with where its last raider fell, counted, and heals the gate. Owned by the
// settlement's context.
class TDRaidProgressionHandler : public Service, public IInitializable {
public:
    TDRaidProgressionHandler(TDRaidsProgression& progression, CombatStatistic& statistic, TowerDefenceRunner& runner,
                             DestructibleBuildings& buildings)
        : _raidsProgression(progression), _combatStatistic(statistic), _runner(runner), _buildings(buildings) {}

    void Initialize() override;
    bool IsFinishedAndVictory(const TDRaid& raid) const;

    // Only for a raid that was won, where the raider whose death won it fell.
    Event<TDRaid&, bool, Vec3> RaidFinished;

private:
    void AddRaid(TDRaid& raid);
    void HandleRaiderConverted(TDRaid& raid);
    void HandleRaiderDeath(TDRaid& raid, Vec3 position);
    void HandleResult(TDRaid& raid);
    const Destructible* GateHealth() const;

    TDRaidsProgression& _raidsProgression;
    CombatStatistic& _combatStatistic;
    TowerDefenceRunner& _runner;
    DestructibleBuildings& _buildings;
    // False once a raider of it has been made a free enemy: it can no longer be won.
    std::map<const TDRaid*, bool> _activeRaids;
};

// Plays the start and the end of every raid. Owned by the settlement's context.
class TowerDefenceFeedbacks : public Service {
public:
    TowerDefenceFeedbacks(TowerDefenceRunner& runner, Feedbacks& feedbacks);
};

// Follows the middle of a raid's living raiders, for what points at the raid.
class TdRaidAvgPositionTracker : public Component {
public:
    void SetRaid(std::shared_ptr<TDRaid> raid) { _raid = std::move(raid); }

private:
    void OnUpdate() override {
        if (_raid) Owner().SetPosition(_raid->GetAverageRaidersPosition());
    }

    std::shared_ptr<TDRaid> _raid;

    DESCRIBE(TdRaidAvgPositionTracker, (Component));
};

// A notification for each raid under way, which brings the camera to it. Owned by the settlement's context.
class TDRaidNotifications : public Service {
public:
    TDRaidNotifications(TowerDefenceRunner& runner, InGameNotifications& notifications);

private:
    struct Shown {
        Ref<Object> Tracker;
        InGameNotifications::Entry Entry;
    };

    InGameNotifications& _notifications;
    std::map<const TDRaid*, Shown> _shown;
};

// Keeps the raids under way across a restart. Owned by the settlement's context.
class TDRaidsSaves : public Service, public ISaveBehaviour {
public:
    TDRaidsSaves(TowerDefenceRunner& runner, ISaveLoad& saveLoad) : _runner(runner), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    TowerDefenceRunner& _runner;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
