#pragma once

#include <optional>

#include "game/campaign/chests/ChestRewardType.h"
#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold {

class BattleLevelsProgression;
class HeroesStorage;
class IconsStorage;
class LocalizationKeysStorage;
class Player;

// What an entry of hero cards has beyond its count.
struct HeroChestReward {
    // As of the roll: an earlier entry of the same chest may unlock the hero first.
    bool IsNewHero = false;
    HeroPresentationInfo Info;
    // Localized.
    std::string Rarity;
};

// One entry of a chest.
struct ChestReward {
    ChestRewardType RewardType = ChestRewardType::Cap;
    Sprite* Icon = nullptr;
    int Value = 0;
    std::optional<HeroChestReward> Hero;
};

struct SimpleHeroChestReward {
    bool IsNewHero = false;
    HeroName Name = HeroName::Default;

    DESCRIBE(SimpleHeroChestReward, (), IsNewHero, Name);
};

// An entry as it is saved.
struct SimpleChestReward {
    static SimpleChestReward Of(const ChestReward& reward);

    ChestRewardType RewardType = ChestRewardType::Cap;
    int Value = 0;
    std::optional<SimpleHeroChestReward> Hero;

    DESCRIBE(SimpleChestReward, (), RewardType, Value, Hero);
};

struct ChestRewardConfig {
    HeroRarity Rarity = HeroRarity::Rare;
    // In gems.
    int Price = 0;
    float CapsMultiplier = 0;
    int CrystalsCount = 0;
    // Cards by their rarity.
    OrderedMap<HeroRarity, int> Rewards;
    // The first pair is the bonus card's rarity and its chance in percent.
    OrderedMap<HeroRarity, int> PossibleRewards;
    std::vector<ChestRewardType> PossibleAdditionalRewards;

    DESCRIBE(ChestRewardConfig, (), Rarity, Price, CapsMultiplier, CrystalsCount, Rewards, PossibleRewards,
             PossibleAdditionalRewards);
};

enum class RewardValueType { Default, ByValue };
DESCRIBE_ENUM(RewardValueType, Default, ByValue);

struct ChestRewardOverrideItem {
    bool IsHeroReward() const { return IsHeroCard(Type); }

    ChestRewardType Type = ChestRewardType::Cap;
    HeroName Hero = HeroName::Default;
    RewardValueType ValueType = RewardValueType::Default;
    int Value = 0;

    DESCRIBE(ChestRewardOverrideItem, (), Type, Hero, ValueType, Value);
};

// A scripted chest: its exact contents, in the order of display.
struct ChestRewardOverrideData : GenericItemsCollection<ChestRewardOverrideItem> {
    bool OverrideAdditional = false;
    ChestRewardOverrideItem Additional;

    DESCRIBE(ChestRewardOverrideData, (GenericItemsCollection<ChestRewardOverrideItem>), OverrideAdditional,
             Additional);
};

// One row for each rarity of chest, Rare first, and the chests that bring three heroes on schedule.
struct ChestRewardConfigs : GenericItemsCollection<ChestRewardConfig> {
    void Validate() const;
    const ChestRewardConfig* Find(HeroRarity rarity) const;
    // Throws for a rarity without a row.
    const ChestRewardConfig& Of(HeroRarity rarity) const;

    ChestRewardOverrideData* CowghoulOverrideData = nullptr;
    ChestRewardOverrideData* SimonOverrideData = nullptr;
    ChestRewardOverrideData* FridayOverrideData = nullptr;

    DESCRIBE(ChestRewardConfigs, (GenericItemsCollection<ChestRewardConfig>), CowghoulOverrideData, SimonOverrideData,
             FridayOverrideData);
};

// Gives entries their amounts, pictures and texts. It draws nothing at random. Owned by the scene's context.
class ChestRewardCreator {
public:
    ChestRewardCreator(const IconsStorage& icons, const BattleLevelsProgression& progression,
                       const HeroesInfoCollection& definitions, const LocalizationKeysStorage& keys,
                       const HeroesStorage& heroes, const Player& player)
        : _icons(icons),
          _progression(progression),
          _definitions(definitions),
          _keys(keys),
          _heroes(heroes),
          _player(player) {}

    int GetValue(const ChestRewardConfig& config, ChestRewardType type) const;
    ChestReward CreateCurrencyReward(const ChestRewardConfig& config, ChestRewardType type) const;
    // New if the hero is locked now.
    ChestReward CreateHeroReward(ChestRewardType type, HeroName hero, int count) const;
    HeroPresentationInfo CreateHeroPresentation(HeroName hero) const;
    std::vector<ChestReward> CreateFromOverride(const ChestRewardConfig& config,
                                                const ChestRewardOverrideData& data) const;
    ChestReward CreateFromSimple(const SimpleChestReward& saved) const;

private:
    ChestReward CreateCurrency(ChestRewardType type, int amount) const;

    const IconsStorage& _icons;
    const BattleLevelsProgression& _progression;
    const HeroesInfoCollection& _definitions;
    const LocalizationKeysStorage& _keys;
    const HeroesStorage& _heroes;
    const Player& _player;
};

} // namespace greenhold
