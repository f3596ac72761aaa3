/*
 * Registers the component, whose methods are all inline in its header.
 */
#include "game/battle/squad/InputHandler.h"

namespace greenhold::battle {

REGISTER(InputHandler);

} // namespace greenhold::battle
