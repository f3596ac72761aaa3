#pragma once

#include <deque>

#include "game/economy/estates/LevelEstates.h"

namespace greenhold {

// Lets the storages, the gate and the towers be built on for ever: buying such a group's last row adds a dearer one.
// Owned by the settlement's context, and owns the rows that it adds.
class InfinityEstates : public Service, public IInitializable {
public:
    explicit InfinityEstates(LevelEstates& levelEstates) : _levelEstates(levelEstates) {}

    void Initialize() override;

    // For each group that has gone past the table, the level of its highest row.
    OrderedMap<EstateGroup, int> Levels;
    // After a level was added in play.
    Event<> Changed;

private:
    void OnEstateGroupGraded(EstateGroup group);
    bool IsTheLastLevel(EstateGroup group) const;
    void AddNextLevel(EstateGroup group);
    Estate& AddOverflowEstate(EstateGroup group, int level);
    const ConstructableEstateRecord& GetLastNonInfinityRecord(EstateGroup group) const;

    LevelEstates& _levelEstates;
    std::deque<Estate> _estates;
    std::deque<ConstructableEstateRecord> _records;
};

// Owned by the settlement's context.
class InfinityEstatesSaves : public Service, public ISaveBehaviour {
public:
    InfinityEstatesSaves(InfinityEstates& infinityEstates, ISaveLoad& saveLoad)
        : _infinityEstates(infinityEstates), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    InfinityEstates& _infinityEstates;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold
