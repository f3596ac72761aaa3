#include "platform/Display.h"

#include <SDL.h>
#include <fmt/format.h>
#include <png.h>
#include <zlib.h>

#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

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
// A fixed threshold also fixes the one for giving back the free top of the heap, at the threshold's size; but the
// software renderer takes and frees some megabytes of working memory in every frame, which then went back to the system
// at each free and was faulted in again the next frame. Up to this much is kept at the top instead.
void TuneTheAllocator() {
    constexpr int LargeBlock = 128 * 1024;
    constexpr int KeptTop = 16 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlock);
    mallopt(M_TRIM_THRESHOLD, KeptTop);
}

} // namespace

struct Display::Surface {
    Surface(Mode mode, std::optional<glm::ivec2> wantedSize) : IsShown(mode == Mode::Window), Running(mode) {
        TuneTheAllocator();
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
    const Stage::Frame frame = Global<Stage>().MakeFrame();
    ShowDrawn();
    _graphics->BeginFrame(ScreenSize(), frame.Views);
    Stage::Draw(frame, *_graphics);
    const DrawStats stats = _graphics->EndFrame();
    if (_surface->IsShown) _graphics->Present(ScreenArea());
    glFlush();
    _drawnUnshown = true;
    return stats;
}

void Display::ShowDrawn() {
    if (!std::exchange(_drawnUnshown, false)) return;
    if (_surface->IsShown) {
        SDL_GL_SwapWindow(_surface->Window.get());
    } else {
        // With no swap to wait for, a frame's time would leave out the drawing.
        glFinish();
    }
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

namespace {

// Screenshots are written by the hundred in a test run and looked at now and then, so their files are made fast rather
// than smallest: each row is predicted from its neighbours and what is left is run-length coded. That takes about a
// quarter of the time of the usual coding (every filter tried, zlib's default level), for files of much the same size.
// False, with libpng's complaint, when the file could not be written.
bool WritePngFile(const Texture& picture, bool opaque, std::FILE* file, std::string& complaint) {
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, &complaint,
        [](png_structp failing, png_const_charp message) {
            *static_cast<std::string*>(png_get_error_ptr(failing)) = message;
            png_longjmp(failing, 1);
        },
        nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        complaint = "out of memory";
        return false;
    }
    // Nothing from here on owns what a jump back would skip.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    // An opaque picture leaves out its alpha, a quarter of the bytes to code.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    const std::uint8_t* row = picture.Pixels().data();
    const std::size_t rowBytes = std::size_t{4} * picture.Width();
    for (int y = 0; y < picture.Height(); ++y, row += rowBytes) png_write_row(png, row);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void WritePng(const Texture& picture, const std::filesystem::path& file) {
    const std::span<const std::uint8_t> pixels = picture.Pixels();
    bool opaque = true;
    for (std::size_t alpha = 3; alpha < pixels.size() && opaque; alpha += 4) opaque = pixels[alpha] == 255;
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (!stream) throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), std::strerror(errno)));
    std::string complaint;
    bool written = WritePngFile(picture, opaque, stream, complaint);
    if (std::fclose(stream) != 0 && written) {
        written = false;
        complaint = std::strerror(errno);
    }
    if (written) return;
    // A picture cut short would only mislead whoever opens it.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
    throw std::runtime_error(fmt::format("cannot write {}: {}", file.string(), complaint));
}

} // namespace greenhold
