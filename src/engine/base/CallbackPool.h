#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace greenhold {

// Which kept item a take reuses: the one returned last, or the one that has waited longest. A seeded game replays the
// same only while its pools keep their order.
enum class PoolOrder { NewestFirst, OldestFirst };

// Keeps returned items for reuse and leaves making, waking, parking and destroying them to its owner's callbacks.
// An item is a handle, usually a Ref; one that tests false when its turn comes (its object is gone), or that `IsSpent`
// calls spent, is passed over.
template <class Item>
class CallbackPool {
public:
    struct Callbacks {
        // Only `Take` calls it: an owner that makes its own items and only asks `TryTakeKept` may leave it empty.
        std::function<Item()> Make;
        std::function<void(const Item&)> OnTake = {};
        std::function<void(const Item&)> OnReturn = {};
        std::function<void(const Item&)> OnDestroy = {};
        std::function<bool(const Item&)> IsSpent = {};
    };

    static constexpr std::size_t DefaultMaxKept = 10000;

    explicit CallbackPool(Callbacks callbacks, std::size_t maxKept = DefaultMaxKept,
                          PoolOrder order = PoolOrder::NewestFirst)
        : _callbacks(std::move(callbacks)), _maxKept(maxKept), _order(order) {}

    Item Take() {
        if (std::optional<Item> kept = TryTakeKept()) return std::move(*kept);
        Item item = _callbacks.Make();
        if (_callbacks.OnTake) _callbacks.OnTake(item);
        return item;
    }

    // A kept item, taken; none when none is left, and then nothing is made.
    std::optional<Item> TryTakeKept() {
        while (!_kept.empty()) {
            Item item = PopNext();
            if (!item || (_callbacks.IsSpent && _callbacks.IsSpent(item))) continue;
            if (_callbacks.OnTake) _callbacks.OnTake(item);
            return item;
        }
        return std::nullopt;
    }

    // At most once for each take.
    void Return(Item item) {
        if (_callbacks.OnReturn) _callbacks.OnReturn(item);
        if (_kept.size() < _maxKept) {
            _kept.push_back(std::move(item));
        } else if (_callbacks.OnDestroy) {
            _callbacks.OnDestroy(item);
        }
    }

private:
    Item PopNext() {
        if (_order == PoolOrder::OldestFirst) {
            Item item = std::move(_kept.front());
            _kept.pop_front();
            return item;
        }
        Item item = std::move(_kept.back());
        _kept.pop_back();
        return item;
    }

    Callbacks _callbacks;
    std::size_t _maxKept;
    PoolOrder _order;
    std::deque<Item> _kept;
};

} // namespace greenhold
