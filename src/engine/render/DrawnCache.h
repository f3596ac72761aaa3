#pragma once

#include <functional>
#include <map>

#include "engine/base/Scope.h"

namespace greenhold {

// What is made the first time it is drawn (a model's meshes, a portrait's picture, a large icon) is kept only while
// the game goes on drawing it. The cache keeps a count of marks: each switch of scenes sets two (at the unload of the
// scene left and of the loading screen), and a scene that stays sets one for each minute of play. What nothing has
// drawn since the last few marks is let go at the next one, and made again if it is ever drawn again. So a long
// session holds what its recent scenes show, and a settlement that stays on screen for an hour lets go of what it
// stopped showing (a building's level before its upgrade, a window closed long ago). One for the run.
class DrawnCache : public Scope {
public:
    static constexpr int KeptMarks = 4;
    static constexpr float SecondsPerMark = 60;

    DrawnCache();

    // The count of marks so far: a holder notes it whenever it is drawn.
    int Now() const { return _marks; }
    // `release` is called at each mark with the oldest one that is still kept; what was last drawn before it goes.
    void Add(const void* holder, std::function<void(int oldestKept)> release);
    void Remove(const void* holder) { _holders.erase(holder); }
    void SceneUnloaded();
    // Played time without a scene switch, in unscaled seconds: a window that pauses the game still counts.
    void Played(float seconds);

private:
    void Mark();

    int _marks = 0;
    float _sinceMark = 0;
    std::map<const void*, std::function<void(int)>> _holders;
};

} // namespace greenhold
