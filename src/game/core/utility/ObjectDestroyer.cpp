/*
 * Keeps one entry for each object waiting to leave, and at intervals destroys those that the main
 * camera does not see. Adding only files the entry; the tick erases it, destroys the object and
 * then calls back if the callback's owner is still current. With no main camera, everything
 * waiting counts as out of view.
 */
#include "game/core/utility/ObjectDestroyer.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace greenhold {

bool IsInView(const Camera& camera, const Object& object) {
    Bounds box;
    for (const Renderer* renderer : object.GetAllInChildren<Renderer>()) box.Include(renderer->WorldBox());
    return !box.IsEmpty() && camera.Sees(box);
}

// An entry that already has a callback keeps it.
void ObjectDestroyer::Add(Object& target) {
    EntryOf(target);
}

void ObjectDestroyer::Add(Object& target, Scope* owner, std::function<void(Object&)> callback) {
    EntryOf(target) = {target, owner->WorkStamp(), std::move(callback)};
}

void ObjectDestroyer::Tick() {
    constexpr float CheckInterval = 0.2f;
    if (!_isLookDue) return;
    _isLookDue = false;
    After(&_lookPause, CheckInterval, [this] { _isLookDue = true; });

    // An object destroyed elsewhere drops out here, and its callback never runs.
    std::erase_if(_targets, [](const Target& target) { return !target.Leaving; });
    const Camera* camera = Camera::Main();
    // Backwards and by index, because a callback may add more.
    for (auto i = std::ssize(_targets) - 1; i >= 0; --i) {
        if (camera && IsInView(*camera, *_targets[i].Leaving)) continue;
        // Taken out of the list before the callback, which may grow the list and so move its
        // entries.
        const Target target = std::move(_targets[i]);
        _targets.erase(_targets.begin() + i);
        Destroy(*target.Leaving);
        if (target.CallbackOwner.IsCurrent()) Guarded(typeid(*this), [&] { target.Callback(*target.Leaving); });
    }
}

ObjectDestroyer::Target& ObjectDestroyer::EntryOf(Object& target) {
    const auto found = std::ranges::find(_targets, Ref<Object>(target), &Target::Leaving);
    return found != _targets.end() ? *found : _targets.emplace_back(Target{.Leaving = target});
}

} // namespace greenhold
