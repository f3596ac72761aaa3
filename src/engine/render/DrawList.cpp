/*
 * Packs coloured triangles into shared arrays, split into runs by draw state. A call extends the
 * last run or opens a new one, so the order of adding is kept.
 */
#include "engine/render/DrawList.h"

namespace greenhold {

PackedColour Pack(Colour colour) {
    // The half rounds to nearest: 0.5 gives 127.5, then 128. Clamping first keeps the cast in
    // range.
    const auto channel = [](float value) { return static_cast<std::uint8_t>(Clamp01(value) * 255 + 0.5f); };
    return {channel(colour.R), channel(colour.G), channel(colour.B), channel(colour.A)};
}

void DrawList::AddTriangles(const DrawState& state, std::span<const FlatVertex> vertices,
                            std::span<const std::uint32_t> indices) {
    if (indices.empty()) return;
    const bool adds = state.Blend == BlendMode::Additive;
    DrawState shared = state;
    if (adds) shared.Blend = BlendMode::Alpha;
    if (_runs.empty() || _runs.back().State != shared) {
        _runs.push_back({std::move(shared), static_cast<std::uint32_t>(_indices.size())});
    }
    const auto first = static_cast<std::uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    // Blending was folded away in the run's state, so each vertex has to carry it.
    for (auto vertex = _vertices.begin() + first; vertex != _vertices.end(); ++vertex) vertex->Adds = adds ? 255 : 0;
    // With 4 vertices already held, a given index 2 is stored as 6.
    for (const std::uint32_t index : indices) _indices.push_back(first + index);
    _runs.back().IndexCount += indices.size();
}

void DrawList::AddQuad(const DrawState& state, const std::array<FlatVertex, 4>& corners) {
    static constexpr std::array<std::uint32_t, 6> QuadIndices{0, 1, 2, 0, 2, 3};
    AddTriangles(state, corners, QuadIndices);
}

} // namespace greenhold
