/*
 * Wires the doctor, his saved count, the accelerator and their settings into the settlement's
 * container. A small service beside them turns their events into entries of the notification list:
 * the doctor's entry lasts from his arrival until he leaves or a group hurry starts, which puts a
 * countdown in its place.
 */
#include "engine/di/Context.h"
#include "game/settlement/acceleration/AccelerationsSettings.h"
#include "game/settlement/acceleration/DrAlbert.h"
#include "game/settlement/acceleration/SurvivorsAccelerator.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold::settlement {
namespace {

// Shows the doctor's visit and the drink's countdown among the notifications. Owned by the settlement context.
class AccelerationNotifications : public Service {
public:
    AccelerationNotifications(DrAlbert& doctor, SurvivorsAccelerator& accelerator, InGameNotifications& list) {
        using Type = InGameNotificationType;
        // Current() is not null here, because DrAlbert sets it before it raises StartArrive.
        doctor.StartArrive.Subscribe(this, [&] { list.AddNotification(Type::DrAlbert, doctor.Current()->Owner()); });
        doctor.StartsWalkAway.Subscribe(this, [&] { list.RemoveAllWithType(Type::DrAlbert); });
        // Also raised when a new scene restores a running hurry, so the countdown comes back with
        // the seconds that remain.
        accelerator.GroupAccelerated.Subscribe(this, [&](int seconds) {
            list.RemoveAllWithType(Type::DrAlbert);
            list.AddNotification(Type::ZiveRaziTimer, {}, static_cast<float>(seconds));
        });
    }
};

class AccelerationsInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("settings are needed");
    }
    void CheckContent() const override { Owner().Require<DrAlbertSpawnPoints>(); }

private:
    void Install(Container& container) override {
        container.Bind<DrAlbert>(std::ref(Owner().Require<DrAlbertSpawnPoints>()));
        container.Bind<DrAlbertSaveBehaviour>();
        // After everything that spawns survivors.
        container.Bind<SurvivorsAccelerator>().WithOrder(IntMax - 100);
        container.BindInstance(*_settings);
        // The type is local to this file, so no other class can ask for it; without NonLazy
        // nothing would create it and subscribe it.
        container.Bind<AccelerationNotifications>().NonLazy();
    }

    AccelerationsSettings* _settings = nullptr;

    DESCRIBE(AccelerationsInstaller, (Installer), _settings);
};

REGISTER(AccelerationsInstaller);

} // namespace

REGISTER(AccelerationsSettings);

void AccelerationsSettings::Validate() const {
    if (!AlbertPrefab || !AlbertUnlock.Trigger) throw Error("albertPrefab and albertUnlock are needed");
    if (TapDuration <= 0 || AccelerationTime <= 0) throw Error("tapDuration and accelerationTime must be above 0");
    // Zero is allowed for both: each drink then lasts just AccelerationTime.
    if (MaxStack < 0 || AdditionalTimePerStack < 0) throw Error("maxStack and its time cannot be below 0");
}

} // namespace greenhold::settlement
