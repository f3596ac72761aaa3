#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace greenhold {

// Holds everything that lives for one run of the game, and destroys it in reverse order of creation.
// Owned by the engine; there is one at a time.
class Globals {
public:
    Globals();
    ~Globals();
    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

    template <class T>
    static T* Find() {
        const std::size_t slot = SlotOf<T>();
        return _current && slot < _current->_bySlot.size() ? static_cast<T*>(_current->_bySlot[slot]) : nullptr;
    }

    // Makes the run's T from arguments, possibly as an implementation of the interface T.
    template <class T, class Actual = T, class... Args>
    static Actual& Make(Args&&... args) {
        auto* made = new Actual(std::forward<Args>(args)...);
        Keep(SlotOf<T>(), static_cast<T*>(made),
             [](void* kept) { delete static_cast<Actual*>(static_cast<T*>(kept)); });
        return *made;
    }

private:
    struct Entry {
        std::size_t Slot;
        void (*Delete)(void*);
    };

    template <class T>
    static std::size_t SlotOf() {
        static const std::size_t slot = NewSlot();
        return slot;
    }
    static std::size_t NewSlot();
    static void Keep(std::size_t slot, void* instance, void (*destroy)(void*));

    static inline Globals* _current = nullptr;
    std::vector<void*> _bySlot;
    std::vector<Entry> _inOrder;
};

// The run's one T, made on first use.
template <class T>
T& Global() {
    T* found = Globals::Find<T>();
    return found ? *found : Globals::Make<T>();
}

} // namespace greenhold
