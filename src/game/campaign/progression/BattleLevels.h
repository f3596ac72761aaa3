#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Template.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold {

// What the campaign knows of a battle level. The battle's `BattleLevelInfo` adds the road and what stands on it.
struct CampaignLevel : Asset {
    // The figure that stands for the level on the settlement's road; none where the road's own serves.
    virtual Template* MapFigure() const { return nullptr; }

    int BattlePower = 0;
    // The figure shown to the player.
    int BattlePowerUI = 0;

    DESCRIBE(CampaignLevel, (Asset), BattlePower, BattlePowerUI);
};

// The levels past a location's last: loop levels, with an arena fight for every sixth.
struct InfinityArenaLevelsCollection : Asset {
    void Validate() const;

    // Authored for the designers' reference; the campaign goes by its own count.
    int InitialProgression = 0;
    int LevelsToFight = 0;
    std::vector<Deferred<CampaignLevel>> ArenaFightLevels;
    std::vector<Deferred<CampaignLevel>> LoopLevels;

    DESCRIBE(InfinityArenaLevelsCollection, (Asset), InitialProgression, LevelsToFight, ArenaFightLevels, LoopLevels);
};

// One location's levels, in the order of play.
class BattleLevelsCollection : public GenericItemsCollection<Deferred<CampaignLevel>> {
public:
    int LoopLevelsStartLevelIndex() const { return _loopLevelsStartLevel - 1; }
    void Validate() const;
    // For tools that edit the list; the game only reads it.
    void Add(Deferred<CampaignLevel> level) { _items.push_back(std::move(level)); }
    void RemoveAt(int index) { _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(IndexOf(index))); }

    InfinityArenaLevelsCollection* InfinityArenaLevels = nullptr;

private:
    // Throws std::out_of_range, as the indexer does.
    std::size_t IndexOf(int index) const {
        if (index < 0 || index >= Count()) throw std::out_of_range("no level at that index");
        return static_cast<std::size_t>(index);
    }

    int _loopLevelsStartLevel = 1;

    DESCRIBE(BattleLevelsCollection, (GenericItemsCollection<Deferred<CampaignLevel>>), _loopLevelsStartLevel,
             InfinityArenaLevels);
};

struct BattleLevelsGroups : Asset {
    void Validate() const;

    std::vector<BattleLevelsCollection*> Locations;

    DESCRIBE(BattleLevelsGroups, (Asset), Locations);
};

} // namespace greenhold
