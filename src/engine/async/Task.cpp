/*
 * Moves a coroutine between running, suspended and done, and carries cancellation into it.
 * `Suspend` stores the frame with its wait, `Wake` resumes it, and `Resumed` turns a requested
 * cancellation into a throw inside the coroutine. A frame that ends and a frame that `Drop`
 * destroys both reach `Finish`, which leaves the scopes, wakes the waiters and gives up the
 * reference that the promise took.
 */
#include "engine/async/Task.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace greenhold {

void Wait::Wake() {
    if (!_waiter || _waiter->_wait != this) return;
    if (_waiter->_cancellation == TaskState::Cancellation::Thrown) return _waiter->Drop();
    // The handle is cleared first, because the resumed coroutine may suspend again and store a new
    // one, or destroy this wait.
    std::exchange(_waiter->_frame, nullptr).resume();
}

TaskState::~TaskState() {
    if (_error && !_errorSeen) Log::Exception(*_source, _error);
}

void TaskState::Join(Scope& scope) {
    if (_done) return;
    if (scope.HasScopeEnded()) return Cancel();
    scope.AttachWork(*this);
    _scopes.emplace_back(&scope, scope.ExistenceStamp());
}

void TaskState::SetOwner(Scope& owner) {
    _owner = &owner;
    _source = &typeid(owner);
    Join(owner);
}

void TaskState::Rethrow() {
    _errorSeen = true;
    if (_error) std::rethrow_exception(_error);
    if (_outcomeCancelled) throw Cancelled();
}

// A requested cancellation does not suspend, so that `Resumed` throws at once. Once it has been
// thrown, the next wait does suspend, and `Suspend` drops the frame there.
bool TaskState::MustSuspend(Wait& wait) {
    if (_cancellation == Cancellation::None) return !wait.IsOver();
    return _cancellation == Cancellation::Thrown;
}

void TaskState::Suspend(Wait& wait, std::coroutine_handle<> frame) {
    _frame = frame;
    if (_cancellation != Cancellation::None) return Drop();
    _wait = &wait;
    wait._waiter = this;
    wait.Begin();
}

namespace {

// The one `Cancelled` that a cancelled task's wait throws: a task that ends with it is known to be cancelled without
// throwing it again to ask.
const std::exception_ptr& CancellationThrown() {
    static const std::exception_ptr cancelled = std::make_exception_ptr(Cancelled());
    return cancelled;
}

} // namespace

void TaskState::Resumed() {
    _wait = nullptr;
    if (_cancellation != Cancellation::Requested) return;
    _cancellation = Cancellation::Thrown;
    std::rethrow_exception(CancellationThrown());
}

void TaskState::Fail(std::exception_ptr error) {
    if (error == CancellationThrown()) {
        _outcomeCancelled = true;
        return;
    }
    // A `Cancelled` made elsewhere, such as by `Rethrow` for an awaited task, is another exception
    // object and shows only by its type.
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled&) {
        _outcomeCancelled = true;
    } catch (...) {
        _error = error;
    }
}

void TaskState::Finish() {
    _done = true;
    for (const auto& [scope, exists] : _scopes)
        if (exists.IsCurrent()) scope->DetachWork(*this);
    _scopes.clear();
    // One at a time, since each waiter may withdraw the others.
    while (!_waiters.empty()) {
        TaskWait* next = _waiters.front();
        _waiters.erase(_waiters.begin());
        next->Wake();
    }
    // May delete this state, so nothing may follow it.
    Release();
}

void TaskState::OnScopeCancelled(bool mayResume) {
    if (_done) return;
    mayResume &= !_dropsOnCancel;
    if (!mayResume)
        _cancellation = Cancellation::Thrown;
    else if (_cancellation == Cancellation::None)
        _cancellation = Cancellation::Requested;
    // A task that is running hears of it at its next wait.
    if (!_frame) return;
    if (!mayResume) return Drop();

    // The resumed task may run to its end, where `Finish` releases a reference; this one keeps the
    // state alive until the last line.
    Retain();
    if (_wait) _wait->OnCancelled();
    // Asked again, because `OnCancelled` may have ended the awaited task, which then woke this one
    // already.
    if (_frame) std::exchange(_frame, nullptr).resume();
    Release();
}

void TaskState::Drop() {
    _wait = nullptr;
    _outcomeCancelled = true;
    std::exchange(_frame, nullptr).destroy();
    // A waiter of the same owner must not run on it either.
    for (TaskWait* waiter : _waiters)
        if (_owner && waiter->Waiter()._owner == _owner) waiter->Waiter()._cancellation = Cancellation::Thrown;
    Finish();
}

TaskWait::TaskWait(TaskState* task) : _task(task) {
    if (_task) _task->Retain();
}

TaskWait::~TaskWait() {
    if (!_task) return;
    std::erase(_task->_waiters, this);
    _task->Release();
}

void TaskWait::OnCancelled() {
    if (_task->Owner() && _task->Owner() == Waiter().Owner()) _task->Cancel();
}

} // namespace greenhold
