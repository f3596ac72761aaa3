#pragma once

#include "engine/scene/World.h"

namespace greenhold {

// The base of a component of which one serves the whole run or scene: `class Music : public SceneSingleton<Music>`.
// A second one destroys itself as it is created.
template <class T>
class SceneSingleton : public Component {
public:
    // The first active one in the loaded scenes, or else a new one that outlasts them.
    static T& Instance() {
        if (!HasInstance()) {
            T* found = FindComponent<T>();
            if (!found) {
                found = &Object::Create(TypeId::Of<T>().QualifiedName()).template Add<T>();
                found->_dontDestroyOnLoad = true;
            }
            found->Register();
        }
        return *Registered();
    }
    static bool HasInstance() { return static_cast<bool>(Registered()); }

protected:
    void OnCreate() override {
        if (!HasInstance())
            Register();
        else if (Registered().Get() != this)
            Destroy(*this);
    }
    // Also when a duplicate goes; the next `Instance` finds the first again.
    void OnDestroy() override { Registered() = nullptr; }

private:
    struct Registration {
        Ref<T> Instance;
    };

    static Ref<T>& Registered() { return Global<Registration>().Instance; }

    void Register() {
        Registered() = static_cast<T*>(this);
        if (_dontDestroyOnLoad) Global<World>().KeepAcrossScenes(Owner());
    }

    bool _dontDestroyOnLoad = false;

    DESCRIBE(SceneSingleton, (Component), _dontDestroyOnLoad);
};

} // namespace greenhold
