/*
 * Runs a scene's triggers in two stages. Ticks check the unfired ones at their rates, and one that
 * holds is marked, entered in the table of ids and queued; the late tick then empties the queue
 * and calls the listeners. `Happened` is raised at the firing itself, ahead of those listeners.
 * States are keyed by the trigger's address and go with the scene, so `HappenedTable` has to be
 * filled before `Initialize`, which decides from it who still needs a watch.
 */
#include "game/core/triggers/GameObserversUpdater.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "game/core/startup/Loading.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {
GameObserversUpdater::GameObserversUpdater(const GameObserversList& list, Container& container)
    : _list(list), _container(container) {}

ObserverContext GameObserversUpdater::GetCurrentContext() {
    const bool isSecond = Global<World>().ActiveScene().Name() == SceneNames::Level2;
    return isSecond ? ObserverContext::Level_2 : ObserverContext::Main;
}

bool GameObserversUpdater::CanActivateInCurrentContext(const GameObserver& observer) {
    return observer.Context == ObserverContext::Shared || observer.Context == GetCurrentContext();
}

bool GameObserversUpdater::IsContextSkipped(const GameObserver& observer) {
    // Relies on the enum's order: in Level_2 a one-time Main trigger is skipped, as 1 < 2. Shared
    // is 0, below both, and so is ruled out by name.
    return !observer.PerLevel && observer.Context != ObserverContext::Shared && observer.Context < GetCurrentContext();
}

void GameObserversUpdater::Initialize() {
    for (GameObserver* observer : _list.Observers()) {
        if (!CanActivateInCurrentContext(*observer)) continue;
        // Its listeners may be there already.
        TriggerState& state = _states[observer];
        // Has to precede the lookup below, so that a skipped trigger starts as fired and gets no
        // watch. `Happened` is not raised for it.
        if (observer->Intro && Global<StartupOptions>().SkipIntro) HappenedTable.insert(observer->Id);
        state.Happened = HappenedTable.contains(observer->Id);
        if (!state.Happened) state.Watch = observer->Watch(_container);
        _active.push_back(observer);
    }
    _isInitialized = true;
}

void GameObserversUpdater::Tick() {
    TickRate(UpdateTime::EveryFrame);
    TickRateEvery(0.25f, _quarterTimer, UpdateTime::EveryQuarter);
    TickRateEvery(1, _secondTimer, UpdateTime::EverySecond);
}

void GameObserversUpdater::LateTick() {
    if (!_shootBuffer.empty()) PerformCallbacks();
}

void GameObserversUpdater::Dispose() {
    Happened.Clear();
    _isInitialized = false;
    _shootBuffer.clear();
    _states.clear();
    _active.clear();
}

bool GameObserversUpdater::IsHappened(const GameObserver& trigger) const {
    // An entry made early by `Add` reads as unfired until `Initialize` fills it in.
    if (const auto found = _states.find(&trigger); found != _states.end()) return found->second.Happened;
    return IsContextSkipped(trigger) || HappenedTable.contains(trigger.Id);
}

void GameObserversUpdater::Shoot(const GameObserver& trigger) {
    TriggerState* state = StateOf(trigger);
    if (!state) throw Error("The trigger {} is not active in this scene", trigger.Name());
    if (state->Happened) return Log::Error("Found repeated shoot for observer {}", trigger.Name());
    // The flag and the table are set before the event: its subscribers save the table, and one
    // that checks this trigger again must find it fired.
    state->Happened = true;
    HappenedTable.insert(trigger.Id);
    _shootBuffer.push_back(&trigger);
    Happened.Raise(trigger);
}

void GameObserversUpdater::Check(const GameObserver& trigger) {
    const TriggerState* state = StateOf(trigger);
    if (state && !state->Happened && state->Watch && state->Watch->Holds()) Shoot(trigger);
}

void GameObserversUpdater::UpdateAllObservers() {
    for (GameObserver* observer : _active) Check(*observer);
}

Task<> GameObserversUpdater::PerformCallbacks() {
    struct Call {
        const GameObserver* Trigger;
        TriggerListener Listener;
        int Order;
    };
    std::vector<Call> calls;
    // Emptying the buffer first leaves whatever the listeners fire to the next pass. Listeners are
    // copied, as their lists may change during an await.
    for (const GameObserver* trigger : std::exchange(_shootBuffer, {}))
        if (const TriggerState* state = StateOf(*trigger))
            for (const auto& [listener, order] : state->Listeners) calls.push_back({trigger, listener, order});
    // Equal orders keep the order of firing, then of adding: A with orders 0 and 5, then B with 0,
    // runs A0, B0, A5.
    std::ranges::stable_sort(calls, {}, &Call::Order);

    for (const Call& call : calls) {
        if (HasScopeEnded()) break;
        try {
            // Asked just before each call, since an owner may end while an earlier listener is
            // awaited. A listener that throws does not stop the rest.
            if (call.Listener.IsAlive()) co_await call.Listener(*call.Trigger);
        } catch (const Cancelled&) {
            Log::Info("opeartion canceled in game observer updater");
        } catch (const std::exception& error) {
            Log::Error("Catch exception: {}", error.what());
        }
    }
}

// A listener may come before the initialisation, from a component's injection.
void GameObserversUpdater::Add(const GameObserver& trigger, TriggerListener listener, int order) {
    if (!CanActivateInCurrentContext(trigger)) return;
    auto& listeners = _states[&trigger].Listeners;
    std::erase_if(listeners, [](const OrderedListener& each) { return !each.Listener.IsAlive(); });
    if (std::ranges::none_of(listeners, [&](const OrderedListener& each) { return each.Listener.IsSame(listener); }))
        listeners.push_back({std::move(listener), order});
}

// Only methods can match here; a function stays until its owner ends and a later `Add` sweeps it
// out.
void GameObserversUpdater::Remove(const GameObserver& trigger, const TriggerListener& listener) {
    if (TriggerState* state = StateOf(trigger))
        std::erase_if(state->Listeners, [&](const OrderedListener& each) { return each.Listener.IsSame(listener); });
}

GameObserversUpdater::TriggerState* GameObserversUpdater::StateOf(const GameObserver& trigger) {
    const auto found = _states.find(&trigger);
    return found == _states.end() ? nullptr : &found->second;
}

void GameObserversUpdater::TickRate(UpdateTime rate) {
    for (GameObserver* observer : _active)
        if (observer->GetUpdateTime() == rate) Check(*observer);
}

void GameObserversUpdater::TickRateEvery(float period, float& timer, UpdateTime rate) {
    timer += Time::WholeDelta();
    // Catches up after a long frame: 0.6 s on an empty quarter timer ticks twice and carries 0.1
    // over.
    while (timer >= period) {
        timer -= period;
        TickRate(rate);
    }
}

} // namespace greenhold
