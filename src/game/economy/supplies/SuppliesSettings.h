/*
 * Maps each supply to its item template and sprites, for the code that shows supplies. The getters
 * all go through operator[], so they need an entry for the type they are asked for; Validate
 * demands one for each supply but Undefined.
 */
#pragma once

#include "engine/base/Curve.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/economy/supplies/SupplyType.h"
#include "game/economy/supplies/SupplyView.h"

namespace greenhold {

struct SupplyData {
    // SuppliesFactory fills its pool for the supply with copies of this.
    TemplateOf<SupplyView> Prefab;
    // SuppliesBlock shows this one beside an amount.
    Sprite* Icon = nullptr;
    Sprite* ImprovedIcon = nullptr;
    // The tappable item of a supply that is dropped in the world.
    Template* CollectablePrefab = nullptr;
    Sprite* BunchIconSmall = nullptr;
    Sprite* BunchIconLarge = nullptr;

    DESCRIBE(SupplyData, (), Prefab, Icon, ImprovedIcon, CollectablePrefab, BunchIconSmall, BunchIconLarge);
};

// How each supply looks. Bound for the whole game.
class SuppliesSettings : public Asset {
public:
    const SupplyData& operator[](SupplyType type) const { return _supplies.At(type); }
    Sprite* GetIcon(SupplyType type) const { return (*this)[type].Icon; }
    Sprite* GetImprovedIcon(SupplyType type) const { return (*this)[type].ImprovedIcon; }
    TemplateOf<SupplyView> GetPrefab(SupplyType type) const { return (*this)[type].Prefab; }
    // May be null, since Validate doesn't ask for this template; callers have to check.
    Template* GetCollectablePrefab(SupplyType type) const { return (*this)[type].CollectablePrefab; }

    void Validate() const;

    Curve MergeMultiplierCurve;
    float GemExpireTime = 0;

private:
    OrderedMap<SupplyType, SupplyData> _supplies;

    DESCRIBE(SuppliesSettings, (Asset), _supplies, MergeMultiplierCurve, GemExpireTime);
};

} // namespace greenhold
