#include "game/battle/combat/Shooting.h"

namespace greenhold::battle {

REGISTER(Weapon);
REGISTER(EnemiesPickerZone);

} // namespace greenhold::battle
