#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/render/Graphics.h"

namespace greenhold {

class GlGraphics;

// A window, or a picture that is never shown, and the graphics device that draws into it.
// Owned by the program; it holds nothing of a run, so it may be made late and outlive a restart.
class Display {
public:
    enum class Mode { Window, Offscreen };

    // Without a size, a window is as tall as fits the desktop. Throws when there is no display or no OpenGL ES 3.0.
    // The 3D view is drawn at `sceneScale` of the screen's size each way and enlarged; the interface at full size.
    Display(Mode mode, std::optional<glm::ivec2> size, float sceneScale = 1);
    ~Display();

    // The game's area in pixels: the whole window, less the bars of one that is too wide or too tall.
    Vec2 ScreenSize() const;
    // From a point of a mouse event to screen pixels.
    Vec2 ToScreen(Vec2 windowPoint) const;

    // Draws the current run's stage: makes the frame, shows the one before, and gives the device the new one, which
    // it draws while the next is simulated and made.
    DrawStats Draw();
    // Waits for the frame that the last `Draw` gave the device, and shows it.
    void ShowDrawn();
    // What the last `Draw` drew, as `Texture::Pixels` lays it out.
    std::shared_ptr<Texture> Capture() const;
    void SavePng(const std::filesystem::path& file) const;
    DeviceHoldings Holdings() const;

private:
    struct Surface;

    // Where the screen lies in the window's pixels: corner, then size.
    glm::ivec4 ScreenArea() const;

    std::unique_ptr<Surface> _surface;
    std::unique_ptr<GlGraphics> _graphics;
    bool _drawnUnshown = false;
};

// Throws when the file cannot be written.
void WritePng(const Texture& picture, const std::filesystem::path& file);

} // namespace greenhold
