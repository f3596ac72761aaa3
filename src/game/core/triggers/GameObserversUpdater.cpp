#include "game/core/triggers/GameObserversUpdater.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/di/Container.h"
#include "game/core/startup/Loading.h"
#include "game/core/startup/ScenesSwitcher.h"

namespace greenhold {
namespace {

struct TriggersState {
    bool IsInitialized = false;
};

} // namespace

GameObserversUpdater::GameObserversUpdater(const GameObserversList& list, Container& container)
    : _list(list), _container(container) {}

bool GameObserversUpdater::IsInitialized() {
    return Global<TriggersState>().IsInitialized;
}

ObserverContext GameObserversUpdater::GetCurrentContext() {
    const bool isSecond = Global<World>().ActiveScene().Name() == SceneNames::Level2;
    return isSecond ? ObserverContext::Level_2 : ObserverContext::Main;
}

bool GameObserversUpdater::CanActivateInCurrentContext(const GameObserver& observer) {
    return observer.Context == ObserverContext::Shared || observer.Context == GetCurrentContext();
}

bool GameObserversUpdater::IsContextSkipped(const GameObserver& observer) {
    return !observer.PerLevel && observer.Context != ObserverContext::Shared && observer.Context < GetCurrentContext();
}

void GameObserversUpdater::Initialize() {
    for (GameObserver* observer : _list.Observers()) {
        if (CanActivateInCurrentContext(*observer)) {
            observer->_updater = this;
            if (observer->Intro && Global<StartupOptions>().SkipIntro) HappenedTable.insert(observer->Id);
            observer->LoadState(HappenedTable.contains(observer->Id));
            if (!observer->Happened()) _container.InjectInto(*observer);
            _active.push_back(observer);
        } else if (IsContextSkipped(*observer)) {
            observer->LoadState(true);
        }
    }
    Global<TriggersState>().IsInitialized = true;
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
    Global<TriggersState>().IsInitialized = false;
    _shootBuffer.clear();
    for (GameObserver* observer : std::exchange(_active, {})) observer->Dispose();
}

void GameObserversUpdater::UpdateAllObservers() {
    for (GameObserver* observer : _active)
        if (!observer->Happened()) observer->Tick();
}

Task<> GameObserversUpdater::PerformCallbacks() {
    struct Call {
        GameObserver* Trigger;
        TriggerListener Listener;
        int Order;
    };
    std::vector<Call> calls;
    for (GameObserver* trigger : std::exchange(_shootBuffer, {}))
        for (const auto& [listener, order] : trigger->_listeners) calls.push_back({trigger, listener, order});
    std::ranges::stable_sort(calls, {}, &Call::Order);

    for (const Call& call : calls) {
        if (HasScopeEnded()) break;
        try {
            if (call.Listener.IsAlive()) co_await call.Listener(*call.Trigger);
        } catch (const Cancelled&) {
            Log::Info("opeartion canceled in game observer updater");
        } catch (const std::exception& error) {
            Log::Error("Catch exception: {}", error.what());
        }
    }
}

void GameObserversUpdater::AddToShootStack(GameObserver& observer) {
    HappenedTable.insert(observer.Id);
    _shootBuffer.push_back(&observer);
    Happened.Raise(observer);
}

void GameObserversUpdater::TickRate(UpdateTime rate) {
    for (GameObserver* observer : _active)
        if (!observer->Happened() && observer->GetUpdateTime() == rate) observer->Tick();
}

void GameObserversUpdater::TickRateEvery(float period, float& timer, UpdateTime rate) {
    timer += Time::Delta();
    while (timer >= period) {
        timer -= period;
        TickRate(rate);
    }
}

} // namespace greenhold
