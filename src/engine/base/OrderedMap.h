/*
 * Stores pairs in a vector and finds them by comparing keys from the front. At, Contains and the
 * index operator all rest on Find. Pointers and iterators into the map last only until an entry is
 * added or removed.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/base/Error.h"

namespace greenhold {

// A small map that is iterated in insertion order. Lookups are linear, and adding or removing moves the entries.
template <class Key, class Mapped>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Mapped;
    using value_type = std::pair<Key, Mapped>;

    OrderedMap() = default;
    // Repeated keys are all kept, and Find then gives the first.
    OrderedMap(std::initializer_list<value_type> entries) : _entries(entries) {}

    // Null when the key is absent.
    Mapped* Find(const Key& key) {
        const auto found = std::ranges::find(_entries, key, &value_type::first);
        return found == _entries.end() ? nullptr : &found->second;
    }
    // The cast is harmless because the other Find changes nothing, and its result is const again
    // here.
    const Mapped* Find(const Key& key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(const Key& key) const { return Find(key) != nullptr; }

    Mapped& At(const Key& key) {
        if (Mapped* found = Find(key)) return *found;
        throw Error("The key is not in the map");
    }
    const Mapped& At(const Key& key) const { return const_cast<OrderedMap*>(this)->At(key); }

    Mapped& operator[](const Key& key) {
        Mapped* found = Find(key);
        // An absent key is appended with a value-initialized value, so even a read through this
        // operator can grow the map.
        return found ? *found : _entries.emplace_back(key, Mapped()).second;
    }
    bool Remove(const Key& key) {
        // The key is copied because it may refer to an entry that the erasure moves or destroys.
        return std::erase_if(_entries, [key](const value_type& entry) { return entry.first == key; }) > 0;
    }
    template <class Predicate>
    void RemoveIf(Predicate predicate) {
        std::erase_if(_entries, predicate);
    }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }
    // Order counts: the same entries added in another order compare unequal.
    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> _entries;
};

} // namespace greenhold
