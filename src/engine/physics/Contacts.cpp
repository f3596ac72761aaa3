/*
 * Compares the contacts of this step with those of the last and tells listeners the difference.
 * Add gathers pairs during the step; Report sorts them by key, takes the set differences both
 * ways, and passes exits and then entries to Tell. Keys are built from serials, so a collider that
 * was disabled and enabled again counts as a new one.
 */
#include "engine/physics/Contacts.h"

#include <algorithm>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

std::vector<ContactListener*> ListenersOf(const Collider& collider) {
    std::vector<ContactListener*> listeners = collider.Owner().GetAll<ContactListener>();
    const Rigidbody* body = collider.AttachedRigidbody();
    // A body on the collider's own object is skipped, or its listeners would hear twice.
    if (body && &body->Owner() != &collider.Owner())
        std::ranges::copy(body->Owner().GetAll<ContactListener>(), std::back_inserter(listeners));
    return listeners;
}

} // namespace

bool Contacts::Side::IsCurrent() const {
    return Collider && Collider->Serial() == Serial;
}

void Contacts::Add(Collider& a, Collider& b, bool isOverlap, float when) {
    // The lower serial goes first, so that a pair has the same key whichever way round it was
    // found.
    if (a.Serial() > b.Serial()) return Add(b, a, isOverlap, when);
    _now.push_back({{a, a.Serial()}, {b, b.Serial()}, isOverlap, when});
}

// Both sides hear of a contact, also when the first to hear takes itself out of the game.
template <class Callback>
void Contacts::Tell(const Pair& pair, Callback callback) {
    if (!pair.Older.IsCurrent() || !pair.Newer.IsCurrent()) return;
    for (const auto& [side, other] : {std::tie(pair.Older, pair.Newer), std::tie(pair.Newer, pair.Older)}) {
        if (!side.IsCurrent()) continue;
        for (ContactListener* listener : ListenersOf(*side.Collider)) {
            // Checked before each call, since an earlier listener may have disabled this side or
            // destroyed the other.
            if (!side.IsCurrent() || !other.Collider) break;
            Collider& met = *other.Collider;
            Guarded(typeid(*listener), [&] { (listener->*callback)(met); });
        }
    }
}

void Contacts::Report() {
    const auto key = [](const Pair& pair) { return pair.Key(); };
    // The overlaps come in order, and most of them are the same from step to step: only what comes before them is
    // sorted, and merged in.
    auto sorted = _now.end();
    while (sorted != _now.begin() && (sorted == _now.end() || key(*std::prev(sorted)) <= key(*sorted))) --sorted;
    std::ranges::sort(_now.begin(), sorted, {}, key);
    std::ranges::inplace_merge(_now, sorted, {}, key);
    // Several finds of one pair count once; an overlap and a collision of the same two stay apart,
    // as the key includes the kind.
    _now.erase(std::ranges::unique(_now, {}, key).begin(), _now.end());

    std::vector<Pair> parted;
    std::vector<Pair> met;
    std::ranges::set_difference(_before, _now, std::back_inserter(parted), {}, key, key);
    std::ranges::set_difference(_now, _before, std::back_inserter(met), {}, key, key);
    // Listeners hear in order of meeting, and ties keep their key order, so the sequence is
    // repeatable.
    std::ranges::stable_sort(met, {}, &Pair::When);
    // Done before anyone is told: whatever a listener causes to be added belongs to the next
    // report, and the lists walked below are local.
    _before.swap(_now);
    _now.clear();

    for (const Pair& pair : parted)
        if (pair.IsOverlap) Tell(pair, &ContactListener::OnTriggerExit);
    for (const Pair& pair : met)
        Tell(pair, pair.IsOverlap ? &ContactListener::OnTriggerEnter : &ContactListener::OnCollisionEnter);
}

} // namespace greenhold
