#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Graphics.h"

namespace greenhold {

// Draws together the solids that keep still: a plain instance that the screen's views showed in the same place in the
// frame before, at whatever detail, is merged with the others of its material in its stretch of ground into one mesh in
// world space, kept for as long as that stretch shows the same ones. What moves, glows, flashes, is cut or is textured
// keeps a batch of its own, as does what is posed or small. The merged mesh draws as its parts would.
class StillSolids {
public:
    // The side of a stretch of ground, in metres: a town's few dozen buildings take a handful of draws.
    static constexpr float CellSize = 32;

    // Once a frame, before its views are made.
    void NextFrame();
    // Takes what keeps still out of the batches and puts the merged batches in its place.
    void Gather(std::vector<MeshBatch>& solids);

private:
    struct Merged {
        std::shared_ptr<const Mesh> Shape;
        // The meshes it was made of, held so that no other takes their place in the prints.
        std::vector<std::shared_ptr<const Mesh>> Parts;
        int LastUsed = 0;
    };

    std::unordered_set<std::uint64_t> _seenBefore;
    std::unordered_set<std::uint64_t> _seenNow;
    // By the print of what each holds.
    std::unordered_map<std::uint64_t, Merged> _merged;
    int _frame = 0;
};

} // namespace greenhold
