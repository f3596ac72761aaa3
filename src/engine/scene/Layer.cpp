/*
 * Turns the layer names of content into indices and bit masks. A name's place in the loaded list
 * is its index, and the index picks the bit in a mask, so reordering the list changes what stored
 * numbers mean. Masks read their names through `Layer`, so an unknown one fails in one place.
 */
#include "engine/scene/Layer.h"

#include <algorithm>

#include "engine/assets/Content.h"

namespace greenhold {

NEEDS_CONTENT("settings/layers");

namespace {

struct LayerList : Asset {
    std::vector<std::string> Names;

    void Validate() const {
        if (Names.empty() || Names.size() > Layer::Limit) throw Error("there must be 1 to {} layers", Layer::Limit);
    }

    DESCRIBE(LayerList, (Asset), Names);
};

REGISTER(LayerList);

const std::vector<std::string>& Names() {
    return Content::Load<LayerList>("settings/layers").Names;
}

} // namespace

Layer Layer::Named(std::string_view name) {
    return FromValue<Layer>(Value(std::string(name)));
}

const std::string& Layer::Name() const {
    return Names().at(Index);
}

void Layer::Read(const Value& value, Reader&) {
    const auto& names = Names();
    const auto found = std::ranges::find(names, value.AsText());
    if (found == names.end()) value.Fail("there is no layer '{}'", value.AsText());
    Index = static_cast<int>(found - names.begin());
}

LayerMask LayerMask::Of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (const std::string_view name : names) mask = mask | Of(Layer::Named(name));
    return mask;
}

void LayerMask::Read(const Value& value, Reader& reader) {
    // The excepted part is itself read as a mask: layers 0 and 3 make bits 1 | 8 = 9, and the
    // result is all bits but these.
    if (const Value* except = value.Find("except")) {
        *this = ~FromValue<LayerMask>(*except);
    } else if (value.IsNumber()) {
        // A number is taken as the raw bits, the form that `Write` gives.
        greenhold::Read(value, Bits, reader);
    } else if (value.IsList()) {
        *this = {};
        for (const Value& item : value.Items()) *this = *this | Of(FromValue<Layer>(item));
    } else {
        *this = value.AsText() == "all" ? All() : Of(FromValue<Layer>(value));
    }
}

} // namespace greenhold
