/*
 * Applies the rules for raising a hero's level with caps and its grade with cards and crystals,
 * and sells the missing cards or crystals for gems. Each successful payment goes the same way:
 * check, take the price and hand over the goods, then `SavePayment`. The checks change nothing, so
 * they can be asked at any time.
 */
#include "game/campaign/heroes/HeroUpgrades.h"

#include "engine/base/Log.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold {

REGISTER(HeroesUpgradeConfig);
REGISTER(ResourcesPrices);

// Does nothing without saves, or before the storages are loaded, when their contents are not yet
// the player's.
void SavePayment(Storages& storages, StoragesSaves* saves) {
    if (saves && storages.IsLoaded()) saves->OnAppSave();
}

// Payment comes first, so a refusal leaves the cards untouched, and the save comes last, so it
// includes the gems taken.
bool ResourcesPurchaser::TryPurchase(HeroRarity rarity, HeroName hero, int count) {
    if (!TryPay(GetPrice(rarity, count))) return false;
    _heroes.AddCards(hero, count);
    SavePayment(_storages, _storagesSaves);
    return true;
}

bool ResourcesPurchaser::TryPurchase(SupplyType type, int count) {
    if (!TryPay(GetPrice(type, count))) return false;
    _storages[type].PutImmediately(type, count);
    SavePayment(_storages, _storagesSaves);
    return true;
}

bool ResourcesPurchaser::TryPay(int gems) {
    Storage& purse = _storages[SupplyType::Gems];
    // Gems equal to the price are enough.
    if (purse.Count() < gems) return false;
    purse.Remove(gems);
    return true;
}

HeroUpgradeRules::HeroUpgradeRules(const HeroesUpgradeConfig& config, const HeroesInfoCollection& definitions,
                                   HeroesStorage& heroes, Storages& storages, ResourcesPurchaser& purchaser,
                                   StoragesSaves* storagesSaves)
    : _config(config),
      _definitions(definitions),
      _heroes(heroes),
      _storages(storages),
      _purchaser(purchaser),
      _storagesSaves(storagesSaves) {}

// Walks the grades' price lists as if they were one, taking off each list's length. With ten
// prices per grade, level 12 skips the first list and reads entry 2 of the second.
int HeroUpgradeRules::LevelPrice(int level) const {
    for (const HeroGradeInfo& grade : _config.HeroGrades) {
        if (level < std::ssize(grade.PriceForLevel)) return grade.PriceForLevel[level];
        level -= static_cast<int>(grade.PriceForLevel.size());
    }
    return 0;
}

bool HeroUpgradeRules::CanRaiseLevel(const HeroStorageInfo& hero) const {
    // A hero of grade 0 stops at level 10, and one of grade 1 at level 20, however many caps there
    // are.
    return hero.Level < LevelCap(hero.Grade) && _storages[SupplyType::Caps].Count() >= LevelPrice(hero.Level);
}

bool HeroUpgradeRules::TryRaiseLevel(const HeroStorageInfo& hero) {
    if (!CanRaiseLevel(hero)) {
        if (hero.Level < LevelCap(hero.Grade)) Log::Info("Not enough caps!");
        return false;
    }
    // The price is taken before `LevelUp`, since `hero` may be the storage's own record and its
    // level would then give the next price.
    _storages[SupplyType::Caps].Remove(LevelPrice(hero.Level));
    _heroes.LevelUp(hero.Name);
    SavePayment(_storages, _storagesSaves);
    return true;
}

const HeroGradeInfo* HeroUpgradeRules::NextGrade(const HeroStorageInfo& hero) const {
    // Entry g holds the cost of reaching grade g, so with five entries a hero of grade 4 has no
    // next one.
    return hero.Grade + 1 < std::ssize(_config.HeroGrades) ? &_config.HeroGrades[hero.Grade + 1] : nullptr;
}

bool HeroUpgradeRules::CanRaiseGrade(const HeroStorageInfo& hero) const {
    const HeroGradeInfo* next = NextGrade(hero);
    return next && hero.CardsCount >= next->CardsForUpgrade &&
           _storages[SupplyType::DevoCrystal].Count() >= next->FlameOpalToUpgrade;
}

bool HeroUpgradeRules::TryRaiseGrade(const HeroStorageInfo& hero) {
    if (!CanRaiseGrade(hero)) return false;
    // Bound to the config's entry before `GradeUp`, so the crystals removed are those of the grade
    // just reached even if `hero` changes with it.
    const HeroGradeInfo& next = *NextGrade(hero);
    _heroes.GradeUp(hero.Name, next.CardsForUpgrade);
    _storages[SupplyType::DevoCrystal].Remove(next.FlameOpalToUpgrade);
    SavePayment(_storages, _storagesSaves);
    return true;
}

GradeShortfall HeroUpgradeRules::Shortfall(const HeroStorageInfo& hero) const {
    const HeroGradeInfo* next = NextGrade(hero);
    if (!next) return {};
    const int cards = std::max(0, next->CardsForUpgrade - hero.CardsCount);
    const int crystals =
        std::max(0, SaturateToInt(std::int64_t{next->FlameOpalToUpgrade} - _storages[SupplyType::DevoCrystal].Count()));
    // Added in 64 bits, as two saturated prices could overflow an int. Needing 50 cards and 20
    // crystals, with 30 and 25 at hand, leaves 20 cards and 0 crystals: 100 gems at 5 a card.
    const std::int64_t cardsPrice = _purchaser.GetPrice(_definitions[hero.Name].Rarity, cards);
    return {cards, crystals, SaturateToInt(cardsPrice + _purchaser.GetPrice(SupplyType::DevoCrystal, crystals))};
}

void HeroUpgradeRules::BuyShortfall(const HeroStorageInfo& hero) {
    // Both amounts are fixed before the first purchase. The two are paid separately, so the cards
    // may be bought and the crystals refused.
    const GradeShortfall missing = Shortfall(hero);
    if (missing.Cards > 0) _purchaser.TryPurchase(_definitions[hero.Name].Rarity, hero.Name, missing.Cards);
    if (missing.Crystals > 0) _purchaser.TryPurchase(SupplyType::DevoCrystal, missing.Crystals);
}

bool HeroUpgradeRules::HasAvailableAction() const {
    // Counts only what the hero's cards, crystals and caps already cover, not a grade that gems
    // could complete.
    return std::ranges::any_of(_heroes.AllUnlockedHeroes(), [this](const auto& entry) {
        return CanRaiseGrade(*entry.second) || CanRaiseLevel(*entry.second);
    });
}

} // namespace greenhold
