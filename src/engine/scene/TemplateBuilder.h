#pragma once

#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/scene/Template.h"

namespace greenhold {

// Builds object trees from templates and from live objects, asleep. Used by `Instantiate`, `Clone` and scene loads.
class TemplateBuilder : Reader, Writer {
public:
    static Object& Build(const Template& source, Object& parent);
    static void BuildScene(const Template& source, Object& root);
    static Object& Copy(const Object& source, Object& parent);
    static Object& Wake(Object& built);
    // Null for a key that names no component.
    static const TypeInfo* ComponentType(const std::string& key, const Value& fields);

private:
    struct Unread {
        Component* Target;
        const TypeInfo* Type;
        const Value* Fields;
    };

    void Fill(Object& object, const Value& definition);
    void CopyInto(Object& copy, const Object& source);
    Component& AddComponent(Object& object, const TypeInfo& type);
    void ReadFields(Object& root);
    Object* FindObject(const std::string& path) const;

    void* ReadReference(const Value& value, TypeId type) override;
    bool ReadsContent() const override { return _copies.empty(); }
    Value WriteReference(Scope* target) override;

    std::vector<Unread> _unread;
    Object* _root = nullptr;
    Object* _reading = nullptr;
    std::vector<Scope*> _referred;
    std::unordered_map<const Scope*, Scope*> _copies;
    std::deque<Value> _copiedFields;
};

} // namespace greenhold
