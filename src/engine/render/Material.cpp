/*
 * Keeps shader values by name, with defaults for the unset, and moves them to and from content. A
 * material's blending is worked out from these values at each call, so a changed opacity takes
 * effect without further steps.
 */
#include "engine/render/Material.h"

namespace greenhold {

REGISTER(Material);
REGISTER_FOLDER(Material, "materials");

Vec4 ShaderParameters::GetVector(std::string_view name) const {
    if (const auto found = _values.find(name); found != _values.end()) return found->second;
    return Vec4(name == parameter::Color || name == parameter::Opacity || name == parameter::Smoothness ? 1 : 0);
}

std::shared_ptr<const Texture> ShaderParameters::FindTexture(std::string_view name) const {
    const auto found = _textures.find(name);
    return found == _textures.end() ? nullptr : found->second;
}

void ShaderParameters::SetTexture(std::string_view name, std::shared_ptr<const Texture> texture) {
    _textures[std::string(name)] = std::move(texture);
}

void ShaderParameters::Read(const Value& value, Reader&) {
    for (const auto& [name, item] : value.Entries()) {
        if (item.IsText()) {
            SetColour(name, FromValue<Colour>(item));
        } else {
            SetVector(name, FromValue<Vec4>(item));
        }
    }
}

Value ShaderParameters::Write(Writer&) const {
    Value map = Value::Map();
    // Textures are not written, and a colour read from text goes back as a vector.
    for (const auto& [name, value] : _values) map.Set(name, ToValue(value));
    return map;
}

BlendMode Material::EffectiveBlend() const {
    // Alpha 0.5 with opacity 1 gives 0.5, so Opaque turns into Alpha. Unset values read as 1 and
    // stay opaque; Additive is kept.
    const bool seeThrough = Parameters.GetColour(parameter::Color).A * Parameters.GetFloat(parameter::Opacity) < 1;
    return Blend == BlendMode::Opaque && seeThrough ? BlendMode::Alpha : Blend;
}

} // namespace greenhold
