#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/utility/ModValue.h"

namespace greenhold {
class GameObserver;
class GameObserversUpdater;
class GameTimeService;
} // namespace greenhold

namespace greenhold::settlement {

class InGameSurvivor;
class LocationSurvivors;
class RobotBehaviour;
class RobotIndicator;
struct SurvivorData;

struct RobotsSettings : Asset {
    // Seconds of energy that the first activation of a robot kind in a run gives.
    int MinDuration = 120;
    // Seconds added for every earlier activation of the kind in the run.
    int AdditinalDurationEveryActivation = 60;
    int MaxDuration = 300;
    TemplateOf<RobotIndicator> IndicatorPrefab;
    // No robot comes before it has fired.
    GameObserver* GeneralUnlockTrigger = nullptr;

    // The span of the next activation after so many earlier ones of the kind.
    int DurationFor(int enablesCount) const;
    void Validate() const;
    DESCRIBE(RobotsSettings, (Asset), MinDuration, AdditinalDurationEveryActivation, MaxDuration, IndicatorPrefab,
             GeneralUnlockTrigger);
};

// Where a robot kind stands, and what lets it come.
struct RobotSpawn {
    // Its key in the saved activation counts.
    int Id = 0;
    const SurvivorData* Data = nullptr;
    GameObserver* Unlock = nullptr;
    // Of its very first appearance; hidden once the robot has come. May be absent.
    Ref<Object> FirstSpawnPlace;
    // Of every later appearance, and where the robot powers down.
    Ref<Object> RegularSpawnPlace;

    DESCRIBE(RobotSpawn, (), Id, Data, Unlock, FirstSpawnPlace, RegularSpawnPlace);
};

class Robots;

// A settlement's robot places. It hands them to the robots' service as it is injected.
class RobotsSpawns : public Component {
public:
    void Inject(Robots& robots);
    void Validate() const;

    std::vector<RobotSpawn> Spawns;

    DESCRIBE(RobotsSpawns, (Component), Spawns);
};

// The energy of one robot kind over the whole run of the game: it outlives the settlement's scenes and is never saved.
struct ActiveRobotData {
    // Engine-clock second at which the last activation ends.
    int EndTime = 0;
    int EnablesCount = 0;
    // The span of the last activation, for energy brought over from the last run, which counts no activations.
    int Duration = 0;
};

// A robot kind's energy as the saves keep it across runs: the played second at which it ends, and its span.
struct RobotEnergySave {
    int End = 0;
    int Duration = 0;

    DESCRIBE(RobotEnergySave, (), End, Duration);
};

// Owned by the project context.
struct RobotsRegistry : Service {
    // By the kind's key.
    std::unordered_map<std::string, ActiveRobotData> Kinds;
};

// The engine clock in whole seconds, as robots count their energy.
int RobotClockSeconds();
// Seconds of energy left before an end time on that clock; 0 or less once it is spent.
double RobotEnergyLeft(int endTime);

// Spawns each place's robot once its triggers have fired, and gives robots their energy when an ad has paid. Owned by
// the settlement context.
class Robots : public Service, public IInitializable, public IDisposable {
public:
    // Among the last of the settlement's services, as the golem's: each one that initialises among the others lets
    // the next save behaviour load one service sooner, and some of them rely on where they load.
    static constexpr int Order = 2147483000;

    Robots(const RobotsSettings& settings, LocationSurvivors& survivors, GameObserversUpdater& triggers,
           RobotsRegistry& registry, GameTimeService& time);

    void Initialize() override;
    void Dispose() override;
    // The saves may load before or after the service initialises: whichever comes last lets the robots come.
    void Restore(OrderedMap<int, int> activationsCount, std::map<std::string, RobotEnergySave> energy);
    // By kind, of the robots that have energy now.
    std::map<std::string, RobotEnergySave> EnergyToSave() const;

    void AddSpawns(RobotsSpawns& spawns) { _spawnLists.push_back(&spawns); }
    const RobotsSettings& Settings() const { return _settings; }
    // The robots in the scene, in the order they came.
    std::vector<Ref<RobotBehaviour>> InScene() const;

    // A robot has just been placed, powered down or with its energy of the run.
    Event<RobotBehaviour&> Spawned;
    // An ad has paid for a robot's energy: what records it is written at once.
    Event<> Fuelled;

    // Spawn id to the activations at that spawn; saved.
    OrderedMap<int, int> ActivationsCount;
    // Scales the span of every activation from here on; the passes add their boost to it.
    ModValue EnergyMultiplier{1};

private:
    void SetUp();
    void OnGeneralUnlock(const GameObserver& trigger);
    void OnSpawnUnlock(const GameObserver& trigger);
    void Spawn(std::size_t index);
    void Register(const Ref<InGameSurvivor>& survivor);
    void OnActivated(RobotBehaviour& robot);

    const RobotsSettings& _settings;
    LocationSurvivors& _survivors;
    GameObserversUpdater& _triggers;
    RobotsRegistry& _registry;
    GameTimeService& _time;
    std::map<std::string, RobotEnergySave> _savedEnergy;
    std::vector<RobotsSpawns*> _spawnLists;
    std::vector<RobotSpawn> _spawns;
    // Each spawn spawns once, however many of its triggers fire in one frame.
    std::vector<bool> _spawned;
    OrderedMap<RobotBehaviour*, Ref<RobotBehaviour>> _robots;
    bool _isInitialized = false;
    bool _isRestored = false;
};

// Keeps each spawn's activation count, which decides where its robot first stands, and the energy that each kind has
// left, so that a game closed or killed while a robot works gives it back the time that was paid for. Both are
// written at once when an ad pays. Owned by the settlement context.
class RobotsSavesBehaviour : public Service, public ISaveBehaviour {
public:
    static constexpr int SaveOrder = -1000;

    RobotsSavesBehaviour(Robots& robots, ISaveLoad& saves) : _robots(robots), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    void Write();

    Robots& _robots;
    ISaveLoad& _saves;
};

} // namespace greenhold::settlement
