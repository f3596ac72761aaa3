/*
 * Wraps OpenGL ES 3.0 objects so that shaders, meshes, pictures and canvases reach the device in
 * the form the drawing code expects. Work goes through OpenGL's current bindings, so a function
 * acts on what was bound just before it and several leave their own object bound. A texture gets
 * its storage at construction but its pixels at the first bind, and later binds send rows again
 * when the version differs. A canvas with samples has to be resolved into a texture before its
 * picture can be read. Shader and canvas failures are thrown as runtime errors.
 */
#include "platform/gl/GlResources.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cstddef>
#include <stdexcept>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace greenhold {
namespace {

using InfoLog = std::array<char, 2048>;

// Scales colours by their alpha, so that filtering between texels does not bleed the colour of
// transparent ones. Expects four bytes a pixel and leaves alpha as it is. Adding 127 rounds to the
// nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100.
std::vector<std::uint8_t> Premultiplied(std::span<const std::uint8_t> pixels) {
    std::vector<std::uint8_t> result(pixels.begin(), pixels.end());
    for (std::size_t pixel = 0; pixel < result.size(); pixel += 4) {
        for (std::size_t channel = pixel; channel < pixel + 3; ++channel) {
            result[channel] = (result[channel] * result[pixel + 3] + 127) / 255;
        }
    }
    return result;
}

// Ten bits a colour: devices round what they blend from eight-bit texels back to eight bits.
std::vector<std::uint32_t> Widened(std::span<const std::uint8_t> pixels) {
    // The top two bits are a full alpha; the source's own alpha is dropped. Red takes the lowest
    // ten bits, as GL_UNSIGNED_INT_2_10_10_10_REV lays them out. A green of 128 becomes 128 * 1023
    // / 255 = 513, shifted up by ten.
    std::vector<std::uint32_t> result(pixels.size() / 4, 3u << 30);
    for (std::size_t pixel = 0; pixel < result.size(); ++pixel) {
        for (int channel = 0; channel < 3; ++channel) {
            result[pixel] |= pixels[4 * pixel + channel] * 1023u / 255 << 10 * channel;
        }
    }
    return result;
}

} // namespace

// Records into the bound vertex array and reads from the buffer bound to GL_ARRAY_BUFFER at this
// call, so both must be bound first. The last argument is a byte offset into that buffer, passed
// as a pointer because the interface asks for one.
void SetAttribute(GLuint location, int count, GLenum type, bool normalised, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, normalised, static_cast<GLsizei>(stride),
                          std::bit_cast<const void*>(offset));
}

void SetSampling(GLint minify, GLint magnify, GLint wrap) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GlProgram::GlProgram(std::string_view source) : _name(glCreateProgram()) {
    // Both stages compile from one source, which tells them apart by VERTEX. The version must be
    // the first line, so the source cannot bring its own.
    Attach(GL_VERTEX_SHADER, fmt::format("#version 300 es\n#define VERTEX\n{}", source));
    Attach(GL_FRAGMENT_SHADER, fmt::format("#version 300 es\n{}", source));
    glLinkProgram(_name);
    GLint linked = 0;
    glGetProgramiv(_name, GL_LINK_STATUS, &linked);
    if (!linked) {
        InfoLog log{};
        glGetProgramInfoLog(_name, log.size(), nullptr, log.data());
        throw std::runtime_error(fmt::format("a shader does not link: {}", log.data()));
    }
    FindUniforms();
}

GlProgram::~GlProgram() {
    glDeleteProgram(_name);
}

void GlProgram::Use() const {
    glUseProgram(_name);
}

// Gives -1 for a name that is not among the parameters found at linking; OpenGL ignores a uniform
// set at -1.
GLint GlProgram::LocationOf(std::string_view name) const {
    const auto found = std::ranges::find(_parameters, name, &Parameter::Name);
    return found == _parameters.end() ? -1 : found->Location;
}

void GlProgram::Attach(GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // The length is passed because a string view need not end in a null.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    glAttachShader(_name, shader);
    // It lives on for as long as it is attached.
    glDeleteShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return;
    InfoLog log{};
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    throw std::runtime_error(fmt::format("a shader does not compile: {}", log.data()));
}

void GlProgram::FindUniforms() {
    // glUniform1i sets the program in use. Units are fixed here once, since a program keeps its
    // uniforms; a sampler the shader lacks has location -1 and is skipped.
    Use();
    glUniform1i(glGetUniformLocation(_name, "image"), unit::Image);
    glUniform1i(glGetUniformLocation(_name, "shadowMap"), unit::ShadowMap);
    glUniform1i(glGetUniformLocation(_name, "noise"), unit::Noise);
    glUniform1i(glGetUniformLocation(_name, "bones"), unit::Bones);
    glUniform1i(glGetUniformLocation(_name, "sceneDepths"), unit::SceneDepths);

    GLint count = 0;
    glGetProgramiv(_name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 64> name{};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_name, index, name.size(), nullptr, &size, &type, name.data());
        // Names starting with an underscore are the ones `LocationOf` can find; the rest are set
        // by other means.
        if (name[0] != '_') continue;
        _parameters.push_back({name.data(), glGetUniformLocation(_name, name.data()), type == GL_SAMPLER_2D});
    }
}

