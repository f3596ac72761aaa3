/*
 * Lets tasks wait for frames, phases, clocks and conditions by queues that are polled. A
 * `PolledWait` enters a queue in `Begin` and leaves it when `Poll` wakes it or when it is
 * destroyed. Waits with a clock lie in a heap for that clock, the others in a plain list that is
 * asked each pass, and one running number lets `Poll` wake both kinds in the order in which they
 * began. The timers and `WhenAll` are coroutines built on these waits.
 */
#include "engine/async/Waits.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Time.h"

namespace greenhold {
namespace {

// The queues that the frame polls, one for each phase that was ever waited for.
class FrameQueues : public Scope {
public:
    // Subscribes a phase on its first use only. The lambda may keep a reference to the queue,
    // since a map's entries stay where they are as others are added.
    WaitQueue& Of(Phase phase) {
        const auto [entry, isNew] = _queues.try_emplace(phase);
        if (isNew) Frame::On(phase).Subscribe(this, [&queue = entry->second] { queue.Poll(); });
        return entry->second;
    }

private:
    std::map<Phase, WaitQueue> _queues;
};

// Sums of frame lengths fall a hair short of round figures, which must not cost a whole frame.
constexpr double Tolerance = 1e-5;

PolledWait DelayOn(double (*clock)(), float seconds) {
    // For 0 seconds the wait may not end at once, though its end already lies 0.00001 in the past,
    // so the next poll ends it. For -1 it may, and the task goes on without suspending.
    return {seconds < 0, clock, clock() + seconds - Tolerance};
}

} // namespace

PolledWait::PolledWait(Phase phase, bool mayEndAtOnce, std::function<bool()> isOver)
    : _phase(phase), _mayEndAtOnce(mayEndAtOnce), _isOver(std::move(isOver)) {}

PolledWait::PolledWait(bool mayEndAtOnce, double (*clock)(), double end)
    : PolledWait(Phase::Tasks, mayEndAtOnce, [clock, end] { return clock() >= end; }) {
    // An end that is not a number is never reached, and cannot be ordered: such a wait is asked as the others are.
    if (!std::isnan(end)) {
        _clock = clock;
        _end = end;
    }
}

PolledWait::~PolledWait() {
    if (_queue) _queue->Remove(*this);
}

// An owner with a queue of its own takes the wait whatever its phase; otherwise the queue of the
// phase does.
void PolledWait::Begin() {
    Scope* owner = Waiter().Owner();
    _queue = owner ? owner->OwnWaitQueue() : nullptr;
    if (!_queue) _queue = &Global<FrameQueues>().Of(_phase);
    _queue->Add(*this);
}

void PolledWait::Result() {
    // What the condition threw during `Poll` comes out here, inside the coroutine that waits, and
    // not in the poll.
    if (_error) std::rethrow_exception(_error);
}

// Waits may outlive the queue, and their destructors would call `Remove` on it. Only the heaps
// hold no null entries.
WaitQueue::~WaitQueue() {
    for (PolledWait* wait : _waits)
        if (wait) wait->_queue = nullptr;
    for (const Timed& timed : _timed)
        for (PolledWait* wait : timed.Heap) wait->_queue = nullptr;
    for (PolledWait* wait : _due)
        if (wait) wait->_queue = nullptr;
}

void WaitQueue::Add(PolledWait& wait) {
    wait._order = _begun++;
    if (!wait._clock) {
        wait._place = PolledWait::Place::Asked;
        wait._index = _waits.size();
        _waits.push_back(&wait);
        return;
    }
    Timed& timed = TimedOf(wait._clock);
    wait._place = PolledWait::Place::Timed;
    timed.Heap.push_back(&wait);
    Settle(timed, timed.Heap.size() - 1);
}

// The list and the due waits may be in the middle of a pass that goes by index, so a slot is
// emptied and nothing shifts. No heap is walked while tasks run, so there the last wait fills the
// gap at once.
void WaitQueue::Remove(PolledWait& wait) {
    switch (wait._place) {
        case PolledWait::Place::Asked: _waits[wait._index] = nullptr; return;
        case PolledWait::Place::Due: _due[wait._index] = nullptr; return;
        case PolledWait::Place::Timed: {
            Timed& timed = TimedOf(wait._clock);
            PolledWait* last = timed.Heap.back();
            timed.Heap.pop_back();
            if (last != &wait) {
                Put(timed, wait._index, last);
                Settle(timed, wait._index);
            }
            return;
        }
    }
}

// The reference holds only until another clock is added, which may move the entries.
WaitQueue::Timed& WaitQueue::TimedOf(double (*clock)()) {
    const auto found = std::ranges::find(_timed, clock, &Timed::Clock);
    return found != _timed.end() ? *found : _timed.emplace_back(clock);
}

void WaitQueue::Put(Timed& timed, std::size_t index, PolledWait* wait) {
    timed.Heap[index] = wait;
    wait->_index = index;
}

// Moves the wait at the index up or down the heap to where its end belongs.
void WaitQueue::Settle(Timed& timed, std::size_t index) {
    // The parent of index i is at (i - 1) / 2 and its children at 2i + 1 and 2i + 2. With ends 2,
    // 5, 3 and a new 1 at index 3, the 5 moves to 3, the 2 to 1, and the 1 lands at 0. Equal ends
    // go by order.
    std::vector<PolledWait*>& heap = timed.Heap;
    PolledWait* wait = heap[index];
    const auto before = [](const PolledWait* one, const PolledWait* other) {
        return one->_end < other->_end || (one->_end == other->_end && one->_order < other->_order);
    };
    while (index > 0 && before(wait, heap[(index - 1) / 2])) {
        Put(timed, index, heap[(index - 1) / 2]);
        index = (index - 1) / 2;
    }
    for (;;) {
        std::size_t first = index;
        for (const std::size_t child : {2 * index + 1, 2 * index + 2})
            if (child < heap.size() && before(heap[child], first == index ? wait : heap[first])) first = child;
        if (first == index) break;
        Put(timed, index, heap[first]);
        index = first;
    }
    Put(timed, index, wait);
}

void WaitQueue::Poll() {
    // A condition or a woken task may poll this same queue; the inner call does nothing, so that
    // the pass under way keeps its indices.
    if (std::exchange(_polling, true)) return;
    // A clock does not move during a pass, so what is due is known before any wait is woken.
    for (Timed& timed : _timed) {
        if (timed.Heap.empty()) continue;
        const double now = timed.Clock();
        while (!timed.Heap.empty() && now >= timed.Heap.front()->_end) {
            PolledWait* due = timed.Heap.front();
            PolledWait* last = timed.Heap.back();
            timed.Heap.pop_back();
            if (last != due) {
                Put(timed, 0, last);
                Settle(timed, 0);
            }
            _due.push_back(due);
        }
    }
    std::ranges::sort(_due, {}, [](const PolledWait* wait) { return wait->_order; });
    for (std::size_t i = 0; i < _due.size(); ++i) {
        _due[i]->_place = PolledWait::Place::Due;
        _due[i]->_index = i;
    }
    // Merges the two kinds: with a due wait of order 4 and listed ones of 3 and 7, the 3 is asked,
    // then the 4 woken, then the 7 asked.
    std::size_t nextDue = 0;
    // Wakes the due waits that began before that order.
    const auto wakeDue = [&](std::uint64_t order) {
        for (; nextDue < _due.size(); ++nextDue) {
            PolledWait* wait = _due[nextDue];
            if (wait && wait->_order >= order) return;
            if (!wait) continue;
            _due[nextDue] = nullptr;
            wait->_queue = nullptr;
            wait->Wake();
        }
    };
    // The count is taken once, so waits that woken tasks append are left for the next pass.
    for (std::size_t i = 0, count = _waits.size(); i < count; ++i) {
        if (!_waits[i]) continue;
        wakeDue(_waits[i]->_order);
        // Waking those may have ended it.
        PolledWait* wait = _waits[i];
        if (!wait) continue;
        try {
            if (!wait->_isOver()) continue;
        } catch (...) {
            wait->_error = std::current_exception();
        }
        // Both are cleared before `Wake`, which may destroy the wait: its destructor must find no
        // queue to withdraw from.
        _waits[i] = nullptr;
        wait->_queue = nullptr;
        wait->Wake();
    }
    wakeDue(UINT64_MAX);
    _due.clear();
    // Only now may the list close its gaps, and each wait must learn its new index for a later
    // `Remove`.
    std::erase(_waits, nullptr);
    for (std::size_t i = 0; i < _waits.size(); ++i) _waits[i]->_index = i;
    _polling = false;
}

PolledWait NextFrame() {
    return Frames(1);
}

PolledWait Frames(int count) {
    // Begun in frame 100, `Frames(1)` ends in frame 101, while `Frames(0)` is over at once.
    return {Phase::Tasks, true, [end = Time::FrameCount() + count] { return Time::FrameCount() >= end; }};
}

PolledWait NextPhase(Phase phase) {
    return {phase, false, [] { return true; }};
}

PolledWait NextPhysicsStep() {
    return NextPhase(Phase::AfterPhysics);
}
PolledWait EndOfFrame() {
    return NextPhase(Phase::EndOfFrame);
}
PolledWait Delay(float seconds) {
    return DelayOn(&Time::PreciseNow, seconds);
}
PolledWait RealDelay(float seconds) {
    return DelayOn(&Time::PreciseUnscaledNow, seconds);
}
PolledWait Until(std::function<bool()> condition) {
    return {Phase::Tasks, true, std::move(condition)};
}

PolledWait While(std::function<bool()> condition) {
    return Until([condition = std::move(condition)] { return !condition(); });
}

// The time is asked first, so that the condition is not asked once the wait is over anyway.
PolledWait Until(std::function<bool()> condition, float atMostSeconds) {
    // Unlike `Delay(0)`, a limit of 0 seconds does not wait at all, since this wait may end at
    // once.
    const double end = Time::PreciseNow() + atMostSeconds - Tolerance;
    return {Phase::Tasks, true,
            [condition = std::move(condition), end] { return Time::PreciseNow() >= end || condition(); }};
}

PolledWait While(std::function<bool()> condition, float atMostSeconds) {
    return Until([condition = std::move(condition)] { return !condition(); }, atMostSeconds);
}

namespace {

// The promise joins the task to the unnamed scope. A timer dropped during its delay never reaches
// the action.
Task<> Timer(Scope*, PolledWait delay, std::function<void()> action) {
    co_await std::move(delay);
    action();
}

} // namespace

Task<> After(Scope* scope, float seconds, std::function<void()> action) {
    return Timer(scope, Delay(seconds), std::move(action)).DroppedOnCancel();
}

Task<> AfterReal(Scope* scope, float seconds, std::function<void()> action) {
    return Timer(scope, RealDelay(seconds), std::move(action)).DroppedOnCancel();
}

Task<> WhenAll(Scope*, std::vector<Task<>> tasks) {
    // `Ends` throws no task's failure, so all are done before the second loop throws the first one
    // in list order.
    for (const Task<>& task : tasks) co_await task.Ends();
    for (const Task<>& task : tasks) task.Result();
}

} // namespace greenhold
