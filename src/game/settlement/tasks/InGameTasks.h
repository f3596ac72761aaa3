#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {
class Container;
class Estate;
class GameObserversUpdater;
class ISuppliesAddSource;
class Storages;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class InGameTask;

// Only `WhenActivated` changes anything: a task that counts a statistic then counts from the value the statistic had
// when its block was set. The others count the location's whole total.
enum class CountingBehaviour { None = 0, WhenActivated = 1, ThisLocation = 2, WholeGame = 3 };
DESCRIBE_ENUM(CountingBehaviour, None, WhenActivated, ThisLocation, WholeGame);

// What the tasks window shows as "3/10".
struct TaskCounter {
    int Count = 0;
    int Goal = 0;
};

// What one run makes of a task: what it reads of the scene, its start value, its watch and the developer's shortcut.
// Each kind makes its own from the scene's services, and the runner owns it, so the task itself stays a description.
// Watches subscribe with it, so they end when the task leaves the block.
class TaskProgress : public Scope {
public:
    ~TaskProgress() override = default;

    // When its block is set, not when a saved block is resumed: the place to take a start value.
    virtual void FirstTimeActivate() {}
    // Each time the runner takes it in.
    virtual void Init() {}
    virtual bool IsCompleted() const = 0;
    // Of a kind with a visible counter.
    virtual std::optional<TaskCounter> Counter() const { return std::nullopt; }
    // Leads the player to where the task is done; does nothing when there is nothing to show.
    virtual void Ping() = 0;
    // The progress to keep, written whenever it changes; nothing for a kind that keeps none.
    virtual std::optional<std::string> Serialize() const { return std::nullopt; }
    virtual void Deserialize(std::string_view) {}

    bool IsCompletedCheat = false;
    SuppliesAmountSDictionary ActualReward;
    // Raised by a watch whose finding is kept, so that it is written at once.
    Event<> Changed;
    Sprite* ActualIcon = nullptr;
};

// One goal of a block: a description whose run is the `TaskProgress` that its kind makes for the runner.
class InGameTask : public Asset {
public:
    // The task's name in the saves: unique across the blocks of one settings asset.
    std::string Id;
    CountingBehaviour Counting = CountingBehaviour::None;
    Sprite* Icon = nullptr;
    TextKey Label;
    SuppliesAmountSDictionary Reward;

    // The scene's half of the task, given what it reads by the scene's container: `scene.Create<KindProgress>(*this)`.
    virtual std::unique_ptr<TaskProgress> MakeProgress(Container& scene) const = 0;

    // The name in analytics: its file's, or for one made in place its `Id`.
    std::string AnalyticsName() const;

    DESCRIBE(InGameTask, (Asset), Id, Counting, Icon, Label, Reward);
};

// What a block's chest holds.
class RewardChest : public Asset {
public:
    SuppliesAmountSDictionary Rewards;

    DESCRIBE(RewardChest, (Asset), Rewards);
};

struct TasksBlock {
    RewardChest* Chest = nullptr;
    std::vector<InGameTask*> List;

    DESCRIBE(TasksBlock, (), Chest, List);
};

struct OverrideSettingsClass {
    InGameTask* Task = nullptr;
    // A label for the author.
    std::string Name;
    Sprite* Icon = nullptr;
    SuppliesAmountSDictionary OverrideReward;

    DESCRIBE(OverrideSettingsClass, (), Task, Name, Icon, OverrideReward);
};

// Another picture and reward for tasks that a location shares with another.
class InGameTasksOverrideSettings : public Asset {
public:
    std::vector<OverrideSettingsClass> OverrideSettings;

    void Validate() const;

    DESCRIBE(InGameTasksOverrideSettings, (Asset), OverrideSettings);
};

class InGameTaskCompletedTooltip;

// The blocks of one settlement, in the order they are played.
class InGameTasksSettings : public Asset {
public:
    InGameTasksOverrideSettings* ActualRewardSettings = nullptr;
    // Starts the first block; without one it starts at once.
    ObserverTriggerInfo StartTrigger;
    std::vector<TasksBlock> Blocks;
    TemplateOf<InGameTaskCompletedTooltip> TaskCompletedTooltipPrefab;

    void Validate() const;

