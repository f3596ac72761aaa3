#pragma once

#include <map>
#include <optional>

#include "engine/render/Graphics.h"
#include "platform/gl/GlResources.h"

namespace greenhold {

// Draws views with OpenGL ES 3.0. Owned by the display, whose context outlives it.
// Every picture, the screen's too, is drawn top row first, as textures are laid out; `Present` turns it over.
// A view of meshes that covers the screen may be drawn smaller and enlarged onto it (the scene's scale, each way), its
// flat triangles after that at the screen's size, so that labels and bars stay sharp.
class GlGraphics : public IGraphics {
public:
    explicit GlGraphics(float sceneScale = 1);

    void BeginFrame(glm::ivec2 screenSize);
    void Draw(const View& view) override;
    DrawStats EndFrame();

    // Both take the frame that ended last. `area` is a corner and a size in the window.
    void Present(glm::ivec4 area) const;
    std::shared_ptr<Texture> Capture() const;
    DeviceHoldings Holdings() const { return {_meshes.Size(), _textures.Size(), _programs.size()}; }

private:
    enum class Pass { Shadow, Colour };

    void UploadFrame(const View& view);
    void UploadBones(const View& view);
    void DrawShadowMap(const View& view);
    void DrawScene(const View& view, const GlCanvas& canvas);
    void DrawMeshes(const View& view, const GlCanvas& canvas);
    // Meshes into the smaller canvas, that enlarged onto the screen, then the flats.
    void DrawEnlarged(const View& view);
    void DrawSky();
    void DrawBatch(const View& view, const MeshBatch& batch, Pass pass);
    // Those that test depth test it against the enlarged scene's depths when their scale to the screen is given.
    void DrawFlats(const DrawList& list, std::optional<Vec2> sceneDepthsScale = {});

    const GlProgram& UseProgram(std::string_view source, unsigned variant = 0);
    void SetParameters(const GlProgram& program, const ShaderParameters& own, const ShaderParameters& globals);
    void SetInstances(std::span<const Instance> instances);
    // Binds white when there is no texture.
    GlTexture& Bind(GLuint unit, const std::shared_ptr<const Texture>& texture);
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

    float _sceneScale;
    bool _enlarges = false;
    bool _meshesOverScreen = false;
    std::optional<GlCanvas> _screen;
    std::optional<GlCanvas> _sceneCanvas;
    std::shared_ptr<const Texture> _scenePicture;
    std::optional<GlImage> _sceneDepths;
    std::optional<GlCanvas> _targetCanvas;
    std::shared_ptr<const Texture> _screenPicture;
    DrawStats _stats;
};

} // namespace greenhold
