/*
 * Binds the deliveries into the settlement's container and links the dispatcher's lists to the
 * player: taps on boxes open a popup, and list changes add or remove notifications. Both services
 * know boxes and carriers through the dispatcher's Boxes and Deliverers, so whatever leaves those
 * lists loses its notification, and a box can no longer be opened. They work only from
 * subscriptions made in their constructors.
 */
#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "game/presentation/camera/TapTap.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/deliveries/ChestWithRewardPopup.h"
#include "game/settlement/deliveries/SuppliesDeliveryDispatcher.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold::settlement {
namespace {

// Turns a tap on a box into its popup, and removes the box once both shares are taken.
class DeliveryBoxesOpener : public Service {
public:
    DeliveryBoxesOpener(TapTap& tapTap, SuppliesDeliveryDispatcher& dispatcher, WindowsManager& windows)
        : _dispatcher(dispatcher), _windows(windows) {
        tapTap.Tap.Subscribe(this, [this](Object& tapped, Vec3) {
            auto* box = tapped.Get<DeliveryBox>();
            // A box that is being removed has left Boxes already, so tapping it during its
            // farewell animation does nothing. The frame is recorded only for a listed box, and
            // lets one popup open per frame.
            if (box && _dispatcher.Boxes.Contains(box) &&
                std::exchange(_lastOpenedFrame, Time::FrameCount()) != Time::FrameCount())
                Open(box);
        });
    }

private:
    Task<> Open(Ref<DeliveryBox> box) {
        FadeOutSound(this, box->Owner().Get<AudioSource>());
        co_await _windows.Open(WindowKey::ChestRewardPopup, std::make_shared<ChestWithRewardContent>(*box))
            .WaitForClosed();
        // The box can expire and be destroyed while the popup is open, hence the null check. With
        // a share left, it stays for another tap.
        if (box && box->IsFullyGathered()) _dispatcher.RemoveBox(box);
    }

    SuppliesDeliveryDispatcher& _dispatcher;
    WindowsManager& _windows;
    std::int64_t _lastOpenedFrame = -1;
};

// Keeps a notification for each box and each carrier that is on its way.
class DeliveryNotifications : public Service {
public:
    DeliveryNotifications(SuppliesDeliveryDispatcher& dispatcher, InGameNotifications& notifications)
        : _notifications(notifications) {
        using enum InGameNotificationType;
        dispatcher.Boxes.SubscribeForEach(this, [this](const Ref<settlement::DeliveryBox>& box) {
            if (box->DeliveryType != DeliveryType::ZiveRazi) return Add(box, DeliveryBox);
            Add(box, ZiveRaziBus);
            // The new bus box takes over from the last one. On the first bus the old value is
            // null, and Remove then only clears entries whose subject is gone.
            Remove(std::exchange(_busBox, box));
        });
        dispatcher.Deliverers.SubscribeForEach(this, [this](const Ref<Deliverer>& carrier) {
            const DeliveryType type = carrier->DeliveryType;
            Add(carrier, type == DeliveryType::Cow      ? CowDeliveryAirdrop
                         : type == DeliveryType::Copter ? CopterDeliveryAirdrop
                                                        : BalloonDeliveryAirdrop);
        });
        dispatcher.Boxes.SubscribeRemove(this, &DeliveryNotifications::Remove);
        dispatcher.Deliverers.SubscribeRemove(this, &DeliveryNotifications::Remove);
    }

private:
    void Add(Ref<Component> subject, InGameNotificationType type) {
        _entries[subject] = _notifications.AddNotification(type, subject->Owner());
    }

    // Also takes those whose subject was destroyed meanwhile, as a box is with its bus.
    void Remove(Ref<Component> subject) {
        // Loops over a copy, because entries are erased from the map on the way.
        for (const auto& [each, entry] : OrderedMap(_entries)) {
            if (each && each != subject) continue;
            _notifications.Notifications.Remove(entry);
            _entries.Remove(each);
        }
    }

    InGameNotifications& _notifications;
    OrderedMap<Ref<Component>, InGameNotifications::Entry> _entries;
    Ref<Component> _busBox;
};

class DeliveryBoxNotificationHandler : public NotificationClickHandlerSO {
    struct Bounce : NotificationClick {
        void HandleClick(const InGameNotification& notification, Scope*) override {
            // Does nothing if the object is gone or carries no box.
            if (auto* box = notification.Reason ? notification.Reason->Get<DeliveryBox>() : nullptr)
                box->PlayBounceAnimation();
        }
    };

    std::unique_ptr<NotificationClick> MakeClick(Container&) const override { return std::make_unique<Bounce>(); }

    DESCRIBE(DeliveryBoxNotificationHandler, (NotificationClickHandlerSO));
};

class DeliveriesInstaller : public Installer {
    void Install(Container& container) override {
        container.BindInstance(*_settings);
        container.BindInstance(*_points);
        container.Bind<SuppliesDeliveryDispatcher>();
        // NonLazy, since these two must be subscribed before the first tap or delivery, whether or
        // not something asks for them.
        container.Bind<DeliveryBoxesOpener>().NonLazy();
        container.Bind<DeliveryNotifications>().NonLazy();
    }

    SuppliesDeliverySettings* _settings = nullptr;
    Ref<DelivererPoints> _points;

    DESCRIBE(DeliveriesInstaller, (Installer), _settings, _points);
};

REGISTER(DeliveryBoxNotificationHandler);
REGISTER(DeliveriesInstaller);

} // namespace
} // namespace greenhold::settlement
