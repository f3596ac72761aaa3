#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/base/Global.h"
#include "engine/scene/Object.h"

namespace greenhold {

class Context;

// A loaded file of "scenes". Owned by the world; owns its objects.
// A scene with a `Context` on one of its top objects sleeps, but for that object, until the context has run.
class Scene final : public Scope {
public:
    Scene(std::string name, bool awake);

    const std::string& Name() const { return Root().Name(); }
    // The unseen parent of the scene's top objects.
    Object& Root() const { return *_root; }
    Context* GetContext() const;

private:
    friend class Context;
    friend class World;

    std::unique_ptr<Object> _root;
    Ref<Context> _context;
};

enum class LoadMode { Additive, ReplaceAll };

// A scene on its way in.
struct SceneLoad {
    Task<Ref<Scene>> Done;
    std::shared_ptr<const float> Progress;

    auto ToWait() const { return Done.ToWait(); }
};

// All loaded scenes, and the callbacks and destruction of their objects. One for the run.
class World : public Scope {
public:
    World();
    ~World() override;

    // Takes a few frames. A scene becomes the active one when its context runs, or if no other is.
    SceneLoad LoadScene(const std::string& name, LoadMode mode = LoadMode::Additive);
    Scene& LoadSceneNow(const std::string& name);
    // Its services are disposed and its objects destroyed at the end of the frame; the task ends in the next.
    Task<> UnloadScene(Ref<Scene> scene);
    // Tears everything down at once, as the end of the run does. Not to be called from inside a frame.
    void UnloadAllNow();

    // In the order of loading, without the persistent one.
    std::vector<Scene*> Scenes() const;
    Scene* FindScene(std::string_view name) const;
    // The persistent scene while there is no other.
    Scene& ActiveScene() const { return _active ? *_active : *_persistent; }
    void SetActiveScene(Scene& scene) { _active = scene; }
    // Holds what survives scene loads. Its context is the project context, the parent of every scene's.
    Scene& PersistentScene() const { return *_persistent; }
    void KeepAcrossScenes(Object& object) { object.SetParent(&_persistent->Root()); }
    Object& Prototypes() const { return _prototypes->Root(); }

    // Visits the objects of all scenes in a stable order until `isFound` says so.
    bool Search(Inactive inactive, const std::function<bool(Object&)>& isFound) const;
    Object* FindObject(std::string_view pathEnd, Inactive inactive = Inactive::Skip) const;
    int ObjectCount() const;

    void DestroyLater(Object& object);
    void DestroyLater(Component& component) { _doomedComponents.emplace_back(component); }

    Event<Scene&> SceneLoaded;
    Event<const std::string&> SceneUnloaded;

private:
    friend class Component;

    Task<Ref<Scene>> Load(std::string name, LoadMode mode, std::shared_ptr<float> progress);
    void Schedule(Component& component);
    void StartNewcomers();
    void Run(Component::Callback callback, void (Component::*method)());
    void DestroyDoomed();
    void Unload(Scene& scene);
    static void Retire(Object& object);
    static void Retire(const std::vector<Component*>& components);

    std::unique_ptr<Scene> _prototypes;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Ref<Scene> _active;
    std::vector<Ref<Component>> _newcomers;
    std::array<std::vector<Ref<Component>>, Component::CallbackCount> _callbacks;
    std::vector<Ref<Component>> _doomedComponents;
    std::vector<Ref<Object>> _doomedObjects;
    std::vector<Ref<Scene>> _doomedScenes;
};

// These search every loaded scene, also one that is still asleep, so they can be used from an installer.
template <class T>
T* FindComponent(Inactive inactive = Inactive::Skip) {
    T* found = nullptr;
    Global<World>().Search(inactive, [&](const Object& each) { return (found = each.Get<T>()) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> FindComponents(Inactive inactive = Inactive::Skip) {
    std::vector<T*> all;
    Global<World>().Search(inactive, [&](const Object& each) {
        for (T* match : each.GetAll<T>()) all.push_back(match);
        return false;
    });
    return all;
}

} // namespace greenhold
