#pragma once

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"

namespace greenhold {

// An object tree to make copies of: a file in "templates", "windows" or "scenes". See docs/content.md.
class Template : public Asset {
public:
    const Value& Definition() const { return *_definition; }
    // A copy that never wakes and is never injected, for reading what the template's components hold.
    const Object& Prototype() const;
    void CheckContent() const override;

protected:
    void Load(const Value& value, Reader& reader) override;

private:
    const Value* _definition = nullptr;
    mutable Ref<Object> _prototype;

    DESCRIBE(Template, (Asset));
};

// Each makes a copy, injects it from the nearest context and, if it is active, wakes it inside the call. Without a
// parent the copy goes to the active scene. It keeps the template's local pose unless given a world pose.
Object& Instantiate(const Template& source, Object* parent = nullptr);
Object& Instantiate(const Template& source, Vec3 position, Quat rotation, Object* parent = nullptr);
// Copies the described fields of a live subtree. References into the subtree lead into the copy.
Object& Clone(const Object& source, Object* parent = nullptr);

namespace detail {
void CheckTemplateHas(const Template& source, TypeId component, const Value& reference);
}

// A reference to a template whose root has a T.
template <class T>
class TemplateOf {
public:
    TemplateOf() = default;
    explicit TemplateOf(Template& source) : _source(&source) {}

    explicit operator bool() const { return _source != nullptr; }
    Template& operator*() const {
        if (!_source) ThrowMissingObject(TypeId::Of<Template>());
        return *_source;
    }
    Template* operator->() const { return &**this; }
    Template* Get() const { return _source; }
    const T& Prototype() const { return (*this)->Prototype().template Require<T>(); }
    bool operator==(const TemplateOf&) const = default;

    void Read(const Value& value, Reader& reader) {
        greenhold::Read(value, _source, reader);
        detail::CheckTemplateHas(*_source, TypeId::Of<T>(), value);
    }
    Value Write(Writer& writer) const { return greenhold::Write(_source, writer); }

private:
    Template* _source = nullptr;
};

template <class T>
T& Instantiate(const TemplateOf<T>& source, Object* parent = nullptr) {
    return Instantiate(*source, parent).template Require<T>();
}

template <class T>
T& Instantiate(const TemplateOf<T>& source, Vec3 position, Quat rotation, Object* parent = nullptr) {
    return Instantiate(*source, position, rotation, parent).template Require<T>();
}

} // namespace greenhold
