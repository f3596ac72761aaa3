#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <chrono>
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Resolver.h"
#include "engine/base/Value.h"

// Declares a type's fields, once, for loading, saving, cloning and checking. It goes last in the class:
//     DESCRIBE(Spinner, (Component), _speed, Axis);
// The keys are the names without underscore and with a small first letter: "speed", "axis". A public
// `void Validate() const` is called once the fields are read, and throws `Error` at what is wrong.
#define DESCRIBE(Type, Bases, ...) BOOST_DESCRIBE_CLASS(Type, Bases, (__VA_ARGS__), (), ())

// Follows an enumeration, in its namespace, and names its values both ways.
#define DESCRIBE_ENUM(Type, ...) BOOST_DESCRIBE_ENUM(Type, __VA_ARGS__)

// Lets content make a component, an asset or a polymorphic value by its name. It goes in the type's .cpp file.
#define REGISTER(Type) \
    [[maybe_unused]] static const bool BOOST_DESCRIBE_PP_CAT(registered, __COUNTER__) = ::greenhold::Register<Type>()

// Registers a type that its family makes by the name, with arguments of its own, rather than content: `maker` is the
// family's way to make it, which it finds in the type's `TypeInfo::Maker`.
#define REGISTER_MADE(Type, maker)                                                      \
    [[maybe_unused]] static const bool BOOST_DESCRIBE_PP_CAT(registered, __COUNTER__) = \
        ::greenhold::Register<Type>(maker)

namespace greenhold {

// What reading a stored value saved of it rather than failing whole, for data that a player must not lose for one
// bad part: a field that the type does not have is passed over and remembered, an item of a list or a map that cannot
// be read is left out and told.
struct Salvage {
    // A field the type does not have, under the keys and indices that lead to its record.
    struct Unknown {
        std::vector<std::string> Path;
        std::string Key;
        Value Item;
    };

    // Of the value being read, from the top.
    std::vector<std::string> Path;
    std::vector<Unknown> Unknowns;
    // What was left out, and why.
    std::vector<std::string> Losses;

    // Puts the unknown fields back into a value written anew, where its records still are.
    void Restore(Value& value) const;
};

// Resolves the references in what is being read. Plain data has none; a template's refer to its own objects.
class Reader {
public:
    virtual ~Reader() = default;
    virtual void* ReadReference(const Value& value, TypeId type);
    // True when `value` belongs to a loaded content file, and so keeps its address for the whole run.
    virtual bool ReadsContent() const { return false; }

    // Set where a bad part is to be salvaged around; content has none, and fails at its first fault.
    Salvage* Salvaging = nullptr;
};

class Writer {
public:
    virtual ~Writer() = default;
    virtual Value WriteReference(Scope* target);
};

// How a T is read and written. Specialise it, or give T `void Read(const Value&, Reader&)` and
// `Value Write(Writer&) const`, for a type whose text form is not simply its fields.
template <class T>
struct Codec;

// Throws `DataError`. What the value does not mention keeps what `into` had.
template <class T>
void Read(const Value& value, T& into, Reader& reader) {
    if (!value.IsNull()) Codec<T>::Read(value, into, reader);
}

template <class T>
Value Write(const T& from, Writer& writer) {
    return Codec<T>::Write(from, writer);
}

template <class T>
T FromValue(const Value& value) {
    T result{};
    Reader reader;
    Codec<T>::Read(value, result, reader);
    return result;
}

template <class T>
Value ToValue(const T& from) {
    Writer writer;
    return Write(from, writer);
}

// What is known at run time about a described type.
struct TypeInfo {
    struct Field {
        std::string Key;
        void* (*Locate)(void* instance);
        void (*Read)(const Value&, void* field, Reader&);
        Value (*Write)(const void* field, Writer&);
    };

