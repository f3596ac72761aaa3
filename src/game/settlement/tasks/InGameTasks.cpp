/*
 * Runs a settlement's task blocks one at a time: tasks become completed, are collected for their
 * reward, and once the whole block is collected its chest pays out and sets the next block. The
 * settings assets hold the descriptions, while the runner keeps one progress object per task, made
 * on demand and dropped when a block is set. A saved block comes back through Load before
 * Initialize, which then takes it up without taking start values again. Tick polls for completion.
 * The save behaviour listens to the runner's events and reads the state back from it, so the
 * runner changes its lists before it raises them.
 */
#include "game/settlement/tasks/InGameTasks.h"

#include <algorithm>
#include <set>

#include "engine/di/Container.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold::settlement {
namespace {

bool IsLeftToPiggyBank(SupplyType type) {
    return type == SupplyType::Wood || type == SupplyType::Rocks || type == SupplyType::Iron;
}

// A supply whose storage is not available is skipped and its amount is not kept anywhere here.
// With rawMaterialsToo false, a reward of 50 Wood and 20 Rocks puts nothing; a chest passes true
// and pays both.
void PutAll(Storages& storages, const SuppliesAmountSDictionary& supplies, const ISuppliesAddSource& source,
            bool rawMaterialsToo) {
    for (const auto& [type, amount] : supplies) {
        if (!rawMaterialsToo && IsLeftToPiggyBank(type)) continue;
        if (storages.IsStorageAvailable(type)) storages[type].PutFromSource(source, amount);
    }
}

// Both keys lie in SaveGroup::Tasks beside the tasks' own entries, which are keyed by task Id.
constexpr std::string_view CurrentBlockKey = "currentBlock";
constexpr std::string_view CollectedKey = "collected";

} // namespace

REGISTER(RewardChest);
REGISTER(InGameTasksOverrideSettings);
REGISTER(InGameTasksSettings);

// Falls back to the Id when the name is empty or holds one of the characters '#', '[' or '.', so a
// name such as "Build[2]" is reported by its Id.
std::string InGameTask::AnalyticsName() const {
    const std::string name = Name();
    return name.empty() || name.find_first_of("#[.") != std::string::npos ? Id : name;
}

void InGameTasksOverrideSettings::Validate() const {
    std::set<const InGameTask*> seen;
    for (const OverrideSettingsClass& entry : OverrideSettings) {
        if (!entry.Task) throw Error("an override needs a task");
        // The runner maps each task to one entry, so a second entry for the same task would
        // silently replace the first.
        if (!seen.insert(entry.Task).second) throw Error("task '{}' is overridden twice", entry.Task->Id);
    }
}

void InGameTasksSettings::Validate() const {
    // Declared outside the loop so that ids are compared across blocks. Progress is saved under
    // the bare Id, and two tasks sharing one would read each other's text.
    std::set<std::string> ids;
    for (std::size_t index = 0; index < Blocks.size(); ++index) {
        const TasksBlock& block = Blocks[index];
        if (!block.Chest) throw Error("block {} has no chest", index);
        if (block.List.empty()) throw Error("block {} has no tasks", index);
        for (const InGameTask* task : block.List) {
            if (!task) throw Error("block {} has an empty task", index);
            if (task->Id.empty()) throw Error("a task of block {} has no id", index);
            if (!ids.insert(task->Id).second) throw Error("task id '{}' is used twice", task->Id);
        }
    }
}

InGameTasksRunner::InGameTasksRunner(const InGameTasksSettings& settings, Container& container, Storages& storages,
                                     GameObserversUpdater& observers)
    : _settings(settings), _container(container), _storages(storages), _observers(observers) {}

void InGameTasksRunner::Initialize() {
    // The overrides must be in the map before InitTasks, which copies icon and reward from them
    // into each progress.
    if (_settings.ActualRewardSettings)
        for (const OverrideSettingsClass& entry : _settings.ActualRewardSettings->OverrideSettings)
            _overrides[entry.Task] = &entry;
    const GameObserver* trigger = _settings.StartTrigger.Trigger;
    if (trigger && !_observers.IsHappened(*trigger)) {
        // Until the trigger comes no task is active or tracked, so Tick has nothing to do and
        // CanCollect refuses. SetTasksBlock does its own InitTasks and TrackUncompleted, hence the
        // return.
        _settings.StartTrigger.AddListener(_observers, this, [this] { SetTasksBlock(0); });
        return;
    }
    InitTasks();
    TrackUncompleted();
}

void InGameTasksRunner::Dispose() {
    TaskCollected.Clear();
    ChestCollected.Clear();
    NewTasksBlockSet.Clear();
}

const TasksBlock* InGameTasksRunner::CurrentBlock() const {
    return IsFinished() || _currentBlockId < 0 ? nullptr : &_settings.Blocks[_currentBlockId];
}

bool InGameTasksRunner::IsCollected(const InGameTask& task) const {
    return std::ranges::find(_collected, &task) != _collected.end();
}

