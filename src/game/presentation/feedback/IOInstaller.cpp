#include "engine/audio/AudioSource.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/utility/ObjectPool.h"
#include "game/presentation/camera/CameraComponents.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "game/presentation/feedback/ButtonFeedback.h"
#include "game/presentation/feedback/FeedbackSaves.h"
#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold {

// Binds what a scene needs to be touched, heard and felt.
class IOInstaller : public Installer {
public:
    void Install(Container& container) override {
        container.Bind<TapTap>();
        container.Bind<PanGestureInput>();
        container.Bind<AndroidVibrations>().WithOrder(VibrationsOrder);
        container.Bind<Feedbacks>(std::cref(*_feedbacksList));
        container.Bind<ObjectPool>();
        container.Bind<AudioFeedbacks>(std::cref(*_audioSettings));
        container.Bind<ButtonFeedback>();
        container.BindInstance(*_events);
        container.Bind<CameraCenter>();
        if (!_saves) return;
        container.Bind<FeedbackSaves>();
        BindSavesExecutionOrder<FeedbackSaves>(container, SavesOrder);
    }

    void Validate() const {
        if (!_events || !_audioSettings || !_feedbacksList)
            throw Error("events, audioSettings and feedbacksList are needed");
    }

private:
    // The switches are loaded before anything else, so that nothing is heard or felt against the player's choice.
    static constexpr int VibrationsOrder = -10001;
    static constexpr int SavesOrder = -10000;

    ButtonEvents* _events = nullptr;
    const AudioSettings* _audioSettings = nullptr;
    const FeedbacksList* _feedbacksList = nullptr;
    bool _saves = false;

    DESCRIBE(IOInstaller, (Installer), _events, _audioSettings, _feedbacksList, _saves);
};

REGISTER(IOInstaller);

// Binds the settlement's camera controller or the audio listener that stands on its own object, for the scene's
// services and components.
class ViewInstaller : public Installer {
public:
    void Install(Container& container) override {
        if (auto* camera = Owner().Get<CameraController>()) container.BindInstance(*camera);
        if (auto* listener = Owner().Get<AudioListener>()) container.BindInstance(*listener);
    }

    void CheckContent() const override {
        if (!Owner().Get<CameraController>() && !Owner().Get<AudioListener>())
            throw Error("its object has neither a camera controller nor an audio listener");
    }

private:
    DESCRIBE(ViewInstaller, (Installer));
};
REGISTER(ViewInstaller);

} // namespace greenhold
