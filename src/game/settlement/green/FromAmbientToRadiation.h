#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"

namespace greenhold {
class AudioSource;
}

namespace greenhold::settlement {

// The crackle of the poisoned air: it swells when someone walks into its volume and dies away when they leave. It
// hears only the layers that walk, not the ground and trees that stand in it. The ambient sound is left as it is.
class FromAmbientToRadiation : public Component, public ContactListener {
public:
    static constexpr float FadeInSeconds = 0.6f;
    static constexpr float FadeOutSeconds = 0.4f;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void FadeTo(float volume, float seconds);

    Ref<AudioSource> _ambient;
    Ref<AudioSource> _radiation;
    float _defaultRadiationVolume = 0.75f;
    LayerMask _walkers = LayerMask::Of({"Player"});

    DESCRIBE(FromAmbientToRadiation, (Component), _ambient, _radiation, _defaultRadiationVolume, _walkers);
};

} // namespace greenhold::settlement
