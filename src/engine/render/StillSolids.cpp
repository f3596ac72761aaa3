#include "engine/render/StillSolids.h"

#include <algorithm>
#include <bit>
#include <map>
#include <span>
#include <tuple>

namespace greenhold {
namespace {

bool IsMergeable(const MeshBatch& batch) {
    const Material& surface = *batch.Surface;
    // A textured surface is laid out in the model's own space, which a merged mesh no longer has.
    return !batch.Posed && !batch.Cut && !batch.SunByVertex && batch.Blend == BlendMode::Opaque &&
           !surface.Parameters.FindTexture(parameter::BaseMap);
}

// What the shader adds over the paint has no place in a mesh's colours.
bool IsPlain(const Instance& instance) {
    return instance.Emission[0] == 0 && instance.Emission[1] == 0 && instance.Emission[2] == 0 &&
           instance.Flash[3] == 0;
}

// Where and how a thing is shown, whatever its detail: one that keeps its place and only changes its detail keeps
// still.
std::uint64_t PlaceOf(const MeshBatch& batch, const Instance& instance) {
    Print print;
    print.Mix(std::bit_cast<std::uintptr_t>(batch.Surface));
    print.Mix(instance.World);
    print.Mix(std::bit_cast<std::uint32_t>(instance.Tint));
    return print.Value();
}

struct Part {
    std::uint64_t Print;
    const MeshBatch* Batch;
    const Instance* Placing;
    // Where it lies in the batches.
    std::size_t BatchIndex;
    std::size_t InstanceIndex;
};

// The parts in world space, as the programs place each instance; the lit one also turns and tints it, where the
// ground's and the water's take their facings as they are.
std::shared_ptr<const Mesh> Merge(std::span<const Part> parts) {
    Mesh merged;
    const Shading shading = parts.front().Batch->Surface->Shader;
    const bool turnsFacings = shading == Shading::Lit || shading == Shading::Unlit;
    for (const auto& [print, batch, placing, batchIndex, instanceIndex] : parts) {
        const Mesh& mesh = *batch->Shape;
        const Mat4& world = placing->World;
        const glm::mat3 axes(world);
        const Vec3 squaredScale = glm::max(
            Vec3(glm::dot(axes[0], axes[0]), glm::dot(axes[1], axes[1]), glm::dot(axes[2], axes[2])), Vec3(1e-8f));
        const auto firstVertex = static_cast<std::uint32_t>(merged.Vertices.size());
        for (Vertex vertex : mesh.Vertices) {
            vertex.Position = world * Vec4(vertex.Position, 1);
            if (turnsFacings) vertex.Normal = Normalized(axes * (vertex.Normal / squaredScale));
            for (std::size_t i = 0; i < vertex.Rgba.size(); ++i) {
                vertex.Rgba[i] = static_cast<std::uint8_t>((vertex.Rgba[i] * placing->Tint[i] + 127) / 255);
            }
            merged.Vertices.push_back(vertex);
        }
        for (const std::uint32_t index : mesh.Indices) merged.Indices.push_back(firstVertex + index);
        // A mirrored part would be inside out.
        if (glm::determinant(axes) < 0) std::reverse(merged.Indices.end() - mesh.Indices.size(), merged.Indices.end());
        merged.Box.Include(mesh.Box.Transformed(world));
    }
    return Shared(std::move(merged));
}

} // namespace

void StillSolids::NextFrame() {
    _seenBefore = std::exchange(_seenNow, {});
    ++_frame;
    std::erase_if(_merged, [&](const auto& entry) { return entry.second.LastUsed < _frame - 1; });
}

void StillSolids::Gather(std::vector<MeshBatch>& solids) {
    // By material and stretch of ground, in an order that does not depend on where things lie in memory.
    std::map<std::tuple<const Material*, int, int>, std::vector<Part>> cells;
    for (std::size_t i = 0; i < solids.size(); ++i) {
        const MeshBatch& batch = solids[i];
        if (!IsMergeable(batch)) continue;
        for (std::size_t j = 0; j < batch.Instances.size(); ++j) {
            const Instance& instance = batch.Instances[j];
            const std::uint64_t place = PlaceOf(batch, instance);
            _seenNow.insert(place);
            if (!IsPlain(instance) || !_seenBefore.contains(place)) continue;
            Print print;
            print.Mix(place);
            print.Mix(std::bit_cast<std::uintptr_t>(batch.Shape.get()));
            const glm::ivec2 cell(glm::floor(Vec2(instance.World[3].x, instance.World[3].z) / CellSize));
            cells[{batch.Surface, cell.x, cell.y}].push_back({print.Value(), &batch, &instance, i, j});
        }
    }

    std::vector<MeshBatch> merged;
    std::vector<std::vector<bool>> taken(solids.size());
    for (auto& [key, parts] : cells) {
        // One batch's instances already share a draw.
        if (std::ranges::all_of(parts, [&](const Part& part) { return part.Batch == parts[0].Batch; })) continue;
        std::ranges::sort(parts, {}, &Part::Print);
        Print print;
        for (const Part& part : parts) print.Mix(part.Print);
        auto [entry, isNew] = _merged.try_emplace(print.Value());
        if (isNew) {
            entry->second.Shape = Merge(parts);
            for (const Part& part : parts) entry->second.Parts.push_back(part.Batch->Shape);
        }
        entry->second.LastUsed = _frame;
        merged.push_back({.Shape = entry->second.Shape, .Surface = std::get<0>(key), .Instances = {Instance{}}});
        for (const Part& part : parts) {
            std::vector<bool>& ofBatch = taken[part.BatchIndex];
            ofBatch.resize(solids[part.BatchIndex].Instances.size());
            ofBatch[part.InstanceIndex] = true;
        }
    }
    if (merged.empty()) return;

    for (std::size_t i = 0; i < solids.size(); ++i) {
        if (taken[i].empty()) continue;
        std::vector<Instance>& instances = solids[i].Instances;
        std::size_t kept = 0;
        for (std::size_t j = 0; j < instances.size(); ++j) {
            if (!taken[i][j]) instances[kept++] = instances[j];
        }
        instances.resize(kept);
    }
    std::erase_if(solids, [](const MeshBatch& batch) { return batch.Instances.empty(); });
    std::ranges::move(merged, std::back_inserter(solids));
}

} // namespace greenhold
