/*
 * Picks the wheel of fortune's pictures, falling back with a logged warning to the plain picture
 * of the same key.
 */
#include "game/campaign/IconsStorage.h"

#include "engine/base/Log.h"

namespace greenhold {
namespace {

template <class Key>
Sprite* WheelIcon(std::string_view kind, const OrderedMap<Key, Sprite*>& wheel, const OrderedMap<Key, Sprite*>& plain,
                  Key key) {
    // `Find` points at the stored value, so the fallback is for a missing key only. A key that is
    // present with a null sprite gives null, without a warning.
    if (Sprite* const* found = wheel.Find(key)) return *found;
    Log::Warning("Icon for WheelOfFortune{} '{}' not found.", kind, key);
    return plain.At(key);
}

} // namespace

REGISTER(IconsStorage);
REGISTER(LocalizationKeysStorage);

Sprite* IconsStorage::GetWheelOfFortuneSupplyIcon(SupplyType type) const {
    return WheelIcon("Supply", _wheelOfFortuneSupplies, _supplies, type);
}

Sprite* IconsStorage::GetWheelOfFortuneHeroesCardsIcon(HeroRarity rarity) const {
    return WheelIcon("HeroesCards", _wheelOfFortuneHeroesCards, _heroesCards, rarity);
}

Sprite* IconsStorage::GetWheelOfFortuneChestIcon(HeroRarity rarity) const {
    return WheelIcon("ChestIcon", _wheelOfFortuneChests, _chests, rarity);
}

} // namespace greenhold
