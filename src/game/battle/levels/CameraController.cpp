#include "game/battle/levels/CameraController.h"

namespace greenhold::battle {

REGISTER(CameraController);

} // namespace greenhold::battle
