#include "engine/async/Waits.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

// Starts the comics' music once the part of the comics that it waits for is on screen. Owned by its scene.
class IntroComicsMusicActivator : public Component {
    void OnStart() override { PlayWhenActive(); }

    Task<> PlayWhenActive() {
        co_await Until([this] { return _activationTrigger && _activationTrigger->IsActiveInHierarchy(); });
        _music->Play();
    }

    void Validate() const {
        if (!_music || !_activationTrigger) throw Error("The music and the object that starts it are needed");
    }

    Ref<AudioSource> _music;
    Ref<Object> _activationTrigger;

    DESCRIBE(IntroComicsMusicActivator, (Component), _music, _activationTrigger);
};

REGISTER(IntroComicsMusicActivator);

} // namespace
} // namespace greenhold
