/*
 * Ends work and handles by moving counters on, so whoever holds a stamp finds out by comparing
 * numbers. Attached work is also told directly, the scope's own before that of its child scopes. A
 * destructed scope leaves its counters to the next one, values and all.
 */
#include "engine/base/Scope.h"

#include <algorithm>
#include <deque>

namespace greenhold {
namespace {

// Counters are reused but never freed, which is what lets a stamp outlive its scope.
struct CounterPool {
    std::deque<Scope::Counters> All;
    std::vector<Scope::Counters*> Free;
};

CounterPool& Pool() {
    static auto* pool = new CounterPool;
    return *pool;
}

} // namespace

Scope::Scope() {
    CounterPool& pool = Pool();
    if (pool.Free.empty()) {
        _counters = &pool.All.emplace_back();
    } else {
        _counters = pool.Free.back();
        pool.Free.pop_back();
    }
}

Scope::Scope(Scope* parent) : Scope() {
    _parentScope = parent;
    // A child made in an ended scope starts ended, so its work stamps are never current.
    _ended = parent->_ended;
    parent->_childScopes.push_back(this);
}

Scope::~Scope() {
    ExpireHandles();
    Cancel(false, true);
    for (Scope* child : _childScopes) child->_parentScope = nullptr;
    if (_parentScope) std::erase(_parentScope->_childScopes, this);
    // Must move before the counters are handed on, or old stamps would look current under their
    // next owner.
    ++_counters->Existence;
    Pool().Free.push_back(_counters);
}

void Scope::CancelWork() {
    Cancel(true, false);
}
void Scope::EndScope() {
    Cancel(true, true);
}

void Scope::ExpireHandles() {
    _expired = true;
    ++_counters->Life;
}

void Scope::DetachWork(ScopedWork& work) {
    // A null keeps the positions that a running `Cancel` counts by; the nulls are erased once no
    // such loop is left.
    std::ranges::replace(_work, &work, static_cast<ScopedWork*>(nullptr));
    if (_cancelDepth == 0) std::erase(_work, nullptr);
}

void Scope::Cancel(bool mayResume, bool end) {
    _ended |= end;
    ++_counters->Work;
    if (_work.empty() && _childScopes.empty()) return;

    // A resumed task may start new work here, which must survive, or delete this scope altogether.
    const Stamp exists = ExistenceStamp();
    const std::size_t count = _work.size();
    ++_cancelDepth;
    for (std::size_t i = 0; i < count; ++i) {
        if (ScopedWork* work = std::exchange(_work[i], nullptr)) work->OnScopeCancelled(mayResume);
        if (!exists.IsCurrent()) return;
    }
    if (--_cancelDepth == 0) std::erase(_work, nullptr);

    // Walks a copy, as resumed tasks may add or destruct children; a child no longer listed is not
    // touched.
    for (Scope* child : std::vector(_childScopes)) {
        if (std::ranges::find(_childScopes, child) != _childScopes.end()) child->Cancel(mayResume, end);
        if (!exists.IsCurrent()) return;
    }
}

} // namespace greenhold
