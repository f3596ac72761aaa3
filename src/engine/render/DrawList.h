#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/Colour.h"
#include "engine/base/Describe.h"

namespace greenhold {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive };
DESCRIBE_ENUM(BlendMode, Opaque, Alpha, Additive)

using PackedColour = std::array<std::uint8_t, 4>;
PackedColour Pack(Colour colour);

struct FlatVertex {
    Vec3 Position{0};
    Vec2 Uv{0};
    PackedColour Rgba{255, 255, 255, 255};
    // Set by the list where the colour is added to what lies behind instead of covering it.
    std::uint8_t Adds = 0;
};

struct DrawState {
    // Plain white when absent.
    std::shared_ptr<const Texture> Image;
    BlendMode Blend = BlendMode::Alpha;
    // Whether solid things in front hide it.
    bool DepthTest = false;
    // Leaves only the brightness of the image.
    bool Grey = false;

    bool operator==(const DrawState&) const = default;
};

// Unlit, two-sided triangles, drawn in the order they were added: interface, text, lines, discs and particles.
// Neighbours with the same state cost one draw. Additive triangles count as alpha-blended ones whose vertices add:
// with premultiplied colours, a colour that covers nothing of what lies behind is added to it, so sparks and smoke
// share a draw. Owned by the view it is drawn in, and filled anew every frame.
class DrawList {
public:
    struct Run {
        DrawState State;
        std::uint32_t FirstIndex = 0;
        std::uint32_t IndexCount = 0;
    };

    // The indices count from the first of the given vertices.
    void AddTriangles(const DrawState& state, std::span<const FlatVertex> vertices,
                      std::span<const std::uint32_t> indices);
    // The corners go round the quad, either way.
    void AddQuad(const DrawState& state, const std::array<FlatVertex, 4>& corners);

    std::span<const FlatVertex> Vertices() const { return _vertices; }
    std::span<const std::uint32_t> Indices() const { return _indices; }
    std::span<const Run> Runs() const { return _runs; }

private:
    std::vector<FlatVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<Run> _runs;
};

} // namespace greenhold
