#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/Graphics.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/KeptFlats.h"

namespace greenhold {

// Draws views with OpenGL ES 3.0. Owned by the display, whose context outlives it.
// Every picture, the screen's too, is drawn top row first, as textures are laid out; `Present` turns it over.
// A view of meshes that covers the screen may be drawn smaller and enlarged onto it (the scene's scale, each way), with
// one sample a pixel and its edges smoothed as it is enlarged; its flat triangles after that at the screen's size, so
// that labels and bars stay sharp.
class GlGraphics : public IGraphics {
public:
    explicit GlGraphics(float sceneScale = 1);

    // Takes the frame's views, which `Draw` is then given one by one and which outlive the frame's drawing.
    void BeginFrame(glm::ivec2 screenSize, std::span<const View> views);
    void Draw(const View& view) override;
    DrawStats EndFrame();

    // Both take the frame that ended last. `area` is a corner and a size in the window.
    void Present(glm::ivec4 area) const;
    std::shared_ptr<Texture> Capture() const;
    DeviceHoldings Holdings() const { return {_meshes.Size(), _textures.Size(), _programs.size()}; }

private:
    enum class Pass { Shadow, Colour };
    // Over an enlarged scene, each of the interface's views (flats alone, over what lies below) is kept in a picture
    // of its own, drawn again only where it changes and laid over the scene where it has anything: laying costs a
    // pass over those pixels, where drawing it costs a pass for each of its layers. The pictures are brought up to
    // date before the scene is drawn, so that they are done by the time the scene is and laying them waits for
    // nothing. A view that has changed whole two frames running is drawn straight onto the screen until it keeps still.
    struct KeptInterface {
        KeptFlats Flats;
        std::shared_ptr<Texture> Picture;
        GlFramebuffer Framebuffer;
        // Whether the picture shows the flats kept.
        bool Shows = false;
        // Frames in a row in which all of the view changed.
        int ChangedWhole = 0;
        // The view of this frame that it is laid for, if any.
        const View* LaidFor = nullptr;
    };

    void UploadFrame(const View& view);
    void UploadBones(const View& view);
    void DrawShadowMap(const View& view);
    void DrawAllCasters(const View& view);
    // What keeps still is drawn from the still map, what moves over it.
    void DrawKeepingStill(const View& view);
    void DrawScene(const View& view, const GlCanvas& canvas);
    void DrawMeshes(const View& view, const GlCanvas& canvas);
    // Meshes into the smaller canvas, that enlarged onto the screen, then the flats.
    void ClearScreen();
    void DrawEnlarged(const View& view);
    // Draws into a canvas of one sample a pixel its own picture with the steps along its edges smoothed.
    void Smooth(const GlCanvas& canvas, const std::shared_ptr<const Texture>& picture);
    void DrawSky();
    // Brings the pictures of the frame's views of the interface up to date, where they are kept.
    void DrawInterface();
    void LayInterface(const KeptInterface& kept);
    void DrawBatch(const View& view, const MeshBatch& batch, Pass pass);
    // Those that test depth test it against the enlarged scene's depths when their scale to the screen is given.
    void DrawFlats(const DrawList& list, std::optional<Vec2> sceneDepthsScale = {}, bool overDepths = true);

    const GlProgram& UseProgram(std::string_view source, unsigned variant = 0);
    void SetParameters(const GlProgram& program, const ShaderParameters& own, const ShaderParameters& globals);
    // Points the instances' attributes at the streamed instances from that one on.
    void FeedInstances(std::size_t first);
    // Binds white when there is no texture.
    GlTexture& Bind(GLuint unit, const std::shared_ptr<const Texture>& texture);
    // Counts a draw, and now and then hands the device what it has been given.
    void Count(std::size_t triangles);

    std::map<std::pair<const char*, unsigned>, GlProgram> _programs;
    GlCache<Mesh, GlMesh> _meshes;
    GlCache<Texture, GlTexture> _textures;
    std::shared_ptr<const Texture> _white;
    std::shared_ptr<const Texture> _noise;

    GlBuffer _frame;
    GlBuffer _instances;
    GlBuffer _flatVertices;
    GlBuffer _flatIndices;
    GlVertexArray _flatLayout;
    GlVertexArray _noLayout;
    GlImage _bones;
    GlImage _shadowMap;
    GlFramebuffer _shadowFramebuffer;
    GlFence _shadowMapDrawn;
    // What keeps still in the sun's view of the screen's views is drawn once into a map of its own, kept while the
    // sun's matrix stays or moves by whole texels alone, and moved along with it: only what comes newly into view, and
    // where what it held has gone, is drawn again. Each frame the map is copied back where the moving casters of the
    // frame before fell, and only what moves is drawn over it: the same depths as drawing all on a cleared map. A view
    // into a picture (a portrait, drawn once) keeps nothing; it draws on the shadow map too, so the next of the
    // screen's copies the still map back whole.
    struct StillShadows {
        // A caster instance drawn into the still map: the texels it may cover there, a texel to spare and some perhaps
        // beyond the map's edges, and its mesh, held so that no other takes its place.
        struct Kept {
            glm::ivec4 Cover;
            std::shared_ptr<const Mesh> Shape;
        };

        GlImage Map;
        GlFramebuffer Framebuffer;
        Mat4 WorldToShadow{0};
        // By the print of each instance drawn into it.
        std::unordered_map<std::uint64_t, Kept> Held;
        bool Drawn = false;
        // Of the unposed instances that the screen's view drew last, sorted, and the sun's matrix they were drawn with.
        std::vector<std::uint64_t> LastPrints;
        Mat4 LastWorldToShadow{0};
        // Where moving casters fell since the shadow map was last the still map's copy; absent when it is not one.
        std::optional<std::vector<glm::ivec4>> Moved;
    };
    StillShadows _still;

    std::vector<KeptInterface> _interface;
    std::span<const View> _views;
    bool _interfaceDrawn = false;

    float _sceneScale;
    bool _enlarges = false;
    bool _meshesOverScreen = false;
    bool _screenCleared = false;
    std::optional<GlCanvas> _screen;
    std::optional<GlCanvas> _sceneCanvas;
    std::shared_ptr<const Texture> _scenePicture;
    std::optional<GlImage> _sceneDepths;
    std::optional<GlCanvas> _targetCanvas;
    std::shared_ptr<const Texture> _screenPicture;
    DrawStats _stats;
    std::chrono::steady_clock::time_point _handedOver;
};

} // namespace greenhold
