/*
 * Keeps a value's kind beside separate fields for its content, and has the typed readers check
 * that kind through `Expect`, which throws with the value's source line. Lookups by key go through
 * `PositionOf`, which scans a small map and asks an index in a large one. That index is only a
 * cache: `Set` keeps it in step, while `Remove` and the mutable `Entries` drop it.
 */
#include "engine/base/Value.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace greenhold {
namespace {

template <class Number>
bool Parse(std::string_view text, Number& number) {
    // The number must take up the whole text and fit its type, so "12px" is no number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// With `is_transparent` here and `std::equal_to<>` in the map, a `string_view` is looked up
// without building a string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};

} // namespace

struct Value::Index {
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> Positions;
};

DataError::DataError(const SourceLine& where, std::string_view what)
    : Error("{}{}", where.File ? fmt::format("{}:{}: ", *where.File, where.Line) : "", what) {}

// The constructors and the destructor stand here because `Index` is incomplete in the header, and
// `unique_ptr` needs it whole to delete it.
Value::Value() = default;
Value::Value(bool value) : _kind(Kind::Bool), _integer(value) {}
Value::Value(int value) : Value(std::int64_t{value}) {}
Value::Value(std::int64_t value) : _kind(Kind::Integer), _integer(value) {}
Value::Value(double value) : _kind(Kind::Number), _number(value) {}
Value::Value(std::string value) : _kind(Kind::Text), _text(std::move(value)) {}
// Without this overload a string literal would convert to `bool`.
Value::Value(const char* value) : Value(std::string(value)) {}
// The copy makes its own index when it needs one.
Value::Value(const Value& other)
    : Source(other.Source),
      _kind(other._kind),
      _integer(other._integer),
      _number(other._number),
      _text(other._text),
      _items(other._items),
      _entries(other._entries) {}
Value::Value(Value&&) noexcept = default;
Value::~Value() = default;

// By value, so that a tree can be replaced by one of its own branches.
Value& Value::operator=(Value other) noexcept {
    Source = std::move(other.Source);
    _kind = other._kind;
    _integer = other._integer;
    _number = other._number;
    _text = std::move(other._text);
    _items = std::move(other._items);
    _entries = std::move(other._entries);
    // Still right after the move, because it holds positions and not pointers.
    _index = std::move(other._index);
    return *this;
}

Value Value::List() {
    Value list;
    list._kind = Kind::List;
    return list;
}

Value Value::Map() {
    Value map;
    map._kind = Kind::Map;
    return map;
}

Value Value::Word(std::string text) {
    // The text stays whatever kind is found, so "007" is the integer 7 and still reads as "007".
    // Integers are tried before doubles: "3" is an `Integer`, "3.5" a `Number`, and a whole number
    // too large for 64 bits falls through to a double.
    Value word(std::move(text));
    if (word._text == "true" || word._text == "false") {
        word._kind = Kind::Bool;
        word._integer = word._text == "true";
    } else if (std::int64_t integer = 0; Parse(word._text, integer)) {
        word._kind = Kind::Integer;
        word._integer = integer;
    } else if (double number = 0; Parse(word._text, number)) {
        word._kind = Kind::Number;
        word._number = number;
    }
    return word;
}

bool Value::AsBool() const {
    Expect(_kind == Kind::Bool, "true or false");
    return _integer != 0;
}

std::int64_t Value::AsInteger() const {
    Expect(_kind == Kind::Integer, "a whole number");
    return _integer;
}

double Value::AsNumber() const {
    Expect(IsNumber(), "a number");
    return _kind == Kind::Integer ? static_cast<double>(_integer) : _number;
}

const std::string& Value::AsText() const {
    // A boolean or number passes only if it came from `Word`, which left its text in place.
    Expect(IsText() || !_text.empty(), "a text");
    return _text;
}

const std::vector<Value>& Value::Items() const {
    return const_cast<Value*>(this)->Items();
}

std::vector<Value>& Value::Items() {
    Expect(IsList(), "a list");
    return _items;
}

// Does not forward to the mutable form as `Items` does, since that would drop the index at every
// read.
const std::vector<Value::Entry>& Value::Entries() const {
    Expect(IsMap(), "a map");
    return _entries;
}

std::vector<Value::Entry>& Value::Entries() {
    Expect(IsMap(), "a map");
    // The caller may change the keys or their order.
    _index.reset();
    return _entries;
}

const Value::Index& Value::IndexOfKeys() const {
    // A differing size means the index is out of date, as when entries were added through a
    // reference kept from `Entries`.
    if (_index && _index->Positions.size() == _entries.size()) return *_index;
    _index = std::make_unique<Index>();
    _index->Positions.reserve(_entries.size());
    // The first of several equal keys wins, as in the search of a small map.
    for (std::size_t i = 0; i < _entries.size(); ++i) _index->Positions.try_emplace(_entries[i].Key, i);
    return *_index;
}

const Value* Value::Find(std::string_view key) const {
    return const_cast<Value*>(this)->Find(key);
}

Value* Value::Find(std::string_view key) {
    const std::size_t position = PositionOf(key);
    // A value that is no map has no entries, so every key is absent from it.
    return position == _entries.size() ? nullptr : &_entries[position].Item;
}

std::size_t Value::PositionOf(std::string_view key) const {
    if (_entries.size() < IndexedFrom)
        return static_cast<std::size_t>(std::ranges::find(_entries, key, &Entry::Key) - _entries.begin());
    const Index& index = IndexOfKeys();
    const auto found = index.Positions.find(key);
    return found == index.Positions.end() ? _entries.size() : found->second;
}

// An existing key keeps its place and a new one goes last. The reference returned holds only until
// entries are next added or removed.
Value& Value::Set(std::string_view key, Value value) {
    if (Value* found = Find(key)) return *found = std::move(value);
    Expect(IsMap(), "a map");
    Entry& added = _entries.emplace_back(std::string(key), std::move(value));
    if (_index) _index->Positions.try_emplace(added.Key, _entries.size() - 1);
    return added.Item;
}

bool Value::Remove(std::string_view key) {
    const std::size_t position = PositionOf(key);
    if (position == _entries.size()) return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
    // Later entries have moved down by one: removing the first of three puts the last at position
    // 1, not 2.
    _index.reset();
    return true;
}

void Value::Add(Value item) {
    Items().push_back(std::move(item));
}

bool Value::operator==(const Value& other) const {
    // Kinds must match, so the integer 1 differs from the number 1.0. Text counts only for `Text`,
    // so the word "007" equals the integer 7. Maps must also agree in the order of their keys.
    return _kind == other._kind && _integer == other._integer && _number == other._number &&
           (!IsText() || _text == other._text) && _items == other._items && _entries == other._entries;
}

void Value::Expect(bool holds, std::string_view wanted) const {
    if (holds) return;
    // In the order of `Kind`, whose value is the index here.
    constexpr const char* Kinds[] = {"nothing", "a boolean", "a whole number", "a number", "a text", "a list", "a map"};
    if (!_text.empty()) Fail("expected {}, found '{}'", wanted, _text);
    Fail("expected {}, found {}", wanted, Kinds[static_cast<int>(_kind)]);
}

} // namespace greenhold
