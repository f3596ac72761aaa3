/*
 * Times a fixed test scene, frame by frame, by the clock and by processor time. `Build` makes one
 * mesh with the boxes first and the ground after them. Each frame draws the front part of its
 * indices into a shadow map, then all of them into a multisampled canvas that reads that map, and
 * resolves the canvas into a texture. Both passes use programs made from one source and share one
 * vertex layout. The picture is read back once, after the last frame.
 */
#include "platform/gl/Floor.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "platform/gl/GlResources.h"

namespace greenhold {
namespace {

constexpr int FloorSamples = 4;
constexpr float GroundReach = 120;
constexpr float FieldReach = 16;
// The floor's own, which it has kept since it was first measured, whatever the game's map is.
constexpr int FloorShadowMapSize = 2048;
// The software renderer fills pixels only once it is handed what it has been given, as the game's drawing knows: a
// frame drawn in parts of this many triangles, each handed over, is its quickest.
constexpr int FloorTrianglesAPart = 2000;

// Draws that many of the bound indices, part by part.
void DrawInParts(std::size_t indices) {
    // Steps by whole triangles, 6000 indices at a time, so 13000 indices would go as 6000, 6000
    // and 1000.
    for (std::size_t first = 0; first < indices; first += 3 * FloorTrianglesAPart) {
        const std::size_t count = std::min<std::size_t>(3 * FloorTrianglesAPart, indices - first);
        // With an index buffer bound, the last argument is an offset into it in bytes, not a
        // pointer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        glFlush();
    }
}

// The vertex half works out each corner's colour both in shadow and in full sun, and the pixel
// half only blends the two by one shadow read. The point looked up is moved 0.05 along the normal
// so that a face does not shadow itself. The sun's view is orthographic, so no division by w is
// needed before -1 to 1 is mapped to 0 to 1. The sun's direction is written here and again in
// `worldToShadow`; change both together.
const std::string_view Plain = R"glsl(
precision highp float;
precision highp sampler2DShadow;
uniform mat4 worldToView;
uniform mat4 worldToShadow;
#ifdef VERTEX
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
out vec3 shaded;
out vec3 sunny;
out vec3 shadowPoint;
void main() {
#ifdef DEPTH_ONLY
    gl_Position = worldToShadow * vec4(position, 1.0);
#else
    gl_Position = worldToView * vec4(position, 1.0);
    vec3 paint = vec3(0.8, 0.7, 0.55);
    shaded = paint * mix(vec3(0.35, 0.3, 0.3), vec3(0.55, 0.6, 0.7), normal.y * 0.5 + 0.5);
    sunny = shaded + 0.5 * paint * max(dot(normal, normalize(vec3(0.4, 0.8, -0.3))), 0.0);
    shadowPoint = (worldToShadow * vec4(position + normal * 0.05, 1.0)).xyz * 0.5 + 0.5;
#endif
}
#else
in vec3 shaded;
in vec3 sunny;
in vec3 shadowPoint;
out vec4 result;
uniform sampler2DShadow shadowMap;
void main() {
#ifndef DEPTH_ONLY
    result = vec4(mix(shaded, sunny, texture(shadowMap, shadowPoint)), 1.0);
#endif
}
#endif
)glsl";

struct Corner {
    Vec3 Position;
    Vec3 Normal;
};

struct Shapes {
    std::vector<Corner> Corners;
    std::vector<std::uint32_t> Indices;
    // How many indices, from the first, belong to the boxes, which alone cast shadows.
    std::size_t CasterIndices = 0;

    void Quad(Vec3 origin, Vec3 across, Vec3 up) {
        const Vec3 normal = glm::normalize(glm::cross(up, across));
        // Taken before the corners are added, as the indices count from it.
        const auto first = static_cast<std::uint32_t>(Corners.size());
        for (const Vec3& corner : {origin, origin + across, origin + across + up, origin + up}) {
            Corners.push_back({corner, normal});
        }
        Indices.insert(Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }

    // Opposite faces take the same two edges in swapped order, which turns the normal round so
    // that each points outwards. Corners are not shared between faces, since each needs its face's
    // normal: 24 to a box.
    void Box(Vec3 low, float side) {
        const Vec3 x(side, 0, 0);
        const Vec3 y(0, side, 0);
        const Vec3 z(0, 0, side);
        Quad(low, x, y);
        Quad(low + z, y, x);
        Quad(low, y, z);
        Quad(low + x, z, y);
        Quad(low + y, x, z);
        Quad(low, z, x);
    }
};

// A third of the count is the ground, a third the boxes, and their casting the last third.
Shapes Build(int triangles) {
    Shapes shapes;
    // For 36000 triangles this gives 12000 / 12 = 1000 boxes in rows of 32, spaced 1 apart with
    // sides of 0.5. At least one box is kept, so that the spacing never divides by zero.
    const int boxes = std::max(triangles / 3 / 12, 1);
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(boxes))));
    const float spacing = 2 * FieldReach / static_cast<float>(perRow);
    for (int box = 0; box < boxes; ++box) {
        const Vec2 at = Vec2(box % perRow, box / perRow) * spacing - FieldReach;
        shapes.Box({at.x, 0, at.y}, spacing * 0.5f);
    }
    // Has to be noted after the last box and before the first ground quad, or the shadow pass
    // would draw the wrong share.
    shapes.CasterIndices = shapes.Indices.size();
    // Two triangles a cell, rounded down to a square: 36000 gives 77 by 77 cells, 11858 triangles.
    // With 12000 for the boxes, drawn twice, a frame comes to 35858.
    const int cells = std::max(static_cast<int>(std::sqrt(static_cast<float>(triangles / 3) / 2)), 1);
    const float cell = 2 * GroundReach / static_cast<float>(cells);
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            shapes.Quad({column * cell - GroundReach, 0, row * cell - GroundReach}, {cell, 0, 0}, {0, 0, cell});
        }
    }
    return shapes;
}

