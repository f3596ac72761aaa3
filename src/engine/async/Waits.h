#pragma once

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
    PolledWait(PolledWait&&) = default;
    ~PolledWait() override;

    bool IsOver() override { return _mayEndAtOnce && _isOver(); }
    void Begin() override;
    void Result();

private:
    friend class WaitQueue;

    Phase _phase;
    bool _mayEndAtOnce;
    std::function<bool()> _isOver;
    std::exception_ptr _error;
    WaitQueue* _queue = nullptr;
    std::size_t _index = 0;
};

// Polls waits in the order in which they began. One begun during a pass is first asked in the next.
class WaitQueue {
public:
    WaitQueue() = default;
    WaitQueue(const WaitQueue&) = delete;
    ~WaitQueue();

    void Poll();

private:
    friend class PolledWait;

    std::vector<PolledWait*> _waits;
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
