/*
 * Keeps save callbacks sorted by order and runs them on a pause, before the save store and the
 * preferences are flushed.
 */
#include "game/core/saves/AppLifetime.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"

namespace greenhold {

void AppLifetime::AddCallback(Scope* owner, int order, std::function<void()> callback) {
    // Equal orders run in the sequence they were added.
    const auto place = std::ranges::upper_bound(_callbacks, order, {}, &Entry::Order);
    _callbacks.insert(place, {owner->WorkStamp(), order, std::move(callback)});
}

void AppLifetime::RemoveCallback(Scope* owner) {
    std::erase_if(_callbacks, [stamp = owner->WorkStamp()](const Entry& entry) {
        return entry.Owner == stamp || !entry.Owner.IsCurrent();
    });
}

void AppLifetime::OnApplicationPause(bool paused) {
    if (!paused) return Resumed.Raise();
    // Runs over a copy, because a callback may add or remove entries.
    for (const Entry& entry : std::vector(_callbacks))
        if (entry.Owner.IsCurrent()) Guarded(typeid(AppLifetime), entry.Callback);
    Global<SaveStore>().Flush();
    Global<Preferences>().Flush();
}

} // namespace greenhold
