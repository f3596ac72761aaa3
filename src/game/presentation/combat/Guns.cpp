/*
 * Plays and stops the particle effects of shots and guns, and does nothing where no effect is set.
 */
#include "game/presentation/combat/Guns.h"

namespace greenhold {

REGISTER(SimpleProjectile);
REGISTER(Weapon);

void SimpleProjectile::OnEnable() {
    if (_effect) _effect->Play();
}

void SimpleProjectile::Stop() {
    if (!_effect) return;
    _effect->Stop();
    _effect->Clear();
}

void Weapon::PlayMuzzleFlash() {
    if (MuzzleFlash) MuzzleFlash->Play();
}

} // namespace greenhold
