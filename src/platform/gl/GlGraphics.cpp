#include "platform/gl/GlGraphics.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <numeric>
#include <utility>

#include "engine/render/Noise.h"
#include "engine/render/Stage.h"
#include "engine/render/Texture.h"
#include "platform/gl/Rectangles.h"
#include "platform/gl/Shaders.h"

namespace greenhold {
namespace {

constexpr int Samples = 4;
constexpr std::size_t BonesPerRow = 128;
// The most triangles of a batch's instances that are given at once (see `GlGraphics::Count`).
constexpr std::size_t TrianglesAPart = 4000;
// The most views of the interface kept in pictures of their own; one more is drawn straight onto the screen.
constexpr std::size_t MostKeptInterfaces = 4;

enum Variant : unsigned {
    Posed = 1,
    Cut = 2,
    Unlit = 4,
    Textured = 8,
    DepthOnly = 16,
    SunByVertex = 32,
    SceneDepths = 64
};
constexpr std::array VariantNames{"POSED", "CUT", "UNLIT", "TEXTURED", "DEPTH_ONLY", "SUN_BY_VERTEX", "SCENE_DEPTHS"};

// The shaders' `Frame` block.
struct alignas(16) FrameBlock {
    Mat4 WorldToClip;
    Mat4 ClipToWorld;
    Mat4 WorldToShadow;
    Vec4 Eye;
    Vec4 ToSun;
    Colour Sunlight;
    Colour SkyFill;
    Colour GroundFill;
    Colour Zenith;
    Colour Haze;
    float HazeStart;
    float HazeEnd;
    float Seconds;
    float ShadowTexelSize;
};

std::shared_ptr<Texture> MakeWhite() {
    auto white = std::make_shared<Texture>(1, 1);
    white->Write(0, 0, 1, 1, PackedColour{255, 255, 255, 255});
    return white;
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void SetBlend(BlendMode blend) {
    Switch(GL_BLEND, blend != BlendMode::Opaque);
    if (blend == BlendMode::Additive) {
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

template <class T>
void Stream(GLenum target, GLuint buffer, std::span<const T> data) {
    glBindBuffer(target, buffer);
    glBufferData(target, data.size_bytes(), data.data(), GL_STREAM_DRAW);
}

bool HasMeshes(const View& view) {
    return !view.Solids.empty() || !view.Translucents.empty();
}

bool FlatsTestDepth(const View& view) {
    return std::ranges::any_of(view.Flats.Runs(), [](const DrawList::Run& run) { return run.State.DepthTest; });
}

// Whether a view has depths to test: flats never write any, so in a view of nothing else, as the interface's, there is
// nothing for them to be hidden behind. Clearing depth is dear on a software renderer, and so is testing it.
bool TestsDepth(const View& view) {
    return HasMeshes(view) || view.HasSky;
}

// The sky is the haze's colour wherever the view looks at or below the horizon. The view's rays are blends of the rays
// to the far plane's corners, so when none of those rises, none does, and a clear paints the sky exactly.
bool SkyRises(const View& view) {
    const Mat4 clipToWorld = glm::inverse(view.WorldToClip);
    return std::ranges::any_of(std::array{Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}, [&](Vec2 corner) {
        const Vec4 far = clipToWorld * Vec4(corner, 1, 1);
        return far.y / far.w > view.Eye.y;
    });
}

// Flats alone over what lies below, as the interface is.
bool IsInterface(const View& view) {
    return !view.Target && !HasMeshes(view) && !view.Background && !view.HasSky && !view.Flats.Runs().empty();
}

// Only a view that covers the whole screen can be drawn apart from what lies below it.
bool CoversScreen(const View& view) {
    return !view.Target && HasMeshes(view) && (view.HasSky || (view.Background && view.Background->A >= 1));
}

// Tells one caster's depths in the sun's view from another's: what is drawn, where, and how much of it is cut away.
std::uint64_t PrintOf(const MeshBatch& batch, const Instance& instance) {
    Print print;
    print.Mix(std::bit_cast<std::uintptr_t>(batch.Shape.get()));
    print.Mix(std::bit_cast<std::uintptr_t>(batch.Surface));
    print.Mix(batch.Posed | batch.Cut << 1 | batch.Mirrored << 2);
    if (batch.Cut) print.Mix(std::bit_cast<std::uint32_t>(batch.Surface->Parameters.GetFloat(parameter::Cutout)));
    print.Mix(instance.World);
    print.Mix(std::bit_cast<std::uint32_t>(instance.CutHeight));
    return print.Value();
}

// Tells one picture of flats from another: where they are seen from, and every corner and draw of them. A picture that
// shows another drawn one has none, as what that holds may change.
std::optional<std::uint64_t> PrintOf(const View& view) {
    const auto bits = [](float a, float b) {
        return std::uint64_t{std::bit_cast<std::uint32_t>(a)} << 32 | std::bit_cast<std::uint32_t>(b);
    };
    Print print;
    print.Mix(view.WorldToClip);
    const Colour background = view.Background.value_or(Colour::Clear());
    print.Mix(bits(background.R, background.G));
    print.Mix(bits(background.B, background.A));
    print.Mix(view.Background.has_value() | view.HasSky << 1);
    for (const DrawList* list : {&view.BlobShadows, &view.Flats}) {
        for (const FlatVertex& vertex : list->Vertices()) {
            print.Mix(bits(vertex.Position.x, vertex.Position.y));
            print.Mix(bits(vertex.Position.z, vertex.Uv.x));
            print.Mix(bits(vertex.Uv.y, std::bit_cast<float>(vertex.Rgba)));
            print.Mix(vertex.Adds);
        }
        for (std::uint32_t index : list->Indices()) print.Mix(index);
        for (const DrawList::Run& run : list->Runs()) {
            const DrawState& state = run.State;
            if (state.Image && state.Image->IsTarget()) return std::nullopt;
            print.Mix(std::bit_cast<std::uintptr_t>(state.Image.get()));
            print.Mix(std::uint64_t(state.Image ? state.Image->Version() : 0) << 32 | std::uint64_t(state.Blend) << 2 |
                      state.DepthTest << 1 | state.Grey);
            print.Mix(std::uint64_t{run.FirstIndex} << 32 | run.IndexCount);
        }
    }
    return print.Value();
}

// Texels of the shadow map, corner and far corner; they may lie beyond its edges, and are clipped to it when used.
using Texels = glm::ivec4;
constexpr int Beyond = 1 << 24;
constexpr Texels Everywhere{-Beyond, -Beyond, Beyond, Beyond};

Texels Clipped(Texels rect) {
    return glm::clamp(rect, 0, View::ShadowMapSize);
}

// The texels in which an instance of a batch may fall, a texel to spare.
Texels CoverOf(const View& view, const MeshBatch& batch, const Instance& instance) {
    constexpr float Half = View::ShadowMapSize / 2.f;
    Bounds box = batch.Shape->Box.Transformed(instance.World);
    if (box.IsEmpty()) return Everywhere;
    if (batch.Posed) box = Bounds::Around(box.Centre(), box.Size() + 2 * View::PoseReach * box.Size().y);
    const Bounds seen = box.Transformed(view.WorldToShadow);
    const Vec2 low = glm::clamp(glm::floor((Vec2(seen.Min) + 1.f) * Half), -float(Beyond), float(Beyond));
    const Vec2 high = glm::clamp(glm::ceil((Vec2(seen.Max) + 1.f) * Half), -float(Beyond), float(Beyond));
    return {glm::ivec2(low) - 1, glm::ivec2(high) + 1};
}

// Copying back or clearing costs a call for each; past a few dozen, one that holds them all is cheaper.
void Merge(std::vector<Texels>& rects) {
    constexpr std::size_t MostRects = 48;
    if (rects.size() <= MostRects) return;
    rects.assign(1, std::accumulate(rects.begin(), rects.end(), rects[0], Union));
}

// How many whole texels the sun's view `to` lies from `from`, if that is all that differs between them.
std::optional<glm::ivec2> TexelsMoved(const Mat4& from, const Mat4& to) {
    for (int column = 0; column < 3; ++column) {
        if (from[column] != to[column]) return std::nullopt;
    }
    if (from[3].z != to[3].z || from[3].w != to[3].w) return std::nullopt;
    const Vec2 texels = (Vec2(to[3]) - Vec2(from[3])) * (View::ShadowMapSize / 2.f);
    const glm::ivec2 whole(glm::round(texels));
    if (glm::any(glm::greaterThan(glm::abs(texels - Vec2(whole)), Vec2(0.01f)))) return std::nullopt;
    return whole;
}

std::string_view SourceOf(Shading shading) {
    switch (shading) {
        case Shading::Ground: return shaders::Ground;
        case Shading::Water: return shaders::Water;
        default: return shaders::Model;
    }
}

} // namespace

GlGraphics::GlGraphics(float sceneScale)
    : _white(MakeWhite()), _noise(MakeNoiseTexture()), _sceneScale(std::clamp(sceneScale, 0.1f, 1.f)) {
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, View::ShadowMapSize, View::ShadowMapSize);
    SetSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowMap, 0);
    glBindTexture(GL_TEXTURE_2D, _still.Map);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, View::ShadowMapSize, View::ShadowMapSize);
    glBindFramebuffer(GL_FRAMEBUFFER, _still.Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _still.Map, 0);

