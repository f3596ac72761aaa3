/*
 * Sorts chest entries into currencies and hero cards, and converts them to supplies, and to hero
 * rarities and back.
 */
#pragma once

#include "game/campaign/heroes/HeroName.h"
#include "game/economy/supplies/SupplyType.h"

namespace greenhold {

// The order matters: IsHeroCard takes whatever follows Crystal for a card, and rolled chests are
// sorted by it.
enum class ChestRewardType { Cap, Crystal, RareCard, EpicCard, LegendaryCard };
DESCRIBE_ENUM(ChestRewardType, Cap, Crystal, RareCard, EpicCard, LegendaryCard);

constexpr bool IsHeroCard(ChestRewardType type) {
    return type > ChestRewardType::Crystal;
}
constexpr bool IsCurrency(ChestRewardType type) {
    return !IsHeroCard(type);
}
constexpr SupplyType ToSupply(ChestRewardType type) {
    return type == ChestRewardType::Crystal ? SupplyType::DevoCrystal : SupplyType::Caps;
}

// Meant for cards: a currency would come out as Rare.
constexpr HeroRarity ToRarity(ChestRewardType type) {
    if (type == ChestRewardType::LegendaryCard) return HeroRarity::Legendary;
    return type == ChestRewardType::EpicCard ? HeroRarity::Epic : HeroRarity::Rare;
}

constexpr ChestRewardType ToChestReward(HeroRarity rarity) {
    if (rarity == HeroRarity::Legendary) return ChestRewardType::LegendaryCard;
    return rarity == HeroRarity::Epic ? ChestRewardType::EpicCard : ChestRewardType::RareCard;
}

} // namespace greenhold
