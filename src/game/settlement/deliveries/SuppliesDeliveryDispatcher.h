#pragma once

#include "engine/di/Lifecycle.h"
#include "game/core/utility/React.h"
#include "game/settlement/deliveries/SuppliesDeliverySettings.h"

namespace greenhold {
class Calculator;
class GameTimeService;
class ISuppliesAddSource;
class ObjectDestroyer;
class Storages;
} // namespace greenhold

namespace greenhold::settlement {

class ExtraSupplies;

// Whether the one box of water that a trigger brings has come this run, so that coming back from a battle brings no
// second one. Owned by the project context.
struct DeliveriesSession : Service {
    bool HasSingleWaterPlayed = false;
};

// Plays the timeline's deliveries, and keeps the boxes and carriers that are about. Nothing of them is saved.
// Owned by the settlement context.
class SuppliesDeliveryDispatcher : public Service, public ITickable {
public:
    static constexpr int FloatingBoxes = 3;

    SuppliesDeliveryDispatcher(const DelivererPoints& points, const SuppliesDeliverySettings& settings,
                               ExtraSupplies& extraSupplies, ITimelineBehaviour& timeline, ObjectDestroyer& destroyer,
                               Storages& storages, Calculator& calculator, GameTimeService& clock,
                               DeliveriesSession& session);
    void Inject(IObserversState& triggers) { _triggers = &triggers; }

    // From here on its carrier and boxes live on their own.
    void StartDelivery(DeliveryType type, int floatingBoxes = FloatingBoxes);
    // Empty until it is filled.
    DeliveryBox& SpawnCargo(Vec3 position, DeliveryType type);
    void FillSupplies(DeliveryBox& box);
    // Each share is granted once. The supplies fly from `source`.
    void ClaimNormal(DeliveryBox& box, const ISuppliesAddSource& source) { Claim(box.Normal, source); }
    void ClaimExtra(DeliveryBox& box, const ISuppliesAddSource& source) { Claim(box.Extra, source); }
    void RemoveBox(Ref<DeliveryBox> box);

    void Tick() override;

    // Oldest first.
    ReactList<Ref<DeliveryBox>> Boxes;
    // The cows, copters and balloons that have dropped nothing yet.
    ReactList<Ref<Deliverer>> Deliverers;
    // As a delivery of the timeline begins.
    Event<DeliveryType> DeliveryStarted;

private:
    void SendCarrier(DeliveryType type);
    Task<> SendBus();
    Task<> SendFloatingBox();
    Deliverer& CreateCarrier(DeliveryType type, Vec3 position, Quat rotation);
    void OnCargoDrop(Deliverer& carrier);
    Task<> Fall(Ref<Object> box, Vec3 to);

    const Object& GetSpawn(DeliveryType type) const;
    Vec3 GetDropPoint(DeliveryType type) const;
    Vec3 GetExitPoint(Vec3 spawn) const;
    SupplyType GetSuppliesType(DeliveryType type) const;
    void Claim(DeliveryBox::Share& share, const ISuppliesAddSource& source);

    const DelivererPoints& _points;
    const SuppliesDeliverySettings& _settings;
    ExtraSupplies& _extraSupplies;
    ObjectDestroyer& _destroyer;
    Storages& _storages;
    Calculator& _calculator;
    GameTimeService& _clock;
    IObserversState* _triggers = nullptr;
    DeliveriesSession& _session;
};

} // namespace greenhold::settlement
