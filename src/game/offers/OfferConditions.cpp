/*
 * Turns condition and trigger assets into live watches over a scene's services, and counts the
 * launches. A condition's watch checks its state as it is built and can be met later through
 * events; a composite builds its children's watches first and judges them again whenever one is
 * met. Being met is one-way, as NotifyReached latches. The count lives in each SessionTracker and
 * in the saves, while the flag against counting twice lives in OffersSession, which has to outlast
 * the scenes.
 */
#include "game/offers/OfferConditions.h"

#include "engine/di/Container.h"
#include "engine/di/Context.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/offers/OfferSystem.h"

namespace greenhold {

REGISTER(AllOfferCondition);
REGISTER(AnyOfferCondition);
REGISTER(GameObserverOfferCondition);
REGISTER(SessionsCondition);
REGISTER(OfferPurchasedObserver);
REGISTER(AnyIAPPurchasedObserver);

namespace {

constexpr const char* SessionCounterKey = "player_session_counter";

// Its children's watches, and the rule that joins them.
class CompositeConditionWatch : public OfferConditionWatch {
public:
    CompositeConditionWatch(const std::vector<OfferCondition*>& conditions, Container& scene, bool needsAll)
        : _needsAll(needsAll) {
        for (const OfferCondition* condition : conditions) _children.push_back(condition->Watch(scene));
        for (const auto& child : _children) child->ConditionMet.Subscribe(this, &CompositeConditionWatch::Evaluate);
        // A child may be reached while it is being built, before the subscription above, and will
        // raise nothing later. This call catches that case.
        Evaluate();
    }

private:
    void Evaluate() {
        const auto reached = [](const auto& child) { return child->IsReached(); };
        // With one child reached and one not, all_of fails and any_of passes. With no children it
        // is the reverse: all_of holds and any_of doesn't. Later children may bring the rule here
        // again, but only the first NotifyReached raises.
        if (_needsAll ? std::ranges::all_of(_children, reached) : std::ranges::any_of(_children, reached))
            NotifyReached();
    }

    std::vector<std::unique_ptr<OfferConditionWatch>> _children;
    bool _needsAll;
};

class ObserverConditionWatch : public OfferConditionWatch {
public:
    ObserverConditionWatch(const GameObserverOfferCondition& condition, GameObserversUpdater& triggers) {
        if (!condition.Observer) return;
        if (triggers.IsHappened(*condition.Observer))
            NotifyReached();
        else
            triggers.AddListener(*condition.Observer, this, [this] { NotifyReached(); }, condition.Order);
    }
};

class SessionsConditionWatch : public OfferConditionWatch {
public:
    SessionsConditionWatch(const SessionsCondition& condition, SessionTracker& tracker)
        : _condition(condition), _tracker(tracker) {
        _tracker.CounterChanged.Subscribe(this, &SessionsConditionWatch::Check);
        // Checking now as well as on the event makes it irrelevant whether the tracker's
        // Initialize runs before or after this. With RequiredSessions 3 and a saved count of 2,
        // this check fails and the raise at 3 meets the condition.
        Check();
    }

private:
    void Check() {
        if (_tracker.SessionCounter >= _condition.RequiredSessions) NotifyReached();
    }

    const SessionsCondition& _condition;
    SessionTracker& _tracker;
};

struct OfferPurchasedWatch : TriggerWatch {
    OfferPurchasedWatch(const OfferData& offer, OfferSystem& offers) : Offer(offer), Offers(offers) {}
    bool Holds() const override { return Offers.IsOfferPurchased(Offer); }

    const OfferData& Offer;
    OfferSystem& Offers;
};

struct AnyPurchaseWatch : TriggerWatch {
    // The handler holds the trigger and the updater by reference, so both must live as long as the
    // subscription.
    AnyPurchaseWatch(const GameObserver& trigger, OfferSystem& offers, GameObserversUpdater& triggers)
        : Offers(offers) {
        // Heard at once, not only at the trigger's rate.
        offers.SomeOfferPurchased.Subscribe(this,
                                            [&triggers, &trigger](const std::string&) { triggers.Check(trigger); });
    }
    bool Holds() const override { return Offers.IsAnyOfferPurchased(); }

    OfferSystem& Offers;
};

// CompositeConditionWatch calls Watch on its children without testing them, so a null entry has to
// be stopped here.
void CheckChildren(const std::vector<OfferCondition*>& conditions) {
    for (const OfferCondition* condition : conditions)
        if (!condition) throw Error("a condition of the list is missing");
}

} // namespace

std::unique_ptr<OfferConditionWatch> AllOfferCondition::Watch(Container& scene) const {
    return std::make_unique<CompositeConditionWatch>(Conditions, scene, true);
}

void AllOfferCondition::CheckContent() const {
    CheckChildren(Conditions);
}

std::unique_ptr<OfferConditionWatch> AnyOfferCondition::Watch(Container& scene) const {
    return std::make_unique<CompositeConditionWatch>(Conditions, scene, false);
}

void AnyOfferCondition::CheckContent() const {
    CheckChildren(Conditions);
}

std::unique_ptr<OfferConditionWatch> GameObserverOfferCondition::Watch(Container& scene) const {
    return scene.Create<ObserverConditionWatch>(std::cref(*this));
}

std::unique_ptr<OfferConditionWatch> SessionsCondition::Watch(Container& scene) const {
    return scene.Create<SessionsConditionWatch>(std::cref(*this));
}

void SessionsCondition::Validate() const {
    if (RequiredSessions < 1) throw Error("requiredSessions must be above 0");
}

SessionTracker::SessionTracker(OffersSession& session, ISaveLoad& saves)
    : SessionCounter(saves.LoadWithin(SessionCounterKey, 0, 0, IntMax, SaveGroup::Default)),
      _session(session),
      _saves(saves) {}

void SessionTracker::Initialize() {
    // Reads and sets the flag in one step. The first scene of a run finds it false and counts, say
    // from 4 to 5; a later scene's tracker loads the 5 and leaves here. CounterChanged isn't
    // raised then, so watches depend on their own first check.
    if (std::exchange(_session.LaunchCounted, true)) return;
    ++SessionCounter;
    _saves.Save(SessionCounterKey, SessionCounter, SaveGroup::Default);
    CounterChanged.Raise();
}

std::unique_ptr<TriggerWatch> OfferPurchasedObserver::Watch(Container& scene) const {
    // Validate has to have passed, since Offer is dereferenced here.
    return scene.Create<OfferPurchasedWatch>(std::cref(*Offer));
}

std::unique_ptr<TriggerWatch> AnyIAPPurchasedObserver::Watch(Container& scene) const {
    return scene.Create<AnyPurchaseWatch>(std::cref(static_cast<const GameObserver&>(*this)));
}

void OfferPurchasedObserver::Validate() const {
    if (!Offer) throw Error("it needs its offer");
}

// The whole run's memory of the offers.
class OffersRunStateInstaller : public Installer {
    void Install(Container& container) override { container.Bind<OffersSession>(); }

    DESCRIBE(OffersRunStateInstaller, (Installer));
};

REGISTER(OffersRunStateInstaller);

} // namespace greenhold
