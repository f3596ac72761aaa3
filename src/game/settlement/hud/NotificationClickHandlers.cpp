/*
 * Defines what a click on a notification does: move the camera to its reason, pay caps for a
 * finished building, or point a hand at the reason. A handler is an asset that holds settings and
 * knows no scene; its MakeClick builds a NotificationClick in which the container fills in the
 * scene's services. NotificationClickHandlerFactory asks for that object at the first use of an
 * asset and returns the same one afterwards. The installer binds the listed assets and the
 * factory. The click objects do nothing for a notification without a reason.
 */
#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/core/triggers/GameObserver.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/hud/InGameNotifications.h"
#include "game/settlement/hud/NotificationClickHandlerFactory.h"
#include "game/settlement/hud/ScareHand.h"

namespace greenhold::settlement {
namespace {

// Shows where the notification's reason is.
class CameraFocusNotificationHandler : public NotificationClickHandlerSO {
public:
    std::unique_ptr<NotificationClick> MakeClick(Container& scene) const override { return scene.Create<Focus>(); }

private:
    struct Focus : NotificationClick {
        static constexpr float FocusSeconds = 1;

        explicit Focus(CameraController& camera) : Camera(camera) {}
        void HandleClick(const InGameNotification& notification, Scope*) override {
            if (notification.Reason) Camera.LookAt(notification.Reason->Position(), FocusSeconds);
        }

        CameraController& Camera;
    };

    DESCRIBE(CameraFocusNotificationHandler, (NotificationClickHandlerSO));
};

REGISTER(CameraFocusNotificationHandler);

// Pays caps for a finished building, by what the first construction at its place cost.
class CompleteBuildingNotificationHandler : public NotificationClickHandlerSO {
public:
    std::unique_ptr<NotificationClick> MakeClick(Container& scene) const override {
        // The trigger is the asset's own setting and is passed explicitly; the other constructor
        // arguments come from the container. Validate rejects an asset without it, as it is
        // dereferenced here.
        return scene.Create<Payment>(std::cref(*_gameObserver));
    }

    void Validate() const {
        if (!_gameObserver) throw Error("'gameObserver' is missing");
    }

private:
    struct Payment : NotificationClick {
        static constexpr int CapsPerSupply = 100;
        // By then the camera has nearly arrived.
        static constexpr float PaySeconds = 0.9f;

        Payment(const GameObserver& trigger, ConstructionSite& constructionSite, Storages& storages,
                Buildings& buildings, IObserversState& triggers)
            : Trigger(trigger), Site(constructionSite), Stores(storages), Places(buildings), Triggers(triggers) {}

        void HandleClick(const InGameNotification& notification, Scope* scene) override {
            // A click made before the trigger has fired pays nothing and is not remembered for
            // later.
            if (!notification.Reason || !Triggers.IsHappened(Trigger)) return;
            const int amount = RewardFor(*notification.Reason);
            if (amount < 1) return;
            // The amount and position are worked out at the click and captured by value, because
            // the notification and its reason may be gone when the payment falls due. The caps
            // storage is captured by reference and has to outlive the wait; the scope passed in
            // bounds it.
            After(scene, PaySeconds,
                  [&caps = Stores[SupplyType::Caps], amount, from = notification.Reason->Position()] {
                      caps.PutFromSource(Giver(from), amount);
                  });
        }

        // Finds the finished record whose building place is the very object the notification
        // points at, compared by address. Returns 0 if none matches, which the caller takes as
        // nothing to pay.
        int RewardFor(const Object& reason) const {
            for (const ConstructableEstateRecord* record : Site.FinishedRecords()) {
                const BuildingPlace* place = Places.GetBuildingPlace(*record->Estate);
                if (!place || &place->Owner() != &reason) continue;
                // Counts of all supply types are added alike, whatever the type: 3 of one and 2 of
                // another make 5, which pays 500 caps. The sum is 64-bit so that the
                // multiplication has room before the result is brought into int.
                std::int64_t cost = 0;
                for (const auto& [type, count] : record->Supplies) cost += count;
                return SaturateToInt(cost * CapsPerSupply);
            }
            return 0;
        }

        // Nothing is paid before it has fired.
        const GameObserver& Trigger;
        ConstructionSite& Site;
        Storages& Stores;
        Buildings& Places;
        IObserversState& Triggers;
    };

    // Tells the storage that the caps come from a place in the world and not from the interface.
    // It holds a copy of the position, so it doesn't depend on the building.
    struct Giver : ISuppliesAddSource {
        explicit Giver(Vec3 place) : Place(place) {}
        bool IsSuppliesSourceUI() const override { return false; }
        Vec3 StartPosition() const override { return Place; }

        Vec3 Place;
    };

    const GameObserver* _gameObserver = nullptr;

    DESCRIBE(CompleteBuildingNotificationHandler, (NotificationClickHandlerSO), _gameObserver);
};

REGISTER(CompleteBuildingNotificationHandler);

// Points the scene's hand at the notification's reason, with the prefab and height set in the
// asset.
class ScareClickHandlerNotification : public NotificationClickHandlerSO {
public:
    std::unique_ptr<NotificationClick> MakeClick(Container& scene) const override { return scene.Create<Scare>(*this); }

    void Validate() const {
        if (!_handPrefab) throw Error("'handPrefab' is missing");
    }

private:
    struct Scare : NotificationClick {
        Scare(const ScareClickHandlerNotification& handler, ScareHand& hand) : Handler(handler), Hand(hand) {}
        void HandleClick(const InGameNotification& notification, Scope*) override {
            if (notification.Reason) Hand.PointAt(*notification.Reason, Handler._handPrefab, Handler._handOffsetY);
        }

        // The settings are read from the asset at each click, so the asset has to outlive this
        // object.
        const ScareClickHandlerNotification& Handler;
        ScareHand& Hand;
    };

    TemplateOf<ToWorldAttacher> _handPrefab;
    float _handOffsetY = 1.2f;

    DESCRIBE(ScareClickHandlerNotification, (NotificationClickHandlerSO), _handPrefab, _handOffsetY);
};

REGISTER(ScareClickHandlerNotification);

class NotificationClickHandlerInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("'settings' is missing");
    }

private:
    void Install(Container& container) override {
        // Empty slots in the list are skipped. The factory doesn't look at this list: it makes a
        // click for whatever asset it is handed.
        for (NotificationClickHandlerSO* handler : _settings->NotificationClickHandlers)
            if (handler) container.BindInstance(*handler);
        container.Bind<NotificationClickHandlerFactory>();
    }

    const NotificationClickHandlerSettings* _settings = nullptr;

    DESCRIBE(NotificationClickHandlerInstaller, (Installer), _settings);
};

REGISTER(NotificationClickHandlerInstaller);

} // namespace

REGISTER(NotificationClickHandlerSettings);

NotificationClick& NotificationClickHandlerFactory::For(const NotificationClickHandlerSO& asset) {
    // Keyed by the asset's address, so two assets of one class get separate click objects. The
    // lookup inserts an empty entry for a new asset; if MakeClick throws, the entry stays empty
    // and the next call tries again.
    std::unique_ptr<NotificationClick>& made = _made[&asset];
    if (!made) made = asset.MakeClick(_container);
    // The factory keeps ownership; the reference is good for as long as the factory lives, since
    // entries are never removed or replaced.
    return *made;
}

} // namespace greenhold::settlement
