#include "game/core/triggers/GameObserver.h"

#include <algorithm>
#include <map>

#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "game/core/triggers/GameObserversUpdater.h"

namespace greenhold {

REGISTER(GameObserversList);
REGISTER(LocationStartedObserver);
REGISTER(FirstDeadWorkerObserver);
REGISTER(CryoCapsuleObserver);

void GameObserver::Dispose() {
    CancelWork();
    _listeners.clear();
    _updater = nullptr;
    _happened = false;
}

void GameObserver::Shoot() {
    if (_happened) return Log::Error("Found repeated shoot for observer {}", Name());
    if (!_updater) throw Error("The trigger {} is not active in this scene", Name());
    _happened = true;
    _updater->AddToShootStack(*this);
}

void GameObserver::Add(TriggerListener listener, int order) {
    std::erase_if(_listeners, [](const OrderedListener& each) { return !each.Listener.IsAlive(); });
    if (std::ranges::none_of(_listeners, [&](const OrderedListener& each) { return each.Listener.IsSame(listener); }))
        _listeners.push_back({std::move(listener), order});
}

void GameObserver::Remove(const TriggerListener& listener) {
    std::erase_if(_listeners, [&](const OrderedListener& each) { return each.Listener.IsSame(listener); });
}

void ObserverTriggerInfo::Read(const Value& value, Reader& reader) {
    if (value.IsMap())
        TypeInfoOf<ObserverTriggerInfo>().Read(value, this, reader);
    else
        greenhold::Read(value, Trigger, reader);
}

Value ObserverTriggerInfo::Write(Writer& writer) const {
    return TypeInfoOf<ObserverTriggerInfo>().Write(this, writer);
}

std::vector<GameObserver*> GameObserversList::Observers() const {
    return Content::LoadFolder<GameObserver>(_folder);
}

void GameObserversList::CheckContent() const {
    std::map<int, const GameObserver*> byId;
    for (const GameObserver* trigger : Observers())
        if (const auto [first, isNew] = byId.emplace(trigger->Id, trigger); !isNew)
            throw Error("{} and {} both have the id {}", first->second->Path(), trigger->Path(), trigger->Id);
}

} // namespace greenhold
