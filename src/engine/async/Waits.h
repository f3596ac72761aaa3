#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/base/Frame.h"

namespace greenhold {

// A wait that is asked once a frame, in one phase, whether it is over.
class PolledWait : public Wait {
public:
    PolledWait(Phase phase, bool mayEndAtOnce, std::function<bool()> isOver);
    // Over once the clock reaches the end: the queue keeps it by its end and asks nothing until then.
    PolledWait(bool mayEndAtOnce, double (*clock)(), double end);
    PolledWait(PolledWait&&) = default;
    ~PolledWait() override;

    bool IsOver() override { return _mayEndAtOnce && _isOver(); }
    void Begin() override;
    void Result();

private:
    friend class WaitQueue;

    // Where in its queue it is: asked each pass, kept by its end, or over and about to be woken.
    enum class Place : std::uint8_t { Asked, Timed, Due };

    Phase _phase;
    bool _mayEndAtOnce;
    std::function<bool()> _isOver;
    double (*_clock)() = nullptr;
    double _end = 0;
    std::exception_ptr _error;
    WaitQueue* _queue = nullptr;
    std::size_t _index = 0;
    std::uint64_t _order = 0;
    Place _place = Place::Asked;
};

// Polls waits in the order in which they began. One begun during a pass is first asked in the next. A wait for a clock
// is kept by its end and touched only once it is due, and is woken in its turn among the others.
class WaitQueue {
public:
    WaitQueue() = default;
    WaitQueue(const WaitQueue&) = delete;
    ~WaitQueue();

    void Poll();

private:
    friend class PolledWait;

    // The waits for one clock, the earliest end first.
    struct Timed {
        double (*Clock)();
        std::vector<PolledWait*> Heap;
    };

    void Add(PolledWait& wait);
    void Remove(PolledWait& wait);
    void Settle(Timed& timed, std::size_t index);
    void Put(Timed& timed, std::size_t index, PolledWait* wait);
    Timed& TimedOf(double (*clock)());

    std::vector<PolledWait*> _waits;
    std::vector<Timed> _timed;
    // Those of the clocks' waits that this pass wakes, in the order in which they began.
    std::vector<PolledWait*> _due;
    std::uint64_t _begun = 0;
    bool _polling = false;
};

// A scope whose own tasks advance only in `StepTasks`, where any wait for a frame is a wait for the next step.
class SteppedScope : public Scope {
public:
    using Scope::Scope;

    void StepTasks() { _queue.Poll(); }
    WaitQueue* OwnWaitQueue() override { return &_queue; }

private:
    WaitQueue _queue;
};

// After the updates of the next frame.
PolledWait NextFrame();
PolledWait Frames(int count);
// The next time that the frame reaches a phase, possibly in this frame.
PolledWait NextPhase(Phase phase);
PolledWait NextPhysicsStep();
PolledWait EndOfFrame();
// In scaled time. Zero waits for the next poll, and less does not wait.
PolledWait Delay(float seconds);
PolledWait RealDelay(float seconds);
// Does not wait if the condition holds already.
PolledWait Until(std::function<bool()> condition);
PolledWait While(std::function<bool()> condition);
// As above, but for no longer than the seconds of scaled time: for a wait that must not outlast its moment.
PolledWait Until(std::function<bool()> condition, float atMostSeconds);
PolledWait While(std::function<bool()> condition, float atMostSeconds);

// Timers.
Task<> After(Scope* scope, float seconds, std::function<void()> action);
Task<> AfterReal(Scope* scope, float seconds, std::function<void()> action);

// Ends when all have ended, with the first failure or cancellation among them if there was one.
Task<> WhenAll(Scope* scope, std::vector<Task<>> tasks);

// Waits for something only for as long as the scope's work goes on; what was awaited is not itself cancelled.
template <class Awaited>
Task<> Under(Scope*, Awaited awaited) {
    co_await std::move(awaited);
}

// A result that someone else provides later, for turning a callback into something to await. Copies share it.
template <class T = bool>
class Pending {
public:
    // Resumes the waiters inside the call. Only the first result counts.
    void Set(T result = {}) const {
        if (IsSet()) return;
        const auto state = _state;
        state->Result = std::move(result);
        state->Arrived.Raise();
    }
    bool IsSet() const { return _state->Result.has_value(); }

    auto ToWait() const { return ResultWait(_state); }

private:
    struct State {
        std::optional<T> Result;
        Event<> Arrived;
    };

    class ResultWait : public Wait {
    public:
        explicit ResultWait(std::shared_ptr<State> state) : _state(std::move(state)) {}
        bool IsOver() override { return _state->Result.has_value(); }
        void Begin() override {
            _state->Arrived.Subscribe(&_listening, [this] { Wake(); });
        }
        T Result() { return *_state->Result; }

    private:
        std::shared_ptr<State> _state;
        Scope _listening;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

} // namespace greenhold
