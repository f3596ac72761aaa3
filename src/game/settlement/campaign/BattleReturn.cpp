/*
 * Settles what is owed when the settlement starts up after a battle: estate parts and building
 * supplies for newly completed levels, and deliveries for the time spent away. Rewards run from
 * the last rewarded level to the current one, and the saves class stores that mark as soon as it
 * moves. Deliveries are worked out from the exit time that Dispose records and the next Initialize
 * reads. The installer binds both services late in the order.
 */
#include "game/settlement/campaign/BattleReturn.h"

#include "engine/base/Global.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/logistics/ExtraSupplies.h"

namespace greenhold::settlement {
namespace {

// Changing this key would leave the stored level unfound, and levels already rewarded would be
// paid out again.
constexpr std::string_view LastRewardedLevelKey = "lastRewardedLevel";

constexpr bool IsConstructionSupply(SupplyType type) {
    return type == SupplyType::Wood || type == SupplyType::Rocks || type == SupplyType::Iron;
}

} // namespace

// The loaded level must be in place by now, or the count would start from the wrong one. When it
// equals the target, both ranges are empty and nothing is raised.
void RewardForCompletedLevels::Initialize() {
    const int target = _progression.CurrentLevelIndex();
    UnlockEstates(LastRewardedLevel, target);
    GiveSupplies(LastRewardedLevel, target);
    if (LastRewardedLevel == target) return;
    // Moved before Granted is raised, because the listener saves this very value.
    LastRewardedLevel = target;
    Granted.Raise();
}

void RewardForCompletedLevels::UnlockEstates(int from, int to) {
    for (int level = from; level < to; ++level)
        if (Estate* part = _rewards.GetReward(level).Part) _estates.Buy(*part);
}

void RewardForCompletedLevels::GiveSupplies(int from, int to) {
    // One higher at both ends than the parts: a level's supplies come with the victory before it.
    SuppliesAmountSDictionary totals;
    // Going from 2 to 4 gives the supplies of levels 3 and 4, while UnlockEstates buys the parts
    // of levels 2 and 3. Supplies of other types are passed over here, and the rest are summed
    // into a single addition.
    for (int level = from + 1; level <= to; ++level)
        for (const auto& [type, count] : _rewards.GetReward(level).Rewards)
            if (IsConstructionSupply(type)) totals[type] += count;
    if (!totals.empty()) _extraSupplies.Add(ExtraSuppliesType::MiniGamesReward, totals);
}

LoadingResultType RewardForCompletedLevelsSaves::Load() {
    _rewards.LastRewardedLevel = _saves.LoadWithin(LastRewardedLevelKey, 0, 0, IntMax, SaveGroup::Default);
    // The parts and the supplies are saved as they are given, and a kill must not give them again.
    _rewards.Granted.Subscribe(this, &RewardForCompletedLevelsSaves::OnAppSave);
    return LoadingResultType::OK;
}

void RewardForCompletedLevelsSaves::OnAppSave() {
    _saves.Save(LastRewardedLevelKey, _rewards.LastRewardedLevel, SaveGroup::Default);
}

void RewardForCompletedLevelsSaves::PerformLocationComplete() {
    _saves.DeleteKey(LastRewardedLevelKey, SaveGroup::Default);
    // The value in memory is reset along with the key, or the next save would write the old level
    // back.
    _rewards.LastRewardedLevel = 0;
}

void SimulationWhileMiniGame::Initialize() {
    const double exit = _exitTime.Seconds;
    // Zero stands for no recorded exit. The site's state is the one at return, so time away counts
    // only if it is still waiting for deliveries.
    if (exit == 0 || _site.State() != ConstructionState::Delivering) return;
    const float rate = _calculator.GetValue(_settings.DeliveryResourcesFormula);
    const float product = static_cast<float>(Time::PreciseNow() - exit) * rate;
    // An infinite or NaN product has no meaningful whole number to truncate to.
    if (!std::isfinite(product)) return;
    int amount = TruncToInt(product);
    // Fills the storages in turn, each taking what it has room for. After 90 seconds at a rate of
    // 0.5 there are 45 units: with room for 30 and then 40, they take 30 and 15. Whatever finds no
    // room is dropped.
    for (const auto& [type, storage] : _site.Storages()) {
        if (amount < 1) return;
        // Goods already on their way count as stored, so their room is not given away. A full
        // storage yields zero or less and is skipped.
        const int put = std::min(amount, storage->Capacity() - storage->CountWithIncoming());
        if (put <= 0) continue;
        storage->PutImmediately(type, put);
        amount -= put;
    }
}

void SimulationWhileMiniGame::Dispose() {
    _exitTime.Seconds = Time::PreciseNow();
}

namespace {

// What the settlement does as it comes back from a battle.
class MiniGamesConnectorInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("settings are needed");
    }

private:
    // After every other service, so that the catalogue, the extra supplies and the site are up.
    static constexpr int Order = 100000000;

    void Install(Container& container) override {
        container.Bind<RewardForCompletedLevels>().WithOrder(Order);
        container.Bind<RewardForCompletedLevelsSaves>();
        BindSavesExecutionOrder<RewardForCompletedLevelsSaves>(container, 0);
        // Bound by reference, so the settings must outlive the service. The pointer is
        // dereferenced here, which is why Validate insists on it.
        container.Bind<SimulationWhileMiniGame>(std::cref(*_settings)).WithOrder(Order);
    }

    const SimulationSettings* _settings = nullptr;

    DESCRIBE(MiniGamesConnectorInstaller, (Installer), _settings);
};

REGISTER(SimulationSettings);
REGISTER(MiniGamesConnectorInstaller);

} // namespace
} // namespace greenhold::settlement
