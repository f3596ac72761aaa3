#include "engine/render/DrawnCache.h"

namespace greenhold {

void DrawnCache::Add(const void* holder, std::function<void(int oldestKept)> release) {
    _holders.insert_or_assign(holder, std::move(release));
}

void DrawnCache::SceneUnloaded() {
    ++_unloads;
    const int oldestKept = _unloads - KeptUnloads;
    if (oldestKept < 0) return;
    for (const auto& [holder, release] : _holders) release(oldestKept);
}

} // namespace greenhold
