/*
 * Builds a context's container, fills it from the installers in its part of the object tree, and
 * drives the services made there. Run keeps a fixed order: install, make the services, sort them
 * into lists, inject components, run nested contexts, then wake and initialise. Two flags mark the
 * stages: _isResolved lets components be injected, _isInitializing lets services be ticked.
 * Disposal walks the lists backwards and ends the services' scopes last.
 */
#include "engine/di/Context.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/di/InitializableManager.h"
#include "engine/scene/World.h"

namespace greenhold {
namespace {

// Lists the components that a context serves, and the contexts nested in it, which serve their own.
void Gather(const Object& object, const Context* server, std::vector<Component*>& components,
            std::vector<Context*>& nested) {
    if (auto* context = object.Get<Context>(); context && context != server) return nested.push_back(context);
    for (const auto& component : object.Components()) components.push_back(component.get());
    for (const Object* child : object.Children()) Gather(*child, server, components, nested);
}

} // namespace

REGISTER(Context);

Context::~Context() = default;

void Context::Run() {
    if (HasRun()) throw Error("The context of '{}' has already run", Owner().Path());
    Container& container = GetContainer();
    container.Bind<InitializableManager>();
    // From here HasRun is true, so a second Run throws even when a later step of this one has
    // failed.
    _initializables = &container.Resolve<InitializableManager>();
    if (ServesScene() && &Owner().GetScene() != &Global<World>().PersistentScene())
        Global<World>().SetActiveScene(Owner().GetScene());

    std::vector<Component*> components;
    std::vector<Context*> nested;
    Gather(Served(), this, components, nested);
    std::vector<Ref<Installer>> installers = _firstInstallers;
    for (Component* component : components)
        if (auto* installer = dynamic_cast<Installer*>(component))
            if (std::ranges::find(installers, Ref(installer)) == installers.end()) installers.emplace_back(installer);
    for (const auto& installer : installers)
        if (installer && installer->IsEnabled()) installer->Install(container);

    // Set before the services are made, so that InjectTree and InjectComponent already work for
    // objects that a service creates in its constructor. Before this they return at once.
    _isResolved = true;
    container.MakeNonLazy();
    _initializables->Collect(container);
    _fixedTickables = Ordered<IFixedTickable>();
    _tickables = Ordered<ITickable>();
    _lateTickables = Ordered<ILateTickable>();
    _disposables = Ordered<IDisposable>();
    _lateDisposables = Ordered<ILateDisposable>();
    // Gathers the tree again, since the list above lacks what installers and services have added
    // to it meanwhile.
    InjectTree(Served());
    Resolved.Raise();

    if (ServesScene()) Served().SetActive(true);
    if (ServesScene() || _started) Initialize();
}

Container& Context::GetContainer() {
    if (_container) return *_container;
    // The parent is settled at the first call and not looked up again. The search starts one
    // object up so that a context does not find itself; the persistent scene's own context gets no
    // parent.
    Context* parent = ServesScene() ? Global<World>().PersistentScene().GetContext() : Of(*Owner()._parent);
    _ownedContainer = std::make_unique<Container>(parent && parent != this ? &parent->GetContainer() : nullptr);
    _container = _ownedContainer.get();
    return *_container;
}

void Context::InstallFirst(const std::vector<Installer*>& installers) {
    // Calls with A, B and then with C, A leave the order C, A, B, because A is first taken out of
    // its old place.
    for (Installer* installer : installers) std::erase(_firstInstallers, Ref(installer));
    _firstInstallers.insert(_firstInstallers.begin(), installers.begin(), installers.end());
}

Context* Context::Of(const Object& object) {
    if (auto* own = object.GetInParents<Context>()) return own;
    Context* scenes = object.GetScene().GetContext();
    return scenes ? scenes : Global<World>().PersistentScene().GetContext();
}

void Context::ServeProject() {
    Global<World>().KeepAcrossScenes(Owner());
    Owner().GetScene()._context = this;
}

void Context::OpenScene(Scene& scene) {
    for (const Object* top : scene.Root().Children())
        if (!scene._context) scene._context = top->Get<Context>();
    Context* context = scene.GetContext();
    if (!context) {
        InjectTree(scene.Root());
        scene.Root().SetActive(true);
    } else if (context->_autoRun) {
        context->Run();
    } else {
        // Nothing here activates the scene itself: that is left to Run, which someone has to call.
        context->Owner()._wakesBeforeScene = true;
        context->Owner().RefreshActivity();
    }
}

// What is served by a context that has yet to run is injected when it does.
void Context::InjectTree(Object& root) {
    Context* server = Of(root);
    // A root whose own context has not run is handled from the context above, so that it lands in
    // the nested list and is run below.
    if (server && !server->HasRun() && &server->Owner() == &root) server = Of(*root._parent);
    if (server && !server->_isResolved) return;

    std::vector<Component*> components;
    std::vector<Context*> nested;
    Gather(root, server, components, nested);
    Container empty;
    for (Component* component : components) InjectFrom(*component, server ? server->GetContainer() : empty);
    for (Context* context : nested)
        if (context->_autoRun && !context->HasRun()) context->Run();
}

void Context::InjectComponent(Component& component) {
    if (Context* server = Of(component.Owner()); server && server->_isResolved)
        InjectFrom(component, server->GetContainer());
}

void Context::InjectFrom(Component& component, Container& container) {
    try {
        component.InjectOnce(container);
    } catch (const Error& error) {
        throw Error("{} (injecting {} on '{}')", error.what(), TypeId(typeid(component)).Name(),
                    component.Owner().Path());
    }
}

bool Context::ServesScene() const {
    return Owner().GetScene().GetContext() == this;
}

Object& Context::Served() const {
    return ServesScene() ? Owner().GetScene().Root() : Owner();
}

void Context::Initialize() {
    // HasRun is tested first so that an object starting before Run does not use up the single
    // chance; Run then initialises its services itself.
    if (HasRun() && !std::exchange(_isInitializing, true)) _initializables->Initialize();
}

void Context::Dispose() {
    // The lists are emptied first, so a second call disposes nothing again. With orders 0 and 5,
    // the service of order 5 goes first.
    const auto disposables = std::exchange(_disposables, {});
    const auto lateDisposables = std::exchange(_lateDisposables, {});
    for (IDisposable* service : std::vector(disposables.rbegin(), disposables.rend()))
        Guarded(typeid(*service), [&] { service->Dispose(); });
    for (ILateDisposable* service : std::vector(lateDisposables.rbegin(), lateDisposables.rend()))
        Guarded(typeid(*service), [&] { service->LateDispose(); });
    if (_container) _container->EndServices();
}

template <class Interface>
std::vector<Interface*> Context::Ordered() {
    // Own services only, as a parent's are driven by the parent's context. The stable sort keeps
    // services of equal order in the sequence found here.
    std::vector<Interface*> services = _container->ResolveOwn<Interface>();
    std::ranges::stable_sort(services, {},
                             [this](Interface* service) { return _container->Orders().Of(typeid(*service)); });
    return services;
}

// Nothing is ticked before Initialize. After that a service is skipped only while its own
// initialisation is still to come, so some tick while others wait.
template <class Interface>
void Context::Drive(const std::vector<Interface*>& services, void (Interface::*method)()) {
    if (!_isInitializing) return;
    for (Interface* service : services)
        if (!_initializables->IsWaitingToInitialize(typeid(*service)))
            Guarded(typeid(*service), [&] { (service->*method)(); });
}

} // namespace greenhold
