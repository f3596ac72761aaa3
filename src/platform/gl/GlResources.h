#pragma once

#include <GLES3/gl3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Math.h"

namespace greenhold {

class Texture;
struct Mesh;

// Owns one OpenGL object. The context must outlive it.
template <auto Generate, auto Delete>
class GlName {
public:
    GlName() { Generate(1, &_name); }
    GlName(GlName&& other) noexcept : _name(std::exchange(other._name, 0)) {}
    ~GlName() { Delete(1, &_name); }

    operator GLuint() const { return _name; }

private:
    GLuint _name = 0;
};

using GlBuffer = GlName<glGenBuffers, glDeleteBuffers>;
using GlFramebuffer = GlName<glGenFramebuffers, glDeleteFramebuffers>;
using GlImage = GlName<glGenTextures, glDeleteTextures>;
using GlRenderbuffer = GlName<glGenRenderbuffers, glDeleteRenderbuffers>;
using GlVertexArray = GlName<glGenVertexArrays, glDeleteVertexArrays>;

// A point in the commands given so far, which the program can wait to see done.
class GlFence {
public:
    GlFence() = default;
    GlFence(const GlFence&) = delete;
    GlFence& operator=(const GlFence&) = delete;
    ~GlFence() { glDeleteSync(_sync); }

    // Sets the point after the commands given so far, and sends them on.
    void Set();
    // Returns once the commands before the point are done, without spinning; at once if none is set.
    void Wait();

private:
    GLsync _sync = nullptr;
};

// The attribute locations and texture units that all shaders agree on.
namespace attribute {
enum : GLuint {
    Position,
    Normal,
    Rgba,
    BoneAndGlow,
    Uv,
    World,
    Tint = World + 4,
    Emission,
    Flash,
    CutHeight,
    FirstBone,
    Adds
};
}
namespace unit {
enum : GLuint { Image, ShadowMap, Noise, Bones, SceneDepths, FirstParameter };
}

// Feeds an attribute from the bound buffer. Bytes read as 0..1 when `normalised`.
void SetAttribute(GLuint location, int count, GLenum type, bool normalised, std::size_t stride, std::size_t offset);
// Sets how the bound texture is sampled.
void SetSampling(GLint minify, GLint magnify, GLint wrap);

// A linked shader, and the material parameters that it reads.
class GlProgram {
public:
    struct Parameter {
        std::string Name;
        GLint Location;
        bool IsTexture;
    };

    // Throws with the compiler's log.
    explicit GlProgram(std::string_view source);
    GlProgram(const GlProgram&) = delete;
    ~GlProgram();

    void Use() const;
    const std::vector<Parameter>& Parameters() const { return _parameters; }
    // Where a parameter of the name is set, or -1 when the program has none.
    GLint LocationOf(std::string_view name) const;

private:
    void Attach(GLenum stage, std::string_view source);
    void FindUniforms();

    GLuint _name;
    std::vector<Parameter> _parameters;
};

// The device's copy of a mesh.
struct GlMesh {
    explicit GlMesh(const Mesh& mesh);

    GlVertexArray Layout;
    GlBuffer Vertices;
    GlBuffer Indices;
};

// The device's copy of a texture, with its colours multiplied by alpha so that filtering leaves no fringes.
class GlTexture {
public:
    explicit GlTexture(const Texture& texture);

    // Brings the copy up to date and leaves it bound to the active unit.
    void Bind(const Texture& texture);
    GLuint Name() const { return _image; }
    // Whether a target holds what was drawn into it last, as its print tells; one drawn without a print holds nothing.
    bool Holds(std::uint64_t print) const { return _drawn == print; }
    // Notes that the target has been drawn into, and what it holds now.
    void Drawn(std::optional<std::uint64_t> print) {
        _drawn = print;
        ++_drawings;
    }
    // How often the target has been drawn into.
    std::uint64_t Drawings() const { return _drawings; }

private:
    GlImage _image;
    int _version = -1;
    std::optional<std::uint64_t> _drawn;
    std::uint64_t _drawings = 0;
};

// Colour and depth to draw into, with several samples a pixel or, with none asked for, one.
class GlCanvas {
public:
    GlCanvas(glm::ivec2 size, int samples);

    glm::ivec2 Size() const { return _size; }
    int Samples() const { return _samples; }
    void Bind() const;
    // Leaves the texture attached to the bound read framebuffer. The depths go to a texture of the same format too,
    // when one is given.
    void ResolveInto(GLuint texture, GLuint depths = 0) const;
    // Covers this canvas, which has one sample a pixel, with the bound read framebuffer's picture of that size,
    // enlarged.
    void Fill(glm::ivec2 readSize) const;
    // Binds the last picture for reading: the canvas itself with one sample a pixel, else what it was resolved into.
    void BindForReading() const;

private:
    glm::ivec2 _size;
    int _samples;
    GlRenderbuffer _colour;
    GlRenderbuffer _depth;
    GlFramebuffer _sampled;
    GlFramebuffer _resolved;
};

// Keeps the device's copy of each shared source for as long as the source lives.
template <class Source, class Copy>
class GlCache {
public:
    Copy& Of(const std::shared_ptr<const Source>& source) {
        auto found = _entries.find(source.get());
        // A new source may have taken the address of a dead one.
        if (found != _entries.end() && found->second.Original.expired()) {
            _entries.erase(found);
            found = _entries.end();
        }
        if (found == _entries.end()) found = _entries.emplace(source.get(), Entry{source, Copy(*source)}).first;
        return found->second.OnDevice;
    }

    std::size_t Size() const { return _entries.size(); }

    void DropUnused() {
        std::erase_if(_entries, [](const auto& entry) { return entry.second.Original.expired(); });
    }

private:
    struct Entry {
        std::weak_ptr<const Source> Original;
        Copy OnDevice;
    };

    std::unordered_map<const Source*, Entry> _entries;
};

} // namespace greenhold
