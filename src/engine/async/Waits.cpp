#include "engine/async/Waits.h"

#include <map>

#include "engine/base/Time.h"

namespace greenhold {
namespace {

// The queues that the frame polls, one for each phase that was ever waited for.
class FrameQueues : public Scope {
public:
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
    return {Phase::Tasks, seconds < 0, [clock, end = clock() + seconds - Tolerance] { return clock() >= end; }};
}

} // namespace

PolledWait::PolledWait(Phase phase, bool mayEndAtOnce, std::function<bool()> isOver)
    : _phase(phase), _mayEndAtOnce(mayEndAtOnce), _isOver(std::move(isOver)) {}

PolledWait::~PolledWait() {
    if (_queue) _queue->_waits[_index] = nullptr;
}

void PolledWait::Begin() {
    Scope* owner = Waiter().Owner();
    _queue = owner ? owner->OwnWaitQueue() : nullptr;
    if (!_queue) _queue = &Global<FrameQueues>().Of(_phase);
    _index = _queue->_waits.size();
    _queue->_waits.push_back(this);
}

void PolledWait::Result() {
    if (_error) std::rethrow_exception(_error);
}

WaitQueue::~WaitQueue() {
    for (PolledWait* wait : _waits)
        if (wait) wait->_queue = nullptr;
}

void WaitQueue::Poll() {
    if (std::exchange(_polling, true)) return;
    for (std::size_t i = 0, count = _waits.size(); i < count; ++i) {
        PolledWait* wait = _waits[i];
        if (!wait) continue;
        try {
            if (!wait->_isOver()) continue;
        } catch (...) {
            wait->_error = std::current_exception();
        }
        _waits[i] = nullptr;
        wait->_queue = nullptr;
        wait->Wake();
    }
    std::erase(_waits, nullptr);
    for (std::size_t i = 0; i < _waits.size(); ++i) _waits[i]->_index = i;
    _polling = false;
}

PolledWait NextFrame() {
    return Frames(1);
}

PolledWait Frames(int count) {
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
    const double end = Time::PreciseNow() + atMostSeconds - Tolerance;
    return {Phase::Tasks, true,
            [condition = std::move(condition), end] { return Time::PreciseNow() >= end || condition(); }};
}

PolledWait While(std::function<bool()> condition, float atMostSeconds) {
    return Until([condition = std::move(condition)] { return !condition(); }, atMostSeconds);
}

Task<> After(Scope*, float seconds, std::function<void()> action) {
    co_await Delay(seconds);
    action();
}

Task<> AfterReal(Scope*, float seconds, std::function<void()> action) {
    co_await RealDelay(seconds);
    action();
}

Task<> WhenAll(Scope*, std::vector<Task<>> tasks) {
    for (const Task<>& task : tasks) co_await task.Ends();
    for (const Task<>& task : tasks) task.Result();
}

} // namespace greenhold
