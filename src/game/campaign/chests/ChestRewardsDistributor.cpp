/*
 * Decides what a chest holds, drawing heroes and bonus cards under limits that keep luck within
 * bounds. GetRewards tries the scripted chests first and otherwise builds caps, crystals, counted
 * cards and perhaps a bonus from the config row. The luck checks read the counters in _history as
 * they stood before the current draw, so counting has to come after checking. Initialize must run
 * first, as it loads that history and seeds the random numbers. The previews draw nothing and
 * leave the history alone.
 */
#include "game/campaign/chests/ChestRewardsDistributor.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/storage/SaveStore.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"

namespace greenhold {
namespace {

using enum HeroRarity;

constexpr std::string_view HistoryKey = "OpenedChestsHistory";
constexpr int CowghoulLevelIndex = 3;
constexpr int SimonLevelIndex = 11;
// One new hero comes in each run of this many card entries.
constexpr int NewHeroPeriod = 5;
// Tried on the entries of a run before its last, which needs no luck.
constexpr float EarlyNewHeroChance = 0.2f;

std::pair<HeroRarity, int> BonusOf(const ChestRewardConfig& config) {
    if (config.PossibleRewards.empty()) return {Rare, 0};
    return *config.PossibleRewards.begin();
}

} // namespace

void ChestRewardsDistributor::Initialize() {
    _history = _saves.Load(HistoryKey, OpenedChestsHistory{});
    // Every draw of the game from here on, not only the chests', follows from the millisecond of the local clock.
    const auto millisecond = Time::LocalNow().time_since_epoch() % std::chrono::seconds(1);
    Random::Seed(static_cast<std::uint64_t>(millisecond.count()));
}

std::vector<ChestReward> ChestRewardsDistributor::GetRewards(HeroRarity rarity) {
    if (IsCowghoulDue(rarity)) return GetScriptedRewards(Rare, *_configs.CowghoulOverrideData);
    // Unless Cowghoul is due, a chest of whatever rarity on this level becomes this script and
    // counts as Rare, until Simon is unlocked.
    if (_progression.CurrentLevelIndex() == SimonLevelIndex && !_heroes.IsUnlocked(HeroName::Simon))
        return GetScriptedRewards(Rare, *_configs.SimonOverrideData);
    if (rarity == Epic && !_heroes.IsUnlocked(HeroName::Friday))
        return GetScriptedRewards(Epic, *_configs.FridayOverrideData);

    const ChestRewardConfig& config = _configs.Of(rarity);
    std::vector rewards{_creator.CreateCurrencyReward(config, ChestRewardType::Cap),
                        _creator.CreateCurrencyReward(config, ChestRewardType::Crystal)};
    for (const auto& [cardRarity, count] : config.Rewards) AddCountedCards(rewards, cardRarity, count);
    if (auto bonus = TryGetPossibleReward(config)) rewards.push_back(std::move(*bonus));
    SaveHistory();
    // An Epic entry followed by a Rare bonus comes out Rare first. Being stable, the sort keeps a
    // bonus behind the counted cards of its own type.
    std::ranges::stable_sort(rewards, {}, &ChestReward::RewardType);
    return rewards;
}

std::vector<ChestReward> ChestRewardsDistributor::GetHeroCardsReward(HeroRarity rarity, int count) {
    std::vector<ChestReward> rewards;
    AddCountedCards(rewards, rarity, count);
    SaveHistory();
    return rewards;
}

std::optional<ChestReward> ChestRewardsDistributor::GetAdditionalReward(HeroRarity rarity) {
    // GetRewards counts the chest it rolls, so below CowghoulLevelIndex he is due here only if
    // this is asked before the first Rare chest is counted.
    if (const auto& script = *_configs.CowghoulOverrideData; IsCowghoulDue(rarity) && script.OverrideAdditional)
        return _creator.CreateHeroReward(script.Additional.Type, script.Additional.Hero, 1);

    const ChestRewardConfig& config = _configs.Of(rarity);
    const ChestRewardType type = Random::Pick(config.PossibleAdditionalRewards);
    if (IsCurrency(type)) return _creator.CreateCurrencyReward(config, type);
    return CreateCardReward(ToRarity(type), 1);
}

std::vector<ChestReward> ChestRewardsDistributor::GetRewardsPreview(HeroRarity rarity) const {
    const ChestRewardConfig& config = _configs.Of(rarity);
    std::vector rewards{_creator.CreateCurrencyReward(config, ChestRewardType::Cap)};
    // These entries have a card type but no Hero, as none is drawn, so IsHeroCard does not promise
    // one here.
    for (const auto& [cardRarity, count] : config.Rewards)
        rewards.push_back({ToChestReward(cardRarity), _icons[ToChestReward(cardRarity)], count, {}});
    rewards.push_back(_creator.CreateCurrencyReward(config, ChestRewardType::Crystal));
    return rewards;
}

std::vector<ChestReward> ChestRewardsDistributor::GetRewardsPreviews(HeroRarity rarity) const {
    std::vector<ChestReward> rewards = GetRewardsPreview(rarity);
    for (ChestReward& reward : rewards)
        if (IsHeroCard(reward.RewardType)) reward.Icon = _icons.GetRarityCard(ToRarity(reward.RewardType));
    return rewards;
}

ChestReward ChestRewardsDistributor::GetPossibleRewardPreview(HeroRarity rarity) const {
    const auto [cardRarity, chance] = BonusOf(_configs.Of(rarity));
    return {ToChestReward(cardRarity), _icons[ToChestReward(cardRarity)], chance, {}};
}

// He comes with the third level's chest, or with the first Rare chest before it: a newcomer's first chest is to hold
// a hero they do not have, and before the third level no other is there to be found.
bool ChestRewardsDistributor::IsCowghoulDue(HeroRarity chest) const {
    if (chest != Rare || _heroes.IsUnlocked(HeroName::Cowghoul)) return false;
    const int* opened = _history.OpenedChestsCount.Find(Rare);
    return _progression.CurrentLevelIndex() >= CowghoulLevelIndex || !opened || *opened == 0;
}

// A script counts as one card entry and one new hero of the chest's rarity, whatever it lists.
// From zero counts that leaves 1 and 1, and as 1 > 1 / 5, the next new hero by roll waits until
// five entries are counted, provided a hero of that rarity is unlocked.
std::vector<ChestReward> ChestRewardsDistributor::GetScriptedRewards(HeroRarity rarity,
                                                                     const ChestRewardOverrideData& data) {
    ++_history.CardsReceived[rarity];
    ++_history.OpenedChestsCount[rarity];
    ++_history.ReceivedNewHeroes[rarity];
    SaveHistory();
    return _creator.CreateFromOverride(_configs.Of(rarity), data);
}

void ChestRewardsDistributor::AddCountedCards(std::vector<ChestReward>& rewards, HeroRarity rarity, int count) {
    std::optional<ChestReward> cards = CreateCardReward(rarity, count);
    if (!cards) return;
    ++_history.CardsReceived[rarity];
    if (cards->Hero->IsNewHero) {
        Log::Info("new");
        ++_history.ReceivedNewHeroes[rarity];
    }
    rewards.push_back(std::move(*cards));
}

std::optional<ChestReward> ChestRewardsDistributor::CreateCardReward(HeroRarity rarity, int count) {
    std::vector<HeroName> candidates;
    for (const auto& [name, _] : _heroes.LockedHeroes(rarity))
        if (UnlockHeroesConditions::AvailableToUnlock(_definitions[name], _progression, _triggers))
            candidates.push_back(name);
    // The luck check runs only if there is a new hero to give. With no unlocked hero of the rarity
    // it says yes, so the locked candidates are not thrown away for an empty list.
    if (candidates.empty() || !CanGetNewHeroCardReward(rarity)) {
        candidates.clear();
        for (const auto& [name, _] : _heroes.UnlockedHeroes(rarity)) candidates.push_back(name);
    }
    if (candidates.empty()) {
        Log::Warning("There is no {} hero to give cards of", rarity);
        return std::nullopt;
    }
    return _creator.CreateHeroReward(ToChestReward(rarity), Random::Pick(candidates), count);
}

bool ChestRewardsDistributor::CanGetNewHeroCardReward(HeroRarity rarity) {
    if (_heroes.UnlockedHeroes(rarity).empty()) return true;
    const int entries = _history.CardsReceived[rarity];
    // With 1 new hero in 3 entries, 1 > 3 / 5 = 0 refuses another. At 5 entries 1 > 1 fails and
    // the draw is open again. With none in 4 entries, the fifth is certain to be new.
    if (_history.ReceivedNewHeroes[rarity] > entries / NewHeroPeriod) return false;
    return entries % NewHeroPeriod == NewHeroPeriod - 1 || Random::Value() <= EarlyNewHeroChance;
}

std::optional<ChestReward> ChestRewardsDistributor::TryGetPossibleReward(const ChestRewardConfig& config) {
    const auto [cardRarity, chance] = BonusOf(config);
    const bool isDue = CanGetPossibleCardReward(config.Rarity, chance);
    ++_history.OpenedChestsCount[config.Rarity];
    std::optional<ChestReward> bonus = isDue ? CreateCardReward(cardRarity, 1) : std::nullopt;
    // The bonus card stays out of CardsReceived and ReceivedNewHeroes, so it does not move the run
    // of new heroes.
    if (bonus) ++_history.PossibleRewardReceived[config.Rarity];
    return bonus;
}

bool ChestRewardsDistributor::CanGetPossibleCardReward(HeroRarity chest, int chance) {
    // The number of chests that should bring one bonus: 25 percent gives 4, and 30 gives 3.33,
    // rounded up to 4. A chance of 0 has no such number and must not be divided by, hence IntMax.
    const int period = chance > 0 ? CeilToInt(100.f / static_cast<float>(chance)) : IntMax;
    const int opened = _history.OpenedChestsCount[chest];
    // With a period of 4, a bonus from the first chest bars the next three. Had none come, the
    // fourth chest, with 3 opened before it, passes without luck.
    if (_history.PossibleRewardReceived[chest] > opened / period) return false;
    return opened % period == period - 1 || Random::Range(0, 101) <= chance;
}

void ChestRewardsDistributor::SaveHistory() const {
    _saves.Save(HistoryKey, _history);
}

} // namespace greenhold
