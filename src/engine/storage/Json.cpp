#include "engine/storage/Json.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

namespace greenhold {
namespace {

using Json = nlohmann::ordered_json;

// Trees are copied and destroyed by recursion, so a hostile file could otherwise exhaust the stack.
constexpr int MaxDepth = 100;

Value Import(const Json& json) {
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) return json.get<std::int64_t>();
    if (json.is_number()) return json.get<double>();
    if (json.is_string()) return json.get<std::string>();
    if (json.is_array()) {
        Value list = Value::List();
        for (const Json& item : json) list.Add(Import(item));
        return list;
    }
    if (json.is_object()) {
        Value map = Value::Map();
        for (const auto& entry : json.items()) map.Entries().push_back({entry.key(), Import(entry.value())});
        return map;
    }
    return {};
}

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
            Json map = Json::object();
            for (const auto& [key, item] : value.Entries()) map[key] = Export(item);
            return map;
        }
    }
    return nullptr;
}

} // namespace

Value ParseJson(std::string_view text) {
    const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
        if (depth > MaxDepth) throw DataError({}, "nested too deeply");
        return true;
    };
    try {
        return Import(Json::parse(text, limitDepth));
    } catch (const Json::exception&) {
        throw DataError({}, "not valid JSON");
    }
}

std::string ToJson(const Value& value) {
    return Export(value).dump(1, '\t', false, Json::error_handler_t::replace) + '\n';
}

} // namespace greenhold
