/*
 * Maps the campaign's enums to pictures and to localization keys. The type of the key picks the
 * table, so a caller can write `icons[type]` for several kinds of things. The wheel of fortune has
 * tables of its own, backed by the plain ones.
 */
#pragma once

#include "engine/ui/Sprite.h"
#include "game/campaign/chests/ChestRewardType.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/core/localization/LocalizationStrings.h"

namespace greenhold {

// A value added here also belongs in the description below and needs an entry in `_gameOverTasks`,
// or its lookup throws.
enum class GameOverTaskType { UpgradeHero, AcquireCards, SquadFormation };
DESCRIBE_ENUM(GameOverTaskType, UpgradeHero, AcquireCards, SquadFormation);

// The pictures of the campaign's kinds of things. A missing one throws.
class IconsStorage : public Asset {
public:
    Sprite* operator[](HeroSpecialization specialization) const { return _specializations.At(specialization); }
    Sprite* operator[](ChestRewardType type) const { return _chestRewards.At(type); }
    Sprite* operator[](SupplyType type) const { return _supplies.At(type); }
    Sprite* operator[](EnemyPowerType type) const { return _enemies.At(type); }
    Sprite* operator[](GameOverTaskType type) const { return _gameOverTasks.At(type); }
    // Rarity is the key of both cards and chests, which one `operator[]` could not tell apart,
    // hence the named getters.
    Sprite* GetRarityCard(HeroRarity rarity) const { return _heroesCards.At(rarity); }
    Sprite* GetChest(HeroRarity rarity) const { return _chests.At(rarity); }

    // These warn of a missing picture and give the plain one.
    Sprite* GetWheelOfFortuneSupplyIcon(SupplyType type) const;
    Sprite* GetWheelOfFortuneHeroesCardsIcon(HeroRarity rarity) const;
    Sprite* GetWheelOfFortuneChestIcon(HeroRarity rarity) const;

private:
    template <class Key>
    using Icons = OrderedMap<Key, Sprite*>;

    Icons<HeroSpecialization> _specializations;
    Icons<ChestRewardType> _chestRewards;
    Icons<SupplyType> _supplies;
    Icons<EnemyPowerType> _enemies;
    Icons<HeroRarity> _heroesCards;
    Icons<HeroRarity> _chests;
    Icons<GameOverTaskType> _gameOverTasks;
    // These three may have gaps. A key missing here is looked up in `_supplies`, `_heroesCards` or
    // `_chests`, and throws if it is missing there too.
    Icons<SupplyType> _wheelOfFortuneSupplies;
    Icons<HeroRarity> _wheelOfFortuneHeroesCards;
    Icons<HeroRarity> _wheelOfFortuneChests;

    DESCRIBE(IconsStorage, (Asset), _specializations, _chestRewards, _supplies, _enemies, _heroesCards, _chests,
             _gameOverTasks, _wheelOfFortuneSupplies, _wheelOfFortuneHeroesCards, _wheelOfFortuneChests);
};

// Gives the key of a text, not the translated text. Rarity has a single table here, so
// `operator[]` is enough for it; a value without an entry throws.
class LocalizationKeysStorage : public Asset {
public:
    const TextKey& operator[](HeroRarity rarity) const { return _rarity.At(rarity); }
    const TextKey& operator[](HeroSpecialization specialization) const { return _specializations.At(specialization); }

private:
    OrderedMap<HeroRarity, TextKey> _rarity;
    OrderedMap<HeroSpecialization, TextKey> _specializations;

    DESCRIBE(LocalizationKeysStorage, (Asset), _rarity, _specializations);
};

} // namespace greenhold
