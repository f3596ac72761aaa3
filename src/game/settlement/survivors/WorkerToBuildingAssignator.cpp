/*
 * Matches survivors to the buildings that employ them, and restores those matches from a save. The
 * buildings' own Workers lists are the record of who works where, and questions are answered by
 * searching them. Restoring waits until both the survivors and the list of buildings are ready,
 * then hires up to the saved numbers. After that, changes to the lists are saved. Only a count for
 * each building is kept, so other survivors may fill the places after loading.
 */
#include "game/settlement/survivors/WorkerToBuildingAssignator.h"

#include <bit>

#include "engine/async/Waits.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/survivors/InGameSurvivor.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view WorkersKey = "workers";

// By building id.
using WorkerCounts = OrderedMap<int, int>;

// A survivor without a body counts as unfit, so callers may pass null.
bool IsFitForWork(const InGameSurvivor* body) {
    return body && body->Owner().IsActive() && !body->IsAgony && !body->IsRadiationPoison;
}

} // namespace

void WorkerToBuildingAssignator::Initialize() {
    for (const Ref<BuildingPlace>& place : _buildings.BuildingPlaces())
        if (auto* building = place->Owner().GetInChildren<IBuildingWithWorker>())
            _specializedBuildings.emplace_back(building);
    // Raised only once the list is complete, because restoring goes through it.
    AssignatorInitialized.Raise();
}

// Does nothing if nobody suits. Otherwise the survivor is only listed, and GoToWork walks him
// there; with immediately set he starts at once, without the walk.
void WorkerToBuildingAssignator::AddWorker(IBuildingWithWorker& building, bool immediately) {
    Survivor* survivor = FindAvailableWorker(building);
    if (!survivor) return;
    building.Workers.Add(survivor);
    if (immediately) building.StartWorking(*_survivors.SurvivorObjects.At(survivor));
}

Survivor* WorkerToBuildingAssignator::FindAvailableWorker(const IBuildingWithWorker& building) const {
    // All the needed flags must be there, unlike in CanDo, where one is enough: a need of 0b110
    // turns down a survivor with 0b010. A need of 0 suits anyone.
    const auto needed = static_cast<int>(building.GetWorkType());
    Survivor* best = nullptr;
    for (Survivor* survivor : _survivors.All) {
        const WorkType types = survivor->Data.WorkTypes;
        // A robot gathers on its own while fuelled; a building's place is for the settlement's people.
        if (survivor->Data.IsRobot || (static_cast<int>(types) & needed) != needed) continue;
        const Ref<InGameSurvivor>* body = _survivors.SurvivorObjects.Find(survivor);
        if (!body || !IsFitForWork(body->Get()) || HasWork(*survivor)) continue;
        // Takes the least versatile, which leaves the others free for more kinds of work. Among
        // survivors with 3, 1 and 1 kinds the second wins, as a tie keeps the earlier one.
        if (!best || Count(types) < Count(best->Data.WorkTypes)) best = survivor;
    }
    return best;
}

void WorkerToBuildingAssignator::RemoveWorkerFromAllBuildings(Survivor& survivor) {
    for (const auto& building : _specializedBuildings) building->Workers.Remove(&survivor);
}

// Gives the first building that lists the survivor, or null if none does.
IBuildingWithWorker* WorkerToBuildingAssignator::GetWork(const Survivor& survivor) const {
    for (const auto& building : _specializedBuildings)
        if (std::ranges::find(building->Workers, &survivor) != building->Workers.end()) return building.Get();
    return nullptr;
}

// Counts those assigned, whether or not they have arrived.
bool WorkerToBuildingAssignator::IsBuildingHasAnyWorker(const BuildingPlace& place) const {
    const auto* building = place.Owner().GetInChildren<IBuildingWithWorker>();
    return building && building->Workers.Count() > 0;
}

unsigned WorkerToBuildingAssignator::Count(WorkType types) {
    // Counts the flags that are set, so 0b1011 gives 3. std::popcount takes only unsigned types,
    // hence the cast.
    return std::popcount(static_cast<unsigned>(types));
}

AssignedWorkersSaves::AssignedWorkersSaves(WorkerToBuildingAssignator& assignator, ISaveLoad& saveLoad,
                                           LocationSurvivors& survivors)
    : _assignator(assignator), _saveLoad(saveLoad) {
    survivors.SurvivorsInitialized.Subscribe(this, [this] {
        _survivorsReady = true;
        TryRestoreWorkers();
    });
    assignator.AssignatorInitialized.Subscribe(this, [this] {
        _assignatorReady = true;
        TryRestoreWorkers();
    });
}

Task<> AssignedWorkersSaves::TryRestoreWorkers() {
    // The two events may come in either order: the first to arrive stops here, and the second goes
    // on.
    if (!_survivorsReady || !_assignatorReady) co_return;
    co_await NextFrame();
    RestoreWorkers();
}

void AssignedWorkersSaves::RestoreWorkers() {
    // Loaded before the subscriptions, because each worker added below saves the counts reached so
    // far. With 2 and 1 saved for two buildings, the first hire already writes 1 and 0, while this
    // copy still holds the real targets.
    const auto saved = _saveLoad.Load(WorkersKey, WorkerCounts{}, SaveGroup::Construction);
    for (const auto& building : _assignator.SpecializedBuildings()) {
        building->Workers.SubscribeForEach(this, [this](Survivor*) { OnChanged(); });
        building->Workers.SubscribeRemove(this, [this](Survivor*) { OnChanged(); });
        const int* count = saved.Find(building->BuildingId());
        if (!count) continue;
        // Starts from those already there and stops at the building's limit: with 3 saved, room
        // for 2 and 1 present, one is added. If nobody is fit, the place stays empty.
        for (int i = building->Workers.Count(); i < std::min(*count, building->MaxWorkers()); ++i)
            _assignator.AddWorker(*building, true);
    }
}

// Writes the counts of all the buildings anew, including 0 for an empty one, so an old number does
// not linger.
void AssignedWorkersSaves::OnChanged() {
    WorkerCounts counts;
    for (const auto& building : _assignator.SpecializedBuildings())
        counts[building->BuildingId()] = building->Workers.Count();
    _saveLoad.Save(WorkersKey, counts, SaveGroup::Construction);
}

} // namespace greenhold::settlement
