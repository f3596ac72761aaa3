/*
 * Gives each global type a slot number and keeps the run's instances by slot, beside a list of
 * their creation order that the destructor unwinds.
 */
#include "engine/base/Global.h"

#include "engine/base/Error.h"

namespace greenhold {

Globals::Globals() {
    if (_current) throw Error("An engine is already running");
    _current = this;
}

Globals::~Globals() {
    // A global made by a destructor during this loop is appended, and so destroyed next.
    while (!_inOrder.empty()) {
        const Entry last = _inOrder.back();
        _inOrder.pop_back();
        last.Delete(_bySlot[last.Slot]);
        _bySlot[last.Slot] = nullptr;
    }
    _current = nullptr;
}

std::size_t Globals::NewSlot() {
    static std::size_t count = 0;
    return count++;
}

void Globals::Keep(std::size_t slot, void* instance, void (*destroy)(void*)) {
    if (_current && _current->_bySlot.size() <= slot) _current->_bySlot.resize(slot + 1);
    // The instance belongs to Keep from here on, so it is destroyed before the throw.
    if (!_current || _current->_bySlot[slot]) {
        destroy(instance);
        throw Error("{}", _current ? "A global was made twice" : "No engine is running");
    }
    _current->_bySlot[slot] = instance;
    _current->_inOrder.push_back({slot, destroy});
}

} // namespace greenhold
