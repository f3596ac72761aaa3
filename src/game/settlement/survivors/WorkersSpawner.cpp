#include "game/settlement/survivors/WorkersSpawner.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/time/GameTimeService.h"
#include "game/economy/estates/LevelEstates.h"

namespace greenhold::settlement {
namespace {

struct House {
    EstateGroup Group;
    // Each further level holds one more.
    int BonusAtFirstLevel;
};

constexpr House Houses[] = {{EstateGroup::TAP_TOOLS, 2},
                            {EstateGroup::HOUSE_1, 3},
                            {EstateGroup::HOUSE_2, 2},
                            {EstateGroup::HOUSE_3, 2},
                            {EstateGroup::HOUSE_4, 2}};

// More than any town holds; a damaged save must not ask for a billion.
constexpr int MostWorkers = 256;

std::uint64_t Bit(std::size_t index) {
    return std::uint64_t{1} << index % 64;
}

} // namespace

WorkersSpawner::WorkersSpawner(IDyingWorkers& dyingWorkers, GameTimeService& clock, LevelEstates& levelEstates,
                               LocationSurvivors& survivors, const HeroesSceneList& survivorsList)
    : _dyingWorkers(dyingWorkers),
      _clock(clock),
      _levelEstates(levelEstates),
      _survivors(survivors),
      _survivorsList(survivorsList) {}

int WorkersSpawner::GetWorkersLimit() const {
    int limit = ReleasedCapsulesCount;
    for (const auto& [group, bonus] : Houses)
        if (const int level = _levelEstates.IsGroupExist(group) ? _levelEstates.GetGroupLevel(group) : 0; level > 0)
            limit += bonus + level - 1;
    return limit;
}

bool WorkersSpawner::HousesSetTheCrew() {
    return Global<World>().ActiveScene().Name() == SceneNames::Main;
}

// A crew already above the limit recalls nobody, rather than wanting fewer than it has. Those who came by other ways
// than the spawner are part of the crew, so the call adds to the crew that is there.
void WorkersSpawner::RecallWorkers(int maxWorkersAdd) {
    const int present = _survivors.GetWorkersCount();
    const int added = std::clamp(GetWorkersLimit() - present, 0, std::max(maxWorkersAdd, 0));
    WorkersCount = std::max(WorkersCount, present) + added;
    LastRecallTime = _clock.ElapsedSeconds;
    for (int i = 0; i < added; ++i) SpawnAnyWorkerIfEnoughLimit();
}

bool WorkersSpawner::SpawnAnyWorkerIfEnoughLimit() {
    if (_survivors.GetWorkersCount() >= WorkersCount) return false;
    AddNewWorker();
    return true;
}

void WorkersSpawner::RefreshWorkersCount() {
    for (int count = _survivors.GetWorkersCount(); count < WorkersCount; ++count)
        if (!SpawnAnyWorkerIfEnoughLimit()) return;
}

void WorkersSpawner::Initialize() {
    _levelEstates.GroupUpgraded.Subscribe(this, &WorkersSpawner::OnGroupUpgraded);
    _dyingWorkers.PermanentDie.Subscribe(this, &WorkersSpawner::OnPermanentDie);
    if (WorkersCount == 0) WorkersCount = _survivors.GetWorkersCount();
    RefreshWorkersCount();
}

FormulaVariables WorkersSpawner::AddVariables() {
    return {{"workers_limit", [this] { return static_cast<float>(GetWorkersLimit()); }}};
}

const SurvivorData& WorkersSpawner::GetNextWorkerData() {
    if (SkinSkipMask & Bit(_workerIterator)) ++_workerIterator;
    if (_workerIterator >= _survivorsList.Workers.size()) _workerIterator = 0;
    return *_survivorsList.Workers[_workerIterator++];
}

void WorkersSpawner::OnGroupUpgraded(EstateGroup group, int) {
    if (std::ranges::count(Houses, group, &House::Group) == 0 || !HousesSetTheCrew()) return;
    WorkersCount = GetWorkersLimit();
    RefreshWorkersCount();
    Refilled.Raise();
}

void WorkersSpawner::OnPermanentDie(InGameSurvivor& worker) {
    --WorkersCount;
    const auto& kinds = _survivorsList.Workers;
    const auto kind = std::ranges::find(kinds, &worker.Soul().Data);
    SkinSkipMask |= Bit(kind == kinds.end() ? 63 : kind - kinds.begin());
}

LoadingResultType WorkersSpawnerSaves::Load() {
    _spawner.WorkersCount = _saveLoad.LoadWithin("workerscount", 0, 0, MostWorkers, SaveGroup::Workers);
    _spawner.SkinSkipMask = _saveLoad.Load("workersmask", _spawner.SkinSkipMask, SaveGroup::Workers);
    _spawner.LastRecallTime =
        std::max(_saveLoad.Load("lastrecallworkers", WorkersSpawner::NeverRecalled, SaveGroup::Workers),
                 WorkersSpawner::NeverRecalled);
    // A house is saved as it is bought and a capsule as it opens, so a kill must not lose the workers that came with
    // them.
    _spawner.Refilled.Subscribe(this, &WorkersSpawnerSaves::OnAppSave);
    return LoadingResultType::OK;
}

void WorkersSpawnerSaves::OnAppSave() {
    _saveLoad.Save("workerscount", _spawner.WorkersCount, SaveGroup::Workers);
    _saveLoad.Save("workersmask", _spawner.SkinSkipMask, SaveGroup::Workers);
    _saveLoad.Save("lastrecallworkers", _spawner.LastRecallTime, SaveGroup::Workers);
}

} // namespace greenhold::settlement
