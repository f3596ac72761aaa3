/*
 * Registers AssetsCollection with the engine; the class holds data alone.
 */
#include "game/battle/road/AssetsCollection.h"

namespace greenhold::battle {

REGISTER(AssetsCollection);

} // namespace greenhold::battle
