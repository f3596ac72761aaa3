/*
 * Registers both dummies, so that the fixture's spawn descriptions can name them.
 */
#include "CombatFixture.h"

namespace greenhold::battle {

REGISTER(CombatDummy);
REGISTER(SquadDummy);

} // namespace greenhold::battle
