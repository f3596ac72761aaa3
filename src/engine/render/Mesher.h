#pragma once

#include <span>

#include "engine/render/Mesh.h"

namespace greenhold {

class Model;

// Merges a model's shapes into one mesh. The same arguments always give the same mesh.
// `morphs` holds a share, 0..1, for each of the model's morphs; those it leaves out are 0.
Mesh MakeMesh(const Model& model, Detail detail, std::span<const float> morphs);

} // namespace greenhold
