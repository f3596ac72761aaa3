/*
 * Has DrawFloor draw the asked number of triangles offscreen, then prints the medians of its two
 * lists of times as one line of JSON on standard output. Errors go to standard error with exit
 * code 1, which keeps the JSON apart from them.
 */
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
    // The delimiter splits 540x960 into the two numbers that `size` must hold.
    app.add_option("--size", size, "WxH")->delimiter('x')->expected(2)->check(CLI::Range(16, 4096));
    app.add_option("--frames", frames, "How many to draw; the first tenth is not timed")
        ->check(CLI::Range(10, 100'000));
    app.add_option("--shot", shot, "A PNG of the last frame");
    CLI11_PARSE(app, argc, argv);
    try {
        const glm::ivec2 pixels(size[0], size[1]);
        // Nothing below names the display, but it is made before DrawFloor and outlives the last
        // picture.
        const Display display(Display::Mode::Offscreen, pixels);
        const FloorFrames drawn = DrawFloor(pixels, triangles, frames);
        // The first tenth only warms up.
        const auto median = [&](const std::vector<double>& times) {
            // Works on a copy, as nth_element reorders what it is given. With 120 frames, 12 are
            // dropped and 108 stay, and the element at index 54 is taken: the upper of the two
            // middle ones, not their mean.
            std::vector<double> timed(times.begin() + frames / 10, times.end());
            std::ranges::nth_element(timed, timed.begin() + timed.size() / 2);
            return timed[timed.size() / 2];
        };
        // Doubled braces print as single ones.
        fmt::print(R"({{"triangles": {}, "floor_ms_p50": {:.2f}, "floor_work_ms_p50": {:.2f}}})"
                   "\n",
                   triangles, median(drawn.Milliseconds), median(drawn.WorkMilliseconds));
        if (!shot.empty()) WritePng(*drawn.LastPicture, shot);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
