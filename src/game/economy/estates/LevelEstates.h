#pragma once

#include <string_view>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "game/core/formulas/Calculator.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/economy/estates/Estate.h"

namespace greenhold {

// The location's catalogue: which estates are obtained, and each group's level and next row.
// Owned by the scene's context. Asking for the rows of a group that has none throws, unless said otherwise.
class LevelEstates : public Service,
                     public IInitializable,
                     public ILateDisposable,
                     public IFunctionsProvider,
                     public ITransportProgress {
public:
    explicit LevelEstates(const EstatesTable& table) : _table(table) {}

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
    // Late, because the last save still reads the levels.
    void LateDispose() override;
    FormulaFunctions AddFunctions() override;

    // With the group's level, after any of its estates was bought.
    Event<EstateGroup, int> GroupUpgraded;
    Event<Estate&> EstateAdded;

private:
    const EstatesTable& _table;
    std::vector<EstateRecord*> _records;
    OrderedMap<EstateGroup, std::vector<EstateRecord*>> _groupRecords;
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
    void Restore(Estate& estate);
    void WriteKey(const Estate& estate);

    LevelEstates& _estates;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold
