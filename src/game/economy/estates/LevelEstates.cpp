/*
 * Keeps which estates are obtained and derives the rest from it: a group's level, its next row and
 * what still blocks a purchase. Initialize sends the table's rows through AddEstate, which files
 * them by level, listens to their status and announces them. Buy and Claim set the flag and then
 * raise the estate's event, which GroupUpgraded passes on with the group's level. The saves
 * restore flags without raising, and listen to estates not yet obtained so as to write their keys.
 */
#include "game/economy/estates/LevelEstates.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"

namespace greenhold {
namespace {

int LevelOf(const EstateRecord* record) {
    return record->Estate->GetLevel();
}

std::vector<Estate*> EstatesOf(const std::vector<EstateRecord*>& records) {
    std::vector<Estate*> estates;
    for (const EstateRecord* record : records) estates.push_back(record->Estate);
    return estates;
}

} // namespace

bool LevelEstates::IsObtained(const Estate& estate) const {
    const auto found = _statuses.find(&estate);
    return found != _statuses.end() && found->second.IsObtained;
}

// The flag is set before the event, so listeners read the new level. `status` stays good even if
// one of them adds an estate, since a growing map does not move its nodes.
void LevelEstates::Buy(Estate& estate) {
    EstateStatus& status = StatusOf(estate);
    status.IsObtained = true;
    status.StatusChanged.Raise(estate);
}

void LevelEstates::Claim(Estate& estate) {
    EstateStatus& status = StatusOf(estate);
    status.IsObtained = false;
    status.StatusChanged.Raise(estate);
}

std::vector<Estate*> LevelEstates::UnmetRequirements(const EstateRecord& record) const {
    std::vector<Estate*> unmet = record.Conditions;
    std::erase_if(unmet, [this](const Estate* condition) { return IsObtained(*condition); });
    return unmet;
}

bool LevelEstates::IsAvailableForBuild(const EstateRecord& record) const {
    return !IsObtained(*record.Estate) && UnmetRequirements(record).empty();
}

const EstateOverrideData* LevelEstates::OverrideOf(const Estate& estate) const {
    const auto found = _overrides.find(&estate);
    return found == _overrides.end() ? nullptr : found->second;
}

// An override replaces field by field: without a new icon the estate's own is shown, even if the
// override changes its texts.
Sprite* LevelEstates::Icon(const Estate& estate) const {
    const EstateOverrideData* data = OverrideOf(estate);
    return data && data->NewIcon ? data->NewIcon : estate.Icon();
}

const TextKey& LevelEstates::Title(const Estate& estate) const {
    const EstateOverrideData* data = OverrideOf(estate);
    return data && !data->NewNameKey.IsEmpty() ? data->NewNameKey : estate.Title();
}

const TextKey& LevelEstates::Description(const Estate& estate) const {
    const EstateOverrideData* data = OverrideOf(estate);
    return data && !data->NewDescriptionKey.IsEmpty() ? data->NewDescriptionKey : estate.Description();
}

int LevelEstates::GetGroupLevel(EstateGroup group) const {
    if (!IsGroupExist(group)) {
        Log::Warning("Error during get level group {}", group);
        return 0;
    }
    // The lead row is itself obtained only when the group's last row is; otherwise the level is
    // one below it, which counts on levels without gaps. With rows 1, 2 and 3 and the first two
    // obtained, the lead is 3 and the result 2; with none obtained, 1 and 0.
    const EstateRecord* lead = &GetLeadRecord(group);
    return IsObtained(*lead->Estate) ? LevelOf(lead) : LevelOf(lead) - 1;
}

bool LevelEstates::IsObtained(const EstateRecord* record) const {
    return IsObtained(*record->Estate);
}

EstateRecord& LevelEstates::GetLeadRecord(EstateGroup group) const {
    const auto& records = GetGroupRecords(group);
    const auto isObtained = [this](const EstateRecord* record) { return IsObtained(record); };
    // `base()` of the reverse match points one row past it: at the first row if none is obtained,
    // at the end if the last is.
    const auto afterHighest = std::find_if(records.rbegin(), records.rend(), isObtained).base();
    return afterHighest == records.end() ? *records.back() : **afterHighest;
}

EstateRecord* LevelEstates::GetCurrentBuiltRecord(EstateGroup group) const {
    const auto& records = GetGroupRecords(group);
    // Stops at the first gap, unlike the lead: with rows 1 and 3 of three obtained this gives row
    // 1, while the group's level is 3.
    const auto gap = std::ranges::find_if_not(records, [this](const EstateRecord* each) { return IsObtained(each); });
    return gap == records.begin() ? nullptr : *std::prev(gap);
}

std::vector<EstateRecord*> LevelEstates::GetLeadRecords() const {
    std::vector<EstateRecord*> leads;
    for (const auto& [group, records] : _groupRecords) leads.push_back(&GetLeadRecord(group));
    return leads;
}

std::vector<Estate*> LevelEstates::GetLeadObtainedEstates() const {
    std::vector<Estate*> estates;
    // Groups with nothing obtained are left out, so the result can be shorter than that of
    // GetLeadRecords.
    for (const auto& [group, records] : _groupRecords)
        if (const auto highest = std::find_if(records.rbegin(), records.rend(),
                                              [this](const EstateRecord* each) { return IsObtained(each); });
            highest != records.rend())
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
    // Kept in level order, which the searches for the lead and the gap rely on; a row of an equal
    // level goes behind those already there.
    rows.insert(std::ranges::upper_bound(rows, estate.GetLevel(), {}, LevelOf), &record);
    // Claim raises the same event, so GroupUpgraded also reports a level that fell.
    StatusChanged(estate).Subscribe(
        this, [this, group = estate.Group()] { GroupUpgraded.Raise(group, GetGroupLevel(group)); });
    EstateAdded.Raise(estate);
}

void LevelEstates::Initialize() {
    // Overrides come first, so that a listener to EstateAdded already gets this location's icon
    // and texts. Only their addresses are kept, so the table must outlive their use.
    for (const EstateOverrideData& data : _table.Overrides) _overrides.emplace(data.Estate, &data);
    for (const EstatesTable::Row& row : _table.Records) AddEstate(*row.Record);
}

FormulaFunctions LevelEstates::AddFunctions() {
    // Group names match in any letter case. The level is read at each call, so a formula follows
    // later purchases; a known group without rows gives 0.
    const auto estateLevel = [this](const std::string& name) {
        for (const auto& [groupName, group] : AllEnumEntries<EstateGroup>())
            if (ToLower(std::string(groupName)) == ToLower(name)) return static_cast<float>(GetGroupLevel(group));
        throw Error("'{}' is no EstateGroup", name);
    };
    return {{"estate_level", estateLevel}};
}

LoadingResultType LevelEstatesSaves::Load() {
    // Rows present now are walked, and later ones come through the event, so both get their saved
    // state.
    for (Estate* estate : _estates.GetAll()) Restore(*estate);
    _estates.EstateAdded.Subscribe(this, &LevelEstatesSaves::Restore);
    return LoadingResultType::OK;
}

void LevelEstatesSaves::PerformLocationComplete() {
    using enum EstateGroup;
    // Reset first, or it would wipe the tools' keys again. Only the saved keys change here, not
    // the flags in the catalogue.
    _saveLoad.ResetGroup(SaveGroup::Estates);
    for (const Estate* estate : _estates.GetAll())
        if (const EstateGroup group = estate->Group();
            _estates.IsObtained(*estate) && (group == AXE || group == PICKAXE || group == CROWBAR))
            WriteKey(*estate);
}

// A level past the table may have been marked obtained already, by the saved level above it.
void LevelEstatesSaves::Restore(const Estate& estate) {
    if (_saveLoad.HasKey(estate.Name(), SaveGroup::Estates)) _estates.Restore(estate);
    if (!_estates.IsObtained(estate)) _estates.StatusChanged(estate).Subscribe(this, &LevelEstatesSaves::WriteKey);
}

void LevelEstatesSaves::WriteKey(const Estate& estate) {
    _saveLoad.Save(estate.Name(), true, SaveGroup::Estates);
}

} // namespace greenhold
