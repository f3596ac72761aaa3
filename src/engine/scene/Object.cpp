/*
 * Keeps the tree of objects: who is whose child, which are active, where they stand and which
 * components they carry. World poses are worked out when read; a change only marks the subtree
 * stale. Activity is spread at once instead, and the components of each object that changed are
 * then brought up to date. Changes to the tree are finished before callbacks run, since these may
 * change it again.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"

namespace greenhold {
namespace {

// A flattened axis has no inverse and gives 0: (6, 4, 2) by (2, 0, 1) is (3, 0, 2).
Vec3 DivideOrZero(Vec3 value, Vec3 divisor) {
    for (int i = 0; i < 3; ++i) value[i] = divisor[i] == 0 ? 0 : value[i] / divisor[i];
    return value;
}

// The casts' answers, by the two types, in open addressing: the lookup is on every frame's path.
class CastTable {
public:
    // Finds the pair's slot or claims an empty one, marked `UnknownCast` for the caller to fill
    // in. The reference holds until a later call grows the table.
    std::ptrdiff_t& Find(const std::type_info& from, const std::type_info& to) {
        for (;;) {
            // Works as a remainder because the size is a power of two: it starts at 512 and
            // doubles.
            const std::size_t mask = _slots.size() - 1;
            for (std::size_t at = Hash(from, to) & mask;; at = (at + 1) & mask) {
                Slot& slot = _slots[at];
                if (slot.From == &from && slot.To == &to) return slot.Offset;
                if (slot.From) continue;
                // At most half the slots are filled, so each probe ends at an empty one. The 257th
                // pair does not fit in 512 slots: the table grows and the search starts over, as
                // the pair's place has changed.
                if (2 * (_used + 1) > _slots.size()) break;
                ++_used;
                slot = {&from, &to, detail::UnknownCast};
                return slot.Offset;
            }
            Grow();
        }
    }

private:
    struct Slot {
        const std::type_info* From = nullptr;
        const std::type_info* To = nullptr;
        std::ptrdiff_t Offset = detail::UnknownCast;
    };

    // Two different factors keep a pair apart from the same pair turned round.
    static std::size_t Hash(const std::type_info& from, const std::type_info& to) {
        const auto mixed = reinterpret_cast<std::uintptr_t>(&from) * 0x9E3779B97F4A7C15u ^
                           reinterpret_cast<std::uintptr_t>(&to) * 0xC2B2AE3D27D4EB4Fu;
        // The low bits of a product depend on the low bits of the address alone, which alignment
        // makes alike, so they are dropped.
        return static_cast<std::size_t>(mixed >> 16);
    }

    void Grow() {
        std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(_slots.size() * 2));
        const std::size_t mask = _slots.size() - 1;
        for (const Slot& slot : old) {
            if (!slot.From) continue;
            // The pairs are known to differ, so the first empty slot will do without a comparison.
            std::size_t at = Hash(*slot.From, *slot.To) & mask;
            while (_slots[at].From) at = (at + 1) & mask;
            _slots[at] = slot;
        }
    }

    std::vector<Slot> _slots = std::vector<Slot>(512);
    std::size_t _used = 0;
};

} // namespace

std::ptrdiff_t& detail::CastOffset(const std::type_info& from, const std::type_info& to) {
    thread_local CastTable table;
    return table.Find(from, to);
}

Object::Object(std::string name, Scene& scene, Object* parent)
    : _name(std::move(name)), _scene(&scene), _parent(parent) {
    if (!parent) return;
    parent->_children.push_back(this);
    // Taken over at creation alone: `SetParent` leaves the layer as it is.
    _layer = parent->_layer;
}

Object& Object::Create(std::string name, Object* parent) {
    if (!parent) parent = &Global<World>().ActiveScene().Root();
    auto* object = new Object(std::move(name), *parent->_scene, parent);
    object->RefreshActivity();
    return *object;
}

// Each child strikes itself off its parent's list, which is what ends the first loop. Descendants
// go before the object's own components, and both from the last to the first, so the search from
// the back finds the child at once there.
Object::~Object() {
    while (!_children.empty()) delete _children.back();
    while (!_components.empty()) _components.pop_back();
    if (_parent)
        _parent->_children.erase(
            std::prev(std::find(_parent->_children.rbegin(), _parent->_children.rend(), this).base()));
}

// Ends below the scene's root, where `Parent()` is null, so the root's own name is left out.
std::string Object::Path() const {
    return Parent() ? Parent()->Path() + '/' + _name : _name;
}

void Object::SetLayer(Layer layer) {
    if (std::exchange(_layer, layer) == layer) return;
    for (const auto& owned : _components)
        if (Component& component = *owned; component._created)
            Guarded(typeid(component), [&] { component.OnLayerChanged(); });
}

void Object::SetActive(bool active) {
    if (std::exchange(_active, active) != active) RefreshActivity();
}

void Object::SetParent(Object* parent, Keep keep) {
    if (!parent) parent = &_scene->Root();
    if (parent == _parent) return;
    // Checked before anything is changed, so a refused move leaves the tree as it was.
    if (parent->IsWithin(*this)) throw Error("'{}' cannot be moved into itself", Path());

    // Read while the old parent is still linked, since all three are worked out through it.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    Object* former = std::exchange(_parent, parent);
    std::erase(former->_children, this);
    parent->_children.push_back(this);
    InvalidatePose();
    if (keep == Keep::WorldPose) {
        SetPosition(position);
        SetRotation(rotation);
        SetLocalScale(DivideOrZero(scale, parent->WorldScale()));
    }

    // Collected first, so that callbacks may add to the tree without disturbing the walk, and the
    // whole subtree has its new scene before the first of them runs.
    std::vector<Component*> moved;
    Search(Inactive::Include, [&](Object& each) {
        each._scene = parent->_scene;
        for (const auto& component : each._components) moved.push_back(component.get());
        return false;
    });
    for (Component* component : moved)
        if (component->_created) Guarded(typeid(*component), [&] { component->OnParentChanged(); });
    // The new parent hears of it from `RefreshActivity`.
    former->NotifyChildrenChanged();
    RefreshActivity();
}

Object& Object::Child(int index) const {
    if (index < 0 || index >= ChildCount()) throw Error("'{}' has no child {}", Path(), index);
    return *_children[index];
}

int Object::SiblingIndex() const {
    return static_cast<int>(std::ranges::find(_parent->_children, this) - _parent->_children.begin());
}

void Object::SetSiblingIndex(int index) {
    auto& siblings = _parent->_children;
    // The index counts after the object is taken out: in A B C D, moving A to 2 gives B C A D.
    index = Clamp(index, 0, _parent->ChildCount() - 1);
    if (siblings[index] == this) return;
    std::erase(siblings, this);
    siblings.insert(siblings.begin() + index, this);
    _parent->NotifyChildrenChanged();
}

bool Object::IsWithin(const Object& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsWithin(ancestor));
}

Object* Object::Find(std::string_view pathEnd) const {
    // Every reference that a template makes to one of its objects is a search, so the queue's memory is kept for the
    // next; nothing that the search calls searches again.
    thread_local std::vector<Object*> queue;
    queue.assign(_children.begin(), _children.end());
    // The queue grows level by level while it is walked, so a shallow match wins over a deeper
    // one. An index survives the growth where an iterator would not.
    for (std::size_t i = 0; i < queue.size(); ++i) {
        Object* each = queue[i];
        if (each->PathEndsWith(pathEnd)) return each;
        queue.insert(queue.end(), each->_children.begin(), each->_children.end());
    }
    return nullptr;
}

// Matches whole names from the end: for "Header/Title" an object "Title" leaves "Header/", and its
// parent is asked for "Header". Against "BigTitle" the same object leaves "Big", which has no '/'
// at its end, and fails.
bool Object::PathEndsWith(std::string_view pathEnd) const {
    if (!pathEnd.ends_with(_name)) return false;
    pathEnd.remove_suffix(_name.size());
    return pathEnd.empty() ||
           (pathEnd.ends_with('/') && Parent() && _parent->PathEndsWith(pathEnd.substr(0, pathEnd.size() - 1)));
}

void Object::SetLocalPosition(Vec3 position) {
    if (std::exchange(_localPosition, position) != position) InvalidatePose();
}

void Object::SetLocalRotation(Quat rotation) {
    if (std::exchange(_localRotation, rotation) != rotation) InvalidatePose();
}

void Object::SetLocalScale(Vec3 scale) {
    if (std::exchange(_localScale, scale) != scale) InvalidatePose();
}

Vec3 Object::WorldScale() const {
    return Parent() ? _parent->WorldScale() * _localScale : _localScale;
}

void Object::SetPosition(Vec3 position) {
    SetLocalPosition(Parent() ? _parent->InverseTransformPoint(position) : position);
}

void Object::SetRotation(Quat rotation) {
    // For a unit rotation the conjugate is the inverse. Normalizing keeps rounding errors from
    // building up over repeated turns.
    SetLocalRotation(glm::normalize(Parent() ? glm::conjugate(_parent->Rotation()) * rotation : rotation));
}

// Undoes the ancestors from the top down, then this object's move, turn and scale in that order.
// At position 10 with scale 2 and no turn, 14 becomes (14 - 10) / 2 = 2.
Vec3 Object::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = Parent() ? _parent->InverseTransformPoint(world) : world;
    return DivideOrZero(glm::conjugate(_localRotation) * (inParent - _localPosition), _localScale);
}

bool Object::Search(Inactive inactive, const std::function<bool(Object&)>& isFound) const {
    if (isFound(const_cast<Object&>(*this))) return true;
    // By index, because a visitor may add children.
    for (std::size_t i = 0; i < _children.size(); ++i)
        if ((_children[i]->_active || inactive == Inactive::Include) && _children[i]->Search(inactive, isFound))
            return true;
    return false;
}

void Object::Attach(std::unique_ptr<Component> component, bool needsInjection) {
    Component& added = *component;
    // Comes before the component is taken in, so a failure leaves the object unchanged.
    if (needsInjection && !TypeInfo::Find(typeid(added)))
        throw Error("{} must be registered to be injected", TypeId(typeid(added)).Name());
    added._owner = this;
    // On the list before injection and the first callbacks, so that lookups made there already
    // find it.
    _components.push_back(std::move(component));
    ++_componentChanges;
    if (needsInjection) Context::InjectComponent(added);
    added.RefreshLife();
}

// The whole subtree changes state before the first callback, so that callbacks see it as it will be.
void Object::RefreshActivity() {
    std::vector<Object*> changed;
    SpreadActivity(changed);
    for (Object* object : changed)
        for (std::size_t i = 0; i < object->_components.size(); ++i) object->_components[i]->RefreshLife();
    // Told even if `changed` is empty, because a new or moved child also comes through here.
    if (_parent) _parent->NotifyChildrenChanged();
}

void Object::SpreadActivity(std::vector<Object*>& changed) {
    const bool active = _active && (_parent ? _parent->_activeInHierarchy || _wakesBeforeScene : true);
    // The state below depends on this one and on flags that have not changed, so an unchanged
    // object ends the descent.
    if (std::exchange(_activeInHierarchy, active) == active) return;
    changed.push_back(this);
    for (Object* child : _children) child->SpreadActivity(changed);
}

void Object::NotifyChildrenChanged() const {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        if (component._live) Guarded(typeid(component), [&] { component.OnChildrenChanged(); });
    }
}

// Below a stale pose every pose is stale already.
void Object::InvalidatePose() {
    if (std::exchange(_poseIsStale, true)) return;
    PoseInvalidated.Raise();
    for (Object* child : _children) child->InvalidatePose();
}

void Object::UpdatePose() const {
    _worldMatrix = Compose(_localPosition, _localRotation, _localScale);
    _worldRotation = _localRotation;
    if (Parent()) {
        // `WorldMatrix()` brings the parent's pose up to date, so it must come before
        // `_worldRotation` is read directly.
        _worldMatrix = _parent->WorldMatrix() * _worldMatrix;
        _worldRotation = _parent->_worldRotation * _localRotation;
    }
    _poseIsStale = false;
}

void Destroy(Object& object) {
    Global<World>().DestroyLater(object);
}
void Destroy(Component& component) {
    Global<World>().DestroyLater(component);
}

} // namespace greenhold
