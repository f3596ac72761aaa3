#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace greenhold {

// What `make(text)` makes of a file's text alone, kept for the process while that text is the same, and shared, not
// copied: a process that runs one game after another (the tests, the tools that play many games) reads the same files
// in each. By name and text, so that copies of the content folder (as tests make them) share it. Nothing is kept of a
// text that `make` throws at. One store for each call site.
template <class T, class Make>
std::shared_ptr<const T> MadeOfText(const std::string& name, std::string text, Make make) {
    struct Made {
        std::string Text;
        std::shared_ptr<const T> Thing;
    };
    static std::mutex guard;
    static std::unordered_map<std::string, std::vector<Made>> made;
    const std::lock_guard lock(guard);
    std::vector<Made>& versions = made[name];
    if (const auto known = std::ranges::find(versions, text, &Made::Text); known != versions.end()) return known->Thing;
    std::shared_ptr<const T> thing = make(std::as_const(text));
    return versions.emplace_back(std::move(text), std::move(thing)).Thing;
}

} // namespace greenhold
