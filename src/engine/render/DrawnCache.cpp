/*
 * Counts marks as play time passes or scenes unload, and at each tells the holders which mark is
 * the oldest still kept.
 */
#include "engine/render/DrawnCache.h"

#include "engine/base/Frame.h"
#include "engine/base/Time.h"

namespace greenhold {

DrawnCache::DrawnCache() {
    Frame::On(Phase::EndOfFrame).Subscribe(this, [this] { Played(Time::UnscaledDelta()); });
}

void DrawnCache::Add(const void* holder, std::function<void(int oldestKept)> release) {
    _holders.insert_or_assign(holder, std::move(release));
}

void DrawnCache::SceneUnloaded() {
    Mark();
}

void DrawnCache::Played(float seconds) {
    _sinceMark += seconds;
    if (_sinceMark >= SecondsPerMark) Mark();
}

void DrawnCache::Mark() {
    ++_marks;
    _sinceMark = 0;
    // Marks 1 to 3 release nothing; mark 5 passes 1, so what was last drawn at 0 goes.
    const int oldestKept = _marks - KeptMarks;
    if (oldestKept < 0) return;
    for (const auto& [holder, release] : _holders) release(oldestKept);
}

} // namespace greenhold
