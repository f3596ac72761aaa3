#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layer.h"

namespace greenhold {

class Scene;

namespace detail {

// Where a component of one type holds another, as a cast first found it; `UnknownCast` until then.
constexpr std::ptrdiff_t UnknownCast = PTRDIFF_MIN;
constexpr std::ptrdiff_t NoCast = PTRDIFF_MIN + 1;
std::ptrdiff_t& CastOffset(const std::type_info& from, const std::type_info& to);

// A lookup meets the same few types again and again, and a cast that fails compares the names of all their bases: so
// each pair's answer is kept for the thread. The layout of a type is fixed, and no component is a virtual base.
template <class T>
T* CastComponent(Component* component) {
    std::ptrdiff_t& offset = CastOffset(typeid(*component), typeid(T));
    if (offset == UnknownCast) {
        T* match = dynamic_cast<T*>(component);
        offset = match ? reinterpret_cast<char*>(match) - reinterpret_cast<char*>(component) : NoCast;
        return match;
    }
    return offset == NoCast ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
}

} // namespace detail

enum class Inactive { Skip, Include };
enum class Keep { WorldPose, LocalPose };

// A named node of a scene with a pose, ordered children and components. Owned by its parent.
// Keep one across frames as a `Ref<Object>`.
class Object final : public Scope {
public:
    // Without a parent it goes to the root of the active scene.
    static Object& Create(std::string name, Object* parent = nullptr);
    ~Object() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The names from its scene's root down, joined by '/'.
    std::string Path() const;
    Layer GetLayer() const { return _layer; }
    void SetLayer(Layer layer);
    Scene& GetScene() const { return *_scene; }

    bool IsActive() const { return _active; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // True from the call of `Destroy` on it.
    bool IsDoomed() const { return _doomed; }

    // Null at a scene's root.
    Object* Parent() const { return _parent && _parent->_parent ? _parent : nullptr; }
    void SetParent(Object* parent, Keep keep = Keep::WorldPose);
    // Copy it before a loop that adds, removes or reorders children.
    const std::vector<Object*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Object& Child(int index) const;
    int SiblingIndex() const;
    // Clamped, so `IntMax` makes it the last.
    void SetSiblingIndex(int index);
    // Also true for the object itself.
    bool IsWithin(const Object& ancestor) const;
    // The nearest descendant whose path ends with these names: "Lid", "Header/Title".
    Object* Find(std::string_view pathEnd) const;
    bool PathEndsWith(std::string_view pathEnd) const;

    Vec3 LocalPosition() const { return _localPosition; }
    Quat LocalRotation() const { return _localRotation; }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vec3 position);
    void SetLocalRotation(Quat rotation);
    void SetLocalScale(Vec3 scale);
    void SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }

    Vec3 Position() const { return Vec3(WorldMatrix()[3]); }
    Quat Rotation() const { return WorldMatrix(), _worldRotation; }
    Vec3 WorldScale() const;
    void SetPosition(Vec3 position);
    void SetRotation(Quat rotation);
    void Translate(Vec3 offset) { SetPosition(Position() + offset); }
    void LookAt(Vec3 target, Vec3 up = Axis::Up) { SetRotation(LookRotation(target - Position(), up)); }
    Vec3 Forward() const { return Rotation() * Axis::Forward; }
    Vec3 Right() const { return Rotation() * Axis::Right; }
    Vec3 Up() const { return Rotation() * Axis::Up; }
    Vec3 TransformPoint(Vec3 local) const { return Vec3(WorldMatrix() * Vec4(local, 1)); }
    Vec3 InverseTransformPoint(Vec3 world) const;

    const Mat4& WorldMatrix() const {
        if (_poseIsStale) UpdatePose();
        return _worldMatrix;
    }
    // The first change to the world pose since it was last read. A listener may take note, but not read the pose.
    Event<> PoseInvalidated;

    // Injects the new component and, on an active object, wakes it inside the call.
    template <class T, class... Args>
    T& Add(Args&&... args) {
        (void)detail::MadeByCode<T>::Noted;
        auto* component = new T(std::forward<Args>(args)...);
        Attach(std::unique_ptr<Component>(component), requires { &T::Inject; });
        return *component;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    // Counts each component added or taken off, so that a lookup may be kept for as long as this stays the same.
    std::uint32_t ComponentChanges() const { return _componentChanges; }

    // Lookups take a component type or an interface, and give null or nothing when there is none.
    template <class T>
    T* Get() const {
        for (const auto& component : _components)
            if (auto* match = detail::CastComponent<T>(component.get())) return match;
        return nullptr;
    }
    template <class T>
    T& Require() const {
        if (T* found = Get<T>()) return *found;
        throw Error("'{}' has no {}", Path(), TypeId::Of<T>().Name());
    }
    template <class T>
    T& GetOrAdd() {
        T* found = Get<T>();
        return found ? *found : Add<T>();
    }
    template <class T>
    std::vector<T*> GetAll() const {
        std::vector<T*> all;
        AppendAll(all);
        return all;
    }
    // These three begin with the object itself; children are searched depth first.
    template <class T>
    T* GetInParents() const {
        for (const Object* each = this; each; each = each->_parent)
            if (T* found = each->Get<T>()) return found;
        return nullptr;
    }
    template <class T>
    T* GetInChildren(Inactive inactive = Inactive::Skip) const {
        T* found = nullptr;
        Search(inactive, [&](const Object& each) { return (found = each.Get<T>()) != nullptr; });
        return found;
    }
    template <class T>
    std::vector<T*> GetAllInChildren(Inactive inactive = Inactive::Skip) const {
        std::vector<T*> all;
        Search(inactive, [&](const Object& each) { return each.AppendAll(all), false; });
        return all;
    }
    // Visits the object and its descendants until `isFound` says so. `Skip` passes over switched-off descendants.
    bool Search(Inactive inactive, const std::function<bool(Object&)>& isFound) const;

private:
    friend class Context;
    friend class Scene;
    friend class TemplateBuilder;
    friend class World;

    // Asleep until `RefreshActivity` is called.
    Object(std::string name, Scene& scene, Object* parent);

    template <class T>
    void AppendAll(std::vector<T*>& all) const {
        for (const auto& component : _components)
            if (auto* match = detail::CastComponent<T>(component.get())) all.push_back(match);
    }
    void Attach(std::unique_ptr<Component> component, bool needsInjection);
    void RefreshActivity();
    void SpreadActivity(std::vector<Object*>& changed);
    void NotifyChildrenChanged() const;
    void InvalidatePose();
    void UpdatePose() const;

    std::string _name;
    Scene* _scene;
    Object* _parent;
    std::vector<Object*> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::uint32_t _componentChanges = 0;
    Vec3 _localPosition{0};
    Quat _localRotation = NoRotation;
    Vec3 _localScale{1};
    mutable Mat4 _worldMatrix{1};
    mutable Quat _worldRotation = NoRotation;
    mutable bool _poseIsStale = true;
    Layer _layer;
    bool _active = true;
    bool _activeInHierarchy = false;
    bool _wakesBeforeScene = false;
    bool _doomed = false;
};

// Takes effect at the end of the frame.
void Destroy(Object& object);
void Destroy(Component& component);

} // namespace greenhold
