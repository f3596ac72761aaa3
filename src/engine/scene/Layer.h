#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/base/Describe.h"

namespace greenhold {

// One of the names in "settings/layers", which cameras and physics tell objects apart by. The first is "Default".
struct Layer {
    static constexpr int Limit = 32;

    int Index = 0;

    // Throws `DataError` for a name that is not declared.
    static Layer Named(std::string_view name);
    const std::string& Name() const;
    bool operator==(const Layer&) const = default;

    void Read(const Value& value, Reader&);
    Value Write(Writer&) const { return Name(); }
};

// In content: `all`, a layer, a list of layers, or `{except: [...]}`.
struct LayerMask {
    std::uint32_t Bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask Of(Layer layer) { return {1u << layer.Index}; }
    static LayerMask Of(std::initializer_list<std::string_view> names);

    constexpr bool Contains(Layer layer) const { return (Bits & Of(layer).Bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {Bits | other.Bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {Bits & other.Bits}; }
    constexpr LayerMask operator~() const { return {~Bits}; }
    bool operator==(const LayerMask&) const = default;

    void Read(const Value& value, Reader& reader);
    Value Write(Writer&) const { return std::int64_t{Bits}; }
};

} // namespace greenhold
