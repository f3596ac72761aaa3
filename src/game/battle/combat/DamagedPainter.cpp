/*
 * Registers the painter component; there is no other code here.
 */
#include "game/battle/combat/DamagedPainter.h"

namespace greenhold::battle {

REGISTER(DamagedPainter);

} // namespace greenhold::battle
