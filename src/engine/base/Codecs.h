/*
 * Turns a Value into an object and back through a specialisation of Codec per family of types. The
 * usual way in is greenhold::Read and greenhold::Write, and Read passes over a null before a codec
 * sees it, so what was there stays. Lists, maps, pairs and pointers go down through the same two
 * functions with the same Reader, which carries the salvage state and resolves references. The
 * concepts shut one another out, so that self-coded types, described records and lists do not
 * compete for one specialisation.
 */
#pragma once

// The text forms of the standard and mathematical types. Included by Describe.h.
#include "engine/base/Describe.h"

namespace greenhold {

template <class T>
concept SelfCoded = requires(T& instance, const Value& value, Reader& reader) { instance.Read(value, reader); };

template <SelfCoded T>
struct Codec<T> {
    static void Read(const Value& value, T& into, Reader& reader) { into.Read(value, reader); }
    static Value Write(const T& from, Writer& writer) { return from.Write(writer); }
};

// A type with both described fields and a Read of its own would fit two specialisations, which is
// ambiguous; its own Read wins. The type need not be registered, as TypeInfoOf builds its field
// table at the first use.
template <Described T>
    requires(!SelfCoded<T>)
struct Codec<T> {
    static void Read(const Value& value, T& into, Reader& reader) { TypeInfoOf<T>().Read(value, &into, reader); }
    static Value Write(const T& from, Writer& writer) { return TypeInfoOf<T>().Write(&from, writer); }
};

template <>
struct Codec<Value> {
    static void Read(const Value& value, Value& into, Reader&) { into = value; }
    static Value Write(const Value& from, Writer&) { return from; }
};

template <>
struct Codec<bool> {
    static void Read(const Value& value, bool& into, Reader&) { into = value.AsBool(); }
    static Value Write(bool from, Writer&) { return from; }
};

template <std::integral T>
struct Codec<T> {
    // 300 fails for an 8-bit field. For a 64-bit unsigned one the check is skipped, and -1 becomes
    // 2^64 - 1, which Write turns back into -1.
    static void Read(const Value& value, T& into, Reader&) {
        const std::int64_t number = value.AsInteger();
        // A 64-bit pattern is stored as it is, whatever its sign.
        if (sizeof(T) < sizeof number && !std::in_range<T>(number)) value.Fail("{} is out of range", number);
        into = static_cast<T>(number);
    }
    static Value Write(T from, Writer&) { return static_cast<std::int64_t>(from); }
};

template <std::floating_point T>
struct Codec<T> {
    static void Read(const Value& value, T& into, Reader&) { into = static_cast<T>(value.AsNumber()); }
    static Value Write(T from, Writer&) { return static_cast<double>(from); }
};

template <>
struct Codec<std::string> {
    static void Read(const Value& value, std::string& into, Reader&) { into = value.AsText(); }
    static Value Write(const std::string& from, Writer&) { return from; }
};

// By name. A list of names is their union, for flags.
template <class E>
    requires boost::describe::has_describe_enumerators<E>::value
struct Codec<E> {
    // A list starts from no flags, so it replaces what `into` had: names worth 1 and 4 give 5, and
    // an empty list gives 0.
    static void Read(const Value& value, E& into, Reader&) {
        if (!value.IsList()) return void(into = One(value));
        std::int64_t flags = 0;
        for (const Value& item : value.Items()) flags |= static_cast<std::int64_t>(One(item));
        into = static_cast<E>(flags);
    }
    // A combination without a name of its own is written as its number, since EnumName falls back
    // to that, and not as a list of names.
    static Value Write(E from, Writer&) { return Value::Word(EnumName(from)); }

private:
    static E One(const Value& value) {
        if (value.IsNumber()) return static_cast<E>(value.AsInteger());
        if (const auto parsed = ParseEnum<E>(value.AsText())) return *parsed;
        if constexpr (Extensible<E>)
            value.Fail("'{}' is no {}, nor an asset of {}", value.AsText(), TypeId::Of<E>().Name(),
                       OpenEnum<E>::Folder);
        value.Fail("'{}' is no {}", value.AsText(), TypeId::Of<E>().Name());
    }
};

// Milliseconds since 1970.
template <>
struct Codec<std::chrono::sys_time<std::chrono::milliseconds>> {
    using Date = std::chrono::sys_time<std::chrono::milliseconds>;

