/*
 * Turns a kind of reward and an amount into a full chest entry with its icon and, for cards, the
 * hero's texts, level and grade. Amounts come from the chest's config row and the player's
 * progress, from a script, or from a save, and all of these paths end in CreateHeroReward or
 * CreateCurrency. SimpleChestReward::Of goes the other way and keeps just what an entry can be
 * rebuilt from. Validate holds the config to the rules that the lookups and rolls rely on.
 */
#include "game/campaign/chests/ChestRewards.h"

#include "engine/base/Strings.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/player/Player.h"

namespace greenhold {

REGISTER(ChestRewardOverrideData);
REGISTER(ChestRewardConfigs);

SimpleChestReward SimpleChestReward::Of(const ChestReward& reward) {
    SimpleChestReward simple{reward.RewardType, reward.Value, {}};
    if (reward.Hero) simple.Hero = {reward.Hero->IsNewHero, reward.Hero->Info.Name};
    return simple;
}

void ChestRewardConfigs::Validate() const {
    // The distributor dereferences these without a check.
    if (!CowghoulOverrideData || !SimonOverrideData || !FridayOverrideData)
        throw Error("all three scripted chests are needed");
    if (_items.empty() || _items.front().Rarity != HeroRarity::Rare) throw Error("the first row must be the Rare one");
    for (const ChestRewardConfig& row : _items) {
        // Find returns the first match, so the second of two equal rows gets an address other than
        // its own.
        if (Find(row.Rarity) != &row) throw Error("there are two {} rows", row.Rarity);
        // One of these is picked at random, which needs at least one to pick from.
        if (row.PossibleAdditionalRewards.empty()) throw Error("the {} row has no additional rewards", row.Rarity);
        if (row.Rarity == HeroRarity::Common || row.Rewards.Contains(HeroRarity::Common) ||
            row.PossibleRewards.Contains(HeroRarity::Common))
            throw Error("neither a rolled chest nor a card can be Common");
    }
}

const ChestRewardConfig* ChestRewardConfigs::Find(HeroRarity rarity) const {
    const auto row = std::ranges::find(_items, rarity, &ChestRewardConfig::Rarity);
    return row == _items.end() ? nullptr : &*row;
}

const ChestRewardConfig& ChestRewardConfigs::Of(HeroRarity rarity) const {
    if (const ChestRewardConfig* row = Find(rarity)) return *row;
    throw Error("There is no {} chest", rarity);
}

int ChestRewardCreator::GetValue(const ChestRewardConfig& config, ChestRewardType type) const {
    if (IsHeroCard(type)) return 1;
    if (type == ChestRewardType::Crystal) return config.CrystalsCount;
    // Level 5 at location index 2 gives 5 * 3 * 1000 = 15000 caps, and a multiplier of 1.5 makes
    // that 22500. The product is taken in 64 bits, so that it does not overflow an int.
    const std::int64_t caps = std::int64_t{_player.Level()} * (_progression.CurrentLocationIndex() + 1) * 1000;
    return TruncToInt(static_cast<float>(caps) * config.CapsMultiplier);
}

ChestReward ChestRewardCreator::CreateCurrencyReward(const ChestRewardConfig& config, ChestRewardType type) const {
    return CreateCurrency(type, GetValue(config, type));
}

ChestReward ChestRewardCreator::CreateHeroReward(ChestRewardType type, HeroName hero, int count) const {
    const HeroPresentationInfo info = CreateHeroPresentation(hero);
    return {type, info.HalfIcon, count,
            HeroChestReward{!_heroes.IsUnlocked(hero), info, Localize(_keys[ToRarity(type)])}};
}

HeroPresentationInfo ChestRewardCreator::CreateHeroPresentation(HeroName hero) const {
    const HeroInfo& info = _definitions[hero];
    // Progress is looked up for unlocked heroes only; a locked one shows the default level and
    // grade.
    const HeroStorageInfo progress =
        _heroes.IsUnlocked(hero) ? *_heroes.AllUnlockedHeroes().At(hero) : HeroStorageInfo{};
    return {.Name = hero,
            .NameText = Localize(info.NameKey),
            .Specialization = ReplaceAll(Localize(_keys[info.Specialization]), "{0}", ""),
            .HalfIcon = info.Icons.Half,
            .FullIcon = info.Icons.Full,
            .SkillIcon = info.Icons.SkillIcon,
            .ClassIcons = info.Icons.ClassIcons,
            .SpecializationIcon = _icons[info.Specialization],
            .Level = progress.Level,
            .Grade = progress.Grade};
}

std::vector<ChestReward> ChestRewardCreator::CreateFromOverride(const ChestRewardConfig& config,
                                                                const ChestRewardOverrideData& data) const {
    std::vector<ChestReward> rewards;
    for (const ChestRewardOverrideItem& item : data) {
        // Only ByValue reads the item's own amount. Otherwise a card entry is worth 1 card and a
        // currency what the row gives.
        const int amount = item.ValueType == RewardValueType::ByValue ? item.Value : GetValue(config, item.Type);
        rewards.push_back(item.IsHeroReward() ? CreateHeroReward(item.Type, item.Hero, amount)
                                              : CreateCurrency(item.Type, amount));
    }
    return rewards;
}

// The saved IsNewHero is not used: CreateHeroReward checks the hero afresh, so the flag may differ
// from the saved one.
ChestReward ChestRewardCreator::CreateFromSimple(const SimpleChestReward& saved) const {
    return saved.Hero ? CreateHeroReward(saved.RewardType, saved.Hero->Name, saved.Value)
                      : CreateCurrency(saved.RewardType, saved.Value);
}

ChestReward ChestRewardCreator::CreateCurrency(ChestRewardType type, int amount) const {
    return {type, _icons[ToSupply(type)], amount, {}};
}

} // namespace greenhold
