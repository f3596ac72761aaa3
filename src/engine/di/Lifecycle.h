#pragma once

#include "engine/async/Task.h"

// What a bound service may implement to be driven by its context. Each list runs by ascending execution order and then
// in binding order; disposal runs backwards.
namespace greenhold {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class IAsyncInitializable {
public:
    virtual ~IAsyncInitializable() = default;
    virtual Task<> AsyncInitialize() = 0;
};

// A service that is also an `IInitializable` is not ticked before it has been initialised.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

// Not needed for leaving events or stopping tasks: a service's scope does that.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

class ILateDisposable {
public:
    virtual ~ILateDisposable() = default;
    virtual void LateDispose() = 0;
};

} // namespace greenhold