    static void Read(const Value& value, Date& into, Reader&) {
        // Some 30,000 years either way, which keeps every difference of two dates from overflowing.
        constexpr std::int64_t Limit = 1'000'000'000'000'000;
        if (value.AsInteger() < -Limit || value.AsInteger() > Limit) value.Fail("the date is out of range");
        into = Date(std::chrono::milliseconds(value.AsInteger()));
    }
    static Value Write(Date from, Writer&) { return std::int64_t{from.time_since_epoch().count()}; }
};

// `[x, y, z]`, or one number for all of them.
template <glm::length_t N, class T>
struct Codec<glm::vec<N, T>> {
    static void Read(const Value& value, glm::vec<N, T>& into, Reader& reader) {
        if (!value.IsNumber() && value.Items().size() != N) value.Fail("expected {} numbers", N);
        // The count checked above keeps the index within the list. Components go straight to their
        // codec, so a null among them is not passed over as greenhold::Read would do.
        for (int i = 0; i < N; ++i) Codec<T>::Read(value.IsList() ? value.Items()[i] : value, into[i], reader);
    }
    static Value Write(const glm::vec<N, T>& from, Writer& writer) {
        Value list = Value::List();
        for (int i = 0; i < N; ++i) list.Add(greenhold::Write(from[i], writer));
        return list;
    }
};

// Euler angles, or one number for a turn about y.
template <>
struct Codec<Quat> {
    // The number 90 reads like [0, 90, 0]. Write does not go back to the short form.
    static void Read(const Value& value, Quat& into, Reader&) {
        into = Euler(value.IsNumber() ? Vec3(0, value.AsNumber(), 0) : FromValue<Vec3>(value));
    }
    static Value Write(Quat from, Writer&) { return ToValue(EulerAngles(from)); }
};

template <class T>
struct Codec<std::optional<T>> {
    // Starts from a fresh T, so fields that the value leaves out get T's defaults and not what the
    // optional held before. A null leaves the optional as it was, rather than emptying it.
    static void Read(const Value& value, std::optional<T>& into, Reader& reader) {
        if (!value.IsNull()) greenhold::Read(value, into.emplace(T{}), reader);
    }
    static Value Write(const std::optional<T>& from, Writer& writer) {
        return from ? greenhold::Write(*from, writer) : Value();
    }
};

template <class A, class B>
struct Codec<std::pair<A, B>> {
    static void Read(const Value& value, std::pair<A, B>& into, Reader& reader) {
        if (value.Items().size() != 2) value.Fail("expected a pair");
        greenhold::Read(value.Items()[0], into.first, reader);
        greenhold::Read(value.Items()[1], into.second, reader);
    }
    static Value Write(const std::pair<A, B>& from, Writer& writer) {
        Value list = Value::List();
        list.Add(greenhold::Write(from.first, writer));
        list.Add(greenhold::Write(from.second, writer));
        return list;
    }
};

namespace detail {

// Reads an item of a list or a map under its key. Where a bad item is to be salvaged around, false tells that it was
// left out; elsewhere its error goes on.
bool Salvaged(Reader& reader, std::string_view key, auto read) {
    Salvage* salvage = reader.Salvaging;
    if (!salvage) {
        read();
        return true;
    }
    // Marks to cut back to if the item fails. With the path at {items} the mark is 1; a failure in
    // the field speed of item 3 leaves {items, 3, speed}, since TypeInfo::Read does not pop on a
    // throw, and the resize below restores {items}.
    const std::size_t depth = salvage->Path.size();
    const std::size_t unknowns = salvage->Unknowns.size();
    salvage->Path.emplace_back(key);
    try {
        read();
        salvage->Path.pop_back();
        return true;
    } catch (const DataError& error) {
        // Whatever was entered below it, too.
        salvage->Path.resize(depth);
        // What it held is left out whole, its unknown fields with it.
        salvage->Unknowns.resize(unknowns);
        salvage->Losses.push_back(fmt::format("'{}' is left out: {}", key, error.what()));
        return false;
    }
}

} // namespace detail

template <class T>
concept MapLike = requires { typename T::mapped_type; };

template <class T>
concept ListLike = requires(T& list) {
    list.begin();
    typename T::value_type;
} && !MapLike<T> && !SelfCoded<T> && !Described<T>;

// Lists, sets and fixed arrays.
template <ListLike T>
struct Codec<T> {
    static void Read(const Value& value, T& into, Reader& reader) {
        const auto& items = value.Items();
        // What can be cleared grows to fit, and when salvaging a bad item costs that item alone. A
        // fixed array has no room for a gap: its count must match, and a bad item fails the array
        // as a whole.
        if constexpr (requires { into.clear(); }) {
            into.clear();
            for (std::size_t i = 0; i < items.size(); ++i) {
                // Read outside the container, so that a failed item leaves nothing behind. A null
                // item still adds an element, with its default value.
                typename T::value_type element{};
                if (!detail::Salvaged(reader, std::to_string(i), [&] { greenhold::Read(items[i], element, reader); }))
                    continue;
                into.insert(into.end(), std::move(element));
            }
        } else {
            if (items.size() != into.size()) value.Fail("expected {} items", into.size());
            for (std::size_t i = 0; i < items.size(); ++i) greenhold::Read(items[i], into[i], reader);
        }
    }
    static Value Write(const T& from, Writer& writer) {
        Value list = Value::List();
        for (const typename T::value_type& element : from) list.Add(greenhold::Write(element, writer));
        return list;
    }
};

// Keys may be texts, numbers, enumerations or assets.
template <MapLike T>
    requires(!SelfCoded<T>)
struct Codec<T> {
    static void Read(const Value& value, T& into, Reader& reader) {
        into.clear();
        for (const auto& [text, item] : value.Entries()) {
            Value word = Value::Word(text);
            word.Source = item.Source;
            typename T::key_type key{};
            // `into[key]` makes the entry before the item is read, so a failed item has to be
            // taken out again. If it was the key that failed, `key` may still be at its default,
            // such as 0, and erasing that could remove a good entry.
            bool isKeyRead = false;
            const bool isRead = detail::Salvaged(reader, text, [&] {
                greenhold::Read(word, key, reader);
                isKeyRead = true;
                greenhold::Read(item, into[key], reader);
            });
            if (isRead || !isKeyRead) continue;
            if constexpr (requires { into.erase(key); }) {
                into.erase(key);
            } else {
                into.Remove(key);
            }
        }
    }
    static Value Write(const T& from, Writer& writer) {
        Value map = Value::Map();
        for (const auto& [key, item] : from) {
            const Value word = greenhold::Write(key, writer);
            map.Set(word.IsNumber() ? std::to_string(word.AsInteger()) : word.AsText(), greenhold::Write(item, writer));
        }
        return map;
    }
};

namespace detail {
// The registered type that the value names, which must be or derive from `base`; `base` itself if it names none.
const TypeInfo& PolymorphicType(const Value& value, TypeId base);
// `whole` must be the address of the complete object and `type` its dynamic type, because the
// field table casts the pointer straight to that type.
Value WritePolymorphic(const void* whole, const std::type_info& type, Writer& writer);
} // namespace detail

// A shared record; if T is polymorphic, `{type: Name, ...}` makes that registered subclass.
template <class T>
struct Codec<std::shared_ptr<T>> {
    static void Read(const Value& value, std::shared_ptr<T>& into, Reader& reader) {
        if constexpr (std::is_polymorphic_v<T>) {
            const TypeInfo& info = detail::PolymorphicType(value, TypeId::Of<T>());
            void* whole = info.Create();
            detail::NoteMade(*info.Type);
            // `into` takes ownership before the fields are read, so a throw in info.Read does not
            // leak the object. With several bases the T part may lie at another address than the
            // whole, hence Upcast; the fields are still read through `whole`, as their table
            // expects.
            into.reset(static_cast<T*>(Upcast(whole, *info.Type, TypeId::Of<T>())));
            info.Read(value, whole, reader, "type");
        } else {
            into = std::make_shared<T>();
            greenhold::Read(value, *into, reader);
        }
    }
    static Value Write(const std::shared_ptr<T>& from, Writer& writer) {
        if (!from) return {};
        if constexpr (std::is_polymorphic_v<T>) {
            // typeid and the dynamic_cast to void look through the T to the object that was really
            // made, undoing the Upcast of Read.
            const T& instance = *from;
            return detail::WritePolymorphic(dynamic_cast<const void*>(&instance), typeid(instance), writer);
        } else {
            return greenhold::Write(*from, writer);
        }
    }
};

// The path of an object of the same template or scene.
template <class T>
struct Codec<Ref<T>> {
    static void Read(const Value& value, Ref<T>& into, Reader& reader) {
        // The cast from void* adjusts nothing, so ReadReference has to return the address of the T
        // part, which may differ from that of the whole object.
        into = static_cast<T*>(reader.ReadReference(value, TypeId::Of<T>()));
    }
    static Value Write(const Ref<T>& from, Writer& writer) {
        return from ? writer.WriteReference(dynamic_cast<Scope*>(from.Get())) : Value();
    }
};

} // namespace greenhold
