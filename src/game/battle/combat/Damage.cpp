/*
 * Builds each layer mask from a layer looked up by name on every call.
 */
#include "game/battle/combat/Damage.h"

namespace greenhold::battle::Layers {

LayerMask EnemyMask() {
    return LayerMask::Of(Layer::Named("Enemy"));
}

LayerMask HeroMask() {
    return LayerMask::Of(Layer::Named("Player"));
}

} // namespace greenhold::battle::Layers
