#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/Stage.h"
#include "engine/render/ViewBuilder.h"

namespace greenhold {

// Shows a model at its object. The public fields are this renderer's own and cost no extra draw.
class Renderer : public Visual {
public:
    void Show(ViewBuilder& view) override;
    // Empty without a model.
    Bounds WorldBox() const;

    // The material that is shared with others; null is plain paint. Setting one drops the renderer's own.
    Material* SharedMaterial() const { return _material; }
    void SetSharedMaterial(Material* material);
    // A copy made at the first call, for parameters that only this renderer has.
    Material& OwnMaterial();

    // Weights run from 0 to 100.
    float GetMorphWeight(int index) const;
    void SetMorphWeight(int index, float weight);
    // Null shows the model at rest. A poser takes itself off before it goes.
    void SetPoser(Poser* poser) { _poser = poser; }

    greenhold::Model* Model = nullptr;
    // Multiplies the model's colours; an alpha below 1 makes it see-through.
    Colour Tint{1, 1, 1, 1};
    Colour Emission{0, 0, 0, 1};
    // Covers the model as far as its alpha says, for a hit or a highlight.
    Colour Flash{1, 1, 1, 0};
    // Nothing is shown above this height over the object, so that a building can rise.
    std::optional<float> CutHeight;
    ShadowKind Shadow = ShadowKind::Cast;
    std::optional<Detail> ForcedDetail;

private:
    friend class MergedScenery;

    Material* _material = nullptr;
    std::unique_ptr<Material> _ownMaterial;
    std::vector<float> _morphWeights;
    Poser* _poser = nullptr;
    bool _merged = false;

    DESCRIBE(Renderer, (Visual), Model, Tint, Emission, Flash, CutHeight, Shadow, ForcedDetail, _material,
             _morphWeights);
};

// Draws the plain renderers at and below its object as one mesh: for a ruin or a heap of props that never changes.
// They are taken as they stand at its start; the whole may still be moved, hidden and shown.
class MergedScenery : public Visual {
public:
    void Show(ViewBuilder& view) override;

private:
    struct Piece {
        const Model* Shape;
        Mat4 Placing;
        Colour Tint;
    };

    void OnStart() override;
    std::shared_ptr<const Mesh> Merge(Detail detail) const;

    std::vector<Piece> _pieces;
    Bounds _box;
    std::map<Detail, std::shared_ptr<const Mesh>> _meshes;

    DESCRIBE(MergedScenery, (Visual));
};

} // namespace greenhold
