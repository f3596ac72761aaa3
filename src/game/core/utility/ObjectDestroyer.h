#pragma once

#include <functional>
#include <vector>

#include "engine/di/Lifecycle.h"
#include "engine/scene/Object.h"

namespace greenhold {

class Camera;

// By the bounds of all of its renderers together; an object without any is out of view.
bool IsInView(const Camera& camera, const Object& object);

// Destroys what walks or drives away once the main camera no longer sees it. Owned by the settlement's context.
class ObjectDestroyer : public Service, public ITickable {
public:
    void Add(Object& target);
    // The callback replaces an earlier one for that object, and is dropped with its owner. It gets the object in the
    // frame at whose end the object goes.
    void Add(Object& target, Scope* owner, std::function<void(Object&)> callback);

    void Tick() override;

private:
    struct Target {
        Ref<Object> Leaving;
        Stamp CallbackOwner;
        std::function<void(Object&)> Callback;
    };

    Target& EntryOf(Object& target);

    std::vector<Target> _targets;
    bool _isLookDue = true;
    Scope _lookPause{this};
};

} // namespace greenhold
