/*
 * Brings robots into the settlement, gives them energy that runs out on the engine clock, and
 * carries activation counts and energy through the saves. Set-up waits for both Initialize and
 * Restore; a spawn then goes ahead once the general trigger and its own have fired. Register hands
 * a new robot the energy its kind still has, and OnActivated later updates the registry, the robot
 * and the counts before Fuelled lets the saves behaviour write them. The registry is shared by
 * kind and outlives this service, so a kind already in it takes precedence over its saved energy.
 */
#include "game/settlement/robots/Robots.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/time/GameTimeService.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/settlement/robots/RobotBehaviour.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view ActivationsKey = "robots_activations_count";
constexpr std::string_view EnergyKey = "robots_energy";

} // namespace

REGISTER(RobotsSettings);
REGISTER(RobotsSpawns);

// The sum is made in long long so that a large count cannot overflow int before the clamp. With
// the default settings, 2 earlier activations give 120 + 60 * 2 = 240 seconds, while 4 give 360,
// cut to 300.
int RobotsSettings::DurationFor(int enablesCount) const {
    const long long span =
        static_cast<long long>(MinDuration) + static_cast<long long>(AdditinalDurationEveryActivation) * enablesCount;
    return static_cast<int>(std::clamp<long long>(span, 0, MaxDuration));
}

void RobotsSettings::Validate() const {
    // This also keeps the bounds of the clamp in DurationFor in order, as MaxDuration can then not
    // fall below 0.
    if (MinDuration <= 0 || MaxDuration < MinDuration)
        throw Error("minDuration must be above 0 and maxDuration at least minDuration");
    if (AdditinalDurationEveryActivation < 0) throw Error("additinalDurationEveryActivation must not be negative");
    if (!IndicatorPrefab || !GeneralUnlockTrigger)
        throw Error("it needs an indicatorPrefab and a generalUnlockTrigger");
}

// Only the component's address is kept. Its places are copied in SetUp, so it has to be injected
// before that runs.
void RobotsSpawns::Inject(Robots& robots) {
    robots.AddSpawns(*this);
}

void RobotsSpawns::Validate() const {
    for (const RobotSpawn& spawn : Spawns) {
        // SetUp and Spawn dereference these three without a test. FirstSpawnPlace is not asked
        // for, because Spawn copes without it.
        if (!spawn.Data || !spawn.Unlock || !spawn.RegularSpawnPlace)
            throw Error("spawn {} needs its data, unlock and regularSpawnPlace", spawn.Id);
        if (!spawn.Data->IsRobot) throw Error("spawn {} names '{}', which is no robot", spawn.Id, spawn.Data->Key);
        // The spawn finds itself too, so 2 is the first count that means a duplicate. Spawns with
        // one id would share an activation count.
        if (std::ranges::count(Spawns, spawn.Id, &RobotSpawn::Id) > 1)
            throw Error("spawn id {} is taken twice", spawn.Id);
    }
}

int RobotClockSeconds() {
    return static_cast<int>(std::trunc(Time::PreciseNow()));
}

// The end is a whole second but the clock is not: an end of 100 at clock 99.25 leaves 0.75.
double RobotEnergyLeft(int endTime) {
    return static_cast<double>(endTime) - Time::PreciseNow();
}

Robots::Robots(const RobotsSettings& settings, LocationSurvivors& survivors, GameObserversUpdater& triggers,
               RobotsRegistry& registry, GameTimeService& time)
    : _settings(settings), _survivors(survivors), _triggers(triggers), _registry(registry), _time(time) {
    // Subscribed in the constructor so that Register is already listening when SetUp spawns the
    // first robot.
    _survivors.InGame.SubscribeForEach(this, &Robots::Register);
}

void Robots::Initialize() {
    _isInitialized = true;
    if (_isRestored) SetUp();
}

void Robots::Restore(OrderedMap<int, int> activationsCount, std::map<std::string, RobotEnergySave> energy) {
    ActivationsCount = std::move(activationsCount);
    _savedEnergy = std::move(energy);
    _isRestored = true;
    if (_isInitialized) SetUp();
}

