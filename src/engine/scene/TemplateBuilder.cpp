/*
 * Builds a tree in two passes: the first creates the objects and components and queues each
 * component's field values, the second reads those values. By then the whole tree exists, so a
 * reference can lead to an object that stands later in the file. Templates queue values straight
 * from their definition, while clones first write the live component's fields into new values and
 * read them back through the same path. Injection and waking are a separate last step.
 */
#include "engine/scene/TemplateBuilder.h"

#include <algorithm>
#include <cctype>

#include "engine/di/Context.h"

namespace greenhold {
namespace {

// A map cannot repeat a key, so "Tree#2" is one more "Tree".
std::string WithoutNumber(const std::string& key) {
    return key.substr(0, key.find('#'));
}

// A component's key is its type's name, which begins with a capital or is qualified.
bool NamesType(const std::string& key) {
    // An empty key names no type, as key[0] is then the null character. The cast is needed because
    // isupper is undefined for negative values.
    return std::isupper(static_cast<unsigned char>(key[0])) || key.find("::") != std::string::npos;
}

void* Cast(Scope& target, TypeId type) {
    // The cast to void* gives the start of the whole object, from which Upcast finds the base
    // asked for. Null means that the object has no such base.
    return Upcast(dynamic_cast<void*>(&target), typeid(target), type);
}

} // namespace

Object& TemplateBuilder::Build(const Template& source, Object& parent) {
    // Until the release below, this pointer deletes the half-built tree if a key or a field
    // throws.
    std::unique_ptr<Object> root(new Object(source.Name(), parent.GetScene(), &parent));
    TemplateBuilder builder;
    builder.Fill(*root, source.Definition());
    builder.ReadFields(*root);
    return *root.release();
}

void TemplateBuilder::BuildScene(const Template& source, Object& root) {
    TemplateBuilder builder;
    builder.Fill(root, source.Definition());
    if (!root._components.empty()) source.Definition().Fail("a scene has only children");
    builder.ReadFields(root);
}

Object& TemplateBuilder::Copy(const Object& source, Object& parent) {
    // A parent inside the source would have the walk meet the copy it is making, and never end.
    if (parent.IsWithin(source)) throw Error("'{}' cannot be cloned into itself", source.Path());
    TemplateBuilder builder;
    std::unique_ptr<Object> root(new Object(source._name, parent.GetScene(), &parent));
    builder.CopyInto(*root, source);
    builder.ReadFields(*root);
    return *root.release();
}

Object& TemplateBuilder::Wake(Object& built) {
    try {
        Context::InjectTree(built);
    } catch (...) {
        // Marked inactive so that a tree without its dependencies stays asleep until it is
        // destroyed.
        built._active = false;
        Destroy(built);
        throw;
    }
    built.RefreshActivity();
    return built;
}

const TypeInfo* TemplateBuilder::ComponentType(const std::string& key, const Value& fields) {
    if (!NamesType(key)) return nullptr;
    const TypeInfo& type = TypeInfo::Named(WithoutNumber(key), fields);
    if (!IsOrDerives(*type.Type, TypeId::Of<Component>())) fields.Fail("{} is no component", key);
    return &type;
}

void TemplateBuilder::Fill(Object& object, const Value& definition) {
    // Each list takes its memory once: a game's start builds some thousands of objects.
    object._components.reserve(object._components.size() +
                               std::ranges::count_if(definition.Entries(), NamesType, &Value::Entry::Key));
    for (const auto& [key, value] : definition.Entries()) {
        if (const TypeInfo* type = ComponentType(key, value))
            _unread.push_back({&AddComponent(object, *type), type, &value});
        else if (key == "name")
            Read(value, object._name, *this);
        else if (key == "at")
            Read(value, object._localPosition, *this);
        else if (key == "turn")
            Read(value, object._localRotation, *this);
        else if (key == "scale")
            Read(value, object._localScale, *this);
        else if (key == "layer")
            Read(value, object._layer, *this);
        else if (key == "active")
            Read(value, object._active, *this);
        else if (key != "children")
            value.Fail("an object has no '{}' (it has: name, at, turn, scale, layer, active, children)", key);
    }
    // Children come last, because they start out on their parent's layer.
    const Value* children = definition.Find("children");
    if (!children || children->IsNull()) return;
    object._children.reserve(object._children.size() + children->Entries().size());
    for (const auto& [key, value] : children->Entries()) {
        auto* child = new Object(key, object.GetScene(), &object);
        if (!value.IsNull()) Fill(*child, value);
        child->_name = WithoutNumber(key);
    }
}

void TemplateBuilder::CopyInto(Object& copy, const Object& source) {
    // Entered before the first field is written or read: a filled map makes ReadsContent false,
    // which switches ReadReference from paths to numbers.
    _copies[&source] = &copy;
    copy._localPosition = source._localPosition;
    copy._localRotation = source._localRotation;
    copy._localScale = source._localScale;
    copy._layer = source._layer;
    copy._active = source._active;
    for (const auto& owned : source._components) {
        const Component& component = *owned;
        const TypeInfo* type = TypeInfo::Find(typeid(component));
        // A component whose type has no description cannot be written or made here, so the copy
        // goes without it.
        if (!type) continue;
        Component& added = AddComponent(copy, *type);
        _copies[&component] = &added;
        // _copiedFields is a deque because the queue holds the addresses of its values, and a
        // vector would move them as it grows.
        _unread.push_back(
            {&added, type, &_copiedFields.emplace_back(type->Write(dynamic_cast<const void*>(&component), *this))});
    }
    for (const Object* child : source._children) CopyInto(*new Object(child->_name, copy.GetScene(), &copy), *child);
}

Component& TemplateBuilder::AddComponent(Object& object, const TypeInfo& type) {
    auto* component = static_cast<Component*>(Upcast(type.Create(), *type.Type, TypeId::Of<Component>()));
    detail::NoteMade(*type.Type);
    component->_owner = &object;
    ++object._componentChanges;
    return *object._components.emplace_back(component);
}

void TemplateBuilder::ReadFields(Object& root) {
    _root = &root;
    for (const auto& [target, type, fields] : _unread) {
        _reading = &target->Owner();
        // Null fields are read as an empty map that keeps the source line, so errors can still
        // name it.
        Value nothing = Value::Map();
        nothing.Source = fields->Source;
        type->Read(fields->IsNull() ? nothing : *fields, dynamic_cast<void*>(target), *this);
    }
}

// The search widens from the referring object outwards, so a nested template finds its own objects first.
Object* TemplateBuilder::FindObject(const std::string& path) const {
    if (path == ".") return _reading;
    if (path == "..") return _reading == _root ? nullptr : _reading->_parent;
    // With a root House that holds Hall and Door, and Lamp inside Hall, a "Door" asked for by Lamp
    // is sought from Lamp, then from Hall, then from House, where it is found. The root's own name
    // is tried last, and the search never goes above the root.
    for (Object* around = _reading;; around = around->_parent) {
        if (Object* found = around->Find(path)) return found;
        if (around == _root) return around->_name == path ? around : nullptr;
    }
}

void* TemplateBuilder::ReadReference(const Value& value, TypeId type) {
    if (!ReadsContent()) {
        Scope* original = _referred.at(value.AsInteger());
        const auto copy = _copies.find(original);
        // A target outside the copied subtree has no copy, so the new reference leads to the
        // original.
        return Cast(copy == _copies.end() ? *original : *copy->second, type);
    }
    Object* object = FindObject(value.AsText());
    if (!object) value.Fail("there is no object '{}'", value.AsText());
    if (type == TypeId::Of<Object>()) return object;
    for (const auto& component : object->_components)
        if (void* match = Cast(*component, type)) return match;
    value.Fail("'{}' has no {}", object->Name(), type.Name());
}

Value TemplateBuilder::WriteReference(Scope* target) {
    // The reference is written as its place in this list: 0 for the first, 1 for the second.
    // ReadReference uses the number as its index.
    _referred.push_back(target);
    return static_cast<int>(_referred.size()) - 1;
}

} // namespace greenhold
