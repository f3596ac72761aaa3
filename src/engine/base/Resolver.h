#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/TypeId.h"

namespace greenhold {

// As an injected parameter: everything bound as T, in binding order.
template <class T>
struct All : std::vector<T*> {
    using std::vector<T*>::vector;
};

template <class T>
inline constexpr bool IsAll = false;
template <class T>
inline constexpr bool IsAll<All<T>> = true;

// Where injected parameters come from. `T&` must be bound, `T*` may be absent, and `All<T>` lists every binding.
class Resolver {
public:
    template <class T>
    T& Resolve(std::string_view id = {}) {
        return *static_cast<T*>(Find(TypeId::Of<T>(), id, true));
    }
    template <class T>
    T* TryResolve(std::string_view id = {}) {
        return static_cast<T*>(Find(TypeId::Of<T>(), id, false));
    }
    template <class T>
    All<T> ResolveAll(std::string_view id = {}) {
        All<T> all;
        for (void* each : FindAll(TypeId::Of<T>(), id)) all.push_back(static_cast<T*>(each));
        return all;
    }

    // Calls a method with injected parameters.
    template <class Target, class Owner, class... Parameters>
    void Call(Target& target, void (Owner::*method)(Parameters...)) {
        (target.*method)(Supply(std::type_identity<Parameters>())...);
    }

protected:
    ~Resolver() = default;
    virtual void* Find(TypeId type, std::string_view id, bool required) = 0;
    virtual std::vector<void*> FindAll(TypeId type, std::string_view id) = 0;

private:
    template <class T>
    T& Supply(std::type_identity<T&>) {
        return Resolve<std::remove_const_t<T>>();
    }
    template <class T>
    T* Supply(std::type_identity<T*>) {
        return TryResolve<std::remove_const_t<T>>();
    }
    template <class T>
    All<T> Supply(std::type_identity<All<T>>) {
        return ResolveAll<T>();
    }
};

} // namespace greenhold
