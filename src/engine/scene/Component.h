#pragma once

#include <array>
#include <memory>

#include "engine/base/Describe.h"
#include "engine/base/Scope.h"

namespace greenhold {

class Object;

// A piece of behaviour or data on an object, which owns it.
// Its life: fields are read; a public `void Inject(Dependency&...)` is called; then, once the object is active,
// `OnCreate`, `OnEnable`, and `OnStart` before its first update. A per-frame callback that is not overridden costs
// nothing.
class Component : public Scope {
public:
    Object& Owner() const { return *_owner; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }

    // The scope of routines: its work is cancelled whenever the object is deactivated.
    Scope* WhileActive();
    // Its work is cancelled just before each `OnDisable`: the place for what `OnEnable` subscribes to.
    Scope* WhileEnabled();

    // Called by the content check alone, on a whole but sleeping tree: the place to check other objects. Throws
    // `Error`.
    virtual void CheckContent() const {}

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    // Only for a component that was created.
    virtual void OnDestroy() {}
    // The object or one of its ancestors has a new parent.
    virtual void OnParentChanged() {}
    // The object has gone into another layer.
    virtual void OnLayerChanged() {}
    // A child of the object came, went, changed its place among the others or was switched on or off.
    virtual void OnChildrenChanged() {}

private:
    friend class Context;
    friend class Object;
    friend class TemplateBuilder;
    friend class World;

    enum Callback { FixedCallback, UpdateCallback, LateCallback, CallbackCount };

    // Each strikes itself off when called, which is how the frame learns that it was not overridden.
    virtual void OnFixedUpdate() { _wants[FixedCallback] = false; }
    virtual void OnUpdate() { _wants[UpdateCallback] = false; }
    virtual void OnLateUpdate() { _wants[LateCallback] = false; }

    void RefreshLife();
    void InjectOnce(Resolver& resolver);

    Object* _owner = nullptr;
    std::unique_ptr<Scope> _whileActive;
    std::unique_ptr<Scope> _whileEnabled;
    std::array<bool, CallbackCount> _wants{true, true, true};
    std::array<bool, CallbackCount> _listed{};
    bool _enabled = true;
    bool _injected = false;
    bool _created = false;
    bool _started = false;
    bool _live = false;
    bool _dying = false;

    DESCRIBE(Component, (), _enabled);
};

} // namespace greenhold
