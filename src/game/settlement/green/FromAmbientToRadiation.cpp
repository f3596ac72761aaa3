/*
 * Fades a sound up when a collider on one of the chosen layers enters the volume, and down to
 * silence when one leaves.
 */
#include "game/settlement/green/FromAmbientToRadiation.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace greenhold::settlement {

REGISTER(FromAmbientToRadiation);

void FromAmbientToRadiation::OnTriggerEnter(Collider& other) {
    if (_walkers.Contains(other.Owner().GetLayer())) FadeTo(_defaultRadiationVolume, FadeInSeconds);
}

void FromAmbientToRadiation::OnTriggerExit(Collider& other) {
    if (_walkers.Contains(other.Owner().GetLayer())) FadeTo(0, FadeOutSeconds);
}

// A new fade takes over from one that is still running.
void FromAmbientToRadiation::FadeTo(float volume, float seconds) {
    if (!_radiation) return;
    // Without this, the old tween and the new one would both write the volume.
    Tween::KillAll(_radiation);
    Tween::To(this, _radiation, &AudioSource::Volume, volume, seconds);
}

} // namespace greenhold::settlement
