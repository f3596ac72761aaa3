#pragma once

#include <vector>

#include "game/settlement/tasks/InGameTasks.h"

namespace greenhold::settlement {

class ExtraSupplies;

// The bank that delivers the raw materials of task rewards and keeps a share of them, paid out three times over by an
// ad once enough resource tasks are collected.
class TaskPiggyBankData : public Asset {
public:
    // The resource tasks that fill the bank, step by step; the last step repeats.
    std::vector<int> PiggyBankProgression;
    std::vector<SupplyType> SupplyTypesFilter;
    float ResourcesPercentage = 0.1f;

    void Validate() const;

    DESCRIBE(TaskPiggyBankData, (Asset), PiggyBankProgression, SupplyTypesFilter, ResourcesPercentage);
};

// Owned by the settlement context.
class TaskPiggyBankSystem : public Service {
public:
    static constexpr int AdMultiplier = 3;

    TaskPiggyBankSystem(const TaskPiggyBankData& data, InGameTasksRunner& runner, ExtraSupplies& extraSupplies);

    const TaskPiggyBankData& Data() const { return _data; }
    int CurrentTarget() const;
    // The share kept of one reward entry.
    int ShareOf(int amount) const;
    // Empties a full bank and moves to the next step; false when it is not full.
    bool TryCollectReward();

    SuppliesAmountSDictionary CollectedSupplies;
    int CompletedTasksCount = 0;
    int CurrentStepIndex = 0;
    bool IsRewardReady = false;
    // The last resource task collected: the widget flies its share from it.
    const InGameTask* LastTask = nullptr;

    // The task's entries of the bank's types, in full.
    Event<const SuppliesAmountSDictionary&> TaskCollected;
    Event<const SuppliesAmountSDictionary&> SupplyChanged;
    Event<bool> RewardState;
    Event<int> CompletedTasksChanged;

private:
    void OnTaskCollected(const InGameTask& task);
    bool IsFiltered(SupplyType type) const;

    const TaskPiggyBankData& _data;
    InGameTasksRunner& _runner;
    ExtraSupplies& _extraSupplies;
};

// Writes each of the bank's values as it changes. Owned by the settlement context.
class TaskPiggyBankSaveBehaviour : public Service, public ISaveBehaviour {
public:
    TaskPiggyBankSaveBehaviour(TaskPiggyBankSystem& bank, ISaveLoad& saveLoad) : _bank(bank), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    void SaveSupplies();
    void SaveRewardState();
    void SaveCount();

    TaskPiggyBankSystem& _bank;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