    glBindTexture(GL_TEXTURE_2D, _bones);
    SetSampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);

    glBindVertexArray(_flatLayout);
    glBindBuffer(GL_ARRAY_BUFFER, _flatVertices);
    SetAttribute(attribute::Position, 3, GL_FLOAT, false, sizeof(FlatVertex), offsetof(FlatVertex, Position));
    SetAttribute(attribute::Uv, 2, GL_FLOAT, false, sizeof(FlatVertex), offsetof(FlatVertex, Uv));
    SetAttribute(attribute::Rgba, 4, GL_UNSIGNED_BYTE, true, sizeof(FlatVertex), offsetof(FlatVertex, Rgba));
    SetAttribute(attribute::Adds, 1, GL_UNSIGNED_BYTE, true, sizeof(FlatVertex), offsetof(FlatVertex, Adds));

    glDepthFunc(GL_LEQUAL);

    // The device makes its programs for a picture's smaller copies when it is first asked for them, which would cost
    // the first scene that shows a portrait a twelfth of a second: they are asked for once here, as the game starts.
    Bind(unit::Image, std::make_shared<const Texture>(1024, 1024, Texture::Sampling::Mipmapped));
}

void GlGraphics::BeginFrame(glm::ivec2 screenSize, std::span<const View> views) {
    _stats = {};
    _views = views;
    _interfaceDrawn = false;
    for (KeptInterface& kept : _interface) kept.LaidFor = nullptr;
    // An enlarged scene is smoothed as it is enlarged, and the interface's edges are smooth in its pictures; meshes
    // drawn over what lies below need the screen's own, so while the last frame had such a view nothing is enlarged.
    _enlarges = _sceneScale < 1 && !std::exchange(_meshesOverScreen, false);
    const int samples = _enlarges ? 0 : Samples;
    if (!_screen || _screen->Size() != screenSize || _screen->Samples() != samples) {
        _screen.emplace(screenSize, samples);
        _screenPicture = std::make_shared<Texture>(screenSize.x, screenSize.y);
    }
    // A clear costs a pass of its own, which an enlarged scene over the whole screen makes needless.
    _screenCleared = false;
}

