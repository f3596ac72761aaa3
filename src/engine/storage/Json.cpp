#include "engine/storage/Json.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

namespace greenhold {
namespace {

using Json = nlohmann::ordered_json;

// Trees are copied and destroyed by recursion, so a hostile file could otherwise exhaust the stack.
constexpr int MaxDepth = 100;

// Builds the tree as the text is read. The library's own ordered objects look up every new key among the ones before
// it, which makes a file of many keys take time with their square; a large map of ours finds its keys by an index.
class JsonTreeBuilder : public nlohmann::json_sax<Json> {
public:
    explicit JsonTreeBuilder(std::size_t maxValues) : _valuesLeft(maxValues) {}

    Value Result() { return std::move(_root); }

    bool null() override { return Put({}); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return Put(static_cast<std::int64_t>(value)); }
    bool number_unsigned(number_unsigned_t value) override {
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Put(static_cast<std::int64_t>(value));
        return Put(static_cast<double>(value));
    }
    bool number_float(number_float_t value, const string_t&) override { return Put(value); }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return Put({}); }

    bool start_object(std::size_t) override { return Open(Value::Map()); }
    bool key(string_t& key) override {
        _open.back().Key = std::move(key);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Value::List()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        throw DataError({}, "not valid JSON");
    }

private:
    struct Container {
        Value Tree;
        std::string Key;
    };

    bool Open(Value tree) {
        if (static_cast<int>(_open.size()) >= MaxDepth) throw DataError({}, "nested too deeply");
        Count();
        _open.push_back({std::move(tree), {}});
        return true;
    }
    bool Close() {
        Value tree = std::move(_open.back().Tree);
        _open.pop_back();
        Attach(std::move(tree));
        return true;
    }
    bool Put(Value value) {
        Count();
        Attach(std::move(value));
        return true;
    }
    void Count() {
        if (_valuesLeft-- == 0) throw DataError({}, "holds too many values");
    }
    void Attach(Value value) {
        if (_open.empty()) {
            _root = std::move(value);
            return;
        }
        Container& parent = _open.back();
        if (parent.Tree.IsList()) {
            parent.Tree.Add(std::move(value));
        } else {
            // A repeated key keeps its place and takes the later value, as other readers do.
            parent.Tree.Set(parent.Key, std::move(value));
        }
    }

    std::vector<Container> _open;
    Value _root;
    std::size_t _valuesLeft;
};

Json Export(const Value& value) {
    constexpr double Largest = std::numeric_limits<double>::max();
    switch (value.GetKind()) {
        case Value::Kind::Null: break;
        case Value::Kind::Bool: return value.AsBool();
        case Value::Kind::Integer: return value.AsInteger();
        case Value::Kind::Number: return std::clamp(value.AsNumber(), -Largest, Largest);
        case Value::Kind::Text: return value.AsText();
        case Value::Kind::List: {
            Json list = Json::array();
            for (const Value& item : value.Items()) list.push_back(Export(item));
            return list;
        }
        case Value::Kind::Map: {
            // Its keys are known to differ, so each is put at the end without the library's search among the others.
            Json map = Json::object();
            auto& entries = static_cast<Json::object_t::Container&>(map.get_ref<Json::object_t&>());
            entries.reserve(value.Entries().size());
            for (const auto& [key, item] : value.Entries()) entries.emplace_back(key, Export(item));
            return map;
        }
    }
    return nullptr;
}

} // namespace

Value ParseJson(std::string_view text, std::size_t maxValues) {
    JsonTreeBuilder builder(maxValues);
    try {
        if (!Json::sax_parse(text, &builder)) throw DataError({}, "not valid JSON");
    } catch (const Json::exception&) {
        throw DataError({}, "not valid JSON");
    }
    return builder.Result();
}

std::string ToJson(const Value& value) {
    return Export(value).dump(1, '\t', false, Json::error_handler_t::replace) + '\n';
}

} // namespace greenhold
