#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace greenhold {

// The light and air of a scene. The defaults are a clear afternoon.
struct Daylight {
    // The way the sun's light travels.
    Vec3 Direction{-0.42f, -0.8f, 0.42f};
    Colour Sunlight{0.35f, 0.35f, 0.08f, 1};
    // What reaches a surface in the shade when it faces up, and when it faces down.
    Colour SkyFill{0.69f, 0.68f, 0.92f, 1};
    Colour GroundFill{0.7f, 0.6f, 0.6f, 1};
    Colour Zenith{0.33f, 0.66f, 0.93f, 1};
    Colour Haze{0.98f, 0.88f, 0.72f, 1};
    float HazeStart = 45;
    float HazeEnd = 190;

    DESCRIBE(Daylight, (), Direction, Sunlight, SkyFill, GroundFill, Zenith, Haze, HazeStart, HazeEnd);
};

// A running fingerprint of what is drawn, which tells one thing from another without keeping it.
class Print {
public:
    void Mix(std::uint64_t value) {
        _value = (_value ^ value) * 0x9e3779b97f4a7c15;
        _value ^= _value >> 32;
    }
    // The numbers as they are, so that the least change tells.
    void Mix(const Mat4& matrix) {
        const float* numbers = &matrix[0][0];
        for (int i = 0; i < 16; i += 2) {
            Mix(std::uint64_t{std::bit_cast<std::uint32_t>(numbers[i])} << 32 |
                std::bit_cast<std::uint32_t>(numbers[i + 1]));
        }
    }
    std::uint64_t Value() const { return _value; }

private:
    std::uint64_t _value = 0;
};

// One appearance of a mesh.
struct Instance {
    static constexpr float Uncut = 1e9f;

    Mat4 World{1};
    PackedColour Tint{255, 255, 255, 255};
    PackedColour Emission{};
    // Covers the lit colour as far as its alpha says.
    PackedColour Flash{};
    // Nothing above this world height is drawn.
    float CutHeight = Uncut;
    // Where its pose begins in `View::Bones`.
    std::uint32_t FirstBone = 0;
};

// Instances that cost one draw together.
struct MeshBatch {
    std::shared_ptr<const Mesh> Shape;
    const Material* Surface = nullptr;
    BlendMode Blend = BlendMode::Opaque;
    bool Posed = false;
    bool Cut = false;
    // A negative scale turns the triangles inside out.
    bool Mirrored = false;
    // Small on the screen: its sunlight is looked up at its corners rather than at each of its pixels.
    bool SunByVertex = false;
    std::vector<Instance> Instances;
};

// All that one camera shows, as plain data, in the order in which it is drawn.
// It is drawn in the frame it was made in, since it only borrows its materials.
struct View {
    // A pose may swing limbs and tools this far out of the mesh's box, as a share of its height.
    static constexpr float PoseReach = 0.5f;
    // Texels on a side of the shadow map; its matrix moves by whole texels so that edges do not crawl. The shadows'
    // edges are soft over a texel, so a map of more draws more and clears more without a difference to be seen.
    static constexpr int ShadowMapSize = 1792;

    // The screen when absent.
    std::shared_ptr<Texture> Target;
    Mat4 WorldToClip{1};
    Vec3 Eye{0};
    // Without one, the picture below is kept.
    std::optional<Colour> Background;
    bool HasSky = false;

    Daylight Light;
    Mat4 WorldToShadow{1};
    float Seconds = 0;
    // The x and z of the centre, then the radius. For what is built on the way; the device is not given them.
    std::vector<Vec3> GreenDiscs;
    // Read where a material has no parameter of the name.
    ShaderParameters Globals;
    std::vector<Mat4> Bones;

    std::vector<MeshBatch> ShadowCasters;
    std::vector<MeshBatch> Solids;
    DrawList BlobShadows;
    std::vector<MeshBatch> Translucents;
    DrawList Flats;
};

struct DrawStats {
    int DrawCalls = 0;
    int Triangles = 0;
    // Whether the screen's sun's view drew every caster afresh, what keeps still too.
    bool ShadowsDrawnWhole = false;
};

// What a graphics device keeps of its own.
struct DeviceHoldings {
    std::size_t Meshes = 0;
    std::size_t Textures = 0;
    std::size_t Programs = 0;
};

// The graphics device, as the engine sees it.
class IGraphics {
public:
    virtual ~IGraphics() = default;

    virtual void Draw(const View& view) = 0;
};

} // namespace greenhold