void GlGraphics::ClearScreen() {
    if (std::exchange(_screenCleared, true)) return;
    _screen->Bind();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

DrawStats GlGraphics::EndFrame() {
    _meshes.DropUnused();
    _textures.DropUnused();
    ClearScreen();
    // A screen of one sample a pixel is read as it is; copying it would cost a pass over every pixel.
    if (_screen->Samples() > 0) _screen->ResolveInto(Bind(unit::Image, _screenPicture).Name());
    return _stats;
}

void GlGraphics::Present(glm::ivec4 area) const {
    const glm::ivec2 size = _screen->Size();
    _screen->BindForReading();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.07f, 0.08f, 0.11f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, size.y, size.x, 0, area.x, area.y, area.x + area.z, area.y + area.w, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

std::shared_ptr<Texture> GlGraphics::Capture() const {
    if (!_screen) throw std::logic_error("nothing has been drawn yet");
    const glm::ivec2 size = _screen->Size();
    _screen->BindForReading();
    std::vector<std::uint8_t> pixels(std::size_t{4} * size.x * size.y);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (std::size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = 255;
    auto picture = std::make_shared<Texture>(size.x, size.y);
    picture->Write(0, 0, size.x, size.y, pixels);
    return picture;
}

void GlGraphics::Draw(const View& view) {
    if (!HasMeshes(view) && view.Flats.Runs().empty() && !view.Background && !view.Target) return;
    if (!view.Target && !std::exchange(_interfaceDrawn, true)) DrawInterface();
    if (const auto kept = std::ranges::find(_interface, &view, &KeptInterface::LaidFor); kept != _interface.end()) {
        return LayInterface(*kept);
    }
    // A map of flats that would come out as it is, as a map that follows a camera does while it keeps still, is kept.
    std::optional<std::uint64_t> print;
    if (view.Target && !HasMeshes(view)) print = PrintOf(view);
    if (print && _textures.Of(view.Target).Holds(*print)) return;
    UploadFrame(view);
    UploadBones(view);
    Bind(unit::Noise, _noise);
    if (HasMeshes(view)) DrawShadowMap(view);
    if (!view.Target) {
        if (HasMeshes(view) && !CoversScreen(view)) _meshesOverScreen = true;
        if (_enlarges && CoversScreen(view)) return DrawEnlarged(view);
        ClearScreen();
        return DrawScene(view, *_screen);
    }

    // A picture is smoothed along its edges and shown smaller too; a map that a shader reads is drawn as it is.
    const bool isPicture = view.Target->SamplingMode() == Texture::Sampling::Mipmapped;
    const glm::ivec2 size(view.Target->Width(), view.Target->Height());
    const int samples = isPicture ? Samples : 0;
    if (!_targetCanvas || _targetCanvas->Size() != size || _targetCanvas->Samples() != samples) {
        _targetCanvas.emplace(size, samples);
    }
    DrawScene(view, *_targetCanvas);
    _targetCanvas->ResolveInto(Bind(unit::Image, view.Target).Name());
    if (isPicture) glGenerateMipmap(GL_TEXTURE_2D);
    _textures.Of(view.Target).Drawn(print);
}

void GlGraphics::UploadFrame(const View& view) {
    const Mat4 topRowFirst = glm::scale(Mat4(1), {1, -1, 1}) * view.WorldToClip;
    const Daylight& light = view.Light;
    const float shadowWidth = 2 / glm::length(Vec3(glm::transpose(view.WorldToShadow)[0]));
    FrameBlock block{.WorldToClip = topRowFirst,
                     .ClipToWorld = glm::inverse(topRowFirst),
                     .WorldToShadow = view.WorldToShadow,
                     .Eye = Vec4(view.Eye, 1),
                     .ToSun = Vec4(-glm::normalize(light.Direction), 0),
                     .Sunlight = light.Sunlight,
                     .SkyFill = light.SkyFill,
                     .GroundFill = light.GroundFill,
                     .Zenith = light.Zenith,
                     .Haze = light.Haze,
                     .HazeStart = light.HazeStart,
                     .HazeEnd = light.HazeEnd,
                     .Seconds = view.Seconds,
                     .ShadowTexelSize = shadowWidth / View::ShadowMapSize};
    Stream(GL_UNIFORM_BUFFER, _frame, std::span<const FrameBlock>(&block, 1));
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, _frame);
}

void GlGraphics::UploadBones(const View& view) {
    if (view.Bones.empty()) return;
    const std::size_t rows = (view.Bones.size() + BonesPerRow - 1) / BonesPerRow;
    std::vector<glm::mat3x4> texels(rows * BonesPerRow);
    std::ranges::transform(view.Bones, texels.begin(), [](const Mat4& bone) { return glm::mat3x4(transpose(bone)); });
    glActiveTexture(GL_TEXTURE0 + unit::Bones);
    glBindTexture(GL_TEXTURE_2D, _bones);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, BonesPerRow * 3, static_cast<GLsizei>(rows), 0, GL_RGBA, GL_FLOAT,
                 texels.data());
}

void GlGraphics::DrawShadowMap(const View& view) {
    glViewport(0, 0, View::ShadowMapSize, View::ShadowMapSize);
    glDepthMask(GL_TRUE);
    if (view.Target) {
        _still.Moved.reset();
        DrawAllCasters(view);
    } else {
        DrawKeepingStill(view);
    }
    _shadowMapDrawn.Set();
    glActiveTexture(GL_TEXTURE0 + unit::ShadowMap);
    glBindTexture(GL_TEXTURE_2D, _shadowMap);
}

void GlGraphics::DrawAllCasters(const View& view) {
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const MeshBatch& batch : view.ShadowCasters) DrawBatch(view, batch, Pass::Shadow);
}

