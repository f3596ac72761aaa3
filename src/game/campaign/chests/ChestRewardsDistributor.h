#pragma once

#include "engine/di/Lifecycle.h"
#include "game/campaign/chests/ChestRewards.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {

// What the rules against bad luck go by.
struct OpenedChestsHistory {
    using Counts = OrderedMap<HeroRarity, int>;
    static Counts Zeroes() { return {{HeroRarity::Rare, 0}, {HeroRarity::Epic, 0}, {HeroRarity::Legendary, 0}}; }

    // By the chest's rarity.
    Counts OpenedChestsCount = Zeroes();
    Counts PossibleRewardReceived = Zeroes();
    // Entries, by their cards' rarity.
    Counts CardsReceived = Zeroes();
    Counts ReceivedNewHeroes = Zeroes();

    DESCRIBE(OpenedChestsHistory, (), OpenedChestsCount, PossibleRewardReceived, CardsReceived, ReceivedNewHeroes);
};

// Rolls the contents of every chest, and grants nothing. Cards of a rarity that has no hero to give are left out.
// Owned by the scene's context.
class ChestRewardsDistributor : public Service, public IInitializable {
public:
    ChestRewardsDistributor(const ChestRewardConfigs& configs, const ChestRewardCreator& creator,
                            const IconsStorage& icons, const HeroesInfoCollection& definitions,
                            const HeroesStorage& heroes, const BattleLevelsProgression& progression, ISaveLoad& saves)
        : _configs(configs),
          _creator(creator),
          _icons(icons),
          _definitions(definitions),
          _heroes(heroes),
          _progression(progression),
          _saves(saves) {}

    // A scene without triggers unlocks no hero by its conditions.
    void Inject(IObserversState* triggers) { _triggers = triggers; }
    void Initialize() override;

    // These two count in the history.
    std::vector<ChestReward> GetRewards(HeroRarity rarity);
    std::vector<ChestReward> GetHeroCardsReward(HeroRarity rarity, int count);
    std::optional<ChestReward> GetAdditionalReward(HeroRarity rarity);

    std::vector<ChestReward> GetRewardsPreview(HeroRarity rarity) const;
    // The same, with the pictures of the rarities' cards.
    std::vector<ChestReward> GetRewardsPreviews(HeroRarity rarity) const;
    // Its value is the chance in percent.
    ChestReward GetPossibleRewardPreview(HeroRarity rarity) const;
    ChestReward CreateFromSimple(const SimpleChestReward& saved) const { return _creator.CreateFromSimple(saved); }
    const OpenedChestsHistory& History() const { return _history; }

private:
    bool IsCowghoulDue(HeroRarity chest) const;
    std::vector<ChestReward> GetScriptedRewards(HeroRarity rarity, const ChestRewardOverrideData& data);
    void AddCountedCards(std::vector<ChestReward>& rewards, HeroRarity rarity, int count);
    std::optional<ChestReward> CreateCardReward(HeroRarity rarity, int count);
    bool CanGetNewHeroCardReward(HeroRarity rarity);
    std::optional<ChestReward> TryGetPossibleReward(const ChestRewardConfig& config);
    bool CanGetPossibleCardReward(HeroRarity chest, int chance);
    void SaveHistory() const;

    const ChestRewardConfigs& _configs;
    const ChestRewardCreator& _creator;
    const IconsStorage& _icons;
    const HeroesInfoCollection& _definitions;
    const HeroesStorage& _heroes;
    const BattleLevelsProgression& _progression;
    ISaveLoad& _saves;
    IObserversState* _triggers = nullptr;
    OpenedChestsHistory _history;
};

} // namespace greenhold
