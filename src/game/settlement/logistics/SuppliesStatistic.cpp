/*
 * Keeps running totals of the units added to storages, by supply type. Initialize hooks the
 * location's storages, while those of the construction site are hooked when it enters Delivering;
 * both lead to OnAdded, which raises Changed once the total is updated. SuppliesStatisticSaves
 * fills the totals on Load and from then on writes all of them at each Changed.
 */
#include "game/settlement/logistics/SuppliesStatistic.h"

#include "game/economy/supplies/Storages.h"
#include "game/settlement/construction/ConstructionSite.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view StatisticKey = "supplies";

}

SuppliesStatistic::SuppliesStatistic(Storages& storages, ConstructionSite& constructionSite) : _storages(storages) {
    constructionSite.StateChanged.Subscribe(this, [this, &constructionSite](ConstructionState state) {
        if (state != ConstructionState::Delivering) return;
        for (const auto& [type, storage] : constructionSite.Storages())
            storage->Added.Subscribe(this, &SuppliesStatistic::OnAdded);
    });
}

void SuppliesStatistic::Initialize() {
    for (Storage* storage : _storages) storage->Added.Subscribe(this, &SuppliesStatistic::OnAdded);
}

// A type that was never added has no entry and reads as 0, and asking does not create one.
int SuppliesStatistic::GatheredOf(SupplyType type) const {
    const int* count = Gathered.Find(type);
    return count ? *count : 0;
}

void SuppliesStatistic::OnAdded(Storage& storage, AddToStorageArgs args) {
    int& count = Gathered[storage.Type()];
    // Summed in 64 bits, since 2147483600 + 100 would overflow an int.
    count = SaturateToInt(std::int64_t{count} + args.Amount);
    Changed.Raise();
}

LoadingResultType SuppliesStatisticSaves::Load() {
    for (const auto& [type, count] : _saveLoad.Load(StatisticKey, SuppliesAmountSDictionary(), SaveGroup::Stats))
        _suppliesStatistic.Gathered[type] = count;
    // The gathering tasks count from these totals, so a kill must not take back what was gathered.
    _suppliesStatistic.Changed.Subscribe(this, &SuppliesStatisticSaves::Write);
    return LoadingResultType::OK;
}

void SuppliesStatisticSaves::OnAppSave() {
    Write();
}

void SuppliesStatisticSaves::Write() {
    _saveLoad.Save(StatisticKey, _suppliesStatistic.Gathered, SaveGroup::Stats);
}

} // namespace greenhold::settlement