void GlGraphics::DrawKeepingStill(const View& view) {
    constexpr int Size = View::ShadowMapSize;
    // Each unposed instance's print, batch by batch.
    std::vector<std::vector<std::uint64_t>> prints(view.ShadowCasters.size());
    std::vector<std::uint64_t> sorted;
    for (std::size_t i = 0; i < prints.size(); ++i) {
        const MeshBatch& batch = view.ShadowCasters[i];
        if (batch.Posed) continue;
        for (const Instance& instance : batch.Instances) prints[i].push_back(PrintOf(batch, instance));
        sorted.insert(sorted.end(), prints[i].begin(), prints[i].end());
    }
    std::ranges::sort(sorted);
    const std::vector<std::uint64_t> before = std::exchange(_still.LastPrints, std::move(sorted));
    const std::vector<std::uint64_t>& now = _still.LastPrints;
    const bool follows =
        TexelsMoved(std::exchange(_still.LastWorldToShadow, view.WorldToShadow), view.WorldToShadow).has_value();
    // What was drawn alike in the frame before keeps still.
    const auto keeps = [&](std::uint64_t print) { return std::ranges::binary_search(before, print); };

    // While the sun's view moves by whole texels alone, the still map is kept, moved by as many; by the map's width or
    // in any other way, nothing of it is left. It is drawn anew once the sun's view keeps to whole texels from one
    // frame to the next, and until then every caster is drawn.
    std::optional<glm::ivec2> shift =
        _still.Drawn ? TexelsMoved(_still.WorldToShadow, view.WorldToShadow) : std::nullopt;
    if (shift && glm::any(glm::greaterThanEqual(glm::abs(*shift), glm::ivec2(Size)))) shift.reset();
    if (!shift && !follows) {
        _still.Moved.reset();
        _stats.ShadowsDrawnWhole = true;
        return DrawAllCasters(view);
    }

    const bool moves = shift && *shift != glm::ivec2(0);
    // What of the still map is to be drawn again: what comes newly into the sun's view, and where what it held has
    // moved or gone out of it.
    std::vector<Texels> stale;
    if (moves) {
        const glm::ivec2 from = glm::max(-*shift, 0);
        const glm::ivec2 to = glm::max(*shift, 0);
        const glm::ivec2 kept = glm::ivec2(Size) - glm::abs(*shift);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _still.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _shadowFramebuffer);
        glBlitFramebuffer(from.x, from.y, from.x + kept.x, from.y + kept.y, to.x, to.y, to.x + kept.x, to.y + kept.y,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        if (shift->x != 0) {
            stale.emplace_back(shift->x > 0 ? 0 : Size + shift->x, 0, shift->x > 0 ? shift->x : Size, Size);
        }
        // Beside the other edge, so that no texel is drawn twice.
        if (shift->y != 0) {
            stale.emplace_back(to.x, shift->y > 0 ? 0 : Size + shift->y, to.x + kept.x, shift->y > 0 ? shift->y : Size);
        }
        for (auto& [print, held] : _still.Held) {
            if (held.Cover != Everywhere) held.Cover += glm::ivec4(*shift, *shift);
        }
    }
    if (shift) {
        std::erase_if(_still.Held, [&](const auto& entry) {
            const bool gone = !std::ranges::binary_search(now, entry.first);
            if (gone && !IsEmpty(Clipped(entry.second.Cover))) stale.push_back(Clipped(entry.second.Cover));
            return gone;
        });
    }
    // Past a few dozen places, or half the map, it is drawn anew.
    std::int64_t staleArea = 0;
    for (const Texels& rect : stale) staleArea += std::int64_t{rect.z - rect.x} * (rect.w - rect.y);
    const bool anew = !shift || stale.size() > 48 || staleArea > std::int64_t{Size} * Size / 2;

    // The still map is drawn where it is stale, and what newly keeps still over it: drawing a caster again over its own
    // depths leaves them as they are, so the map is the one drawn at once.
    glBindFramebuffer(GL_FRAMEBUFFER, moves && !anew ? _shadowFramebuffer : _still.Framebuffer);
    if (anew) {
        glClear(GL_DEPTH_BUFFER_BIT);
        _still.Held.clear();
        _stats.ShadowsDrawnWhole = true;
    } else if (!stale.empty()) {
        glEnable(GL_SCISSOR_TEST);
        for (const Texels& rect : stale) {
            glScissor(rect.x, rect.y, rect.z - rect.x, rect.w - rect.y);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    std::vector<Texels> changed = stale;
    // Some of a batch's instances, drawn as it is.
    MeshBatch part;
    const auto drawPart = [&](const MeshBatch& batch) {
        part.Shape = batch.Shape;
        part.Surface = batch.Surface;
        part.Blend = batch.Blend;
        part.Cut = batch.Cut;
        part.Mirrored = batch.Mirrored;
        DrawBatch(view, part, Pass::Shadow);
    };
    for (std::size_t i = 0; i < prints.size(); ++i) {
        const MeshBatch& batch = view.ShadowCasters[i];
        part.Instances.clear();
        for (std::size_t j = 0; j < prints[i].size(); ++j) {
            const std::uint64_t print = prints[i][j];
            const Instance& instance = batch.Instances[j];
            if (const auto held = _still.Held.find(print); held != _still.Held.end()) {
                const Texels cover = held->second.Cover;
                if (std::ranges::any_of(stale, [&](const Texels& rect) { return Overlap(cover, rect); })) {
                    part.Instances.push_back(instance);
                }
            } else if (keeps(print)) {
                part.Instances.push_back(instance);
                const Texels cover = CoverOf(view, batch, instance);
                _still.Held.emplace(print, StillShadows::Kept{cover, batch.Shape});
                if (!anew && !IsEmpty(Clipped(cover))) changed.push_back(Clipped(cover));
            }
        }
        if (!part.Instances.empty()) drawPart(batch);
    }
    if (anew || moves) {
        _still.WorldToShadow = view.WorldToShadow;
        _still.Drawn = true;
    }

    if (moves && !anew) {
        // The shadow map is now the still map's copy, with nothing moved over it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _shadowFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _still.Framebuffer);
        glBlitFramebuffer(0, 0, Size, Size, 0, 0, Size, Size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    } else {
        std::vector<Texels> copied{{0, 0, Size, Size}};
        if (_still.Moved && !anew) {
            copied = std::move(*_still.Moved);
            copied.insert(copied.end(), changed.begin(), changed.end());
            Merge(copied);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _still.Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _shadowFramebuffer);
        for (const Texels& rect : copied) {
            glBlitFramebuffer(rect.x, rect.y, rect.z, rect.w, rect.x, rect.y, rect.z, rect.w, GL_DEPTH_BUFFER_BIT,
                              GL_NEAREST);
        }
    }

    // What moves is drawn over the still map's copy, and where it fell noted, to be copied back over in the next frame.
    glBindFramebuffer(GL_FRAMEBUFFER, _shadowFramebuffer);
    _still.Moved.emplace();
    for (std::size_t i = 0; i < prints.size(); ++i) {
        const MeshBatch& batch = view.ShadowCasters[i];
        if (batch.Posed) {
            DrawBatch(view, batch, Pass::Shadow);
        } else {
            part.Instances.clear();
            for (std::size_t j = 0; j < prints[i].size(); ++j) {
                if (!_still.Held.contains(prints[i][j])) part.Instances.push_back(batch.Instances[j]);
            }
            if (part.Instances.empty()) continue;
            drawPart(batch);
        }
        for (const Instance& instance : batch.Posed ? batch.Instances : part.Instances) {
            const Texels cover = Clipped(CoverOf(view, batch, instance));
            if (!IsEmpty(cover)) _still.Moved->push_back(cover);
        }
    }
    Merge(*_still.Moved);
}

void GlGraphics::DrawScene(const View& view, const GlCanvas& canvas) {
    DrawMeshes(view, canvas);
    DrawFlats(view.Flats, std::nullopt, TestsDepth(view));
}

void GlGraphics::DrawEnlarged(const View& view) {
    const glm::ivec2 size = glm::max(glm::ivec2(glm::round(Vec2(_screen->Size()) * _sceneScale)), 1);
    if (!_sceneCanvas || _sceneCanvas->Size() != size) {
        // Its edges are smoothed as it is enlarged, which costs far less than samples of its own.
        _sceneCanvas.emplace(size, 0);
        _scenePicture = std::make_shared<Texture>(size.x, size.y);
        _sceneDepths.emplace();
        // Any unit but the shadow map's, which is bound by now.
        glActiveTexture(GL_TEXTURE0 + unit::Image);
        glBindTexture(GL_TEXTURE_2D, *_sceneDepths);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, size.x, size.y);
        SetSampling(GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE);
    }
    DrawMeshes(view, *_sceneCanvas);
    // Labels and bars in the scene are hidden behind what stands in front of them, so the depths come along; the flats
    // read them themselves, which costs less than enlarging them into the screen's depths.
    const bool depthTested = FlatsTestDepth(view);
    _sceneCanvas->ResolveInto(Bind(unit::Image, _scenePicture).Name(), depthTested ? GLuint{*_sceneDepths} : 0);
    Smooth(*_sceneCanvas, _scenePicture);
    _sceneCanvas->BindForReading();
    _screenCleared = true;
    _screen->Fill(size);
    Count(1);
    if (!depthTested) return DrawFlats(view.Flats);
    glActiveTexture(GL_TEXTURE0 + unit::SceneDepths);
    glBindTexture(GL_TEXTURE_2D, *_sceneDepths);
    DrawFlats(view.Flats, Vec2(size) / Vec2(_screen->Size()));
}

void GlGraphics::Smooth(const GlCanvas& canvas, const std::shared_ptr<const Texture>& picture) {
    canvas.Bind();
    Bind(unit::Image, picture);
    SetBlend(BlendMode::Opaque);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_noLayout);
    // The renderer runs every branch of a program for every pixel, so a program that tells the edges from the rest
    // saves nothing by it; the depth test, which it makes before shading, does. A cheap pass first sets the depths of
    // the texels that need no smoothing nearest (the scene's own have been read by now), and the dear one then shades
    // only the texels behind them: the edges.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_ALWAYS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    UseProgram(shaders::Smooth, DepthOnly);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LESS);
    UseProgram(shaders::Smooth);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LEQUAL);
    Count(2);
}

