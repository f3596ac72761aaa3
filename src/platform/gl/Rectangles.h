#pragma once

#include "engine/base/Math.h"

namespace greenhold {

// Rectangles of texels or pixels, as a corner and the corner beyond the far one.
inline bool IsEmpty(glm::ivec4 rect) {
    return rect.x >= rect.z || rect.y >= rect.w;
}

inline bool Overlap(glm::ivec4 a, glm::ivec4 b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

inline glm::ivec4 Union(glm::ivec4 a, glm::ivec4 b) {
    return {glm::min(glm::ivec2(a), glm::ivec2(b)), glm::max(glm::ivec2(a.z, a.w), glm::ivec2(b.z, b.w))};
}

} // namespace greenhold
