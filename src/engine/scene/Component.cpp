/*
 * Brings a component's callbacks in line with its enabled flag and its object's activity.
 * `RefreshLife` compares the wanted state with the recorded one and runs what lies between, so a
 * call without a change reaches no callback. Scopes for its work are made on first use.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

namespace greenhold {

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    // Before it is attached only the flag is kept; `Object::Attach` refreshes once there is an
    // owner.
    if (_owner) RefreshLife();
}

Scope* Component::WhileActive() {
    if (!_whileActive) _whileActive = std::make_unique<Scope>(this);
    return _whileActive.get();
}

Scope* Component::WhileEnabled() {
    if (!_whileEnabled) _whileEnabled = std::make_unique<Scope>(this);
    return _whileEnabled.get();
}

// Every callback may change the object's state again, so each step looks at it afresh.
void Component::RefreshLife() {
    const auto isActive = [this] { return _owner->IsActiveInHierarchy() && !_dying; };
    if (isActive() && !_created) {
        // Set before the call, so that a refresh from within `OnCreate` does not create again.
        _created = true;
        Guarded(typeid(*this), [this] { OnCreate(); });
    }
    if (!isActive() && _whileActive) _whileActive->CancelWork();

    if (_live == (isActive() && _enabled)) return;
    _live = !_live;
    if (_live) {
        Global<World>().Schedule(*this);
        Guarded(typeid(*this), [this] { OnEnable(); });
    } else {
        if (_whileEnabled) _whileEnabled->CancelWork();
        Guarded(typeid(*this), [this] { OnDisable(); });
    }
}

void Component::InjectOnce(Resolver& resolver) {
    if (std::exchange(_injected, true)) return;
    // The cast to `void*` gives the address of the whole object, which is what the type found by
    // `typeid` describes.
    if (const TypeInfo* info = TypeInfo::Find(typeid(*this))) info->Inject(dynamic_cast<void*>(this), resolver);
}

} // namespace greenhold
