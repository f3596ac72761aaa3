/*
 * Fills a bank from the rewards of collected tasks and pays it out multiplied. OnTaskCollected
 * delivers the filtered supplies, adds a share of them to the bank and counts the task until the
 * step's target is met; TryCollectReward then pays, advances the step and starts over. The save
 * behaviour listens to the bank's events and writes its fields, so a field must be set before its
 * event is raised.
 */
#include "game/settlement/tasks/TaskPiggyBank.h"

#include <algorithm>
#include <cmath>

#include "game/settlement/logistics/ExtraSupplies.h"

namespace greenhold::settlement {
namespace {

// These names are the saved format, mixed spelling included. After a change to one, Load would no
// longer find the old value and would use the default.
constexpr std::string_view RewardStateKey = "piggyBank_reward_state";
constexpr std::string_view ProgressionKey = "piggyBank_progression_state";
constexpr std::string_view SuppliesKey = "piggybank_supplies";
constexpr std::string_view CountKey = "piggybank_completed_task_count";

} // namespace

REGISTER(TaskPiggyBankData);

void TaskPiggyBankData::Validate() const {
    // CurrentTarget falls back to the last step, which an empty list doesn't have.
    if (PiggyBankProgression.empty()) throw Error("piggyBankProgression needs at least one step");
    if (std::ranges::any_of(PiggyBankProgression, [](int step) { return step <= 0; }))
        throw Error("each step of piggyBankProgression must be above 0");
    if (ResourcesPercentage < 0 || ResourcesPercentage > 1) throw Error("resourcesPercentage must be within 0..1");
}

TaskPiggyBankSystem::TaskPiggyBankSystem(const TaskPiggyBankData& data, InGameTasksRunner& runner,
                                         ExtraSupplies& extraSupplies)
    : _data(data), _runner(runner), _extraSupplies(extraSupplies) {
    runner.TaskCollected.Subscribe(this, &TaskPiggyBankSystem::OnTaskCollected);
}

// With steps 3 and 5, index 0 gives 3, index 1 gives 5, and an index of 7 from a save also gives
// 5.
int TaskPiggyBankSystem::CurrentTarget() const {
    const auto& steps = _data.PiggyBankProgression;
    return CurrentStepIndex >= 0 && CurrentStepIndex < static_cast<int>(steps.size()) ? steps[CurrentStepIndex]
                                                                                      : steps.back();
}

int TaskPiggyBankSystem::ShareOf(int amount) const {
    // Rounds down but keeps at least 1: at 0.1, an amount of 57 gives 5 and an amount of 4 gives
    // 1.
    return std::max(1, static_cast<int>(std::floor(_data.ResourcesPercentage * static_cast<float>(amount))));
}

bool TaskPiggyBankSystem::IsFiltered(SupplyType type) const {
    return std::ranges::find(_data.SupplyTypesFilter, type) != _data.SupplyTypesFilter.end();
}

void TaskPiggyBankSystem::OnTaskCollected(const InGameTask& task) {
    SuppliesAmountSDictionary delivered;
    // Entries of one type are summed before the share is taken. At 0.1, two entries of 16 give a
    // share of 3 from 32, not 1 and 1.
    for (const auto& [type, amount] : _runner.ActualReward(task))
        if (IsFiltered(type) && amount > 0) delivered[type] += amount;
    // A task that pays none of the bank's supplies doesn't count towards the target.
    if (delivered.empty()) return;
    LastTask = &task;
    _extraSupplies.Add(ExtraSuppliesType::MiniGamesReward, delivered);
    for (const auto& [type, amount] : delivered) CollectedSupplies[type] += ShareOf(amount);
    SupplyChanged.Raise(CollectedSupplies);
    // A full bank still takes shares, but its count stands still until the reward is collected.
    if (!IsRewardReady) {
        ++CompletedTasksCount;
        CompletedTasksChanged.Raise(CompletedTasksCount);
        if (CompletedTasksCount >= CurrentTarget()) {
            IsRewardReady = true;
            RewardState.Raise(true);
        }
    }
    TaskCollected.Raise(delivered);
}

bool TaskPiggyBankSystem::TryCollectReward() {
    if (!IsRewardReady) return false;
    SuppliesAmountSDictionary reward;
    // A kept amount of 5 is paid as 15.
    for (const auto& [type, amount] : CollectedSupplies) reward[type] = amount * AdMultiplier;
    if (!reward.empty()) _extraSupplies.Add(ExtraSuppliesType::MiniGamesReward, reward);
    // Stops at the last step, which then repeats.
    if (CurrentStepIndex < static_cast<int>(_data.PiggyBankProgression.size()) - 1) ++CurrentStepIndex;
    // All fields are reset before the first event, so no listener sees a half-emptied bank.
    CompletedTasksCount = 0;
    CollectedSupplies.clear();
    IsRewardReady = false;
    CompletedTasksChanged.Raise(CompletedTasksCount);
    SupplyChanged.Raise(CollectedSupplies);
    RewardState.Raise(false);
    return true;
}

LoadingResultType TaskPiggyBankSaveBehaviour::Load() {
    _bank.RewardState.Subscribe(this, &TaskPiggyBankSaveBehaviour::SaveRewardState);
    _bank.SupplyChanged.Subscribe(this, &TaskPiggyBankSaveBehaviour::SaveSupplies);
    _bank.CompletedTasksChanged.Subscribe(this, &TaskPiggyBankSaveBehaviour::SaveCount);
    // The fields are set directly, so loading raises no events and writes nothing back.
    _bank.IsRewardReady = _saveLoad.Load(RewardStateKey, false, SaveGroup::Tasks);
    // Has no upper limit tied to the number of steps; CurrentTarget copes with an index past the
    // end.
    _bank.CurrentStepIndex = _saveLoad.LoadWithin(ProgressionKey, 0, 0, IntMax, SaveGroup::Tasks);
    _bank.CollectedSupplies = _saveLoad.Load(SuppliesKey, SuppliesAmountSDictionary{}, SaveGroup::Tasks);
    _bank.CompletedTasksCount = _saveLoad.LoadWithin(CountKey, 0, 0, IntMax, SaveGroup::Tasks);
    return LoadingResultType::OK;
}

void TaskPiggyBankSaveBehaviour::OnAppSave() {
    SaveSupplies();
    SaveRewardState();
    SaveCount();
}

void TaskPiggyBankSaveBehaviour::SaveSupplies() {
    _saveLoad.Save(SuppliesKey, _bank.CollectedSupplies, SaveGroup::Tasks);
}

void TaskPiggyBankSaveBehaviour::SaveRewardState() {
    _saveLoad.Save(RewardStateKey, _bank.IsRewardReady, SaveGroup::Tasks);
    // Saved along with the flag because the step changes only in TryCollectReward, which raises
    // RewardState and no event for the step itself.
    _saveLoad.Save(ProgressionKey, _bank.CurrentStepIndex, SaveGroup::Tasks);
}

void TaskPiggyBankSaveBehaviour::SaveCount() {
    _saveLoad.Save(CountKey, _bank.CompletedTasksCount, SaveGroup::Tasks);
}

} // namespace greenhold::settlement
