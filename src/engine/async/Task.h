#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Error.h"
#include "engine/base/Scope.h"

namespace greenhold {

class TaskState;

// Anything a task can `co_await`. It is asked `IsOver` first; if not, it gets `Begin`, and calls `Wake` later.
// Its destructor must withdraw whatever `Begin` arranged, because a cancelled task leaves without being woken.
// A wait that gives a result adds a `Result()`.
class Wait {
public:
    virtual ~Wait() = default;
    virtual bool IsOver() = 0;
    virtual void Begin() = 0;
    void Result() {}

protected:
    // Resumes the task, which may destroy this wait.
    void Wake();
    TaskState& Waiter() const { return *_waiter; }
    // Called as the waiting task is cancelled, just before it resumes.
    virtual void OnCancelled() {}

private:
    friend class TaskState;

    TaskState* _waiter = nullptr;
};

// What a running coroutine and the handles to it share. Features use `Task`.
class TaskState : private ScopedWork {
public:
    virtual ~TaskState();

    void Retain() { ++_holders; }
    void Release() {
        if (--_holders == 0) delete this;
    }

    void Join(Scope& scope);
    void SetOwner(Scope& owner);
    Scope* Owner() const { return _owner; }
    void Cancel() { OnScopeCancelled(true); }
    // See `Task::DroppedOnCancel`.
    void DropOnCancel() { _dropsOnCancel = true; }

    bool IsDone() const { return _done; }
    bool IsCancelled() const { return _done && _outcomeCancelled; }
    bool IsFailed() const { return _error != nullptr; }
    // Throws what ended the task, if it did not reach its end.
    void Rethrow();

    bool MustSuspend(Wait& wait);
    void Suspend(Wait& wait, std::coroutine_handle<> frame);
    void Resumed();
    void Fail(std::exception_ptr error);
    void Finish();

private:
    friend class Wait;
    friend class TaskWait;

    enum class Cancellation { None, Requested, Thrown };

    void OnScopeCancelled(bool mayResume) override;
    void Drop();

    int _holders = 0;
    Scope* _owner = nullptr;
    const std::type_info* _source = &typeid(TaskState);
    std::vector<std::pair<Scope*, Stamp>> _scopes;
    std::coroutine_handle<> _frame;
    Wait* _wait = nullptr;
    std::vector<class TaskWait*> _waiters;
    std::exception_ptr _error;
    Cancellation _cancellation = Cancellation::None;
    bool _done = false;
    bool _outcomeCancelled = false;
    bool _errorSeen = false;
    bool _dropsOnCancel = false;
};

// Waits for another task. When the waiter is cancelled, a task of the same owner is cancelled along with it, while
// another owner's work goes on.
class TaskWait : public Wait {
public:
    explicit TaskWait(TaskState* task);
    TaskWait(const TaskWait& other) : TaskWait(other._task) {}
    ~TaskWait() override;

    bool IsOver() override { return !_task || _task->IsDone(); }
    void Begin() override { _task->_waiters.push_back(this); }

protected:
    void OnCancelled() override;

    TaskState* _task;

private:
    friend class TaskState;
};

namespace detail {

template <class T>
struct TaskResult : TaskState {
    std::optional<T> Value;
};

template <>
struct TaskResult<void> : TaskState {};

template <class T>
struct Promise;

} // namespace detail

// A coroutine that starts at once and runs to its first wait inside the call. It belongs to the scope that `this` is
// and to every `Scope*` parameter, and ends with the first of them: its wait throws `Cancelled`, and should it catch
// that and wait again, it is dropped. A task that nobody awaits goes on by itself, and its error is logged.
// Take parameters by value, and never make a lambda with captures a coroutine.
template <class T = void>
class Task {
public:
    using promise_type = detail::Promise<T>;

    // Already complete.
    Task() = default;
    Task(const Task& other) : Task(other._state) {}
    Task& operator=(Task other) {
        std::swap(_state, other._state);
        return *this;
    }
    ~Task() {
        if (_state) _state->Release();
    }

