#pragma once

#include <memory>
#include <vector>

#include "engine/base/Math.h"

namespace greenhold {

class Texture;

// What a frame costs at the least on this device: a ground under a field of boxes, the boxes cast into a shadow map
// and every face lit by the sun with one shadow read, into a canvas of four samples a pixel that is resolved as the
// game's screen is. Triangles count as the game counts them, those cast into the shadow map too.
struct FloorFrames {
    // Each frame's, its drawing waited for.
    std::vector<double> Milliseconds;
    // The time that all the program's threads ran in each frame, the renderer's own too.
    std::vector<double> WorkMilliseconds;
    std::shared_ptr<Texture> LastPicture;
};

// Needs a current context.
FloorFrames DrawFloor(glm::ivec2 size, int triangles, int frames);

} // namespace greenhold
