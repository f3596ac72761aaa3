#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace greenhold {

// Keeps returned items for reuse and leaves making, waking, parking and destroying them to its owner's callbacks.
// An item is a handle, usually a Ref; one that tests false when its turn comes (its object is gone) is passed over.
template <class Item>
class CallbackPool {
public:
    struct Callbacks {
        std::function<Item()> Make;
        std::function<void(const Item&)> OnTake = {};
        std::function<void(const Item&)> OnReturn = {};
        std::function<void(const Item&)> OnDestroy = {};
    };

    static constexpr std::size_t DefaultCapacity = 10;
    static constexpr std::size_t DefaultMaxKept = 10000;

    explicit CallbackPool(Callbacks callbacks, std::size_t maxKept = DefaultMaxKept)
        : _callbacks(std::move(callbacks)), _maxKept(maxKept) {
        _kept.reserve(DefaultCapacity);
    }

    Item Take() {
        while (!_kept.empty() && !_kept.back()) _kept.pop_back();
        Item item = _kept.empty() ? _callbacks.Make() : PopKept();
        if (_callbacks.OnTake) _callbacks.OnTake(item);
        return item;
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
    Item PopKept() {
        Item item = std::move(_kept.back());
        _kept.pop_back();
        return item;
    }

    Callbacks _callbacks;
    std::size_t _maxKept;
    std::vector<Item> _kept;
};

} // namespace greenhold
