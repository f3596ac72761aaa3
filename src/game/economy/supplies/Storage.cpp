/*
 * Counts the units of one supply and hands out the items that show them. Put lists a flight in
 * `_incoming` and, when it ends, turns it into a stored unit; TryTake gives a laid item first and
 * otherwise catches the oldest flight. Methods that touch the storage again after raising an event
 * hold a Ref to it, since a listener may destroy it.
 */
#include "game/economy/supplies/Storage.h"

#include "engine/async/Waits.h"
#include "engine/scene/Object.h"
#include "game/economy/supplies/StorageView.h"
#include "game/economy/supplies/SupplyView.h"

namespace greenhold {

Storage::Storage(SupplyType type, int startCount, int capacity)
    : _type(type), _countFolded(startCount), _capacity(capacity) {}

// Items whose destination goes would otherwise hang in the air.
Storage::~Storage() {
    for (const Incoming& incoming : _incoming)
        if (incoming.Item) incoming.Item->Utilize();
}

void Storage::SetCapacity(int capacity) {
    _capacity = capacity;
    const Ref self(this);
    Changed.Raise(*this);
    if (self) CapacityChanged.Raise(*this);
}

void Storage::SetView(StorageView& view) {
    _view = view;
    view.SetStorage(*this);
}

Object* Storage::Transform() const {
    return _view ? &_view->Owner() : DefaultTransform.Get();
}

Task<> Storage::Put(Ref<SupplyView> item) {
    const Ref<StorageView> view = _view;
    if (!view) {
        item->Utilize();
        PutImmediately(_type, 1);
        co_return;
    }

    const Ref self(this);
    Scope flight(this);
    _incoming.push_back({item, flight});
    Changed.Raise(*this);
    const bool landed = !flight.HasScopeEnded() && co_await view->Put(item, &flight).Completes();
    if (!self) co_return;

    // The entry is missing when TryGetFromIncoming caught the item: it then belongs to the taker,
    // and the unit must be neither counted nor utilized here.
    if (std::erase_if(_incoming, [&](const Incoming& each) { return each.Flight == &flight; }) == 0) {
        // It was handed out again in mid-air.
        Changed.Raise(*this);
        co_return;
    }
    // A view that was replaced with its building must not take the unit along.
    if (!landed && item) item->Utilize();
    PutImmediately(_type, 1);
}

void Storage::Remove(int count) {
    // Worked out in 64 bits and then clamped to the int range, not to zero: taking 3 from 2 leaves
    // -1.
    _countFolded = SaturateToInt(std::int64_t{_countFolded} - count);
    Changed.Raise(*this);
}

SupplyView* Storage::TryTake() {
    if (CountWithIncoming() == 0 || !_view) return nullptr;
    SupplyView* laid = _view->TryGetLast();
    if (!laid) return TryGetFromIncoming();
    Remove(1);
    return laid;
}

// A stored unit need not have an item, for instance after PutImmediately; then the count alone
// goes down. With no item and no count, nothing happens.
void Storage::Take(int) {
    if (SupplyView* item = TryTake())
        item->Utilize();
    else if (_countFolded > 0)
        Remove(1);
}

void Storage::Reset() {
    throw Error("A storage cannot be refilled");
}

void Storage::Dispose() {
    Added.Clear();
    Changed.Clear();
    CapacityChanged.Clear();
}

void Storage::Add(AddToStorageArgs args) {
    _countFolded = SaturateToInt(std::int64_t{_countFolded} + args.Amount);
    // A listener may finish whatever owns this storage.
    const Ref self(this);
    Added.Raise(*this, args);
    if (self) Changed.Raise(*this);
}

SupplyView* Storage::TryGetFromIncoming() {
    if (_incoming.empty()) return nullptr;
    const Incoming oldest = _incoming.front();
    // Erased before the flight ends, because Put tells by the missing entry that the item was
    // caught.
    _incoming.erase(_incoming.begin());
    if (oldest.Flight) oldest.Flight->EndScope();
    return oldest.Item.Get();
}

} // namespace greenhold