    void AddField(std::string_view member, Field field);
    // `skip` names a key that the caller has dealt with.
    void Read(const Value& value, void* instance, Reader& reader, std::string_view skip = {}) const;
    Value Write(const void* instance, Writer& writer) const;

    // A registered type by its name, or by "battle::Enemy" where two share one. Fails at `name` if there is none.
    static const TypeInfo& Named(std::string_view name, const Value& source);
    static const TypeInfo* Find(TypeId type);
    static bool Register(const TypeInfo& info);
    static std::vector<const TypeInfo*> All();

    const std::type_info* Type = nullptr;
    std::vector<Field> Fields;
    void (*Validate)(const void* instance) = nullptr;
    // Null for a type that only its family makes (`REGISTER_MADE`).
    void* (*Create)() = nullptr;
    void (*Inject)(void* instance, Resolver&) = nullptr;
    // The family's way to make it; empty but for `REGISTER_MADE`.
    std::any Maker;
};

template <class T>
concept Described = boost::describe::has_describe_members<T>::value;

namespace detail {

// For the content check, which reports the registered types that no content needing them makes. Cheap in play.
void NoteMade(const std::type_info& type);
// A type that code makes by itself counts as reached.
bool NoteMadeByCode(const std::type_info& type);

template <class T>
struct MadeByCode {
    static inline const bool Noted = NoteMadeByCode(typeid(T));
};

template <class F>
void ReadField(const Value& value, void* field, Reader& reader) {
    Read(value, *static_cast<F*>(field), reader);
}

template <class F>
Value WriteField(const void* field, Writer& writer) {
    return Write(*static_cast<const F*>(field), writer);
}

template <class T, class Owner, class F>
void AddField(TypeInfo& info, const char* name, F Owner::*, void* (*locate)(void*)) {
    info.AddField(name, {{}, locate, &ReadField<F>, &WriteField<F>});
}

template <class T, template <class...> class List, class... Members>
TypeInfo MakeTypeInfo(List<Members...>) {
    TypeInfo info{.Type = &typeid(T)};
    (AddField<T>(info, Members::name, Members::pointer,
                 [](void* instance) -> void* { return &(static_cast<T*>(instance)->*Members::pointer); }),
     ...);
    if constexpr (requires(const T& instance) { instance.Validate(); })
        info.Validate = [](const void* instance) { static_cast<const T*>(instance)->Validate(); };
    return info;
}

template <class T, class... Parameters>
T* OwnerOf(void (T::*)(Parameters...));

// Calls the `Inject` of each described base and then T's own, so that a subclass asks only for what it adds.
template <class T>
void InjectChain(T& instance, Resolver& resolver) {
    if constexpr (boost::describe::has_describe_bases<T>::value) {
        [&]<template <class...> class List, class... Bases>(List<Bases...>) {
            (InjectChain<typename Bases::type>(instance, resolver), ...);
        }(boost::describe::describe_bases<T, boost::describe::mod_any_access>());
    }
    if constexpr (requires { requires std::same_as<decltype(OwnerOf(&T::Inject)), T*>; })
        resolver.Call(instance, &T::Inject);
}

} // namespace detail

template <class T>
const TypeInfo& TypeInfoOf() {
    namespace describe = boost::describe;
    static const TypeInfo info =
        detail::MakeTypeInfo<T>(describe::describe_members<T, describe::mod_any_access | describe::mod_inherited>());
    return info;
}

template <class T>
bool Register(std::any maker = {}) {
    static_assert(Described<T>, "A registered type needs its own DESCRIBE");
    TypeInfo info = TypeInfoOf<T>();
    if constexpr (std::is_default_constructible_v<T>) info.Create = []() -> void* { return new T(); };
    info.Maker = std::move(maker);
    info.Inject = [](void* instance, Resolver& resolver) { detail::InjectChain(*static_cast<T*>(instance), resolver); };
    return TypeInfo::Register(info);
}

template <class E>
struct EnumEntry {
    std::string_view Name;
    E Value;
};

template <class E>
inline constexpr auto EnumEntries = []<template <class...> class List, class... Entries>(List<Entries...>) {
    return std::array{EnumEntry<E>{Entries::name, Entries::value}...};
}(boost::describe::describe_enumerators<E>());

template <class E>
inline constexpr auto EnumValues = []<template <class...> class List, class... Entries>(List<Entries...>) {
    return std::array{Entries::value...};
}(boost::describe::describe_enumerators<E>());

// An enumeration that content adds names to, beside those that the code knows. Its `OpenEnum` names the content
// folder whose assets are the added names (`kinds/estate-groups/COMPOST`), and the value that the i-th of them takes,
// in the folder's order; they read, write and print by name as the code's own do. The code's names come first, so
// an added name that repeats one is that one.
//     template <> struct OpenEnum<EstateGroup> {
//         static constexpr std::string_view Folder = "kinds/estate-groups";
//         static constexpr EstateGroup ValueAt(int index) { return static_cast<EstateGroup>(100 + index); }
//     };
template <class E>
struct OpenEnum;

template <class E>
concept Extensible = requires {
    { OpenEnum<E>::Folder } -> std::convertible_to<std::string_view>;
    { OpenEnum<E>::ValueAt(0) } -> std::same_as<E>;
};

namespace detail {
// Set by the content, which the base cannot see: the names of the assets in a folder, in order, and a note that the
// file being read uses one of them.
inline const std::vector<std::string>& (*ContentNames)(std::string_view folder) = nullptr;
inline void (*NoteContentUse)(std::string_view folder, std::string_view name) = nullptr;

template <class E>
const std::vector<std::string>& AddedNames() {
    static const std::vector<std::string> none;
    if constexpr (Extensible<E>) {
        if (ContentNames) return ContentNames(OpenEnum<E>::Folder);
    }
    return none;
}
} // namespace detail

// A value without a name reads as its number.
template <class E>
std::string EnumName(E value) {
    for (const auto& entry : EnumEntries<E>)
        if (entry.Value == value) return std::string(entry.Name);
    if constexpr (Extensible<E>) {
        const std::vector<std::string>& added = detail::AddedNames<E>();
        for (int i = 0; i < std::ssize(added); ++i)
            if (OpenEnum<E>::ValueAt(i) == value) return added[i];
    }
    return std::to_string(static_cast<std::int64_t>(value));
}

template <class E>
std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& entry : EnumEntries<E>)
        if (entry.Name == name) return entry.Value;
    if constexpr (Extensible<E>) {
        const std::vector<std::string>& added = detail::AddedNames<E>();
        for (int i = 0; i < std::ssize(added); ++i) {
            if (added[i] != name) continue;
            if (detail::NoteContentUse) detail::NoteContentUse(OpenEnum<E>::Folder, name);
            return OpenEnum<E>::ValueAt(i);
        }
    }
    return std::nullopt;
}

// The code's names and then those that content adds, for a loop over every value.
template <class E>
std::vector<EnumEntry<E>> AllEnumEntries() {
    std::vector<EnumEntry<E>> all(EnumEntries<E>.begin(), EnumEntries<E>.end());
    if constexpr (Extensible<E>) {
        const std::vector<std::string>& added = detail::AddedNames<E>();
        for (int i = 0; i < std::ssize(added); ++i)
            if (std::ranges::none_of(EnumEntries<E>, [&](const auto& entry) { return entry.Name == added[i]; }))
                all.push_back({added[i], OpenEnum<E>::ValueAt(i)});
    }
    return all;
}

} // namespace greenhold

template <class E>
    requires boost::describe::has_describe_enumerators<E>::value
struct fmt::formatter<E> : fmt::formatter<std::string> {
    auto format(E value, fmt::format_context& context) const {
        return fmt::formatter<std::string>::format(greenhold::EnumName(value), context);
    }
};

#include "engine/base/Codecs.h"
