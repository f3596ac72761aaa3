#pragma once

#include <memory>
#include <vector>

#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"
#include "game/offers/OfferData.h"

namespace greenhold {

class GameObserversUpdater;
class OfferSystem;

// Reached once every child is: at once when it has none.
struct AllOfferCondition : OfferCondition {
    std::vector<OfferCondition*> Conditions;

    std::unique_ptr<OfferConditionWatch> Watch(Container& scene) const override;
    void CheckContent() const override;
    DESCRIBE(AllOfferCondition, (OfferCondition), Conditions);
};

// Reached as the first child is: never when it has none.
struct AnyOfferCondition : OfferCondition {
    std::vector<OfferCondition*> Conditions;

    std::unique_ptr<OfferConditionWatch> Watch(Container& scene) const override;
    void CheckContent() const override;
    DESCRIBE(AnyOfferCondition, (OfferCondition), Conditions);
};

// Reached once a trigger has fired. Without one it stays locked for good.
struct GameObserverOfferCondition : OfferCondition {
    GameObserver* Observer = nullptr;
    // Of its listener among the trigger's others.
    int Order = 0;

    std::unique_ptr<OfferConditionWatch> Watch(Container& scene) const override;
    DESCRIBE(GameObserverOfferCondition, (OfferCondition), Observer, Order);
};

// Reached once the game has been launched that many times.
struct SessionsCondition : OfferCondition {
    int RequiredSessions = 1;

    std::unique_ptr<OfferConditionWatch> Watch(Container& scene) const override;
    void Validate() const;
    DESCRIBE(SessionsCondition, (OfferCondition), RequiredSessions);
};

// What the offers remember between scenes of one run. Owned by the project context.
struct OffersSession : Service {
    // This launch has been counted.
    bool LaunchCounted = false;
    // The campaign's level whose battle last dropped gems into the piggy bank; 0 until a settlement has started.
    int PiggyLastRewardedLevel = 0;
    // No water chest comes before this.
    DateTime WaterChestAfter{};
};

// How many times the game has been launched: once for each launch, not for each scene. Owned by the settlement's
// context.
class SessionTracker : public Service, public IInitializable {
public:
    // Reads the saved count at once, so that a launch adds to it whenever the saves load.
    SessionTracker(OffersSession& session, ISaveLoad& saves);

    // Counts this launch, if no scene of it has yet, and writes the count.
    void Initialize() override;

    int SessionCounter = 0;
    Event<> CounterChanged;

private:
    OffersSession& _session;
    ISaveLoad& _saves;
};

// Fires once its offer has been bought.
class OfferPurchasedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override;

    OfferData* Offer = nullptr;

    void Validate() const;
    DESCRIBE(OfferPurchasedObserver, (GameObserver), Offer);
};

// Fires once anything at all has been bought: a purchase ends the ads between the game's moments.
class AnyIAPPurchasedObserver : public GameObserver {
public:
    std::unique_ptr<TriggerWatch> Watch(Container& scene) const override;

    DESCRIBE(AnyIAPPurchasedObserver, (GameObserver));
};

} // namespace greenhold
