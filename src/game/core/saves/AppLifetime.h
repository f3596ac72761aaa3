#pragma once

#include <functional>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Scope.h"

namespace greenhold {

// Turns the application's pause into the application save: its callbacks in ascending order, then the disk.
// Reached as `Global<AppLifetime>()`.
class AppLifetime {
public:
    void AddCallback(Scope* owner, int order, std::function<void()> callback);
    void RemoveCallback(Scope* owner);

    void OnApplicationPause(bool paused);

    // The application is in front again after a pause.
    Event<> Resumed;

    // The application closes once this frame is over, saving as it does on a pause.
    void Quit() { _isQuitting = true; }
    bool IsQuitting() const { return _isQuitting; }

private:
    struct Entry {
        Stamp Owner;
        int Order;
        std::function<void()> Callback;
    };

    std::vector<Entry> _callbacks;
    bool _isQuitting = false;
};

} // namespace greenhold
