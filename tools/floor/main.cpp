#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <algorithm>

#include "platform/Display.h"
#include "platform/gl/Floor.h"

using namespace greenhold;

// Prints the median frame of the least that this device takes to draw so many lit, shadowed triangles, to set a
// scene's drawn frame against.
int main(int argc, char** argv) {
    int triangles = 0;
    int frames = 120;
    std::vector<int> size{540, 960};
    std::filesystem::path shot;
    CLI::App app("Times the least frame that draws so many lit, shadowed triangles.");
    app.add_option("--triangles", triangles, "As the game counts them, the shadow map's too")
        ->required()
        ->check(CLI::Range(36, 10'000'000));
    app.add_option("--size", size, "WxH")->delimiter('x')->expected(2)->check(CLI::Range(16, 4096));
    app.add_option("--frames", frames, "How many to time; the first tenth only warms up")
        ->check(CLI::Range(10, 100'000));
    app.add_option("--shot", shot, "A PNG of the last frame");
    CLI11_PARSE(app, argc, argv);
    try {
        const glm::ivec2 pixels(size[0], size[1]);
        const Display display(Display::Mode::Offscreen, pixels);
        FloorFrames drawn = DrawFloor(pixels, triangles, frames);
        std::vector<double> timed(drawn.Milliseconds.begin() + frames / 10, drawn.Milliseconds.end());
        std::ranges::nth_element(timed, timed.begin() + timed.size() / 2);
        fmt::print(R"({{"triangles": {}, "floor_ms_p50": {:.2f}}})"
                   "\n",
                   triangles, timed[timed.size() / 2]);
        if (!shot.empty()) WritePng(*drawn.LastPicture, shot);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
