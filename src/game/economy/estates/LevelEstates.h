#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/economy/estates/Estate.h"

namespace greenhold {

// The location's catalogue: which estates are obtained, and each group's level and next row. It holds the run's state
// of the estates, which are descriptions only, so that a scene starts from its saves and leaves the assets as they are.
// Owned by the scene's context. Asking for the rows of a group that has none throws, unless said otherwise.
class LevelEstates : public Service, public IInitializable, public IFunctionsProvider, public ITransportProgress {
public:
    explicit LevelEstates(const EstatesTable& table) : _table(table) {}

    bool IsObtained(const Estate& estate) const;
    // Sets it obtained, then raises its `StatusChanged`: again when it was obtained already.
    void Buy(Estate& estate);
    // Sets it not obtained, then raises its `StatusChanged`.
    void Claim(Estate& estate);
    // As a save finds it: without an event.
    void Restore(const Estate& estate) { StatusOf(estate).IsObtained = true; }
    // From `Buy` and `Claim`, also when nothing changed.
    Event<Estate&>& StatusChanged(const Estate& estate) { return StatusOf(estate).StatusChanged; }

    // The record's conditions that are not obtained, in their order.
    std::vector<Estate*> UnmetRequirements(const EstateRecord& record) const;
    // Not yet obtained, and with all of its conditions met.
    bool IsAvailableForBuild(const EstateRecord& record) const;

    // The picture and texts that this location shows an estate with.
    Sprite* Icon(const Estate& estate) const;
    const TextKey& Title(const Estate& estate) const;
    const TextKey& Description(const Estate& estate) const;

    // That of the highest obtained row. An absent group is warned of and gives 0.
    int GetGroupLevel(EstateGroup group) const;
    int TransportPartLevel() const override { return GetGroupLevel(EstateGroup::TRANSPORT_PART); }
    // The row after the highest obtained one, or the last.
    EstateRecord& GetLeadRecord(EstateGroup group) const;
    // The last of the unbroken run of obtained rows; null if the first is not obtained.
    EstateRecord* GetCurrentBuiltRecord(EstateGroup group) const;
    std::vector<EstateRecord*> GetLeadRecords() const;
    std::vector<Estate*> GetLeadObtainedEstates() const;

    bool IsGroupExist(EstateGroup group) const { return _groupRecords.Contains(group); }
    int GetGroupSize(EstateGroup group) const { return static_cast<int>(GetGroupRecords(group).size()); }
    // Null for an absent group.
    Estate* GetGroupBase(EstateGroup group) const;
    // These two are in level order.
    std::vector<Estate*> GetAllGroup(EstateGroup group) const;
    const std::vector<EstateRecord*>& GetGroupRecords(EstateGroup group) const;

    // Null when the catalogue has no such row.
    EstateRecord* GetRecord(std::string_view estateName) const;
    EstateRecord* GetRecord(const Estate& estate) const;
    std::vector<Estate*> GetAll() const;
    std::vector<EstateRecord*> GetAllRecords() const { return _records; }
    // The row must outlive the catalogue's disposal.
    void AddEstate(EstateRecord& record);

    void Initialize() override;
    FormulaFunctions AddFunctions() override;

    // With the group's level, after any of its estates was bought.
    Event<EstateGroup, int> GroupUpgraded;
    Event<Estate&> EstateAdded;

private:
    struct EstateStatus {
        bool IsObtained = false;
        Event<Estate&> StatusChanged;
    };

    EstateStatus& StatusOf(const Estate& estate) { return _statuses[&estate]; }
    bool IsObtained(const EstateRecord* record) const;
    const EstateOverrideData* OverrideOf(const Estate& estate) const;

    const EstatesTable& _table;
    std::vector<EstateRecord*> _records;
    OrderedMap<EstateGroup, std::vector<EstateRecord*>> _groupRecords;
    // Made as an estate is first asked for; a node's place never changes.
    std::unordered_map<const Estate*, EstateStatus> _statuses;
    std::unordered_map<const Estate*, const EstateOverrideData*> _overrides;
};

// Writes an estate's name as a key at the moment it is bought. Owned by the scene's context.
class LevelEstatesSaves : public Service, public ISaveBehaviour, public IPerformLocationComplete {
public:
    LevelEstatesSaves(LevelEstates& estates, ISaveLoad& saveLoad) : _estates(estates), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override {}
    // The tools travel along.
    void PerformLocationComplete() override;

private:
    void Restore(const Estate& estate);
    void WriteKey(const Estate& estate);

    LevelEstates& _estates;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold
