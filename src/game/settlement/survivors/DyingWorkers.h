#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/saves/ISaveLoad.h"
#include "game/settlement/survivors/WorkersSpawner.h"

namespace greenhold {
class GameObserver;
class GameObserversUpdater;
class GameTimeService;
} // namespace greenhold

namespace greenhold::settlement {

class InGameNotifications;
class WorkerToBuildingAssignator;

struct DyingWorkersSettings : Asset {
    // Nobody falls, and no agony runs out, before it has fired.
    GameObserver* CanDieTrigger = nullptr;
    // Of the common workers, those who may be dying or dead on one day.
    float MaxDeadPerDayPercent = 0.25f;
    // A wound that leaves this share of health or less starts agony.
    float DamageThreshold = 0.05f;
    // In game seconds.
    int AgonyDuration = 60;
    // Radiation that leaves this share or less poisons.
    float RadiationThreshold = 0.5f;
    // In game seconds.
    int RadiationDuration = 1440;
    // On the pace of the poisoned.
    float RadiationSpeedModificator = 0.7f;

    DESCRIBE(DyingWorkersSettings, (Asset), CanDieTrigger, MaxDeadPerDayPercent, DamageThreshold, AgonyDuration,
             RadiationThreshold, RadiationDuration, RadiationSpeedModificator);
};

// By the radio tower's level, from 0.
struct RadioTowerSettings : Asset {
    std::vector<int> MaxWorkersAdd;
    // In real seconds.
    std::vector<int> Countdowns;
    // In gems.
    std::vector<int> Prices;

    DESCRIBE(RadioTowerSettings, (Asset), MaxWorkersAdd, Countdowns, Prices);
};

// Strikes down common workers: a wound to almost nothing brings agony, radiation to half poisons and slows; both end,
// a fixed number of game seconds later, in death for good. A share of the workers may fall each day, and nobody before
// its trigger. Owned by the settlement context.
class DyingWorkers : public Service, public IDyingWorkers, public ITickable, public IDisposable {
public:
    // A saved code: the kind of dying times this, plus the game second it began.
    static constexpr int CodeBase = 100000000;
    static constexpr int AgonyCode = 1;
    static constexpr int PoisonCode = 2;

    DyingWorkers(const DyingWorkersSettings& settings, LocationSurvivors& survivors, GameTimeService& clock,
                 GameObserversUpdater& triggers, InGameNotifications& notifications,
                 WorkerToBuildingAssignator& assignator);

    void Tick() override;
    void Dispose() override;

    // Whatever the daily share.
    void PermanentKill(InGameSurvivor& survivor);
    // The worker registered last.
    void KillWorkersImmediately();
    bool IsNewDieAllowed() const;
    // Puts back the saved dying of those who are already registered.
    void Restore(std::map<std::string, int> agonySaves);
    const std::map<std::string, int>& AgonySaves() const { return _agonySaves; }

    // Those dead for good whose bodies still lie in the scene; whoever buries one takes it out.
    std::vector<Ref<Object>> BodiesToDispose;
    Event<InGameSurvivor&> AgonyGet;

private:
    struct DyingWorker {
        Ref<InGameSurvivor> Survivor;
        // Set when a wound has started agony; cleared at full health.
        bool LowHealth = false;
        // Set when radiation has poisoned; cleared at full health.
        bool RadiationImpacted = false;
        // For a while after a wound radiation does not poison, so that one worker does not fall twice at once.
        struct Wound : Scope {
            using Scope::Scope;
            bool IsFresh = false;
        };
        std::unique_ptr<Wound> LastWound;
        // In game seconds; 0 while neither agony nor poisoning runs.
        int AgonyStartTime = 0;
        // The key of the saved code that it bears, so that no other worker takes that code up.
        std::string CodeKey;
    };

    Task<> WaitForTrigger();
    void Register(const Ref<InGameSurvivor>& survivor);
    void Unregister(const Ref<InGameSurvivor>& survivor);
    void RestoreSaved(DyingWorker& worker);
    void OnHitted(float damage, DamageType type, Vec3 position, Destructible& destructible);
    void OnHealthChanged(float health, Destructible* destructible);
    void StartAgony(DyingWorker& worker);
    void StartPoisoning(DyingWorker& worker);
    DyingWorker* Find(const InGameSurvivor& survivor);
    DyingWorker* Find(const Destructible& destructible);

    const DyingWorkersSettings& _settings;
    LocationSurvivors& _survivors;
    GameTimeService& _clock;
    GameObserversUpdater& _triggers;
    InGameNotifications& _notifications;
    WorkerToBuildingAssignator& _assignator;
    // In the order they came; a death changes it, so a walk over it stops at one.
    std::vector<DyingWorker> _workers;
    std::map<std::string, int> _agonySaves;
    int _diedToday = 0;
    bool _dieTriggerEnabled = false;
    // The one slowdown of all the poisoned.
    ValueModificator _radiationModificator;
};

// Keeps who is dying since when, at every change. Owned by the settlement context.
class DyingWorkersSaves : public Service, public ISaveBehaviour {
public:
    static constexpr std::string_view Key = "agony_time";

    DyingWorkersSaves(DyingWorkers& dyingWorkers, ISaveLoad& saveLoad, GameTimeService& clock)
        : _dyingWorkers(dyingWorkers), _saveLoad(saveLoad), _clock(clock) {}

    LoadingResultType Load() override;
    void OnAppSave() override {}

private:
    void OnAgonyGet(InGameSurvivor& survivor);
    void OnPermanentDie(InGameSurvivor& survivor);

    DyingWorkers& _dyingWorkers;
    ISaveLoad& _saveLoad;
    GameTimeService& _clock;
    std::map<std::string, int> _saves;
};

} // namespace greenhold::settlement