void Robots::SetUp() {
    // A kind that this run already knows keeps its own energy; the saves speak only for a fresh start of the game.
    for (const auto& [kind, saved] : _savedEnergy) {
        // Saved ends are in played seconds and have to be moved to the engine clock. An end of
        // 5000 at played second 4900 leaves 100; at clock 37 the new end is 137.
        const int left = saved.End - _time.ElapsedSeconds;
        if (left <= 0 || _registry.Kinds.contains(kind)) continue;
        // EnablesCount stays 0, which tells the other methods to use the stored Duration. The span
        // is raised to the time left if need be, so the remainder never exceeds the whole.
        _registry.Kinds[kind] = {.EndTime = RobotClockSeconds() + left, .Duration = std::max(saved.Duration, left)};
    }
    for (const RobotsSpawns* list : _spawnLists)
        _spawns.insert(_spawns.end(), list->Spawns.begin(), list->Spawns.end());
    // Runs parallel to _spawns, so it is sized after all lists are joined and before the first
    // call that may reach Spawn.
    _spawned.assign(_spawns.size(), false);
    const GameObserver& general = *_settings.GeneralUnlockTrigger;
    if (!_triggers.IsHappened(general)) _triggers.AddListener(general, this, &Robots::OnGeneralUnlock, 0);
    for (const RobotSpawn& spawn : _spawns) {
        // A trigger that has already fired gets no listener and is handled here. If the general
        // trigger is still to come, the call returns without spawning and OnGeneralUnlock takes
        // the spawn up later.
        if (_triggers.IsHappened(*spawn.Unlock))
            OnSpawnUnlock(*spawn.Unlock);
        else
            _triggers.AddListener(*spawn.Unlock, this, &Robots::OnSpawnUnlock, 0);
    }
}

void Robots::Dispose() {
    Spawned.Clear();
}

std::map<std::string, RobotEnergySave> Robots::EnergyToSave() const {
    std::map<std::string, RobotEnergySave> energy;
    for (const auto& [kind, entry] : _registry.Kinds) {
        const double left = RobotEnergyLeft(entry.EndTime);
        if (left <= 0) continue;
        // OnActivated works out the span before it raises the count, so the last activation is one
        // step back: a count of 2 means DurationFor(1), 180 seconds by default. A count of 0 is
        // energy brought over from the saves.
        const int duration = entry.EnablesCount > 0 ? _settings.DurationFor(entry.EnablesCount - 1) : entry.Duration;
        // Rounded up, so that 0.4 seconds left is saved as 1 and not as an end already reached.
        energy[kind] = {.End = _time.ElapsedSeconds + static_cast<int>(std::ceil(left)), .Duration = duration};
    }
    return energy;
}

std::vector<Ref<RobotBehaviour>> Robots::InScene() const {
    std::vector<Ref<RobotBehaviour>> robots;
    for (const auto& [raw, robot] : _robots)
        if (robot) robots.push_back(robot);
    return robots;
}

// Catches up on the spawns whose own trigger fired first and was turned away by OnSpawnUnlock.
void Robots::OnGeneralUnlock(const GameObserver&) {
    for (std::size_t i = 0; i < _spawns.size(); ++i)
        if (_triggers.IsHappened(*_spawns[i].Unlock)) Spawn(i);
}

void Robots::OnSpawnUnlock(const GameObserver& trigger) {
    if (!_triggers.IsHappened(*_settings.GeneralUnlockTrigger)) return;
    const auto spawn = std::ranges::find(_spawns, &trigger, &RobotSpawn::Unlock);
    if (spawn != _spawns.end()) Spawn(static_cast<std::size_t>(spawn - _spawns.begin()));
}

void Robots::Spawn(std::size_t index) {
    if (_spawned[index]) return;
    // Marked before the work starts, so a repeated trigger cannot spawn it twice; a spawn that
    // throws is not tried again by this service.
    _spawned[index] = true;
    const RobotSpawn spawn = _spawns[index];
    Guarded(typeid(*this), [&] {
        Survivor& soul = _survivors.SpawnHero(*spawn.Data);
        const Ref<InGameSurvivor>* found = _survivors.SurvivorObjects.Find(&soul);
        if (!found || !*found) throw Error("the robot of spawn {} has no body", spawn.Id);
        Object& body = (*found)->Owner();
        // An id enters the counts through the saves or an activation, not by spawning. A robot
        // that was never fuelled therefore still starts from its first place.
        const bool first = spawn.FirstSpawnPlace && !ActivationsCount.Contains(spawn.Id);
        const Object& place = first ? *spawn.FirstSpawnPlace : *spawn.RegularSpawnPlace;
        body.SetPosition(place.Position());
        body.SetRotation(place.Rotation());
        if (spawn.FirstSpawnPlace) spawn.FirstSpawnPlace->SetActive(false);
        RobotBehaviour& robot = body.Require<RobotBehaviour>();
        robot.TurnOffPlace = spawn.RegularSpawnPlace;
        Log::Info("[Robots] {} came at spawn {}", spawn.Data->Key, spawn.Id);
        // Raised last, so that listeners find the robot in position and with its TurnOffPlace set.
        Spawned.Raise(robot);
    });
}

