#pragma once

#include <functional>
#include <map>

namespace greenhold {

// What is made the first time it is drawn (a model's meshes, a portrait's picture) is kept only while the scenes go
// on drawing it. Each switch of scenes unloads two (the one left and the loading screen); what none has drawn through
// the last two switches is let go at the next unload, and made again if it is ever drawn again. So a long session
// holds what its recent scenes show rather than everything it has ever shown. One for the run.
class DrawnCache {
public:
    static constexpr int KeptUnloads = 4;

    // The count of unloads so far: a holder notes it whenever it is drawn.
    int Now() const { return _unloads; }
    // `release` is called at each unload with the oldest mark that is still kept.
    void Add(const void* holder, std::function<void(int oldestKept)> release);
    void Remove(const void* holder) { _holders.erase(holder); }
    void SceneUnloaded();

private:
    int _unloads = 0;
    std::map<const void*, std::function<void(int)>> _holders;
};

} // namespace greenhold