void GlGraphics::DrawMeshes(const View& view, const GlCanvas& canvas) {
    canvas.Bind();
    GLbitfield cleared = TestsDepth(view) ? GL_DEPTH_BUFFER_BIT : 0;
    const bool drawsSky = view.HasSky && SkyRises(view);
    const bool hazeForSky = view.HasSky && !drawsSky;
    // Targets share one canvas, so there is nothing of theirs to keep.
    if (view.Background || view.Target || hazeForSky) {
        const Colour background = hazeForSky ? view.Light.Haze.WithAlpha(1) : view.Background.value_or(Colour::Clear());
        glClearColor(background.R * background.A, background.G * background.A, background.B * background.A,
                     background.A);
        cleared |= GL_COLOR_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    glClear(cleared);

    for (const MeshBatch& batch : view.Solids) DrawBatch(view, batch, Pass::Colour);
    if (drawsSky) DrawSky();
    DrawFlats(view.BlobShadows);
    for (const MeshBatch& batch : view.Translucents) DrawBatch(view, batch, Pass::Colour);
}

void GlGraphics::DrawSky() {
    UseProgram(shaders::Sky);
    SetBlend(BlendMode::Opaque);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_noLayout);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(1);
}

void GlGraphics::DrawInterface() {
    if (!_enlarges) {
        // The screen has samples of its own, which a picture of one sample a pixel would not fill.
        _interface.clear();
        return;
    }
    const glm::ivec2 size = _screen->Size();
    const auto contentOf = [&](const std::shared_ptr<const Texture>& picture) -> std::uint64_t {
        return picture->IsTarget() ? _textures.Of(picture).Drawings() : std::uint64_t(picture->Version());
    };
    std::size_t count = 0;
    for (const View& view : _views) {
        if (!IsInterface(view) || count == MostKeptInterfaces) continue;
        if (count == _interface.size()) _interface.emplace_back();
        KeptInterface& kept = _interface[count++];
        if (!kept.Picture || kept.Picture->Width() != size.x || kept.Picture->Height() != size.y) {
            kept.Picture = Texture::MakeTarget(size.x, size.y, Texture::Sampling::Clamped);
            const GLuint picture = Bind(unit::Image, kept.Picture).Name();
            glBindFramebuffer(GL_FRAMEBUFFER, kept.Framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
            kept.Shows = false;
        }
        KeptFlats::Changes changes = kept.Flats.Take(view, size, contentOf);
        kept.ChangedWhole = changes.Whole ? kept.ChangedWhole + 1 : 0;
        if (kept.ChangedWhole > 1) {
            kept.Shows = false;
            continue;
        }
        if (!kept.Shows) changes.Whole = true;
        kept.Shows = true;
        kept.LaidFor = &view;
        if (!changes.Whole && changes.Stale.empty()) continue;

        UploadFrame(view);
        glBindFramebuffer(GL_FRAMEBUFFER, kept.Framebuffer);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 0);
        if (changes.Whole) {
            glClear(GL_COLOR_BUFFER_BIT);
            DrawFlats(view.Flats, std::nullopt, false);
            continue;
        }
        glEnable(GL_SCISSOR_TEST);
        for (const KeptFlats::Pixels& area : changes.Stale) {
            glScissor(area.x, area.y, area.z - area.x, area.w - area.y);
            glClear(GL_COLOR_BUFFER_BIT);
            DrawFlats(kept.Flats.Within(area), std::nullopt, false);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    // The pictures of views that are gone are let go.
    _interface.resize(count);
}

void GlGraphics::LayInterface(const KeptInterface& kept) {
    const glm::ivec2 size = _screen->Size();
    // Pictures are drawn top row first, and the screen's pixels are counted so here.
    View laid{.WorldToClip = glm::scale(Mat4(1), {1, -1, 1}) * glm::ortho(0.f, float(size.x), 0.f, float(size.y))};
    for (const KeptFlats::Pixels& area : kept.Flats.Covered()) {
        const auto corner = [&](int x, int y) { return FlatVertex{{x, y, 0}}; };
        laid.Flats.AddQuad(
            {}, {corner(area.x, area.y), corner(area.z, area.y), corner(area.z, area.w), corner(area.x, area.w)});
    }
    ClearScreen();
    const DrawList& quads = laid.Flats;
    if (quads.Indices().empty()) return;
    UploadFrame(laid);
    _screen->Bind();
    UseProgram(shaders::Lay);
    Bind(unit::Image, kept.Picture);
    SetBlend(BlendMode::Alpha);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_flatLayout);
    Stream(GL_ARRAY_BUFFER, _flatVertices, quads.Vertices());
    Stream(GL_ELEMENT_ARRAY_BUFFER, _flatIndices, quads.Indices());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.Indices().size()), GL_UNSIGNED_INT, nullptr);
    Count(quads.Indices().size() / 3);
}

