#pragma once

#include <memory>

#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"
#include "engine/ui/Sprite.h"
#include "game/core/utility/React.h"

namespace greenhold {
class Container;
class Feedbacks;
class Storages;
} // namespace greenhold

namespace greenhold::settlement {

class Buildings;
class ConstructionSite;
struct InGameNotification;

enum class InGameNotificationType {
    Undefined,
    Scared,
    Water,
    ConstructionCompleted,
    DeliveryBox,
    DrAlbert,
    ZiveRaziBus,
    ZiveRaziTimer,
    WheelOfFortuneAdsAvailable,
    GolemConstructor,
    Paul,
    Chack,
    Treshy,
    Frank,
    Piter,
    Clint,
    RaidRewardAirdrop,
    CowDeliveryAirdrop,
    CopterDeliveryAirdrop,
    BalloonDeliveryAirdrop,
    RobotHarvester,
    PetUnlock,
    InvestCollect,
    WorkerDied,
    WaterChestOffer,
    RadioTower,
    ZombiesTdRaid,
    InsectsTdRaid,
    RaidersTdRaid,
    BossTdRaid,
    InfinityArenaBossFight
};
DESCRIBE_ENUM(InGameNotificationType, Undefined, Scared, Water, ConstructionCompleted, DeliveryBox, DrAlbert,
              ZiveRaziBus, ZiveRaziTimer, WheelOfFortuneAdsAvailable, GolemConstructor, Paul, Chack, Treshy, Frank,
              Piter, Clint, RaidRewardAirdrop, CowDeliveryAirdrop, CopterDeliveryAirdrop, BalloonDeliveryAirdrop,
              RobotHarvester, PetUnlock, InvestCollect, WorkerDied, WaterChestOffer, RadioTower, ZombiesTdRaid,
              InsectsTdRaid, RaidersTdRaid, BossTdRaid, InfinityArenaBossFight);

// What a scene makes of a click handler: it acts on a click with the scene's services. Made by the handler's kind and
// owned by the scene's `NotificationClickHandlerFactory`. The work of a click goes into `scene`.
class NotificationClick : public Scope {
public:
    ~NotificationClick() override = default;
    virtual void HandleClick(const InGameNotification& notification, Scope* scene) = 0;
};

// What a click on a notification does besides showing its reason.
class NotificationClickHandlerSO : public Asset {
public:
    // The scene's half, given what it reads by the scene's container: `scene.Create<KindClick>(*this)`.
    virtual std::unique_ptr<NotificationClick> MakeClick(Container& scene) const = 0;

private:
    DESCRIBE(NotificationClickHandlerSO, (Asset));
};

struct InGameNotificationData {
    Sprite* Icon = nullptr;
    bool ClickToRemove = false;
    // A removing click takes all of the type along.
    bool MergeSimilar = false;
    NotificationClickHandlerSO* ClickHandler = nullptr;

    void Validate() const;
    DESCRIBE(InGameNotificationData, (), Icon, ClickToRemove, MergeSimilar, ClickHandler);
};

struct InGameNotificationsSettings : Asset {
    OrderedMap<InGameNotificationType, InGameNotificationData> Data;

    DESCRIBE(InGameNotificationsSettings, (Asset), Data);
};

// "Something needs you here." Two with equal fields are still two.
struct InGameNotification {
    // May be absent.
    Ref<Object> Reason;
    const InGameNotificationData& Data;
    InGameNotificationType Type;
    // In seconds.
    float TimerDuration = 0;
};

// The list behind the column of notification buttons. Any feature may add to it; it watches the construction site
// and the purified water itself, and the survivors put up their own when scared. Nothing of it is saved. Owned by the
// settlement's context.
class InGameNotifications : public Service, public IInitializable {
public:
    using Entry = std::shared_ptr<const InGameNotification>;
    static constexpr int Order = 50000001;

    InGameNotifications(const InGameNotificationsSettings& settings, ConstructionSite& constructionSite,
                        Buildings& buildings, Storages& storages, Feedbacks& feedbacks);

    void Initialize() override;

    // Throws for a type that the settings lack. Keep the entry to remove it from the list later.
    Entry AddNotification(InGameNotificationType type, Ref<Object> reason = {}, float timerDuration = 0);
    const InGameNotificationData& GetNotificationData(InGameNotificationType type) const;
    // From the newest to the oldest.
    void RemoveAllWithType(InGameNotificationType type);

    ReactList<Entry> Notifications;

private:
    void CheckWater();

    const InGameNotificationsSettings& _settings;
    Buildings& _buildings;
    Storages& _storages;
    Entry _water;
};

} // namespace greenhold::settlement
