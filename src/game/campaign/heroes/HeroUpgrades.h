#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

class Storages;
class StoragesSaves;

// What it costs to reach a grade, and the caps for each of its levels.
struct HeroGradeInfo {
    int CardsForUpgrade = 0;
    // In crystals.
    int FlameOpalToUpgrade = 0;
    std::vector<int> PriceForLevel;

    DESCRIBE(HeroGradeInfo, (), CardsForUpgrade, FlameOpalToUpgrade, PriceForLevel);
};

struct HeroesUpgradeConfig : Asset {
    std::vector<HeroGradeInfo> HeroGrades;

    DESCRIBE(HeroesUpgradeConfig, (Asset), HeroGrades);
};

// In gems, for one card or one unit.
class ResourcesPrices : public Asset {
public:
    int operator[](HeroRarity rarity) const { return _cards.At(rarity); }
    int operator[](SupplyType type) const { return _supplies.At(type); }

private:
    OrderedMap<HeroRarity, int> _cards;
    OrderedMap<SupplyType, int> _supplies;

    DESCRIBE(ResourcesPrices, (Asset), _cards, _supplies);
};

// Sells cards and supplies for gems. Owned by the settlement's context.
class ResourcesPurchaser : public Service {
public:
    // The storages' saves, where there are any, write what was paid beside what it bought.
    ResourcesPurchaser(Storages& storages, const ResourcesPrices& prices, HeroesStorage& heroes,
                       StoragesSaves* storagesSaves)
        : _storages(storages), _prices(prices), _heroes(heroes), _storagesSaves(storagesSaves) {}

    int GetPrice(HeroRarity rarity, int count) const { return SaturateToInt(std::int64_t{_prices[rarity]} * count); }
    int GetPrice(SupplyType type, int count) const { return SaturateToInt(std::int64_t{_prices[type]} * count); }
    // False, with nothing changed, when the gems do not suffice.
    bool TryPurchase(HeroRarity rarity, HeroName hero, int count);
    bool TryPurchase(SupplyType type, int count);

private:
    bool TryPay(int gems);

    Storages& _storages;
    const ResourcesPrices& _prices;
    HeroesStorage& _heroes;
    StoragesSaves* _storagesSaves;
};

// What a hero lacks for its next grade, and the gems that would buy it.
struct GradeShortfall {
    int Cards = 0;
    int Crystals = 0;
    int Gems = 0;
};

// The rules of raising heroes, which the heroes shop and its badge apply. Owned by the settlement's context.
class HeroUpgradeRules : public Service {
public:
    static constexpr int LevelsPerGrade = 10;

    HeroUpgradeRules(const HeroesUpgradeConfig& config, const HeroesInfoCollection& definitions, HeroesStorage& heroes,
                     Storages& storages, ResourcesPurchaser& purchaser, StoragesSaves* storagesSaves);

    static int LevelCap(int grade) { return LevelsPerGrade * (grade + 1); }
    // For going from this level to the next; 0 past the table.
    int LevelPrice(int level) const;
    bool CanRaiseLevel(const HeroStorageInfo& hero) const;
    bool TryRaiseLevel(const HeroStorageInfo& hero);

    // Null at the top grade.
    const HeroGradeInfo* NextGrade(const HeroStorageInfo& hero) const;
    bool CanRaiseGrade(const HeroStorageInfo& hero) const;
    bool TryRaiseGrade(const HeroStorageInfo& hero);
    GradeShortfall Shortfall(const HeroStorageInfo& hero) const;
    // Cards first, then crystals, each if the gems left suffice. The grade is not raised.
    void BuyShortfall(const HeroStorageInfo& hero);

    bool HasAvailableAction() const;

private:
    const HeroesUpgradeConfig& _config;
    const HeroesInfoCollection& _definitions;
    HeroesStorage& _heroes;
    Storages& _storages;
    ResourcesPurchaser& _purchaser;
    StoragesSaves* _storagesSaves;
};

// A price and what it bought reach the disk together: the hero's records are written at once, and so must the
// storages be, or a kill keeps the level and gives the caps back.
void SavePayment(Storages& storages, StoragesSaves* saves);

} // namespace greenhold