    bool IsDone() const { return !_state || _state->IsDone(); }
    bool IsCancelled() const { return _state && _state->IsCancelled(); }
    bool IsFailed() const { return _state && _state->IsFailed(); }
    void Cancel() const {
        if (_state) _state->Cancel();
    }
    // For a task that has nothing to do on its cancellation, catching nothing and waiting for nothing after its wait:
    // it is dropped where it waits, as if its scope had ended, with no `Cancelled` thrown through it. A timer is one.
    Task DroppedOnCancel() const {
        if (_state) _state->DropOnCancel();
        return *this;
    }
    // Also ends the task with that scope. A routine is `Blink().Within(WhileActive())`.
    Task Within(Scope* scope) const {
        if (_state) _state->Join(*scope);
        return *this;
    }

    // Of a task that is done. Throws what it threw, or `Cancelled`.
    T Result() const {
        if (_state) _state->Rethrow();
        if constexpr (!std::is_void_v<T>) return _state ? *_state->Value : throw Error("The task has no result");
    }

    struct ResultWait : TaskWait {
        using TaskWait::TaskWait;
        T Result() const { return Task(static_cast<detail::TaskResult<T>*>(_task)).Result(); }
    };
    struct CompletionWait : TaskWait {
        using TaskWait::TaskWait;
        bool Result() const {
            if (_task && _task->IsCancelled()) return false;
            if (_task) _task->Rethrow();
            return true;
        }
    };
    ResultWait ToWait() const { return ResultWait(_state); }
    // `if (co_await task.Completes())`: false when the task was cancelled, instead of cancelling the waiter too.
    CompletionWait Completes() const { return CompletionWait(_state); }
    // Waits for the task to end, however it does.
    TaskWait Ends() const { return TaskWait(_state); }

private:
    friend promise_type;

    explicit Task(detail::TaskResult<T>* state) : _state(state) {
        if (_state) _state->Retain();
    }

    detail::TaskResult<T>* _state = nullptr;
};

namespace detail {

template <class W>
struct Awaiter {
    W Awaited;
    TaskState& Task;

    bool await_ready() { return !Task.MustSuspend(Awaited); }
    void await_suspend(std::coroutine_handle<> frame) { Task.Suspend(Awaited, frame); }
    decltype(auto) await_resume() {
        Task.Resumed();
        return Awaited.Result();
    }
};

template <class T>
struct PromiseBase {
    TaskResult<T>* State = new TaskResult<T>;

    template <class U = T>
    void return_value(U&& value) {
        State->Value.emplace(std::forward<U>(value));
    }
};

template <>
struct PromiseBase<void> {
    TaskResult<void>* State = new TaskResult<void>;

    void return_void() {}
};

template <class P>
concept ScopeParameter = std::same_as<std::remove_cvref_t<P>, Scope*>;

template <class T>
struct Promise : PromiseBase<T> {
    using PromiseBase<T>::State;

    template <class First, class... Rest>
    explicit Promise(First& first, Rest&... rest) {
        constexpr bool isMethod = std::derived_from<std::remove_const_t<First>, Scope>;
        static_assert(isMethod || ScopeParameter<First> || (ScopeParameter<Rest> || ...),
                      "A task needs a scope: make it a method of one, or give it a Scope* parameter");
        State->Retain();
        if constexpr (isMethod) State->SetOwner(const_cast<std::remove_const_t<First>&>(first));
        JoinIfScope(first);
        (JoinIfScope(rest), ...);
    }

    // Waiters go on only once the frame is gone, so that they may freely destroy the task's owner.
    struct Final {
        TaskState* Task;

        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<> frame) noexcept {
            TaskState* task = Task;
            frame.destroy();
            task->Finish();
        }
        void await_resume() noexcept {}
    };

    Task<T> get_return_object() { return Task<T>(State); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    Final final_suspend() noexcept { return {State}; }
    void unhandled_exception() { State->Fail(std::current_exception()); }

    // Takes a `Wait`, or anything whose `ToWait()` makes one.
    template <class A>
    auto await_transform(A&& awaited) {
        if constexpr (std::derived_from<std::remove_cvref_t<A>, Wait>)
            return Awaiter<std::remove_cvref_t<A>>{std::forward<A>(awaited), *State};
        else
            return Awaiter<decltype(awaited.ToWait())>{awaited.ToWait(), *State};
    }

private:
    template <class P>
    void JoinIfScope(P& parameter) {
        if constexpr (ScopeParameter<P>)
            if (parameter) State->Join(*parameter);
    }
};

} // namespace detail
} // namespace greenhold
