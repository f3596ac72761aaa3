/*
 * Refuses settings in which a supply lacks its item or an icon; walking the enum instead of the
 * map also catches supplies with no entry.
 */
#include "game/economy/supplies/SuppliesSettings.h"

namespace greenhold {

REGISTER(SuppliesSettings);

void SuppliesSettings::Validate() const {
    for (const SupplyType type : EnumValues<SupplyType>) {
        const SupplyData* data = _supplies.Find(type);
        const bool isWhole =
            data && data->Prefab && data->Icon && data->ImprovedIcon && data->BunchIconSmall && data->BunchIconLarge;
        // CollectablePrefab may stay empty.
        if (type != SupplyType::Undefined && !isWhole) throw Error("{} needs its item and its four icons", type);
    }
}

} // namespace greenhold