// Makes the progress on first use and returns the same one afterwards. That is how text restored
// before Initialize survives: InitTasks meets the object that RestoreProgress already filled.
TaskProgress& InGameTasksRunner::ProgressOf(const InGameTask& task) {
    std::unique_ptr<TaskProgress>& progress = _progress[&task];
    if (!progress) progress = task.MakeProgress(_container);
    return *progress;
}

const TaskProgress* InGameTasksRunner::FindProgress(const InGameTask& task) const {
    const auto found = _progress.find(&task);
    return found == _progress.end() ? nullptr : found->second.get();
}

// A task without progress counts as not completed. That includes one restored as collected, since
// neither Load nor InitTasks makes progress for it; ask IsCollected for those.
bool InGameTasksRunner::IsCompleted(const InGameTask& task) const {
    const TaskProgress* progress = FindProgress(task);
    return progress && (progress->IsCompletedCheat || progress->IsCompleted());
}

std::optional<TaskCounter> InGameTasksRunner::Counter(const InGameTask& task) const {
    const TaskProgress* progress = FindProgress(task);
    return progress ? progress->Counter() : std::nullopt;
}

const SuppliesAmountSDictionary& InGameTasksRunner::ActualReward(const InGameTask& task) const {
    const TaskProgress* progress = FindProgress(task);
    return progress ? progress->ActualReward : task.Reward;
}

Sprite* InGameTasksRunner::ActualIcon(const InGameTask& task) const {
    const TaskProgress* progress = FindProgress(task);
    return progress ? progress->ActualIcon : task.Icon;
}

void InGameTasksRunner::SetCompletedCheat(const InGameTask& task) {
    ProgressOf(task).IsCompletedCheat = true;
}

void InGameTasksRunner::Ping(const InGameTask& task) {
    if (const auto found = _progress.find(&task); found != _progress.end()) found->second->Ping();
}

void InGameTasksRunner::InitTasks() {
    _active.clear();
    _tasksToTrack.clear();
    const TasksBlock* block = CurrentBlock();
    if (!block) return;
    for (InGameTask* task : block->List) {
        if (IsCollected(*task)) continue;
        TaskProgress& progress = ProgressOf(*task);
        // Cancelling comes before the subscription and Init, so it can only end work left from an
        // earlier pass, not what is set up below.
        progress.CancelWork();
        progress.Changed.Subscribe(&progress, [this, task] { ProgressChanged.Raise(*task); });
        progress.IsCompletedCheat = false;
        const auto found = _overrides.find(task);
        const OverrideSettingsClass* entry = found == _overrides.end() ? nullptr : found->second;
        // An override without an icon keeps the task's own, but its reward replaces the task's
        // entirely, even when it is empty.
        progress.ActualIcon = entry && entry->Icon ? entry->Icon : task->Icon;
        progress.ActualReward = entry ? entry->OverrideReward : task->Reward;
        progress.Init();
        _active.push_back(task);
    }
}

// Tasks already completed here are left out, so resuming a block does not announce them again
// through NewTaskCompleted. It appends, and relies on InitTasks having emptied the list.
void InGameTasksRunner::TrackUncompleted() {
    for (const InGameTask* task : _active)
        if (!IsCompleted(*task)) _tasksToTrack.push_back(task);
}

void InGameTasksRunner::SetTasksBlock(int index) {
    _collected.clear();
    _active.clear();
    _tasksToTrack.clear();
    // Drops all progress of the old block, so every task below starts from a fresh object even if
    // the same block is set again.
    _progress.clear();
    _currentBlockId = index;
    if (const TasksBlock* block = CurrentBlock()) {
        InitTasks();
        for (const InGameTask* task : block->List) {
            ProgressOf(*task).FirstTimeActivate();
        }
        // Only now that the start values are taken can it be told which tasks are still to be done.
        TrackUncompleted();
    }
    // Raised past the last block too, so that the finished index is saved as well.
    NewTasksBlockSet.Raise();
}

bool InGameTasksRunner::CanCollect(const InGameTask& task) const {
    // A collected task stays in _active until the tasks are next initialised, so the IsCollected
    // test is what refuses a second reward.
    return std::ranges::find(_active, &task) != _active.end() && !IsCollected(task) && IsCompleted(task);
}

bool InGameTasksRunner::TryCollect(const InGameTask& task, const ISuppliesAddSource& source) {
    if (!CanCollect(task)) return false;
    PutAll(_storages, ActualReward(task), source, false);
    // Must precede the event: SaveCollected rewrites the whole list from Collected().
    _collected.push_back(&task);
    std::erase(_tasksToTrack, &task);
    TaskCollected.Raise(task);
    return true;
}

bool InGameTasksRunner::IsChestReady() const {
    const TasksBlock* block = CurrentBlock();
    // Counting is enough because _collected takes no duplicates, neither from TryCollect nor from
    // RestoreBlock. A block of three tasks is ready at three; a finished runner has no block and
    // is not ready.
    return block && CollectedCount() >= static_cast<int>(block->List.size());
}