void GlGraphics::DrawBatch(const View& view, const MeshBatch& batch, Pass pass) {
    const Material& material = *batch.Surface;
    unsigned variant = (batch.Posed ? Posed : 0u) | (batch.Cut ? Cut : 0u);
    if (pass == Pass::Shadow) {
        variant |= DepthOnly;
    } else {
        if (material.Shader == Shading::Unlit) variant |= Unlit;
        if (material.Parameters.FindTexture(parameter::BaseMap)) variant |= Textured;
        // The device fills a pass's pixels on threads of its own while it takes in the next pass's vertices, and a
        // vertex program reads the shadow map as the draw is given, so the map has to be done by then.
        if (batch.SunByVertex) {
            variant |= SunByVertex;
            _shadowMapDrawn.Wait();
        }
    }
    const std::string_view source = pass == Pass::Shadow ? shaders::Model : SourceOf(material.Shader);
    SetParameters(UseProgram(source, variant), material.Parameters, view.Globals);

    SetBlend(batch.Blend);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(batch.Blend == BlendMode::Opaque);
    Switch(GL_CULL_FACE, !batch.Cut || batch.Blend != BlendMode::Opaque);
    glFrontFace((pass == Pass::Shadow) != batch.Mirrored ? GL_CW : GL_CCW);

    glBindVertexArray(_meshes.Of(batch.Shape).Layout);
    Stream(GL_ARRAY_BUFFER, _instances, std::span<const Instance>(batch.Instances));
    // Many instances are given in parts, so that what comes first can be handed over while the rest comes in.
    const std::size_t triangles = batch.Shape->TriangleCount();
    const std::size_t all = batch.Instances.size();
    const std::size_t part = std::max<std::size_t>(1, TrianglesAPart / std::max<std::size_t>(triangles, 1));
    for (std::size_t first = 0; first < all; first += part) {
        const std::size_t count = std::min(part, all - first);
        FeedInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(batch.Shape->Indices.size()), GL_UNSIGNED_INT,
                                nullptr, static_cast<GLsizei>(count));
        Count(triangles * count);
    }
}

