#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Error.h"

namespace greenhold {

struct SourceLine {
    std::shared_ptr<const std::string> File;
    int Line = 0;
};

// Content or saved data that is not what it should be. Reads "file:line: what" where the source is known.
class DataError : public Error {
public:
    DataError(const SourceLine& where, std::string_view what);
};

// The plain tree that content and saves are read into. Maps keep the order of their keys; a large one finds a key
// through an index of them, so that filling or reading it takes time in proportion to its size.
class Value {
public:
    enum class Kind { Null, Bool, Integer, Number, Text, List, Map };
    struct Entry;

    Value();
    Value(bool value);
    Value(int value);
    Value(std::int64_t value);
    Value(double value);
    Value(std::string value);
    Value(const char* value);
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();
    static Value List();
    static Value Map();
    // An unquoted word of a text file: a boolean or a number if it looks like one, yet still readable as its text.
    static Value Word(std::string text);

    Kind GetKind() const { return _kind; }
    bool IsNull() const { return _kind == Kind::Null; }
    bool IsNumber() const { return _kind == Kind::Integer || _kind == Kind::Number; }
    bool IsText() const { return _kind == Kind::Text; }
    bool IsList() const { return _kind == Kind::List; }
    bool IsMap() const { return _kind == Kind::Map; }

    // Each throws `DataError` for a value of another kind.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsNumber() const;
    const std::string& AsText() const;
    const std::vector<Value>& Items() const;
    std::vector<Value>& Items();
    const std::vector<Entry>& Entries() const;
    // Changing the entries through it is allowed; the index of their keys is made anew when it is next needed.
    std::vector<Entry>& Entries();

    // Null when the key is absent or this is no map.
    const Value* Find(std::string_view key) const;
    Value* Find(std::string_view key);
    Value& Set(std::string_view key, Value value);
    bool Remove(std::string_view key);
    void Add(Value item);

    template <class... Args>
    [[noreturn]] void Fail(fmt::format_string<Args...> format, Args&&... args) const {
        throw DataError(Source, fmt::vformat(format, fmt::make_format_args(args...)));
    }

    // Compares what the values hold, not where they came from.
    bool operator==(const Value& other) const;

    SourceLine Source;

private:
    // A map of fewer entries is searched in order, which is faster than any index.
    static constexpr std::size_t IndexedFrom = 16;
    struct Index;

    void Expect(bool holds, std::string_view wanted) const;
    const Index& IndexOfKeys() const;
    // The size of the map when the key is absent.
    std::size_t PositionOf(std::string_view key) const;

    Kind _kind = Kind::Null;
    std::int64_t _integer = 0;
    double _number = 0;
    std::string _text;
    std::vector<Value> _items;
    std::vector<Entry> _entries;
    // The position of each key in `_entries`, for a large map; made when it is first needed.
    mutable std::unique_ptr<Index> _index;
};

struct Value::Entry {
    std::string Key;
    Value Item;

    bool operator==(const Entry&) const = default;
};

} // namespace greenhold
