#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace greenhold {

// The identity of a type, which may be only forward-declared where it is named.
class TypeId {
public:
    TypeId() = default;
    TypeId(const std::type_info& type) : _mangled(type.name()) {}

    template <class T>
    static TypeId Of() {
        // A pointer's mangled name is its pointee's behind one letter.
        return TypeId(typeid(std::remove_cv_t<T>*).name() + 1);
    }

    // Without namespaces: "Storages".
    std::string Name() const;
    // As seen from the game's namespace: "battle::Enemy".
    std::string QualifiedName() const;
    auto operator<=>(const TypeId&) const = default;

private:
    explicit TypeId(const char* mangled) : _mangled(mangled) {}

    std::string_view _mangled;
};

// A type followed by all of its public bases and interfaces.
std::vector<TypeId> SelfAndBases(const std::type_info& type);
bool IsOrDerives(const std::type_info& type, TypeId base);
// Converts a pointer to a whole object of `type` to one of its bases; null if there is no such base.
void* Upcast(void* instance, const std::type_info& type, TypeId base);

} // namespace greenhold
