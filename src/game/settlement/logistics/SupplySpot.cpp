/*
 * Holds the charges of a spot as a number, and those of a pile as the active objects of its heap.
 * Both hand themselves to SuppliesSources when injected, and raise Changed when units are taken.
 */
#include "game/settlement/logistics/SupplySpot.h"

#include "engine/scene/Object.h"
#include "game/settlement/logistics/SuppliesSources.h"

namespace greenhold::settlement {

REGISTER(SupplySpot);
REGISTER(PileSupplySpot);

void SupplySpot::Inject(SuppliesSources& sources) {
    sources.AddSpot(*this);
}

void PileSupplySpot::Inject(SuppliesSources& sources) {
    sources.AddPile(*this);
}

Vec3 SupplySpot::Position() const {
    return Owner().Position();
}

void SupplySpot::Reset() {
    SetCountForced(_capacity);
    Reseted.Raise(*this);
}

void SupplySpot::SetCountForced(int count) {
    _count = count;
    Changed.Raise(*this);
}

// Progress has to be read before _capacity changes. A spot with 3 of 5 resized to 8 gets 4.8, cut
// to 4; an old capacity of 0 is kept out of the division.
void SupplySpot::SetCapacity(int capacity, bool saveProportion) {
    if (saveProportion) _count = _capacity == 0 ? 0 : TruncToInt(Progress() * static_cast<float>(capacity));
    _capacity = capacity;
    Changed.Raise(*this);
}

int PileSupplySpot::Count() const {
    // SetCountForced(0) hides the owner and leaves the items' own flags as they were, so the owner
    // is asked first.
    if (!Owner().IsActive()) return 0;
    return static_cast<int>(std::ranges::count_if(_items, [](const auto& item) { return item->IsActive(); }));
}

void PileSupplySpot::Take(int count) {
    for (const auto& item : _items) {
        if (count <= 0) break;
        if (!item->IsActive()) continue;
        item->SetActive(false);
        --count;
    }
    Changed.Raise(*this);
}

// With 5 items and a count of 2, those at indices 3 and 4 are shown.
void PileSupplySpot::SetCountForced(int count) {
    if (count == 0) return Owner().SetActive(false);
    // The last items stay, as they do after taking, so that the heap looks as it was left.
    for (int i = 0; i < Capacity(); ++i) _items[i]->SetActive(Capacity() - i <= count);
}

} // namespace greenhold::settlement
