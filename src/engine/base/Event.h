#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Scope.h"
#include "engine/base/TypeId.h"

namespace greenhold {

// The part of an event that does not depend on its arguments.
class EventBase {
public:
    EventBase() = default;
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;
    EventBase(EventBase&&) = default;
    EventBase& operator=(EventBase&&) = default;

    // Removes the last subscription of that method of that owner, if there is one.
    template <class Owner, class Method>
    void Unsubscribe(Owner* owner, Method method) {
        RemoveLast(owner->WorkStamp(), KeyOf(method));
    }
    // Removes every subscription made in that scope.
    void Unsubscribe(Scope* owner);
    void Clear() { _listeners.reset(); }
    bool HasListeners() const;

protected:
    using MethodKey = std::array<char, 2 * sizeof(void*)>;
    using Call = std::function<void(const void* arguments)>;

    template <class Method>
    static MethodKey KeyOf(Method method) {
        static_assert(sizeof method == sizeof(MethodKey));
        MethodKey key;
        std::memcpy(key.data(), &method, sizeof method);
        return key;
    }
    void Add(Scope& owner, MethodKey method, Call call);
    void Dispatch(const void* arguments) const;
    void DispatchUnguarded(const void* arguments) const;
    bool IsEmpty() const { return !_listeners; }

private:
    struct Listener;
    using List = std::vector<std::shared_ptr<const Listener>>;

    List& Edit();
    void RemoveLast(Stamp owner, MethodKey method);

    // Shared with running dispatches, and copied when it changes under one.
    std::shared_ptr<List> _listeners;
};

// Calls a snapshot of its listeners in order. It may be raised, joined, left and destroyed from inside a listener.
// A listener ends with the scope it was subscribed in, and may take the arguments or none. One that throws is logged,
// and the others are still called.
template <class... Args>
class Event : public EventBase {
public:
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    void Subscribe(Owner* owner, Method method) {
        Add(*owner, KeyOf(method), [owner, method](const void* arguments) { Invoke(arguments, method, owner); });
    }

    template <class Function>
        requires(!std::is_member_function_pointer_v<Function>)
    void Subscribe(Scope* owner, Function function) {
        Add(*owner, {},
            [function = std::move(function)](const void* arguments) mutable { Invoke(arguments, function); });
    }

    void Raise(Args... args) const {
        if (IsEmpty()) return;
        const Arguments arguments(args...);
        Dispatch(&arguments);
    }

    // Stops at a listener that throws, and leaves the error to the caller.
    void RaiseUnguarded(Args... args) const {
        if (IsEmpty()) return;
        const Arguments arguments(args...);
        DispatchUnguarded(&arguments);
    }

private:
    using Arguments = std::tuple<Args&...>;

    template <class Function, class... Target>
    static void Invoke(const void* arguments, Function& function, Target*... target) {
        if constexpr (std::is_invocable_v<Function&, Target*..., Args&...>) {
            std::apply([&](Args&... args) { std::invoke(function, target..., args...); },
                       *static_cast<const Arguments*>(arguments));
        } else {
            std::invoke(function, target...);
        }
    }
};

} // namespace greenhold
