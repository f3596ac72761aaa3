/*
 * Registers the asset type whose data and lookup the header holds.
 */
#include "game/core/utility/IconsInfosCollection.h"

namespace greenhold {

REGISTER(IconsInfosCollection);

} // namespace greenhold
