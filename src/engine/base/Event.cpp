/*
 * Keeps an event's listeners in a shared list and calls them in the order they were added. A
 * dispatch holds its own pointer to the list, and additions and removals go through Edit, which
 * copies the list while it is held, so a listener may change it during the call. The owner's stamp
 * decides whether a listener is still called.
 */
#include "engine/base/Event.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace greenhold {

struct EventBase::Listener {
    Stamp Owner;
    const std::type_info* OwnerType;
    MethodKey Method;
    Call Function;
};

void EventBase::Unsubscribe(Scope* owner) {
    if (!_listeners) return;
    std::erase_if(Edit(), [stamp = owner->WorkStamp()](const auto& listener) { return listener->Owner == stamp; });
}

bool EventBase::HasListeners() const {
    return _listeners && std::ranges::any_of(*_listeners, [](const auto& each) { return each->Owner.IsCurrent(); });
}

void EventBase::Add(Scope& owner, MethodKey method, Call call) {
    Edit().push_back(std::make_shared<Listener>(owner.WorkStamp(), &typeid(owner), method, std::move(call)));
}

void EventBase::Dispatch(const void* arguments) const {
    // The list must not be null, which Raise ensures with IsEmpty. A listener unsubscribed during
    // the run stays in this snapshot and is still called while its owner is current.
    const std::shared_ptr<const List> snapshot = _listeners;
    for (const auto& listener : *snapshot)
        if (listener->Owner.IsCurrent()) Guarded(*listener->OwnerType, [&] { listener->Function(arguments); });
}

void EventBase::DispatchUnguarded(const void* arguments) const {
    const std::shared_ptr<const List> snapshot = _listeners;
    for (const auto& listener : *snapshot)
        if (listener->Owner.IsCurrent()) listener->Function(arguments);
}

EventBase::List& EventBase::Edit() {
    if (!_listeners) _listeners = std::make_shared<List>();
    if (_listeners.use_count() > 1) _listeners = std::make_shared<List>(*_listeners);
    std::erase_if(*_listeners, [](const auto& listener) { return !listener->Owner.IsCurrent(); });
    return *_listeners;
}

void EventBase::RemoveLast(Stamp owner, MethodKey method) {
    if (!_listeners) return;
    List& list = Edit();
    const auto last = std::find_if(list.rbegin(), list.rend(),
                                   [&](const auto& each) { return each->Owner == owner && each->Method == method; });
    // The base of a reverse iterator lies one past its element, so it is advanced once first.
    if (last != list.rend()) list.erase(std::next(last).base());
}

} // namespace greenhold