// Sums the processor time of all the process's threads, so a frame's share can exceed the time
// that passed: four threads busy for 5 ms count as 20. Only the difference between two readings is
// of use.
double WorkMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::string SourceOf(bool depthOnly) {
    return depthOnly ? std::string("#define DEPTH_ONLY\n").append(Plain) : std::string(Plain);
}

} // namespace

// Sets up everything once, outside the timed loop. It does not put back the GL state it changes,
// so whoever draws next must set their own.
FloorFrames DrawFloor(glm::ivec2 size, int triangles, int frames) {
    const Shapes shapes = Build(triangles);
    GlVertexArray layout;
    GlBuffer corners;
    GlBuffer indices;
    glBindVertexArray(layout);
    glBindBuffer(GL_ARRAY_BUFFER, corners);
    glBufferData(GL_ARRAY_BUFFER, std::span(shapes.Corners).size_bytes(), shapes.Corners.data(), GL_STATIC_DRAW);
    // The vertex array records this binding, so it has to be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, std::span(shapes.Indices).size_bytes(), shapes.Indices.data(),
                 GL_STATIC_DRAW);
    SetAttribute(0, 3, GL_FLOAT, false, sizeof(Corner), offsetof(Corner, Position));
    SetAttribute(1, 3, GL_FLOAT, false, sizeof(Corner), offsetof(Corner, Normal));

    GlImage shadowMap;
    GlFramebuffer shadowFramebuffer;
    glActiveTexture(GL_TEXTURE0 + unit::ShadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, FloorShadowMapSize, FloorShadowMapSize);
    SetSampling(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE);
    // A `sampler2DShadow` needs this mode: a read then returns how far the point passes the depth
    // comparison, from 0 to 1, rather than the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    GlImage resolved;
    // Moves to another unit first, as binding on the shadow map's unit would push the map out of
    // it.
    glActiveTexture(GL_TEXTURE0 + unit::Image);
    glBindTexture(GL_TEXTURE_2D, resolved);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
    const GlCanvas canvas(size, FloorSamples);

    const Mat4 view = glm::lookAt(Vec3(0, 26, -30), Vec3(0, 0, 0), Vec3(0, 1, 0));
    // Top row first, as the game draws its screen.
    const Mat4 worldToView = glm::scale(Mat4(1), {1, -1, 1}) *
                             glm::perspective(glm::radians(45.f), float(size.x) / float(size.y), 0.5f, 300.f) * view;
    // Reaches 24 to each side, enough for the corners of the field on the ground, which lie about
    // 22.6 from its centre.
    const Mat4 worldToShadow =
        glm::ortho(-FieldReach * 1.5f, FieldReach * 1.5f, -FieldReach * 1.5f, FieldReach * 1.5f, -60.f, 60.f) *
        glm::lookAt(Vec3(0), -Vec3(0.4f, 0.8f, -0.3f), Vec3(0, 1, 0));
    const GlProgram casting(SourceOf(true));
    const GlProgram lit(SourceOf(false));
    for (const GlProgram* program : {&casting, &lit}) {
        program->Use();
        GLint name = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &name);
        // The casting program does not use this matrix, so its location may be -1, which GL
        // silently ignores.
        glUniformMatrix4fv(glGetUniformLocation(name, "worldToView"), 1, GL_FALSE, &worldToView[0][0]);
        glUniformMatrix4fv(glGetUniformLocation(name, "worldToShadow"), 1, GL_FALSE, &worldToShadow[0][0]);
    }

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Clearing depth obeys this mask too; were it off, neither pass would start from an empty
    // depth buffer.
    glDepthMask(GL_TRUE);
    FloorFrames drawn;
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        const double workedBefore = WorkMilliseconds();
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, FloorShadowMapSize, FloorShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        casting.Use();
        glFrontFace(GL_CCW);
        DrawInParts(shapes.CasterIndices);

        canvas.Bind();
        glClearColor(0.6f, 0.7f, 0.8f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lit.Use();
        // The picture's rows are turned over, and so is the winding.
        glFrontFace(GL_CW);
        DrawInParts(shapes.Indices.size());
        canvas.ResolveInto(resolved);
        // GL only queues its commands, so without this wait both readings below would leave out
        // drawing still to be done.
        glFinish();
        drawn.WorkMilliseconds.push_back(WorkMilliseconds() - workedBefore);
        drawn.Milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // Starting from a `std::size_t` keeps the product from overflowing an int on large sizes.
    std::vector<std::uint8_t> pixels(std::size_t{4} * size.x * size.y);
    // Nothing is bound for reading here: this relies on the framebuffer left bound by the last
    // frame, so bind no other in between.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    drawn.LastPicture = std::make_shared<Texture>(size.x, size.y);
    drawn.LastPicture->Write(0, 0, size.x, size.y, pixels);
    return drawn;
}

} // namespace greenhold
