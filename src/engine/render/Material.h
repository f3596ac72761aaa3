#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/render/DrawList.h"

namespace greenhold {

// The parameters that lit and unlit materials read. Ground and water have theirs set by the terrain.
namespace parameter {

inline constexpr std::string_view Color = "_Color";
inline constexpr std::string_view EmissionColor = "_EmissionColor";
inline constexpr std::string_view Opacity = "_Opacity";
// From 0 to 1, dissolves ever more of the surface.
inline constexpr std::string_view Cutout = "_Cutout";
// Covers the unit square about the model's origin, seen from -z.
inline constexpr std::string_view BaseMap = "_BaseMap";
// How much water glints.
inline constexpr std::string_view Smoothness = "_Smoothness";

// The metres of distance that a channel of a terrain's map spans, with 0 in the middle.
inline constexpr float MapRange = 8;

} // namespace parameter

// Named values for a shader. In content each is a number, four numbers or a colour.
class ShaderParameters {
public:
    bool Has(std::string_view name) const { return _values.contains(name); }
    // One that was never set reads as white, or 1, if the shaders multiply by it, and otherwise as 0.
    Vec4 GetVector(std::string_view name) const;
    float GetFloat(std::string_view name) const { return GetVector(name).x; }
    Colour GetColour(std::string_view name) const { return Colour::From(GetVector(name)); }
    std::shared_ptr<const Texture> FindTexture(std::string_view name) const;

    void SetVector(std::string_view name, Vec4 value) { _values[std::string(name)] = value; }
    void SetFloat(std::string_view name, float value) { SetVector(name, Vec4(value)); }
    void SetColour(std::string_view name, Colour value) { SetVector(name, value.ToVec4()); }
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

private:
    std::map<std::string, Vec4, std::less<>> _values;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> _textures;
};

enum class Shading { Lit, Unlit, Ground, Water };
DESCRIBE_ENUM(Shading, Lit, Unlit, Ground, Water)

// How a surface takes the light. Shared by the renderers that name it, so a change shows on all of them.
class Material : public Asset {
public:
    // A material that is not wholly opaque blends, whatever `Blend` says.
    BlendMode EffectiveBlend() const;

    Shading Shader = Shading::Lit;
    BlendMode Blend = BlendMode::Opaque;
    ShaderParameters Parameters;

    DESCRIBE(Material, (Asset), Shader, Blend, Parameters);
};

} // namespace greenhold
