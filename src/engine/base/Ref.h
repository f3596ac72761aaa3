#pragma once

#include <concepts>
#include <cstddef>
#include <functional>

#include "engine/base/Scope.h"
#include "engine/base/TypeId.h"

namespace greenhold {

[[noreturn]] void ThrowMissingObject(TypeId type);

// A weak handle to an object, component or service (or to an interface of one). It tests false once the target is
// gone, and using it then throws `MissingObject`.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}

    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* target) : _target(target) {
        if (!target) return;
        if constexpr (std::derived_from<U, Scope>)
            _life = target->LifeStamp();
        else
            _life = dynamic_cast<const Scope&>(*target).LifeStamp();
    }

    template <class U>
        requires std::is_polymorphic_v<U> && std::convertible_to<U*, T*>
    Ref(U& target) : Ref(&target) {}

    template <class U>
        requires(!std::same_as<U, T>) && std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // Null once the target is gone.
    T* Get() const { return _life.IsCurrent() ? _target : nullptr; }
    explicit operator bool() const { return _life.IsCurrent(); }
    T& operator*() const {
        if (!_life.IsCurrent()) ThrowMissingObject(TypeId::Of<T>());
        return *_target;
    }
    T* operator->() const { return &**this; }

    // Handles keep their identity after the target is gone, so they can be keys and be erased from lists.
    bool operator==(const Ref&) const = default;
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return !*this; }
    std::size_t Hash() const { return std::hash<const void*>()(_target); }

private:
    T* _target = nullptr;
    Stamp _life;
};

template <class T>
Ref(T*) -> Ref<T>;

} // namespace greenhold

template <class T>
struct std::hash<greenhold::Ref<T>> {
    std::size_t operator()(const greenhold::Ref<T>& ref) const { return ref.Hash(); }
};
