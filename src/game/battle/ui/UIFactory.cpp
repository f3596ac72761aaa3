/*
 * Builds the battle's views from the templates of a `UICollection`. `Initialize` indexes the
 * collection's items by type, and `GetOrCreate` uses that index to make a view at its first fetch
 * and hand back the same one while it lives. The panels and mission views go past that index, so
 * each call makes another copy. `CreateRoot` must run before anything is placed under the root,
 * and `Initialize` before a view is fetched by type.
 */
#include "game/battle/ui/UIFactory.h"

#include "engine/scene/Object.h"
#include "game/battle/squad/HeroUpgradeView.h"
#include "game/battle/ui/Panels.h"

namespace greenhold::battle {
namespace {

TypeId ItemType(const TemplateOf<BaseUI>& item) {
    // The key is the type of the prototype itself, not `BaseUI`, so it matches the concrete type
    // named in `GetOrCreateItem<T>()`. Asking for a base class of a view finds nothing.
    const BaseUI& prototype = item.Prototype();
    return TypeId(typeid(prototype));
}

} // namespace

void UICollection::CheckContent() const {
    if (!RootCanvas) throw Error("rootCanvas is needed");
    std::map<TypeId, int> seen;
    for (const auto& item : Items)
        if (++seen[ItemType(item)] > 1) throw Error("two items of the type {}", ItemType(item).Name());
}

void UIFactory::Initialize() {
    for (const TemplateOf<BaseUI>& item : _uiCollection.Items)
        if (!_prefabs.emplace(ItemType(item), item).second)
            throw Error("two battle views of the type {}", ItemType(item).Name());
}

Object& UIFactory::CreateRoot() {
    _root = &Instantiate(*_uiCollection.RootCanvas);
    return *_root;
}

Object& UIFactory::Parent() const {
    if (!_root) throw Error("the battle's interface has no root yet");
    return *_root;
}

BaseUI* UIFactory::Find(TypeId type) const {
    const auto found = _instances.find(type);
    // An entry may outlast its view; an emptied reference counts as no view.
    return found != _instances.end() && found->second ? found->second.Get() : nullptr;
}

BaseUI& UIFactory::GetOrCreate(TypeId type) {
    // A doomed view is passed over here, and the fresh one takes its entry in `_instances`.
    if (BaseUI* live = Find(type); live && !live->Owner().IsDoomed()) return *live;
    const auto prefab = _prefabs.find(type);
    if (prefab == _prefabs.end()) throw Error("the battle's interface has no {}", type.Name());
    BaseUI& made = Instantiate(prefab->second, &Parent());
    _instances[type] = &made;
    return made;
}

void UIFactory::DestroyItem(TypeId type) {
    const auto found = _instances.find(type);
    if (found == _instances.end()) return;
    if (found->second) Destroy(found->second->Owner());
    _instances.erase(found);
}

GameOverPanel& UIFactory::CreateGameOverPanel() {
    return Instantiate(_uiCollection.GameOverPanel, &Parent());
}

GameOverPanel& UIFactory::CreateSimpleGameOverPanel() {
    return Instantiate(_uiCollection.SimpleGameOverPanel, &Parent());
}

StartMissionView& UIFactory::CreateMissionCompleteView() {
    return Instantiate(_uiCollection.CompleteMissionView, &Parent());
}

StartMissionView& UIFactory::CreateStartMissionView() {
    return Instantiate(_uiCollection.StartMissionView, &Parent());
}

Object& UIFactory::CreateArenaBossHealth(Object& container) {
    return Instantiate(*_uiCollection.ArenaBossHealthView, &container);
}

HeroUpgradeView* UIFactory::CreateHeroUpgradeView(Object* container) {
    // The container is passed on as it is, without falling back to the root.
    return _uiCollection.HeroUpgradeView ? &Instantiate(_uiCollection.HeroUpgradeView, container) : nullptr;
}

REGISTER(UICollection);

} // namespace greenhold::battle
