#include "engine/base/TypeId.h"

#include <cxxabi.h>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace greenhold {
namespace {

// The language cannot list a class's bases, but the platform's type records can.
void CollectBases(const std::type_info& type, std::vector<const std::type_info*>& found) {
    if (std::ranges::any_of(found, [&](const auto* known) { return *known == type; })) return;
    found.push_back(&type);
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type)) {
        CollectBases(*single->__base_type, found);
    } else if (const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (const auto& base : std::span(&several->__base_info[0], several->__base_count))
            if (base.__is_public_p()) CollectBases(*base.__base_type, found);
    }
}

// A type's bases never change, and they are asked for at every load of an asset and every lookup of a service, so each
// thread keeps them for each type that it has asked about.
const std::vector<const std::type_info*>& SelfAndBasesOf(const std::type_info& type) {
    thread_local std::unordered_map<std::type_index, std::vector<const std::type_info*>> known;
    auto [at, isNew] = known.try_emplace(type);
    if (isNew) CollectBases(type, at->second);
    return at->second;
}

const std::type_info* FindBase(const std::type_info& type, TypeId base) {
    const std::vector<const std::type_info*>& all = SelfAndBasesOf(type);
    const auto found = std::ranges::find_if(all, [&](const auto* each) { return TypeId(*each) == base; });
    return found == all.end() ? nullptr : *found;
}

} // namespace

std::string TypeId::QualifiedName() const {
    if (_mangled.empty()) return {};
    // Every asset made inside another is named after its type, so each thread keeps the names that it has worked out,
    // by the mangled names, which the program holds for its whole run.
    thread_local std::unordered_map<const char*, std::string> known;
    auto [at, isNew] = known.try_emplace(_mangled.data());
    if (!isNew) return at->second;
    const std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(_mangled.data(), nullptr, nullptr, nullptr), &std::free);
    std::string& name = at->second = plain ? plain.get() : std::string(_mangled);
    for (const std::string_view noise : {"greenhold::", "(anonymous namespace)::"})
        for (auto found = name.find(noise); found != std::string::npos; found = name.find(noise))
            name.erase(found, noise.size());
    return name;
}

std::string TypeId::Name() const {
    const std::string name = QualifiedName();
    const auto colons = name.rfind("::", name.find('<'));
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

std::vector<TypeId> SelfAndBases(const std::type_info& type) {
    std::vector<TypeId> ids;
    for (const auto* each : SelfAndBasesOf(type)) ids.emplace_back(*each);
    return ids;
}

bool IsOrDerives(const std::type_info& type, TypeId base) {
    return FindBase(type, base) != nullptr;
}

void* Upcast(void* instance, const std::type_info& type, TypeId base) {
    if (TypeId(type) == base) return instance;
    const auto* target = static_cast<const abi::__class_type_info*>(FindBase(type, base));
    return target && type.__do_upcast(target, &instance) ? instance : nullptr;
}

} // namespace greenhold
