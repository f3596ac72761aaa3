#pragma once

#include <cstdint>
#include <vector>

namespace greenhold {

class WaitQueue;

// A remembered reading of a counter that is never freed: current until the counter moves on.
class Stamp {
public:
    Stamp() = default;
    explicit Stamp(const std::uint32_t& counter) : _counter(&counter), _value(counter) {}

    bool IsCurrent() const { return _counter && *_counter == _value; }
    bool operator==(const Stamp&) const = default;

private:
    const std::uint32_t* _counter = nullptr;
    std::uint32_t _value = 0;
};

// Work that must hear at once that its scope is over. Lighter work keeps the scope's `WorkStamp` instead.
class ScopedWork {
public:
    // `mayResume` is false when the scope's owner is already being destructed and must not be touched.
    virtual void OnScopeCancelled(bool mayResume) = 0;

protected:
    ~ScopedWork() = default;
};

// The lifetime that subscriptions, tasks, tweens and timers are made in, and that a `Ref` watches.
// Objects, components and services are scopes. A member scope, `Scope _blinking{this}`, groups work that can be
// cancelled and started again, and ends with its parent.
class Scope {
public:
    Scope();
    explicit Scope(Scope* parent);
    virtual ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Ends all work made so far; waiting tasks are resumed with `Cancelled` inside the call. The scope stays usable.
    void CancelWork();
    // Cancels all work and refuses any more. The engine calls it while the owner is still whole.
    void EndScope();
    bool HasScopeEnded() const { return _ended; }

    // Current until the work is next cancelled.
    Stamp WorkStamp() const { return _ended ? Stamp() : Stamp(_counters->Work); }
    // Current for as long as handles to the owner may be used.
    Stamp LifeStamp() const { return _expired ? Stamp() : Stamp(_counters->Life); }
    void ExpireHandles();
    // Current until the scope is destructed.
    Stamp ExistenceStamp() const { return Stamp(_counters->Existence); }

    void AttachWork(ScopedWork& work) { _work.push_back(&work); }
    void DetachWork(ScopedWork& work);
    // Where this scope's tasks wait, if they are stepped by hand rather than by the frame.
    virtual WaitQueue* OwnWaitQueue() { return nullptr; }

    struct Counters {
        std::uint32_t Existence = 0;
        std::uint32_t Life = 0;
        std::uint32_t Work = 0;
    };

private:
    void Cancel(bool mayResume, bool end);

    Counters* _counters;
    Scope* _parentScope = nullptr;
    std::vector<ScopedWork*> _work;
    std::vector<Scope*> _childScopes;
    int _cancelDepth = 0;
    bool _ended = false;
    bool _expired = false;
};

// The base of classes that a context makes and owns.
class Service : public Scope {};

} // namespace greenhold