void Robots::Register(const Ref<InGameSurvivor>& survivor) {
    if (!survivor || !survivor->Soul().Data.IsRobot) return;
    RobotBehaviour* robot = survivor->Owner().Get<RobotBehaviour>();
    if (!robot) return;
    _robots[robot] = robot;
    const std::string& kind = survivor->Soul().Data.Key;
    if (const auto entry = _registry.Kinds.find(kind); entry != _registry.Kinds.end()) {
        // When the kind's energy is spent, the robot's own EndTime and Duration are left
        // untouched.
        if (RobotEnergyLeft(entry->second.EndTime) > 0) {
            robot->EndTime = entry->second.EndTime;
            robot->Duration = entry->second.EnablesCount > 0 ? _settings.DurationFor(entry->second.EnablesCount)
                                                             : entry->second.Duration;
        }
    } else {
        // The empty entry marks the kind as known to this run, so a later SetUp will not bring its
        // saved energy back.
        _registry.Kinds[kind] = {};
    }
    // Ahead of the reminders, which subscribe as the robot is spawned: the new end time is set when they look.
    robot->Activated.Subscribe(this, &Robots::OnActivated);
}

void Robots::OnActivated(RobotBehaviour& robot) {
    const SurvivorData& kind = robot.Soul().Data;
    ActiveRobotData& entry = _registry.Kinds[kind.Key];
    // The multiplier comes after the cap, so a boost can exceed MaxDuration: 300 at 1.5 gives 450.
    // A negative multiplier counts as 0.
    const int duration = RoundToInt(static_cast<float>(_settings.DurationFor(entry.EnablesCount)) *
                                    std::max(EnergyMultiplier.ResultValue(), 0.f));
    // The new end is counted from now; energy left from an earlier activation is not added.
    const int end = duration + RobotClockSeconds();
    entry.EndTime = end;
    ++entry.EnablesCount;
    robot.Duration = duration;
    robot.EndTime = end;
    const auto spawn = std::ranges::find(_spawns, &kind, &RobotSpawn::Data);
    if (spawn != _spawns.end()) ++ActivationsCount[spawn->Id];
    Log::Info("[Robots] {} fuelled for {} s", kind.Key, duration);
    // Raised after the registry and the counts have changed, because the saves behaviour reads
    // both in answer.
    Fuelled.Raise();
}

LoadingResultType RobotsSavesBehaviour::Load() {
    OrderedMap<int, int> counts;
    for (const auto& [id, count] : _saves.Load(ActivationsKey, std::map<int, int>{}, SaveGroup::Pets)) {
        // A negative count is not restored, so its spawn counts as never activated.
        if (count < 0) {
            _saves.LeaveOut(ActivationsKey, fmt::format("spawn {} with {} activations", id, count), SaveGroup::Pets);
            continue;
        }
        counts[id] = count;
    }
    _robots.Restore(std::move(counts),
                    _saves.Load(EnergyKey, std::map<std::string, RobotEnergySave>{}, SaveGroup::Pets));
    // Subscribed after Restore, so that no write can replace the saved counts before they have
    // been taken over.
    _robots.Fuelled.Subscribe(this, &RobotsSavesBehaviour::Write);
    return LoadingResultType::OK;
}

void RobotsSavesBehaviour::OnAppSave() {
    Write();
}

void RobotsSavesBehaviour::Write() {
    // Copied into the map type that Load asks for under the same key.
    std::map<int, int> counts;
    for (const auto& [id, count] : _robots.ActivationsCount) counts[id] = count;
    _saves.Save(ActivationsKey, counts, SaveGroup::Pets);
    _saves.Save(EnergyKey, _robots.EnergyToSave(), SaveGroup::Pets);
}

// The robots: their settings, service and saves.
class RobotsFeatureInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("it needs the robots' settings");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_settings);
        container.Bind<Robots>().NonLazy().WithOrder(Robots::Order);
        // Initialize may already spawn robots through LocationSurvivors, so the order of the two
        // matters.
        container.BindInitializationAfter<Robots, LocationSurvivors>();
        container.Bind<RobotsSavesBehaviour>();
        BindSavesExecutionOrder<RobotsSavesBehaviour>(container, RobotsSavesBehaviour::SaveOrder);
    }

    RobotsSettings* _settings = nullptr;

    DESCRIBE(RobotsFeatureInstaller, (Installer), _settings);
};
REGISTER(RobotsFeatureInstaller);

// On a robot's body: its behaviour, and the harvester that works only while it has energy.
class RobotInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(Owner().Require<RobotBehaviour>());
        container.Bind<RobotHarvester>().NonLazy();
    }

    DESCRIBE(RobotInstaller, (Installer));
};
REGISTER(RobotInstaller);

} // namespace greenhold::settlement
