/*
 * Owns the loaded scenes and drives their objects through the frame. Schedule puts components into
 * one list per callback, and Run goes through such a list in its phase, starting newcomers before
 * and after. Destruction is queued until DestroyDoomed empties the queues in its own phase, where
 * Retire gives the last callbacks before anything is deleted. The lists hold references that go
 * empty with their target, so they are tested before use.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/assets/Content.h"
#include "engine/async/Waits.h"
#include "engine/base/Frame.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/scene/TemplateBuilder.h"

namespace greenhold {

NEEDS_CONTENT("scenes/");

Scene::Scene(std::string name, bool awake) : _root(new Object(std::move(name), *this, nullptr)) {
    // The root has no parent to take its activity from, so both flags are set by hand.
    _root->_active = awake;
    _root->_activeInHierarchy = awake;
}

Context* Scene::GetContext() const {
    return _context.Get();
}

World::World()
    : _prototypes(std::make_unique<Scene>("Prototypes", false)),
      _persistent(std::make_unique<Scene>("Persistent", true)) {
    Frame::On(Phase::FixedUpdate).Subscribe(this, [this] { Run(Component::FixedCallback, &Component::OnFixedUpdate); });
    Frame::On(Phase::Update).Subscribe(this, [this] { Run(Component::UpdateCallback, &Component::OnUpdate); });
    Frame::On(Phase::LateUpdate).Subscribe(this, [this] { Run(Component::LateCallback, &Component::OnLateUpdate); });
    Frame::On(Phase::Destruction).Subscribe(this, &World::DestroyDoomed);
}

World::~World() = default;

SceneLoad World::LoadScene(const std::string& name, LoadMode mode) {
    const auto progress = std::make_shared<float>(0.f);
    return {Load(name, mode, progress), progress};
}

// A frame is drawn between the steps, so that a loading bar moves.
Task<Ref<Scene>> World::Load(std::string name, LoadMode mode, std::shared_ptr<float> progress) {
    co_await NextFrame();
    // Read before any scene is given up, so that a load that throws here leaves the present ones
    // standing.
    Content::Load<Template>("scenes/" + name);
    *progress = 0.5f;
    // The new scene is not in the list yet, so only the old ones are doomed. The wait below lets
    // the destruction phase remove them before the new one is built.
    if (mode == LoadMode::ReplaceAll)
        for (Scene* scene : Scenes()) _doomedScenes.emplace_back(scene);
    co_await NextFrame();
    Scene& scene = LoadSceneNow(name);
    *progress = 1;
    co_return scene;
}

Scene& World::LoadSceneNow(const std::string& name) {
    // Built asleep and outside the list, so a mistake in the file leaves the list of scenes as it
    // was.
    auto built = std::make_unique<Scene>(name, false);
    TemplateBuilder::BuildScene(Content::Load<Template>("scenes/" + name), built->Root());
    Scene& scene = *_scenes.emplace_back(std::move(built));
    if (!_active) _active = scene;
    // The scene is already listed here, so that installers can find its objects in a search.
    Context::OpenScene(scene);
    SceneLoaded.Raise(scene);
    return scene;
}

Task<> World::UnloadScene(Ref<Scene> scene) {
    _doomedScenes.push_back(scene);
    co_await Until([scene] { return !scene; });
}

void World::UnloadAllNow() {
    DestroyDoomed();
    CancelWork();
    while (!_scenes.empty()) Unload(*_scenes.back());
    // The persistent scene goes after the others, whose contexts are children of its own.
    Unload(*_persistent);
    _prototypes = std::make_unique<Scene>("Prototypes", false);
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> scenes;
    for (const auto& scene : _scenes) scenes.push_back(scene.get());
    return scenes;
}

Scene* World::FindScene(std::string_view name) const {
    const auto found = std::ranges::find(_scenes, name, &Scene::Name);
    return found == _scenes.end() ? nullptr : found->get();
}

bool World::Search(Inactive inactive, const std::function<bool(Object&)>& isFound) const {
    std::vector<Scene*> scenes = Scenes();
    scenes.push_back(_persistent.get());
    return std::ranges::any_of(scenes, [&](const Scene* scene) {
        // A scene's root has no parent and is left out.
        return scene->Root().Search(inactive, [&](Object& each) { return each._parent && isFound(each); });
    });
}

Object* World::FindObject(std::string_view pathEnd, Inactive inactive) const {
    Object* found = nullptr;
    Search(inactive, [&](Object& each) { return each.PathEndsWith(pathEnd) && (found = &each); });
    return found;
}

int World::ObjectCount() const {
    int count = 0;
    Search(Inactive::Include, [&](const Object&) { return ++count, false; });
    return count;
}

void World::DestroyLater(Object& object) {
    if (!std::exchange(object._doomed, true)) _doomedObjects.emplace_back(object);
}

void World::Schedule(Component& component) {
    // A component may get in here twice before it starts, and StartNewcomers still starts it only
    // once. For the callback lists the listed flag keeps out duplicates.
    if (!component._started) _newcomers.emplace_back(component);
    for (int callback = 0; callback < Component::CallbackCount; ++callback)
        if (component._wants[callback] && !std::exchange(component._listed[callback], true))
            _callbacks[callback].emplace_back(component);
}

void World::StartNewcomers() {
    // By index, because starting may bring more of them.
    for (std::size_t i = 0; i < _newcomers.size(); ++i) {
        Component* component = _newcomers[i].Get();
        // One that is not live by now is dropped with the list, and has to be scheduled again to
        // start.
        if (component && component->_live && !std::exchange(component->_started, true))
            Guarded(typeid(*component), [&] { component->OnStart(); });
    }
    _newcomers.clear();
}

void World::Run(Component::Callback callback, void (Component::*method)()) {
    StartNewcomers();
    auto& list = _callbacks[callback];
    // The count is taken beforehand, so a component listed during the loop waits for the next run.
    // Access goes by index because a callback may make the list grow.
    for (std::size_t i = 0, count = list.size(); i < count; ++i) {
        Component* component = list[i].Get();
        if (component && component->_live && component->_started)
            Guarded(typeid(*component), [&] { (component->*method)(); });
    }
    // Keeps what is still live and wants the callback, and writes the same answer to the listed
    // flag, so that Schedule can add a dropped component again.
    std::erase_if(list, [callback](const Ref<Component>& component) {
        return !component || !(component->_listed[callback] = component->_live && component->_wants[callback]);
    });
    StartNewcomers();
}

void World::DestroyDoomed() {
    while (!_doomedComponents.empty() || !_doomedObjects.empty() || !_doomedScenes.empty()) {
        // The queue is swapped for an empty one, because the last callbacks may doom more. The
        // outer loop takes those up.
        for (const auto& doomed : std::exchange(_doomedComponents, {})) {
            Component* component = doomed.Get();
            if (!component) continue;
            Retire({component});
            component->ExpireHandles();
            // Erasing it deletes the component, so its owner is taken first.
            Object& owner = *component->_owner;
            std::erase_if(owner._components, [&](const auto& each) { return each.get() == component; });
            ++owner._componentChanges;
        }
        for (const auto& doomed : std::exchange(_doomedObjects, {})) {
            Object* object = doomed.Get();
            // Retiring a doomed parent expires the references to its children as well, so a child
            // queued after it is skipped.
            if (!object) continue;
            Retire(*object);
            delete object;
        }
        for (const auto& scene : std::exchange(_doomedScenes, {}))
            if (scene) Unload(*scene);
    }
}

// Services are disposed while the objects are whole, and deleted after them, so each side may use the other to the end.
void World::Unload(Scene& scene) {
    // Copied, because the event is raised after the scene is deleted.
    const std::string name = scene.Name();
    Context* context = scene.GetContext();
    if (context) context->Dispose();
    const std::unique_ptr<Container> services = context ? context->TakeServices() : nullptr;
    Retire(scene.Root());
    scene.EndScope();
    if (&scene == _persistent.get()) {
        const auto old = std::exchange(_persistent, std::make_unique<Scene>(name, true));
    } else {
        const auto entry = std::ranges::find(_scenes, &scene, &std::unique_ptr<Scene>::get);
        const auto old = std::move(*entry);
        _scenes.erase(entry);
    }
    // With scenes A, B and C loaded in this order and C active, unloading C makes B active.
    if (!_active && !_scenes.empty()) _active = *_scenes.back();
    SceneUnloaded.Raise(name);
}

// Gives a subtree its last callbacks and ends its scopes. Handles stay good until all of that is over.
void World::Retire(Object& object) {
    // Callbacks may move objects in or out, so the tree is walked again until it holds nothing new.
    for (bool foundMore = true; foundMore;) {
        std::vector<Component*> components = object.GetAllInChildren<Component>(Inactive::Include);
        std::erase_if(components, [](const Component* component) { return component->_dying; });
        foundMore = !components.empty();
        object.SetActive(false);
        // Switching off may have moved a component out of the subtree, and such a one is spared.
        std::erase_if(components, [&](const Component* component) { return !component->Owner().IsWithin(object); });
        Retire(components);
    }
    object.Search(Inactive::Include, [](Object& each) { return each.EndScope(), false; });
    object.Search(Inactive::Include, [](Object& each) {
        each.ExpireHandles();
        for (const auto& component : each._components) component->ExpireHandles();
        return false;
    });
}

void World::Retire(const std::vector<Component*>& components) {
    // Three passes, so that all components have been marked and refreshed before the first scope
    // ends, and all scopes have ended before the first OnDestroy. One that was never created gets
    // no OnDestroy.
    for (Component* component : components) {
        component->_dying = true;
        component->RefreshLife();
    }
    for (Component* component : components) component->EndScope();
    for (Component* component : components)
        if (component->_created) Guarded(typeid(*component), [&] { component->OnDestroy(); });
}

} // namespace greenhold
