#pragma once

#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/di/Container.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"

namespace greenhold {

class InitializableManager;
class Scene;

// Binds one feature's services. Its described fields are the assets and scene objects that the feature is given.
class Installer : public Component {
public:
    virtual void Install(Container& container) = 0;

private:
    DESCRIBE(Installer, (Component));
};

// Owns a container and drives its services. On a top object of a scene file it serves the whole scene; on any other
// object, that object's subtree. Every installer that it serves is installed, in the order of the tree.
class Context : public Component {
public:
    ~Context() override;

    // Installs, makes the services and injects the objects. A scene then becomes active, wakes and initialises inside
    // the call; an object's services initialise when the object starts. Called for you unless `autoRun` is false.
    void Run();
    bool HasRun() const { return _initializables != nullptr; }
    // May be bound into before `Run`.
    Container& GetContainer();
    // These go before the installers that are not named here, and before those of earlier calls.
    void InstallFirst(const std::vector<Installer*>& installers);

    // The context that serves an object; null if there is none.
    static Context* Of(const Object& object);
    // Makes the object's context the parent of every scene's. Call it before `Run`.
    void ServeProject();

    // After the services are made and the objects injected, before anything wakes.
    Event<> Resolved;

private:
    friend class Object;
    friend class TemplateBuilder;
    friend class World;

    static void OpenScene(Scene& scene);
    static void InjectTree(Object& root);
    static void InjectComponent(Component& component);
    static void InjectFrom(Component& component, Container& container);

    void OnStart() override { Initialize(); }
    void OnFixedUpdate() override { Drive(_fixedTickables, &IFixedTickable::FixedTick); }
    void OnUpdate() override { Drive(_tickables, &ITickable::Tick); }
    void OnLateUpdate() override { Drive(_lateTickables, &ILateTickable::LateTick); }
    void OnDestroy() override { Dispose(); }

    bool ServesScene() const;
    Object& Served() const;
    void Initialize();
    void Dispose();
    std::unique_ptr<Container> TakeServices() { return std::move(_ownedContainer); }
    template <class Interface>
    std::vector<Interface*> Ordered();
    template <class Interface>
    void Drive(const std::vector<Interface*>& services, void (Interface::*method)());

    bool _autoRun = true;

    std::unique_ptr<Container> _ownedContainer;
    Container* _container = nullptr;
    InitializableManager* _initializables = nullptr;
    std::vector<Ref<Installer>> _firstInstallers;
    std::vector<IFixedTickable*> _fixedTickables;
    std::vector<ITickable*> _tickables;
    std::vector<ILateTickable*> _lateTickables;
    std::vector<IDisposable*> _disposables;
    std::vector<ILateDisposable*> _lateDisposables;
    bool _isResolved = false;
    bool _isInitializing = false;

    DESCRIBE(Context, (Component), _autoRun);
};

} // namespace greenhold