void GlGraphics::DrawFlats(const DrawList& list, std::optional<Vec2> sceneDepthsScale, bool overDepths) {
    if (list.Runs().empty()) return;
    // A program that may discard a pixel has the device test its depth only after shading it, so only the flats over
    // an enlarged scene take the program that reads its depths.
    const GlProgram& program = UseProgram(shaders::Flat, sceneDepthsScale ? SceneDepths : 0u);
    const GLint grey = program.LocationOf("_Grey");
    const GLint sceneDepths = program.LocationOf("_SceneDepths");
    const Vec2 scale = sceneDepthsScale.value_or(Vec2(1));
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_flatLayout);
    Stream(GL_ARRAY_BUFFER, _flatVertices, list.Vertices());
    Stream(GL_ELEMENT_ARRAY_BUFFER, _flatIndices, list.Indices());
    for (const DrawList::Run& run : list.Runs()) {
        Bind(unit::Image, run.State.Image);
        SetBlend(run.State.Blend);
        glUniform4f(grey, run.State.Grey ? 1.f : 0.f, 0, 0, 0);
        const bool testsInShader = run.State.DepthTest && sceneDepthsScale;
        if (sceneDepthsScale) glUniform4f(sceneDepths, testsInShader ? 1.f : 0.f, scale.x, scale.y, 0);
        Switch(GL_DEPTH_TEST, overDepths && run.State.DepthTest && !testsInShader);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.IndexCount), GL_UNSIGNED_INT,
                       std::bit_cast<const void*>(run.FirstIndex * sizeof(std::uint32_t)));
        Count(run.IndexCount / 3);
    }
}

