/*
 * Holds a box's landing point and bounce, and the sound fade that boxes and carriers share.
 */
#include "game/settlement/deliveries/DeliveryBox.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace greenhold::settlement {

REGISTER(DeliveryBox);

Vec3 DeliveryBox::DropPoint() const {
    return _dropPoint.value_or(Owner().Position());
}

void DeliveryBox::PlayBounceAnimation() {
    if (_animator) _animator->SetTrigger(_bounceAnimatorTrigger);
}

Task<> FadeOutSound(Scope* scope, Ref<AudioSource> source) {
    if (source) co_await Tween::To(scope, source, &AudioSource::Volume, 0.f, 0.3f);
    // Checked again, as the source can be destroyed during the 0.3 s fade.
    if (source) source->Stop();
}

} // namespace greenhold::settlement
