/*
 * Extends chosen estate groups past their authored table by adding one more row whenever the last
 * is obtained. `Levels` records the highest row added to each group, and the saves class stores it
 * on `Changed`, so that `Initialize` can rebuild the rows.
 */
#include "game/economy/estates/InfinityEstates.h"

#include <algorithm>

namespace greenhold {
namespace {

constexpr std::string_view SaveKey = "infinity_levels";
constexpr std::int64_t CostPerLevel = 20;

bool IsEndless(EstateGroup group) {
    using enum EstateGroup;
    return IsTower(group) || group == WOOD_STORAGE || group == STONE_STORAGE || group == IRON_STORAGE || group == GATE;
}

} // namespace

void InfinityEstates::Initialize() {
    _levelEstates.GroupUpgraded.Subscribe(this, [this](EstateGroup group, int) { OnEstateGroupGraded(group); });
    for (const auto& [group, level] : Levels) {
        if (!IsEndless(group) || !_levelEstates.IsGroupExist(group)) continue;
        // Only the top two rows matter: a group's level is that of its highest obtained row.
        const int tableSize = _levelEstates.GetGroupSize(group);
        // With 5 authored rows and a saved level of 8, row 7 is added and restored as obtained,
        // and row 8 is added to be built next. A saved 6 adds row 6 alone, since row 5 is
        // authored.
        if (level > tableSize + 1) _levelEstates.Restore(AddOverflowEstate(group, level - 1));
        if (level > tableSize) AddOverflowEstate(group, level);
    }
}

void InfinityEstates::OnEstateGroupGraded(EstateGroup group) {
    if (IsEndless(group) && IsTheLastLevel(group)) AddNextLevel(group);
}

bool InfinityEstates::IsTheLastLevel(EstateGroup group) const {
    return _levelEstates.IsObtained(*_levelEstates.GetLeadRecord(group).Estate);
}

void InfinityEstates::AddNextLevel(EstateGroup group) {
    // Added in 64 bits, so the largest int cannot overflow.
    const int level = SaturateToInt(std::int64_t{_levelEstates.GetGroupLevel(group)} + 1);
    AddOverflowEstate(group, level);
    // Set before `Changed` is raised, because the save handler writes `Levels` at once.
    Levels[group] = level;
    Changed.Raise();
}

Estate& InfinityEstates::AddOverflowEstate(EstateGroup group, int level) {
    const auto& last = dynamic_cast<const ConstructableEstateRecord&>(*_levelEstates.GetGroupRecords(group).back());
    const ConstructableEstateRecord& base = GetLastNonInfinityRecord(group);

    ConstructableEstateRecord& record = _records.emplace_back(last);
    // The record points into `_estates`, so its elements must stay where they are.
    record.Estate = &_estates.emplace_back(*last.Estate, level);
    record.Conditions.clear();
    record.Supplies = base.Supplies;
    // Counted from the last authored row, so rises do not compound: 100 at level 5 becomes 100 +
    // 20 * 3 = 160 at level 8.
    for (auto& [type, count] : record.Supplies)
        count = SaturateToInt(count + CostPerLevel * (level - base.Estate->GetLevel()));
    _levelEstates.AddEstate(record);
    return *record.Estate;
}

// Added rows have no conditions, which tells them from authored ones.
const ConstructableEstateRecord& InfinityEstates::GetLastNonInfinityRecord(EstateGroup group) const {
    const auto& records = _levelEstates.GetGroupRecords(group);
    const auto last =
        std::find_if(records.rbegin(), records.rend(), [](const auto* each) { return !each->Conditions.empty(); });
    // If no row has conditions, the group's first row is the base.
    return dynamic_cast<const ConstructableEstateRecord&>(last == records.rend() ? *records.front() : **last);
}

LoadingResultType InfinityEstatesSaves::Load() {
    _infinityEstates.Levels = _saveLoad.Load(SaveKey, OrderedMap<EstateGroup, int>(), SaveGroup::Estates);
    // The estate's own key is written as it is bought; a kill must not part the two.
    _infinityEstates.Changed.Subscribe(this, &InfinityEstatesSaves::OnAppSave);
    return LoadingResultType::OK;
}

void InfinityEstatesSaves::OnAppSave() {
    _saveLoad.Save(SaveKey, _infinityEstates.Levels, SaveGroup::Estates);
}

} // namespace greenhold