GlMesh::GlMesh(const Mesh& mesh) {
    // Bound first, because the vertex array remembers the index buffer and the attributes set
    // below.
    glBindVertexArray(Layout);
    glBindBuffer(GL_ARRAY_BUFFER, Vertices);
    glBufferData(GL_ARRAY_BUFFER, std::span(mesh.Vertices).size_bytes(), mesh.Vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, Indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(mesh.Indices).size_bytes(), mesh.Indices.data(), GL_STATIC_DRAW);
    SetAttribute(attribute::Position, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, Position));
    SetAttribute(attribute::Normal, 3, GL_FLOAT, false, sizeof(Vertex), offsetof(Vertex, Normal));
    SetAttribute(attribute::Rgba, 4, GL_UNSIGNED_BYTE, true, sizeof(Vertex), offsetof(Vertex, Rgba));
    // Both bytes are fed as one attribute of two components, so they must be neighbours.
    // Unnormalised, a bone of 7 arrives as 7.0.
    static_assert(offsetof(Vertex, Glow) == offsetof(Vertex, Bone) + 1);
    SetAttribute(attribute::BoneAndGlow, 2, GL_UNSIGNED_BYTE, false, sizeof(Vertex), offsetof(Vertex, Bone));
}

GlTexture::GlTexture(const Texture& texture) {
    const bool mipmapped = texture.SamplingMode() == Texture::Sampling::Mipmapped;
    const bool isField = texture.SamplingMode() == Texture::Sampling::Field;
    const auto longestSide = static_cast<unsigned>(std::max(texture.Width(), texture.Height()));
    glBindTexture(GL_TEXTURE_2D, _image);
    // A full chain halves the longest side down to one texel: 300 needs bit_width(300) = 9 levels.
    // The storage's size and format are fixed from here on; `Bind` fills it.
    glTexStorage2D(GL_TEXTURE_2D, mipmapped ? std::bit_width(longestSide) : 1, isField ? GL_RGB10_A2 : GL_RGBA8,
                   texture.Width(), texture.Height());
    SetSampling(mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_LINEAR, isField ? GL_REPEAT : GL_CLAMP_TO_EDGE);
}

// Binds to whichever unit is active, then uploads if the version differs from the one last sent.
void GlTexture::Bind(const Texture& texture) {
    glBindTexture(GL_TEXTURE_2D, _image);
    if (_version == texture.Version()) return;
    // The exchange stores the new version and hands over the old one, so the rows asked for are
    // those changed since the last upload.
    const auto [first, rows] = texture.RowsChangedSince(std::exchange(_version, texture.Version()));
    const std::size_t rowBytes = std::size_t{4} * texture.Width();
    if (texture.SamplingMode() == Texture::Sampling::Field) {
        return glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA,
                               GL_UNSIGNED_INT_2_10_10_10_REV, Widened(texture.Pixels()).data());
    }
    // A target is transparent until something is drawn into it.
    const std::vector<std::uint8_t> pixels =
        texture.IsTarget() ? std::vector<std::uint8_t>(rows * rowBytes)
                           : Premultiplied(texture.Pixels().subspan(first * rowBytes, rows * rowBytes));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, texture.Width(), rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The smaller levels are made from the first, so they must be made again after it changes.
    if (texture.SamplingMode() == Texture::Sampling::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
}

// Replaces an earlier fence, so `Wait` waits for the latest. The flush sends the fence to the
// device; `Wait` does not flush, and could otherwise wait for something never submitted.
void GlFence::Set() {
    glDeleteSync(_sync);
    _sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

void GlFence::Wait() {
    if (!_sync) return;
    glClientWaitSync(_sync, 0, GL_TIMEOUT_IGNORED);
    // Cleared so that a second wait returns at once.
    glDeleteSync(std::exchange(_sync, nullptr));
}

// Zero samples gives plain storage of one sample a pixel. Leaves the canvas bound, but does not
// set the viewport as `Bind` does.
GlCanvas::GlCanvas(glm::ivec2 size, int samples) : _size(size), _samples(samples) {
    glBindFramebuffer(GL_FRAMEBUFFER, _sampled);
    const auto attach = [&](GLuint buffer, GLenum format, GLenum place) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, place, GL_RENDERBUFFER, buffer);
    };
    attach(_colour, GL_RGBA8, GL_COLOR_ATTACHMENT0);
    attach(_depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error(fmt::format("the graphics device cannot draw a picture of {}x{}", size.x, size.y));
    }
}

void GlCanvas::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, _sampled);
    glViewport(0, 0, _size.x, _size.y);
}

// Copies the picture, and the depths too unless `depths` is 0, which detaches any earlier depth
// texture. The rectangles match and the filter is nearest because resolving samples and copying
// depths demand it; the depth texture must share the canvas's 24-bit format.
void GlCanvas::ResolveInto(GLuint texture, GLuint depths) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _sampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolved);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depths, 0);
    const GLbitfield copied = GL_COLOR_BUFFER_BIT | (depths ? GL_DEPTH_BUFFER_BIT : 0);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, _size.x, _size.y, copied, GL_NEAREST);
    // Leaves the resolved picture as the one read, ready for another canvas's `Fill`.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _resolved);
}

// Stretches the colours of the framebuffer bound for reading, `readSize` large, over this whole
// canvas: 640x360 onto 1280x720 doubles each way. OpenGL ES 3.0 refuses to blit into a
// multisampled target, so this canvas needs zero samples. `Bind` then replaces the read binding
// too, so another fill must bind its source again.
void GlCanvas::Fill(glm::ivec2 readSize) const {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _sampled);
    glBlitFramebuffer(0, 0, readSize.x, readSize.y, 0, 0, _size.x, _size.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    Bind();
}

// With samples, this reads the texture last given to `ResolveInto`, which must therefore come
// first.
void GlCanvas::BindForReading() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _samples > 0 ? _resolved : _sampled);
}

} // namespace greenhold
