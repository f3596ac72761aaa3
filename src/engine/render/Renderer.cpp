/*
 * Puts models into a view, one by one or merged. A `Renderer` adds its model with its own placing,
 * colours, material and pose. `MergedScenery` collects the plain renderers below it at its start
 * and marks them, after which their own `Show` adds nothing; it then bakes their models into one
 * mesh per detail, made when first needed. Pieces are placed relative to its object, so moving
 * that object moves the whole.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Model.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(Renderer);
REGISTER(MergedScenery);

void Renderer::Show(ViewBuilder& view) {
    if (!Model || _merged) return;
    const Mat4 world = Owner().WorldMatrix();
    // The cut is written as a height over the object but handed on as one in the world: an object
    // at height 2 with a cut of 1.5 is cut at 3.5.
    view.Add(*Model, {.Placing = {.World = world,
                                  .Tint = Pack(Tint),
                                  .Emission = Pack(Emission),
                                  .Flash = Pack(Flash),
                                  .CutHeight = CutHeight ? world[3].y + *CutHeight : Instance::Uncut},
                      .Surface = _ownMaterial ? _ownMaterial.get() : _material,
                      .Shadow = Shadow,
                      .ForcedDetail = ForcedDetail,
                      .Pose = _poser,
                      .MorphWeights = _morphWeights});
}

// Transforms the rest box, so a pose or morph that reaches beyond it is not counted.
Bounds Renderer::WorldBox() const {
    return Model ? Model->Box().Transformed(Owner().WorldMatrix()) : Bounds();
}

void Renderer::SetSharedMaterial(Material* material) {
    _material = material;
    // `Show` prefers the own material, which would hide the new one if it stayed.
    _ownMaterial.reset();
}

Material& Renderer::OwnMaterial() {
    if (_ownMaterial) return *_ownMaterial;
    // Later changes to the shared material do not reach this copy. Without a shared one it starts
    // from the defaults.
    _ownMaterial = std::make_unique<Material>();
    if (_material) {
        _ownMaterial->Shader = _material->Shader;
        _ownMaterial->Blend = _material->Blend;
        _ownMaterial->Parameters = _material->Parameters;
    }
    return *_ownMaterial;
}

float Renderer::GetMorphWeight(int index) const {
    return index >= 0 && index < std::ssize(_morphWeights) ? _morphWeights[index] : 0;
}

void Renderer::SetMorphWeight(int index, float weight) {
    if (index < 0) throw Error("there is no morph {}", index);
    // The gap is filled with zeros: setting index 3 on an empty list makes four weights. A list
    // that is not empty, even of zeros, keeps the renderer out of `MergedScenery`.
    if (index >= std::ssize(_morphWeights)) _morphWeights.resize(index + 1);
    _morphWeights[index] = weight;
}

void MergedScenery::OnStart() {
    const Mat4 worldToLocal = glm::inverse(Owner().WorldMatrix());
    for (Renderer* renderer : Owner().GetAllInChildren<Renderer>()) {
        const bool isPlain = !renderer->_material && !renderer->_poser && renderer->_morphWeights.empty();
        // The exchange must stay last: it marks a renderer just when the other tests let it
        // through, and it skips one that another `MergedScenery` has already taken.
        if (!renderer->Model || !isPlain || std::exchange(renderer->_merged, true)) continue;
        _pieces.push_back({renderer->Model, worldToLocal * renderer->Owner().WorldMatrix(), renderer->Tint});
    }
}

void MergedScenery::Show(ViewBuilder& view) {
    // Left until the first `Show`, since reading a model's box may build its mesh.
    if (_box.IsEmpty()) {
        for (const Piece& piece : _pieces) _box.Include(piece.Shape->Box().Transformed(piece.Placing));
    }
    const Mat4 world = Owner().WorldMatrix();
    const Bounds box = _box.Transformed(world);
    // Tested before merging, so scenery that no view has reached yet costs no merged mesh.
    if (!view.Reaches(box, ShadowKind::Cast)) return;
    const Detail detail = view.DetailAt(box.Centre());
    if (!_meshes.contains(detail)) _meshes[detail] = Merge(detail);
    view.Add(_meshes[detail], {.Placing = {.World = world}});
}

std::shared_ptr<const Mesh> MergedScenery::Merge(Detail detail) const {
    Mesh merged;
    // `Show` has to fill the box before it calls this.
    merged.Box = _box;
    for (const auto& [model, placing, tint] : _pieces) {
        const std::shared_ptr<const Mesh> mesh = model->MeshAt(detail);
        const auto firstVertex = static_cast<std::uint32_t>(merged.Vertices.size());
        // Normals need the inverse transpose to stay upright on unevenly scaled pieces. Stretched
        // to (2, 1, 1), a normal along (1, 1, 0) turns to (0.5, 1, 0) before it is normalized.
        const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(placing)));
        const PackedColour factor = Pack(tint);
        for (Vertex vertex : mesh->Vertices) {
            vertex.Position = placing * Vec4(vertex.Position, 1);
            vertex.Normal = Normalized(turn * vertex.Normal);
            // Multiplies bytes as shares of 255: 200 under a factor of 128 gives 100, and a factor
            // of 255 changes nothing.
            for (std::size_t i = 0; i < factor.size(); ++i) vertex.Rgba[i] = vertex.Rgba[i] * factor[i] / 255;
            merged.Vertices.push_back(vertex);
        }
        // A piece's indices count from its own first vertex: after 24 merged vertices, its 0
        // becomes 24.
        for (const std::uint32_t index : mesh->Indices) merged.Indices.push_back(firstVertex + index);
        // A mirrored piece would be inside out.
        if (glm::determinant(turn) < 0) std::reverse(merged.Indices.end() - mesh->Indices.size(), merged.Indices.end());
    }
    return Shared(std::move(merged));
}

} // namespace greenhold
