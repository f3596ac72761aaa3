#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/economy/estates/EstateGroup.h"
#include "game/economy/supplies/Storage.h"

namespace greenhold {
class GameTimeService;
class LevelEstates;
} // namespace greenhold

namespace greenhold::settlement {

class PileSupplySpot;
class SupplySpot;

// Better tools get more out of each spot. Bound for the whole game.
struct SuppliesSpotsUpgradesTable : Asset {
    struct UpgradeInfo {
        EstateGroup Reason = EstateGroup::NONE;
        SupplyType Type = SupplyType::Undefined;
        // The capacity at each level of `Reason`, from 0.
        std::vector<int> Values;

        DESCRIBE(UpgradeInfo, (), Reason, Type, Values);
    };

    // Every level that a table of `balance/estates` can give a row's `Reason` needs a capacity.
    void CheckContent() const override;

    std::vector<UpgradeInfo> Upgrades;

    DESCRIBE(SuppliesSpotsUpgradesTable, (Asset), Upgrades);
};

// What lies ready is used up before anything is gathered. Spots come after these, by their own order.
namespace SourceOrder {
inline constexpr int Box = IntMin + 1;
inline constexpr int Pile = IntMin + 100;
inline constexpr int Storage = IntMin + 200;
} // namespace SourceOrder

// Knows every place that supplies can be taken from, ranks them, and lets the spots grow back.
// Owned by the settlement context.
class SuppliesSources : public Service, public IInitializable {
public:
    struct Spot {
        // Empty for storages and boxes.
        std::string Key;
        Ref<ISuppliesSource> Source;
        int Order = 0;
        // 0 for a source that never refills.
        int RespawnTime = 0;
        // In the clock's `ElapsedSeconds`; 0 while no refill is scheduled.
        int NextRechargeTime = 0;
    };

    SuppliesSources(GameTimeService& time, LevelEstates& estates, const SuppliesSpotsUpgradesTable& upgradesTable)
        : _time(time), _estates(estates), _upgradesTable(upgradesTable) {}

    // Each spot and pile of the scene, as it is injected; those that are active as the scene starts count.
    void AddSpot(SupplySpot& spot);
    void AddPile(PileSupplySpot& pile);
    void Initialize() override;
    void Add(ISuppliesSource& source, int order);
    // The sources that hold anything, by order and then nearest first. Throws for a supply that never had a source.
    std::vector<ISuppliesSource*> FindClosestSource(Vec3 position, SupplyType type) const;
    // Of the spots alone, which stay as full as they were.
    void SetCapacityFor(SupplyType type, int capacity);

    // For spots and piles.
    Event<ISuppliesSource&> SpotEmpty;

private:
    friend class SuppliesSpotsSaves;

    void AddFromScene(ISuppliesSource& source, int order, int respawnTime);
    void Recharge();
    void Resize(const SuppliesSpotsUpgradesTable::UpgradeInfo& upgrade, int level);

    std::vector<Ref<SupplySpot>> _injectedSpots;
    std::vector<Ref<PileSupplySpot>> _injectedPiles;
    OrderedMap<SupplyType, std::vector<Spot>> _spots;
    GameTimeService& _time;
    LevelEstates& _estates;
    const SuppliesSpotsUpgradesTable& _upgradesTable;
};

// Writes a spot's or pile's charges under its name whenever they change. Owned by the settlement context.
class SuppliesSpotsSaves : public Service, public ISaveBehaviour {
public:
    struct SpotSaveData {
        int Charges = 0;
        int NextRechargeTime = 0;

        DESCRIBE(SpotSaveData, (), Charges, NextRechargeTime);
    };

    SuppliesSpotsSaves(SuppliesSources& sources, ISaveLoad& saveLoad) : _sources(sources), _saveLoad(saveLoad) {}

    LoadingResultType Load() override;
    void OnAppSave() override {}

private:
    void Restore(SuppliesSources::Spot& entry);
    void SaveSpot(ISuppliesSource& spot);
    void SavePile(ISuppliesSource& pile);

    SuppliesSources& _sources;
    ISaveLoad& _saveLoad;
};

} // namespace greenhold::settlement