bool InGameTasksRunner::TryCollectChest(const ISuppliesAddSource& source, bool isAdWatched) {
    if (!IsChestReady()) return false;
    // SetTasksBlock changes _currentBlockId, so the index is kept for ChestCollected, which names
    // the block just finished and comes after NewTasksBlockSet.
    const int block = _currentBlockId;
    for (int time = 0; time < (isAdWatched ? 3 : 1); ++time)
        PutAll(_storages, _settings.Blocks[block].Chest->Rewards, source, true);
    SetTasksBlock(block + 1);
    ChestCollected.Raise(block);
    return true;
}

const SuppliesAmountSDictionary& InGameTasksRunner::GetChestReward() const {
    const TasksBlock* block = CurrentBlock();
    if (!block) block = &_settings.Blocks.back();
    return block->Chest->Rewards;
}

int InGameTasksRunner::GetChestGoalCount() const {
    const TasksBlock* block = CurrentBlock();
    if (!block) block = &_settings.Blocks.back();
    return static_cast<int>(block->List.size());
}

void InGameTasksRunner::Tick() {
    // Goes backwards so that erasing skips nobody: if the middle one of three is erased, the last
    // moves into its place, but it has been checked already. Erasing before the event means each
    // completion is announced once.
    for (std::size_t index = _tasksToTrack.size(); index-- > 0;) {
        const InGameTask& task = *_tasksToTrack[index];
        if (!IsCompleted(task)) continue;
        _tasksToTrack.erase(_tasksToTrack.begin() + static_cast<std::ptrdiff_t>(index));
        NewTaskCompleted.Raise(task);
    }
}

void InGameTasksRunner::RestoreBlock(int index, const std::vector<std::string>& collectedIds) {
    _currentBlockId = index;
    _collected.clear();
    const TasksBlock* block = CurrentBlock();
    if (!block) return;
    for (const std::string& id : collectedIds) {
        const auto found = std::ranges::find_if(block->List, [&id](const InGameTask* task) { return task->Id == id; });
        // Ids that the block no longer holds and repeated ones are dropped, as either would count
        // towards the chest.
        if (found != block->List.end() && !IsCollected(**found)) _collected.push_back(*found);
    }
}

void InGameTasksRunner::RestoreProgress(const InGameTask& task, std::string_view text) {
    ProgressOf(task).Deserialize(text);
}

std::optional<std::string> InGameTasksRunner::ProgressText(const InGameTask& task) const {
    const TaskProgress* progress = FindProgress(task);
    return progress ? progress->Serialize() : std::nullopt;
}

LoadingResultType InGameTasksSaveBehaviour::Load() {
    // The number of blocks is no upper bound here, because a finished runner saves the index one
    // past the last. After five blocks that is 5, and if a sixth is added the player goes on with
    // it.
    const int block = _saveLoad.LoadWithin(CurrentBlockKey, 0, 0, IntMax, SaveGroup::Tasks);
    const auto collected = _saveLoad.Load(CollectedKey, std::vector<std::string>{}, SaveGroup::Tasks);
    _runner.RestoreBlock(block, collected);
    _runner.TaskCollected.Subscribe(this, &InGameTasksSaveBehaviour::SaveCollected);
    _runner.NewTasksBlockSet.Subscribe(this, &InGameTasksSaveBehaviour::SaveBlock);
    _runner.ProgressChanged.Subscribe(this, &InGameTasksSaveBehaviour::SaveProgress);
    if (const TasksBlock* current = _runner.CurrentBlock())
        for (const InGameTask* task : current->List) {
            if (_runner.IsCollected(*task)) continue;
            if (const auto text = _saveLoad.TryLoad<std::string>(task->Id, SaveGroup::Tasks))
                _runner.RestoreProgress(*task, *text);
        }
    return LoadingResultType::OK;
}

void InGameTasksSaveBehaviour::OnAppSave() {
    // Also writes progress that changed without its kind raising Changed.
    for (const InGameTask* task : _runner.Active()) SaveProgress(*task);
}

void InGameTasksSaveBehaviour::SaveCollected() {
    std::vector<std::string> ids;
    for (const InGameTask* task : _runner.Collected()) ids.push_back(task->Id);
    _saveLoad.Save(CollectedKey, ids, SaveGroup::Tasks);
}

void InGameTasksSaveBehaviour::SaveBlock() {
    // The collected ids belong to the block just left. Its tasks' progress entries stay, which
    // does no harm to the next block as long as ids are unique.
    _saveLoad.DeleteKey(CollectedKey, SaveGroup::Tasks);
    _saveLoad.Save(CurrentBlockKey, _runner.CurrentBlockId(), SaveGroup::Tasks);
    // The start values are taken as the block is set, and a kill must not lose them.
    for (const InGameTask* task : _runner.Active()) SaveProgress(*task);
}

void InGameTasksSaveBehaviour::SaveProgress(const InGameTask& task) {
    if (const auto text = _runner.ProgressText(task)) _saveLoad.Save(task.Id, *text, SaveGroup::Tasks);
}

} // namespace greenhold::settlement
