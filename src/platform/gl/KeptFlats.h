#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Graphics.h"

namespace greenhold {

// A view of flats as it was last drawn, and where the next differs from it. The interface changes little from one
// frame to the next (a pointer that turns, a count that ticks), so a picture of it need only be drawn again there.
// Places are the device's pixels of a picture of the screen's size, top row first, as a corner and a far corner.
class KeptFlats {
public:
    using Pixels = glm::ivec4;

    struct Changes {
        // Nothing is as it was: a first view, another camera, or triangles come or gone.
        bool Whole = false;
        // Otherwise where the two differ, as a few rectangles; none when nothing does.
        std::vector<Pixels> Stale;
    };

    // Tells a picture's content from what it was: its version, or for a target how often it has been drawn.
    using ContentOf = std::function<std::uint64_t(const std::shared_ptr<const Texture>&)>;

    // Where the view's flats differ from those kept, which they then replace.
    Changes Take(const View& view, glm::ivec2 size, const ContentOf& contentOf);
    // Nothing is kept: the next view is whole news.
    void Forget() { _runs.clear(); }

    // Those of the flats kept that may touch the area, in their order.
    DrawList Within(Pixels area) const;
    // Where the flats kept may touch anything, in rectangles of whole tiles.
    std::vector<Pixels> Covered() const;

private:
    Mat4 _worldToClip{0};
    glm::ivec2 _size{0};
    std::vector<FlatVertex> _vertices;
    std::vector<std::uint32_t> _indices;
    std::vector<DrawList::Run> _runs;
    // Of each run's picture.
    std::vector<std::uint64_t> _contents;
    // The pixels that each triangle may touch, in the order of the indices.
    std::vector<Pixels> _reach;
};

} // namespace greenhold
