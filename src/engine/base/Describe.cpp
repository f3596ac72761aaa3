/*
 * Keeps the registered types and reads and writes described records field by field. Register fills
 * both maps from static initialisers, and Named and Find then look types up for the codec of
 * polymorphic pointers. While salvaging, TypeInfo::Read keeps the path from the top of the value
 * and files unknown fields under it; Salvage::Restore follows those paths to put them back.
 */
#include "engine/base/Describe.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>

namespace greenhold {
namespace {

// Filled before main begins, and constant from then on.
struct Registry {
    // ByName points into this map. A std::map does not move its entries and none is removed, so
    // the pointers stay valid.
    std::map<TypeId, TypeInfo> ByType;
    std::multimap<std::string, const TypeInfo*, std::less<>> ByName;
};

// Built at the first call, so that the registrations of other source files can run in whatever
// order their statics are set up.
Registry& Types() {
    static Registry registry;
    return registry;
}

// "_maxSpeed" and "MaxSpeed" give "maxSpeed"; "UID" gives "uid" and "VFXType" gives "vfxType".
std::string KeyOf(std::string_view member) {
    std::string key(member.substr(member.find_first_not_of('_')));
    for (std::size_t i = 0; i < key.size() && std::isupper(key[i]); ++i) {
        // In "VFXType" V, F and X are lowered and T stops the loop, as the small y after it shows
        // that a new word begins. Without `i > 0` the M of "MaxSpeed" would stop it too.
        if (i > 0 && i + 1 < key.size() && std::islower(key[i + 1])) break;
        key[i] = static_cast<char>(std::tolower(key[i]));
    }
    return key;
}

} // namespace

void* Reader::ReadReference(const Value& value, TypeId) {
    value.Fail("only a template or a scene can refer to an object");
}

Value Writer::WriteReference(Scope*) {
    throw Error("A reference to an object cannot be saved");
}

void TypeInfo::AddField(std::string_view member, Field field) {
    field.Key = KeyOf(member);
    Fields.push_back(std::move(field));
}

void TypeInfo::Read(const Value& value, void* instance, Reader& reader, std::string_view skip) const {
    detail::NoteMade(*Type);
    for (const auto& [key, item] : value.Entries()) {
        if (key == skip) continue;
        const auto field = std::ranges::find(Fields, key, &Field::Key);
        if (field == Fields.end() && reader.Salvaging) {
            reader.Salvaging->Unknowns.push_back({reader.Salvaging->Path, key, item});
            continue;
        }
        if (field == Fields.end()) {
            std::string known;
            for (const Field& each : Fields) known += (known.empty() ? "" : ", ") + each.Key;
            item.Fail("{} has no '{}' (it has: {})", TypeId(*Type).Name(), key, known);
        }
        // A throw skips the pop below; detail::Salvaged then cuts the path back to its length
        // before the item.
        if (reader.Salvaging) reader.Salvaging->Path.push_back(key);
        field->Read(item, field->Locate(instance), reader);
        if (reader.Salvaging) reader.Salvaging->Path.pop_back();
    }
    if (!Validate) return;
    try {
        Validate(instance);
    } catch (const DataError&) {
        // Goes on unchanged. A plain Error from Validate is told again by `value` below and
        // becomes a DataError, which is the kind that detail::Salvaged catches.
        throw;
    } catch (const Error& error) {
        value.Fail("{}: {}", TypeId(*Type).Name(), error.what());
    }
}

void Salvage::Restore(Value& value) const {
    for (const Unknown& unknown : Unknowns) {
        Value* record = &value;
        for (const std::string& step : unknown.Path) {
            if (record->IsMap()) {
                record = record->Find(step);
            } else if (std::size_t index = 0;
                       record->IsList() &&
                       std::from_chars(step.data(), step.data() + step.size(), index).ec == std::errc() &&
                       index < record->Items().size()) {
                record = &record->Items()[index];
            } else {
                record = nullptr;
            }
            if (!record) break;
        }
        // A path that no longer leads anywhere drops its field, and a key that the new value has
        // is not overwritten. An empty path means the top record.
        if (record && record->IsMap() && !record->Find(unknown.Key)) record->Set(unknown.Key, unknown.Item);
    }
}

Value TypeInfo::Write(const void* instance, Writer& writer) const {
    Value map = Value::Map();
    for (const Field& field : Fields)
        map.Set(field.Key, field.Write(field.Locate(const_cast<void*>(instance)), writer));
    return map;
}

const TypeInfo& TypeInfo::Named(std::string_view name, const Value& source) {
    const auto [first, last] = Types().ByName.equal_range(name);
    if (first == last) source.Fail("there is no type '{}'", name);
    if (std::next(first) == last) return *first->second;
    // Two types called Enemy both answer to that name, and Register also enters "battle::Enemy".
    // The loop settles the case where one of them lies outside a namespace, so that its full name
    // is the plain one.
    for (auto each = first; each != last; ++each)
        if (TypeId(*each->second->Type).QualifiedName() == name) return *each->second;
    source.Fail("several types are named '{}': write it like '{}'", name, TypeId(*first->second->Type).QualifiedName());
}

const TypeInfo* TypeInfo::Find(TypeId type) {
    const auto found = Types().ByType.find(type);
    return found == Types().ByType.end() ? nullptr : &found->second;
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> all;
    for (const auto& [type, info] : Types().ByType) all.push_back(&info);
    return all;
}

bool TypeInfo::Register(const TypeInfo& info) {
    const TypeId type(*info.Type);
    const auto [entry, isNew] = Types().ByType.emplace(type, info);
    if (!isNew) return false;
    Types().ByName.emplace(type.Name(), &entry->second);
    if (type.QualifiedName() != type.Name()) Types().ByName.emplace(type.QualifiedName(), &entry->second);
    return true;
}

const TypeInfo& detail::PolymorphicType(const Value& value, TypeId base) {
    const Value* name = value.Find("type");
    const TypeInfo* info = name ? &TypeInfo::Named(name->AsText(), *name) : TypeInfo::Find(base);
    if (!info) value.Fail("expected a map whose 'type' says which kind of {} it is", base.Name());
    // `name` cannot be null when this fails: without one, `info` is that of `base` itself, which
    // passes the check.
    if (!IsOrDerives(*info->Type, base)) name->Fail("a {} is no {}", name->AsText(), base.Name());
    if (!info->Create) (name ? *name : value).Fail("a {} is made by code, not by content", TypeId(*info->Type).Name());
    return *info;
}

Value detail::WritePolymorphic(const void* whole, const std::type_info& type, Writer& writer) {
    const TypeInfo* info = TypeInfo::Find(type);
    if (!info) throw Error("{} is not registered", TypeId(type).Name());
    Value map = info->Write(whole, writer);
    map.Set("type", TypeId(type).QualifiedName());
    return map;
}

} // namespace greenhold
