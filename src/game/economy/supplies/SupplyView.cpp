/*
 * Recycles the world items of supplies through one pool for each type. SuppliesFactory::Create
 * marks an item with its factory and type, and SupplyView::Utilize uses both marks to find the way
 * back.
 */
#include "game/economy/supplies/SupplyView.h"

#include "game/economy/supplies/SuppliesSettings.h"

namespace greenhold {

REGISTER(SupplyView);

void SupplyView::Utilize() {
    if (!_factory) return Destroy(Owner());
    // An item that is switched off is in the pool already.
    if (Owner().IsActive()) _factory->GetPool(Type).Return(this);
}

SupplyView& SuppliesFactory::Create(SupplyType type) {
    SupplyView& item = *GetPool(type).Take();
    item._factory = this;
    // Changing the type while the item is out would send it back to the wrong pool.
    item.Type = type;
    return item;
}

CallbackPool<Ref<SupplyView>>& SuppliesFactory::GetPool(SupplyType type) {
    if (const auto found = _pools.find(type); found != _pools.end()) return found->second;
    const CallbackPool<Ref<SupplyView>>::Callbacks callbacks{
        .Make = [source = _settings.GetPrefab(type)]() -> Ref<SupplyView> { return Instantiate(source); },
        .OnTake = [](const Ref<SupplyView>& item) { item->Owner().SetActive(true); },
        .OnReturn =
            [](const Ref<SupplyView>& item) {
                item->Owner().SetActive(false);
                item->Owner().SetParent(nullptr);
                item->Owner().SetLocalScale(1);
            },
        .OnDestroy = [](const Ref<SupplyView>& item) { Destroy(item->Owner()); },
    };
    // Elements of a std::map stay in place when others are added, so the returned reference
    // outlasts later calls.
    return _pools.emplace(type, callbacks).first->second;
}

} // namespace greenhold
