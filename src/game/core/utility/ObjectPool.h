#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/CallbackPool.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"

namespace greenhold {

class ObjectPool;

// The base of everything that an `ObjectPool` hands out. Whoever keeps one that it did not take keeps a `Pooled`.
class PoolItem : public Component {
public:
    // Once, when the pool has made it. An override calls this first.
    virtual void Initialize(ObjectPool& pool, const std::string& key);
    // Deactivates it and gives it back. A second time does nothing.
    void Push();

    // The path of the template it was made from.
    const std::string& Key() const { return _key; }
    Vec3 Position() const { return Owner().Position(); }
    Quat Rotation() const { return Owner().Rotation(); }
    void SetPosition(Vec3 position) { Owner().SetPosition(position); }
    void SetRotation(Quat rotation) { Owner().SetRotation(rotation); }

    // Current from now until it is next pushed or destroyed.
    Stamp UseStamp() const { return _isReturned ? Stamp() : _use.WorkStamp(); }

private:
    friend class ObjectPool;

    Ref<ObjectPool> _pool;
    std::string _key;
    Scope _use{this};
    bool _isReturned = false;

    DESCRIBE(PoolItem, (Component));
};

// A weak handle to one use of a pooled item. Unlike a `Ref` it tests false once the item is pushed, and stays false
// when the same object is handed out again as another enemy or shot.
template <class T>
class Pooled {
public:
    Pooled() = default;
    Pooled(T* item) : _item(item), _use(item ? item->UseStamp() : Stamp()) {}
    Pooled(T& item) : Pooled(&item) {}

    T* Get() const { return _use.IsCurrent() ? _item.Get() : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T& operator*() const {
        if (!*this) ThrowMissingObject(TypeId::Of<T>());
        return *_item;
    }
    T* operator->() const { return &**this; }
    bool operator==(const Pooled&) const = default;

private:
    Ref<T> _item;
    Stamp _use;
};

// Reuses the scene's short-lived objects, oldest first, with one of the engine's pools for each template. It never
// destroys one: the scene owns them. Owned by the scene's context.
class ObjectPool : public Service, public IInitializable {
public:
    void Initialize() override { ItemsRoot(); }

    // A reused item is placed before it wakes. Without a parent it goes under the pool's own object.
    template <class T>
    T& PopOrCreate(const TemplateOf<T>& source, Vec3 position, Quat rotation, Object* parent = nullptr) {
        return Take(*source, position, rotation, parent).Owner().template Require<T>();
    }
    template <class T>
    T& PopOrCreate(const TemplateOf<T>& source, Object* parent) {
        return PopOrCreate(source, Vec3(0), NoRotation, parent);
    }
    // Always a new one; push it at once to have it ready for later.
    template <class T>
    T& CreateObject(const TemplateOf<T>& source, Vec3 position = Vec3(0), Quat rotation = NoRotation,
                    Object* parent = nullptr) {
        return Create(*source, position, rotation, parent).Owner().template Require<T>();
    }
    // Null when none is waiting. It is not activated.
    PoolItem* TryPop(const std::string& key);
    // The item stays under the parent that it has.
    void Push(PoolItem& item);
    static void PlaceItem(PoolItem& item, Object& parent, Vec3 position, Quat rotation);

private:
    PoolItem& Take(const Template& source, Vec3 position, Quat rotation, Object* parent);
    PoolItem& Create(const Template& source, Vec3 position, Quat rotation, Object* parent);
    Object& ItemsRoot();
    CallbackPool<Ref<PoolItem>>& PoolOf(const std::string& key);

    Ref<Object> _container;
    std::unordered_map<std::string, CallbackPool<Ref<PoolItem>>> _items;
};

// Pushes itself a fixed time after each activation.
class TemporaryActivePoolItem : public PoolItem {
protected:
    void OnEnable() override;

private:
    float _timeToHide = 1;

    DESCRIBE(TemporaryActivePoolItem, (PoolItem), _timeToHide);
};

} // namespace greenhold
