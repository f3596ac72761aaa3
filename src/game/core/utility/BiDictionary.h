#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Error.h"

namespace greenhold {

// A map that can be asked from either side; the argument's type says which. Pairs are walked in the order they were
// added, except that a new pair takes the place of the one removed last.
template <class T, class V>
class BiDictionary {
    static_assert(!std::is_same_v<T, V>, "the two sides are told apart by their types");

public:
    // Throws, changing nothing, when either is already there.
    void Add(const T& key, const V& value) {
        if (ContainsKey(key) || ContainsKey(value)) throw Error("The dictionary already has this key");
        Set(key, value);
    }

    // An earlier partner of the key or the value keeps its own entry, so several keys may lead to one value.
    void Set(T key, V value) {
        const auto [entry, isNew] = _slotOfKey.try_emplace(key);
        if (isNew) entry->second = TakeFreeSlot();
        _forward[entry->second].emplace(key, value);
        _backward.insert_or_assign(value, key);
    }
    void Set(V value, T key) { Set(std::move(key), std::move(value)); }

    bool ContainsKey(const T& key) const { return _slotOfKey.contains(key); }
    bool ContainsKey(const V& value) const { return _backward.contains(value); }

    // These throw std::out_of_range for an absent key.
    const V& operator[](const T& key) const { return _forward[_slotOfKey.at(key)]->second; }
    const T& operator[](const V& value) const { return _backward.at(value); }
    void RemoveKey(const T& key) { Remove(key, (*this)[key]); }
    void RemoveKey(const V& value) { Remove((*this)[value], value); }

    std::optional<V> TryGet(const T& key) const {
        return ContainsKey(key) ? std::optional((*this)[key]) : std::nullopt;
    }
    std::optional<T> TryGet(const V& value) const {
        return ContainsKey(value) ? std::optional((*this)[value]) : std::nullopt;
    }

    // A copy, so the dictionary may change while it is walked.
    std::vector<std::pair<T, V>> Pairs() const {
        std::vector<std::pair<T, V>> pairs;
        for (const auto& slot : _forward) {
            if (slot) pairs.push_back(*slot);
        }
        return pairs;
    }

private:
    std::size_t TakeFreeSlot() {
        if (_freeSlots.empty()) {
            _forward.emplace_back();
            return _forward.size() - 1;
        }
        const std::size_t slot = _freeSlots.back();
        _freeSlots.pop_back();
        return slot;
    }

    // By value: the callers' arguments may live in the entries that go.
    void Remove(T key, V value) {
        if (const auto entry = _slotOfKey.extract(key)) {
            _forward[entry.mapped()].reset();
            _freeSlots.push_back(entry.mapped());
        }
        _backward.erase(value);
    }

    std::vector<std::optional<std::pair<T, V>>> _forward;
    std::vector<std::size_t> _freeSlots;
    std::unordered_map<T, std::size_t> _slotOfKey;
    std::unordered_map<V, T> _backward;
};

} // namespace greenhold
