#pragma once

#include <vector>

#include "engine/assets/Asset.h"

namespace greenhold {

// The base of an asset that is an ordered list of `items`.
template <class T>
class GenericItemsCollection : public Asset {
public:
    // Throws std::out_of_range.
    virtual const T& operator[](int index) const { return _items.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(_items.size()); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

protected:
    std::vector<T> _items;

    DESCRIBE(GenericItemsCollection, (Asset), _items);
};

} // namespace greenhold