    DESCRIBE(InGameTasksSettings, (Asset), ActualRewardSettings, StartTrigger, Blocks, TaskCompletedTooltipPrefab);
};

// The current block, its collected and active tasks and the rules of collecting. Wood, Rocks and Iron of a task's
// reward are left to the piggy bank, which delivers them into the extra-supplies box. Owned by the settlement context.
class InGameTasksRunner : public Service, public IInitializable, public ITickable, public IDisposable {
public:
    static constexpr int Order = 540000;

    InGameTasksRunner(const InGameTasksSettings& settings, Container& container, Storages& storages,
                      GameObserversUpdater& observers);

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    const InGameTasksSettings& Settings() const { return _settings; }
    int CurrentBlockId() const { return _currentBlockId; }
    int BlocksCount() const { return static_cast<int>(_settings.Blocks.size()); }
    bool IsFinished() const { return _currentBlockId >= BlocksCount(); }
    // Null past the last block.
    const TasksBlock* CurrentBlock() const;
    const std::vector<const InGameTask*>& Active() const { return _active; }
    const std::vector<const InGameTask*>& Collected() const { return _collected; }
    bool IsCollected(const InGameTask& task) const;
    int CollectedCount() const { return static_cast<int>(_collected.size()); }

    // Asked of an active task.
    bool IsCompleted(const InGameTask& task) const;
    std::optional<TaskCounter> Counter(const InGameTask& task) const;
    const SuppliesAmountSDictionary& ActualReward(const InGameTask& task) const;
    Sprite* ActualIcon(const InGameTask& task) const;
    // For developers: completes the task.
    void SetCompletedCheat(const InGameTask& task);
    // Shows where an active task is done.
    void Ping(const InGameTask& task);

    // A completed, uncollected task of the current block.
    bool CanCollect(const InGameTask& task) const;
    // Gives the task's reward and marks it collected; false, and nothing done, when `CanCollect` refuses.
    bool TryCollect(const InGameTask& task, const ISuppliesAddSource& source);
    bool IsChestReady() const;
    // Gives the block's chest, three times over after an ad, and sets the next block; false when it is not ready.
    bool TryCollectChest(const ISuppliesAddSource& source, bool isAdWatched);
    // Those of the last block once all are done.
    const SuppliesAmountSDictionary& GetChestReward() const;
    int GetChestGoalCount() const;
    int GetChestProgress() const { return CollectedCount(); }

    // Makes a block current and takes its start values. Past the last block it leaves the runner finished.
    void SetTasksBlock(int index);

    // For the saves, before `Initialize`.
    void RestoreBlock(int index, const std::vector<std::string>& collectedIds);
    void RestoreProgress(const InGameTask& task, std::string_view text);
    // The progress that the task keeps, or nothing.
    std::optional<std::string> ProgressText(const InGameTask& task) const;

    Event<const InGameTask&> TaskCollected;
    Event<> NewTasksBlockSet;
    Event<int> ChestCollected;
    Event<const InGameTask&> NewTaskCompleted;
    // Of a task whose kept progress changed outside of a block's setting: a watch that came.
    Event<const InGameTask&> ProgressChanged;

private:
    void InitTasks();
    void TrackUncompleted();
    TaskProgress& ProgressOf(const InGameTask& task);
    const TaskProgress* FindProgress(const InGameTask& task) const;

    const InGameTasksSettings& _settings;
    Container& _container;
    Storages& _storages;
    GameObserversUpdater& _observers;
    std::unordered_map<const InGameTask*, const OverrideSettingsClass*> _overrides;
    int _currentBlockId = 0;
    std::vector<const InGameTask*> _collected;
    std::vector<const InGameTask*> _active;
    std::vector<const InGameTask*> _tasksToTrack;
    std::unordered_map<const InGameTask*, std::unique_ptr<TaskProgress>> _progress;
};

// Keeps the block, the collected tasks and each task's progress, each written when it changes. Owned by the settlement
// context.
class InGameTasksSaveBehaviour : public Service, public ISaveBehaviour {
public:
    InGameTasksSaveBehaviour(InGameTasksRunner& runner, ISaveLoad& saveLoad) : _runner(runner), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    void SaveCollected();
    void SaveBlock();
    void SaveProgress(const InGameTask& task);

    InGameTasksRunner& _runner;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
