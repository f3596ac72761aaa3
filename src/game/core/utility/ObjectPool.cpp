#include "game/core/utility/ObjectPool.h"

#include <limits>

#include "engine/async/Waits.h"

namespace greenhold {

REGISTER(PoolItem);
REGISTER(TemporaryActivePoolItem);

void PoolItem::Initialize(ObjectPool& pool, const std::string& key) {
    _pool = pool;
    _key = key;
}

void PoolItem::Push() {
    // One that was placed in the scene by hand has no pool to go back to.
    if (_pool)
        _pool->Push(*this);
    else
        Owner().SetActive(false);
}

PoolItem* ObjectPool::TryPop(const std::string& key) {
    const std::optional<Ref<PoolItem>> kept = PoolOf(key).TryTakeKept();
    return kept ? kept->Get() : nullptr;
}

void ObjectPool::Push(PoolItem& item) {
    if (std::exchange(item._isReturned, true)) return;
    PoolOf(item.Key()).Return(Ref<PoolItem>(&item));
}

// The items are made here, where they are placed before they wake, so the pools only keep them.
CallbackPool<Ref<PoolItem>>& ObjectPool::PoolOf(const std::string& key) {
    if (auto found = _items.find(key); found != _items.end()) return found->second;
    CallbackPool<Ref<PoolItem>>::Callbacks callbacks{
        .OnTake = [](const Ref<PoolItem>& item) { item->_isReturned = false; },
        .OnReturn =
            [](const Ref<PoolItem>& item) {
                item->_use.CancelWork();
                item->Owner().SetActive(false);
            },
        .IsSpent = [](const Ref<PoolItem>& item) { return item->Owner().IsDoomed(); },
    };
    return _items
        .try_emplace(key, std::move(callbacks), std::numeric_limits<std::size_t>::max(), PoolOrder::OldestFirst)
        .first->second;
}

void ObjectPool::PlaceItem(PoolItem& item, Object& parent, Vec3 position, Quat rotation) {
    item.Owner().SetParent(&parent, Keep::LocalPose);
    item.SetPosition(position);
    item.SetRotation(rotation);
}

PoolItem& ObjectPool::Take(const Template& source, Vec3 position, Quat rotation, Object* parent) {
    PoolItem* item = TryPop(source.Path());
    if (!item) return Create(source, position, rotation, parent);
    PlaceItem(*item, parent ? *parent : ItemsRoot(), position, rotation);
    item->Owner().SetActive(true);
    return *item;
}

PoolItem& ObjectPool::Create(const Template& source, Vec3 position, Quat rotation, Object* parent) {
    auto& item = Instantiate(source, position, rotation, parent ? parent : &ItemsRoot()).Require<PoolItem>();
    item.Initialize(*this, source.Path());
    return item;
}

// Made on first need, because a service that initialises earlier may already fill the pool.
Object& ObjectPool::ItemsRoot() {
    if (!_container) _container = Object::Create("PoolItems");
    return *_container;
}

void TemporaryActivePoolItem::OnEnable() {
    After(WhileActive(), _timeToHide, [this] { Push(); });
}

} // namespace greenhold