const GlProgram& GlGraphics::UseProgram(std::string_view source, unsigned variant) {
    auto found = _programs.find({source.data(), variant});
    if (found == _programs.end()) {
        std::string text = fmt::format(
            "#define SHADOW_MAP_SIZE {}\n#define BONES_PER_ROW {}\n#define MAP_RANGE {:f}\n#define MAP_EDGE {:f}\n",
            View::ShadowMapSize, BonesPerRow, parameter::MapRange, GreenPatch::MapEdge);
        for (std::size_t bit = 0; bit < VariantNames.size(); ++bit) {
            if (variant >> bit & 1) text += fmt::format("#define {}\n", VariantNames[bit]);
        }
        found = _programs.try_emplace({source.data(), variant}, text.append(shaders::Common).append(source)).first;
    }
    found->second.Use();
    return found->second;
}

void GlGraphics::SetParameters(const GlProgram& program, const ShaderParameters& own, const ShaderParameters& globals) {
    GLuint nextUnit = unit::FirstParameter;
    for (const auto& [name, location, isTexture] : program.Parameters()) {
        if (isTexture) {
            const auto texture = own.FindTexture(name);
            Bind(nextUnit, texture ? texture : globals.FindTexture(name));
            glUniform1i(location, static_cast<GLint>(nextUnit++));
        } else {
            const Vec4 value = (own.Has(name) ? own : globals).GetVector(name);
            glUniform4fv(location, 1, &value.x);
        }
    }
}

void GlGraphics::FeedInstances(std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, _instances);
    const auto feed = [&](GLuint location, int count, GLenum type, std::size_t offset) {
        SetAttribute(location, count, type, type == GL_UNSIGNED_BYTE, sizeof(Instance),
                     first * sizeof(Instance) + offset);
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column) {
        feed(attribute::World + column, 4, GL_FLOAT, offsetof(Instance, World) + column * sizeof(Vec4));
    }
    feed(attribute::Tint, 4, GL_UNSIGNED_BYTE, offsetof(Instance, Tint));
    feed(attribute::Emission, 4, GL_UNSIGNED_BYTE, offsetof(Instance, Emission));
    feed(attribute::Flash, 4, GL_UNSIGNED_BYTE, offsetof(Instance, Flash));
    feed(attribute::CutHeight, 1, GL_FLOAT, offsetof(Instance, CutHeight));
    feed(attribute::FirstBone, 1, GL_UNSIGNED_INT, offsetof(Instance, FirstBone));
}

GlTexture& GlGraphics::Bind(GLuint unit, const std::shared_ptr<const Texture>& texture) {
    const auto& shown = texture ? texture : _white;
    glActiveTexture(GL_TEXTURE0 + unit);
    GlTexture& copy = _textures.Of(shown);
    copy.Bind(*shown);
    return copy;
}

void GlGraphics::Count(std::size_t triangles) {
    ++_stats.DrawCalls;
    _stats.Triangles += static_cast<int>(triangles);
    // The software renderer takes in a pass's vertices on this thread and fills its pixels on threads of its own, but
    // only once it is handed the pass: until then they wait, and this thread waits for them after. Handed what it has
    // been given every half millisecond, it fills that while the rest comes in. A device of its own starts by itself,
    // and a hand-over every few dozen draws costs it nothing to speak of.
    constexpr auto HandOverEvery = std::chrono::microseconds(500);
    const auto now = std::chrono::steady_clock::now();
    if (now - _handedOver < HandOverEvery) return;
    glFlush();
    _handedOver = now;
}

} // namespace greenhold
