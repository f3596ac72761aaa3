#include "game/economy/estates/LevelEstates.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"

namespace greenhold {
namespace {

bool IsObtained(const EstateRecord* record) {
    return record->Estate->IsObtained;
}

int LevelOf(const EstateRecord* record) {
    return record->Estate->GetLevel();
}

std::vector<Estate*> EstatesOf(const std::vector<EstateRecord*>& records) {
    std::vector<Estate*> estates;
    for (const EstateRecord* record : records) estates.push_back(record->Estate);
    return estates;
}

} // namespace

int LevelEstates::GetGroupLevel(EstateGroup group) const {
    if (!IsGroupExist(group)) {
        Log::Warning("Error during get level group {}", group);
        return 0;
    }
    const EstateRecord* lead = &GetLeadRecord(group);
    return IsObtained(lead) ? LevelOf(lead) : LevelOf(lead) - 1;
}

EstateRecord& LevelEstates::GetLeadRecord(EstateGroup group) const {
    const auto& records = GetGroupRecords(group);
    const auto afterHighest = std::find_if(records.rbegin(), records.rend(), IsObtained).base();
    return afterHighest == records.end() ? *records.back() : **afterHighest;
}

EstateRecord* LevelEstates::GetCurrentBuiltRecord(EstateGroup group) const {
    const auto& records = GetGroupRecords(group);
    const auto gap = std::ranges::find_if_not(records, IsObtained);
    return gap == records.begin() ? nullptr : *std::prev(gap);
}

std::vector<EstateRecord*> LevelEstates::GetLeadRecords() const {
    std::vector<EstateRecord*> leads;
    for (const auto& [group, records] : _groupRecords) leads.push_back(&GetLeadRecord(group));
    return leads;
}

std::vector<Estate*> LevelEstates::GetLeadObtainedEstates() const {
    std::vector<Estate*> estates;
    for (const auto& [group, records] : _groupRecords)
        if (const auto highest = std::find_if(records.rbegin(), records.rend(), IsObtained); highest != records.rend())
            estates.push_back((*highest)->Estate);
    return estates;
}

Estate* LevelEstates::GetGroupBase(EstateGroup group) const {
    return IsGroupExist(group) ? GetGroupRecords(group).front()->Estate : nullptr;
}

std::vector<Estate*> LevelEstates::GetAllGroup(EstateGroup group) const {
    return EstatesOf(GetGroupRecords(group));
}

const std::vector<EstateRecord*>& LevelEstates::GetGroupRecords(EstateGroup group) const {
    if (const auto* records = _groupRecords.Find(group)) return *records;
    throw Error("The catalogue has no group {}", group);
}

EstateRecord* LevelEstates::GetRecord(std::string_view estateName) const {
    const auto found =
        std::ranges::find_if(_records, [&](const auto* each) { return each->Estate->Name() == estateName; });
    return found == _records.end() ? nullptr : *found;
}

EstateRecord* LevelEstates::GetRecord(const Estate& estate) const {
    const auto found = std::ranges::find(_records, &estate, &EstateRecord::Estate);
    return found == _records.end() ? nullptr : *found;
}

std::vector<Estate*> LevelEstates::GetAll() const {
    return EstatesOf(_records);
}

void LevelEstates::AddEstate(EstateRecord& record) {
    Estate& estate = *record.Estate;
    _records.push_back(&record);
    auto& rows = _groupRecords[estate.Group()];
    rows.insert(std::ranges::upper_bound(rows, estate.GetLevel(), {}, LevelOf), &record);
    estate.StatusChanged.Subscribe(
        this, [this, group = estate.Group()] { GroupUpgraded.Raise(group, GetGroupLevel(group)); });
    EstateAdded.Raise(estate);
}

void LevelEstates::Initialize() {
    for (const EstateOverrideData& data : _table.Overrides) data.Estate->Override(data);
    for (const EstatesTable::Row& row : _table.Records) AddEstate(*row.Record);
}

void LevelEstates::LateDispose() {
    for (Estate* estate : GetAll()) estate->Dispose();
}

FormulaFunctions LevelEstates::AddFunctions() {
    const auto estateLevel = [this](const std::string& name) {
        for (const auto& [groupName, group] : EnumEntries<EstateGroup>)
            if (ToLower(std::string(groupName)) == ToLower(name)) return static_cast<float>(GetGroupLevel(group));
        throw Error("'{}' is no EstateGroup", name);
    };
    return {{"estate_level", estateLevel}};
}

LoadingResultType LevelEstatesSaves::Load() {
    for (Estate* estate : _estates.GetAll()) Restore(*estate);
    _estates.EstateAdded.Subscribe(this, &LevelEstatesSaves::Restore);
    return LoadingResultType::OK;
}

void LevelEstatesSaves::PerformLocationComplete() {
    using enum EstateGroup;
    _saveLoad.ResetGroup(SaveGroup::Estates);
    for (const Estate* estate : _estates.GetAll())
        if (const EstateGroup group = estate->Group();
            estate->IsObtained && (group == AXE || group == PICKAXE || group == CROWBAR))
            WriteKey(*estate);
}

// A level past the table may have been marked obtained already, by the saved level above it.
void LevelEstatesSaves::Restore(Estate& estate) {
    estate.IsObtained |= _saveLoad.HasKey(estate.Name(), SaveGroup::Estates);
    if (!estate.IsObtained) estate.StatusChanged.Subscribe(this, &LevelEstatesSaves::WriteKey);
}

void LevelEstatesSaves::WriteKey(const Estate& estate) {
    _saveLoad.Save(estate.Name(), true, SaveGroup::Estates);
}

} // namespace greenhold
