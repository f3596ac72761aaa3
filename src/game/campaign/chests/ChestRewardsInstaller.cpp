/*
 * Registers the chest services with a scene's container and ties the chest events to their sounds.
 * Install hands over the two assets and binds the classes that roll, grant and keep track of
 * rewards. ChestFeedbacks listens to the events, so the code that raises them needs no audio.
 */
#include "engine/di/Context.h"
#include "game/campaign/chests/AdditionalCardTutorialMark.h"
#include "game/campaign/chests/ChestEvents.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/presentation/feedback/AudioFeedbacks.h"

namespace greenhold {

REGISTER(ChestEvents);

namespace {

// Sounds the chest screens. Owned by the scene's context.
class ChestFeedbacks : public Service {
public:
    // The handlers hold audio by reference, so it must outlive the subscriptions.
    ChestFeedbacks(ChestEvents& events, AudioFeedbacks& audio) {
        events.ChestDroppedDown.Subscribe(this, [&audio] { audio.Play(AudioFeedbackType::ChestDropDown); });
        events.ChestOpened.Subscribe(this, [&audio] { audio.Play(AudioFeedbackType::ChestOpen); });
        events.CardDropped.Subscribe(this, [&audio] { audio.Play(AudioFeedbackType::ChestCardDrop); });
    }
};

// All that a scene needs to roll, open and grant chests.
class ChestRewardsInstaller : public Installer {
public:
    void Validate() const {
        if (!_configs || !_events) throw Error("configs and events are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_configs);
        container.BindInstance(*_events);
        container.Bind<ChestRewardCreator>();
        container.Bind<ChestRewardsDistributor>();
        container.Bind<ChestRewardsGranter>();
        container.Bind<GecLevelHolder>();
        container.Bind<ChestRewardsTracker>();
        // The tracker starts granting leftovers from its Initialize, and hero grants report the
        // level that GecLevelHolder reads in its own.
        container.BindInitializationAfter<ChestRewardsTracker, GecLevelHolder>();
        // Its work is all in the constructor, so it has to be created even if no other service
        // asks for it.
        container.Bind<ChestFeedbacks>().NonLazy();
        container.Bind<AdditionalCardTutorialMark>().NonLazy();
    }

    ChestRewardConfigs* _configs = nullptr;
    ChestEvents* _events = nullptr;

    DESCRIBE(ChestRewardsInstaller, (Installer), _configs, _events);
};

REGISTER(ChestRewardsInstaller);

} // namespace
} // namespace greenhold
