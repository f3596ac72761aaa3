#include "platform/Display.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <malloc.h>

#include <stdexcept>

#include "engine/base/Global.h"
#include "engine/render/Stage.h"
#include "engine/render/Texture.h"
#include "platform/gl/GlGraphics.h"

namespace greenhold {
namespace {

constexpr float WidestAspect = 3.f / 4;
constexpr float NarrowestAspect = 9.f / 21;
constexpr glm::ivec2 SmallestWindow{180, 320};
constexpr glm::ivec2 DefaultSize{540, 960};

[[noreturn]] void Fail(std::string_view what) {
    throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
}

glm::ivec2 TallestWindow() {
    // Leaves room for the title bar, which the usable bounds do not count.
    constexpr int TitleBar = 48;
    SDL_Rect desktop{};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) return DefaultSize;
    const int height = std::max(desktop.h - TitleBar, SmallestWindow.y);
    return {height * DefaultSize.x / DefaultSize.y, height};
}

// Keeps SDL's video running.
struct Video {
    explicit Video(Display::Mode mode) {
        const bool offscreen = mode == Display::Mode::Offscreen;
        if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("there is no display to draw on");
        // Left to itself, SDL falls back on drivers that show nothing.
        const std::string_view driver = SDL_GetCurrentVideoDriver();
        if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("there is no display to open a window on");
        }
    }
    Video(const Video&) = delete;
    ~Video() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

// Large blocks (pictures, the device's copies of them and of meshes, canvases) are mapped apart and go back to the
// system when freed. Left to itself, the allocator raises that threshold to the largest block freed so far; from then
// on such blocks come from the heap, whose free pages between live blocks are never given back, and a drawn session
// grew by tens of megabytes an hour with no more in use.
void MapLargeBlocksApart() {
    constexpr int Threshold = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, Threshold);
}

} // namespace

struct Display::Surface {
    Surface(Mode mode, std::optional<glm::ivec2> wantedSize) : IsShown(mode == Mode::Window), Running(mode) {
        MapLargeBlocksApart();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        const glm::ivec2 size = wantedSize.value_or(IsShown ? TallestWindow() : DefaultSize);
        const Uint32 flags = IsShown ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_HIDDEN;
        Window.reset(SDL_CreateWindow("Greenhold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                      SDL_WINDOW_OPENGL | flags));
        if (!Window) Fail("cannot open a window with OpenGL");
        Context.reset(SDL_GL_CreateContext(Window.get()));
        if (!Context) Fail("OpenGL ES 3.0 is not available");
        if (!IsShown) return;
        SDL_SetWindowMinimumSize(Window.get(), SmallestWindow.x, SmallestWindow.y);
        SDL_GL_SetSwapInterval(1);
    }

    glm::ivec2 PixelSize() const {
        glm::ivec2 size;
        SDL_GL_GetDrawableSize(Window.get(), &size.x, &size.y);
        return glm::max(size, 1);
    }

    bool IsShown;
    Video Running;
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> Window{nullptr, SDL_DestroyWindow};
    std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> Context{nullptr, SDL_GL_DeleteContext};
};

Display::Display(Mode mode, std::optional<glm::ivec2> size, float sceneScale)
    : _surface(std::make_unique<Surface>(mode, size)), _graphics(std::make_unique<GlGraphics>(sceneScale)) {}

Display::~Display() = default;

glm::ivec4 Display::ScreenArea() const {
    const Vec2 window = _surface->PixelSize();
    if (!_surface->IsShown) return {0, 0, window};
    const Vec2 largest(window.y * WidestAspect, window.x / NarrowestAspect);
    const Vec2 size = glm::ceil(glm::min(window, largest));
    return {(window - size) / 2.f, size};
}

Vec2 Display::ScreenSize() const {
    const glm::ivec4 area = ScreenArea();
    return {area.z, area.w};
}

Vec2 Display::ToScreen(Vec2 windowPoint) const {
    glm::ivec2 points;
    SDL_GetWindowSize(_surface->Window.get(), &points.x, &points.y);
    const Vec2 pixels = _surface->PixelSize();
    const Vec2 fromTopLeft = windowPoint * pixels / Vec2(glm::max(points, 1));
    return Vec2(fromTopLeft.x, pixels.y - fromTopLeft.y) - Vec2(ScreenArea());
}

DrawStats Display::Draw() {
    _graphics->BeginFrame(ScreenSize());
    Global<Stage>().Draw(*_graphics);
    const DrawStats stats = _graphics->EndFrame();
    if (_surface->IsShown) {
        _graphics->Present(ScreenArea());
        SDL_GL_SwapWindow(_surface->Window.get());
    } else {
        // With no swap to wait for, a frame's time would leave out the drawing.
        glFinish();
    }
    return stats;
}

std::shared_ptr<Texture> Display::Capture() const {
    return _graphics->Capture();
}

DeviceHoldings Display::Holdings() const {
    return _graphics->Holdings();
}

void Display::SavePng(const std::filesystem::path& file) const {
    WritePng(*Capture(), file);
}

void WritePng(const Texture& picture, const std::filesystem::path& file) {
    // SDL only reads the pixels, but has no way to say so.
    auto* pixels = const_cast<std::uint8_t*>(picture.Pixels().data());
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, picture.Width(), picture.Height(), 32, picture.Width() * 4,
                                           SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) Fail(fmt::format("cannot write {}", file.string()));
}

} // namespace greenhold
