#pragma once

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "engine/base/Random.h"

// Picks from lists and moves within them. `Random::Shuffle` shuffles one.
namespace greenhold {

// `end` is excluded.
inline std::vector<int> CreateIntArrayFromRange(int start, int end) {
    std::vector<int> numbers(start < end ? static_cast<std::size_t>(std::int64_t{end} - start) : 0);
    std::iota(numbers.begin(), numbers.end(), start);
    return numbers;
}

inline void FillByIndexes(std::vector<int>& list, int count) {
    list = CreateIntArrayFromRange(0, count);
}

// Columns in x, rows in y.
template <class T>
glm::ivec2 GetSize(const std::vector<std::vector<T>>& rows) {
    return {rows.empty() ? 0 : rows.front().size(), rows.size()};
}

// Nothing for an empty list, where `Random::Pick` would throw.
template <class T>
std::optional<T> RandomItem(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return Random::Pick(list);
}

// Nothing for a list of fewer than two, whatever it holds.
template <class T>
std::optional<T> RandomExcept(std::vector<T> list, const T& except) {
    if (list.size() < 2) return std::nullopt;
    if (const auto found = std::ranges::find(list, except); found != list.end()) list.erase(found);
    return RandomItem(list);
}

// What `selector` gives for each item, without the items for which it gives an empty optional.
template <class Source, class Selector>
auto SelectWhere(const Source& source, Selector selector) {
    std::vector<typename decltype(selector(*std::begin(source)))::value_type> selected;
    for (const auto& item : source)
        if (auto value = selector(item)) selected.push_back(*std::move(value));
    return selected;
}

namespace ArrayUtils {

// The items between shift by one place. False, with nothing changed, when either index is out of range.
template <class List>
bool MoveElement(List& list, int from, int to) {
    if (std::min(from, to) < 0 || std::max(from, to) >= std::ssize(list)) return false;
    const auto at = [&](int index) { return std::begin(list) + index; };
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else
        std::rotate(at(to), at(from), at(from + 1));
    return true;
}

template <class List>
void Move(List& list, int oldIndex, int newIndex) {
    if (!MoveElement(list, oldIndex, newIndex)) throw Error("Cannot move item {} to {}", oldIndex, newIndex);
}

// `newIndex` names a place in the list as it was. An absent item changes nothing.
template <class T>
void MoveItem(std::vector<T>& list, const T& item, int newIndex) {
    const int index = static_cast<int>(std::ranges::find(list, item) - list.begin());
    if (index < std::ssize(list)) Move(list, index, index < newIndex ? newIndex - 1 : newIndex);
}

} // namespace ArrayUtils
} // namespace greenhold
