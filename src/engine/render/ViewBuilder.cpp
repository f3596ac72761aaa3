#include "engine/render/ViewBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Global.h"
#include "engine/render/Model.h"
#include "engine/render/StillSolids.h"
#include "engine/render/Texture.h"

namespace greenhold {
namespace {

// Detail follows how many metres fit the height of the view where a thing stands.
constexpr float FineBelow = 5;
constexpr float CoarseAbove = 27;
// From this far on a figure stands at most an eighth of the view's height, and the shade that falls on its finer form
// looks the same taken at its corners.
constexpr float FigureSunByVertexAbove = 14;
// More characters in view than this are a crowd: coarse, and with blob shadows.
constexpr std::size_t CrowdSize = 36;

constexpr float ShadowDistance = 95;
// Shadows reach this many times as far as the middle of the view lies, so that a close view gets a finer map.
constexpr float ShadowReachOfFocus = 3;
constexpr float ShortestShadowReach = 16;
// Shadows are fitted to what lies between these heights.
constexpr float LowestReceiver = -2;
constexpr float HighestCaster = 30;
constexpr Colour BlobColour{0.12f, 0.13f, 0.3f, 0.42f};

// Shared by all views of a run.
struct Stock {
    Stock() {
        constexpr int Size = 32;
        Blob = std::make_shared<Texture>(Size, Size);
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                const float radius = glm::length((Vec2(x, y) + 0.5f) * (2.f / Size) - 1.f);
                Blob->Write(x, y, 1, 1, Pack({1, 1, 1, 1 - glm::smoothstep(0.55f, 0.97f, radius)}));
            }
        }
    }

    Material Plain;
    std::shared_ptr<Texture> Blob;
};

// The sun's view of everything the camera sees above the ground.
Mat4 FitShadows(const Mat4& worldToClip, Vec3 lightDirection) {
    const Mat4 clipToWorld = glm::inverse(worldToClip);
    const Mat4 worldToSun = glm::mat4_cast(glm::inverse(LookRotation(lightDirection)));
    const auto unproject = [&](Vec2 corner, float depth) {
        const Vec4 point = clipToWorld * Vec4(corner, depth, 1);
        return Vec3(point) / point.w;
    };
    // Where the middle of the view meets the ground; a view that does not look down has its focus far off.
    const Vec3 middleNear = unproject({0, 0}, -1);
    const Vec3 middleWay = Normalized(unproject({0, 0}, 1) - middleNear);
    const float focus = middleWay.y < -0.01f && middleNear.y > 0 ? -middleNear.y / middleWay.y : ShadowDistance;
    const float reach = std::clamp(focus * ShadowReachOfFocus, ShortestShadowReach, ShadowDistance);
    Bounds seen;
    for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
        const Vec3 near = unproject(corner, -1);
        const Vec3 far = unproject(corner, 1);
        const Ray edge{near, Normalized(far - near)};
        float length = std::min(Distance(near, far), reach);
        if (edge.Direction.y < 0 && near.y > LowestReceiver) {
            length = std::min(length, (LowestReceiver - near.y) / edge.Direction.y);
        }
        // Nothing stands in the nearest stretch of a view from above, and leaving it out sharpens the rest; what the
        // view is about, halfway to its focus and beyond, always stays in.
        const float nearest = std::min(length * 0.3f, focus * 0.5f);
        for (const float along : {nearest, length}) seen.Include(Vec3(worldToSun * Vec4(edge.At(along), 1)));
    }
    // The size moves in steps, the depths by a quarter of the size and the place in whole texels, so that shadows keep
    // still while the camera moves, and that what the sun's view holds may be kept, moved by whole texels.
    const float widest = std::max({seen.Size().x, seen.Size().y, 1.f}) * 1.08f;
    const float size = std::exp2(std::ceil(std::log2(widest) * 4) / 4);
    const float texel = size / View::ShadowMapSize;
    const float step = size / 4;
    const float nearest = std::floor((seen.Min.z - HighestCaster) / step) * step;
    // As deep as a view of this size reaches, whatever step it is at, so that the depths keep while the camera moves; a
    // view deeper than it is wide takes what it needs.
    const float deepest = std::max(size + HighestCaster + 1 + step, seen.Max.z + 1 - nearest);
    Mat4 worldToShadow =
        glm::orthoLH_NO(-size / 2, size / 2, -size / 2, size / 2, nearest, nearest + std::ceil(deepest / step) * step) *
        worldToSun;
    // The place is added last, so that the rest of the matrix is the same to the bit wherever it lies.
    const Vec2 middle = glm::floor(Vec2(seen.Centre()) / texel);
    worldToShadow[3] -= Vec4(middle * (2.f / View::ShadowMapSize), 0, 0);
    return worldToShadow;
}

float OpacityOf(const Showing& showing) {
    return static_cast<float>(showing.Placing.Tint[3]) / 255;
}

} // namespace

ViewBuilder::ViewBuilder(View view, const Mat4& worldToEye, const Mat4& projection)
    : _view(std::move(view)),
      _frustum(projection * worldToEye),
      _spread(1 / projection[1][1]),
      _forward(Normalized(Vec3(worldToEye[0][2], worldToEye[1][2], worldToEye[2][2]))) {
    _view.WorldToClip = projection * worldToEye;
    _view.Eye = glm::inverse(worldToEye)[3];
    _view.Light.Direction = Normalized(_view.Light.Direction);
    _view.WorldToShadow = FitShadows(_view.WorldToClip, _view.Light.Direction);
}

bool ViewBuilder::Reaches(const Bounds& box, ShadowKind shadow) const {
    return _frustum.Touches(box) || (shadow == ShadowKind::Cast && ShadowShows(box));
}

bool ViewBuilder::ShadowShows(const Bounds& box) const {
    if (box.IsEmpty()) return false;
    const Vec3 light = _view.Light.Direction;
    const Vec3 fall = light * (std::max(box.Max.y, box.Size().y) / std::max(-light.y, 0.2f));
    Bounds swept = box;
    swept.Include(Bounds{box.Min + Vec3(fall.x, 0, fall.z), box.Max + Vec3(fall.x, 0, fall.z)});
    swept.Min.y = std::min(swept.Min.y, 0.f);
    return _frustum.Touches(swept);
}

float ViewBuilder::ViewHeightAt(Vec3 point) const {
    return 2 * _spread * (_view.WorldToClip * Vec4(point, 1)).w;
}

Detail ViewBuilder::DetailAt(Vec3 point) const {
    if (_forcedDetail) return *_forcedDetail;
    const float viewHeight = ViewHeightAt(point);
    if (viewHeight > CoarseAbove) return Detail::Coarse;
    return viewHeight > 0 && viewHeight < FineBelow ? Detail::Fine : Detail::Normal;
}

float ViewBuilder::GreenDepth(Vec3 point) const {
    float depth = -FloatMax;
    for (const Vec3& disc : _view.GreenDiscs) {
        depth = std::max(depth, disc.z - glm::distance(Vec2(disc), Vec2(point.x, point.z)));
    }
    return depth;
}

void ViewBuilder::Add(const Model& model, const Showing& showing) {
    Bounds box = model.Box().Transformed(showing.Placing.World);
    if (showing.Pose && !box.IsEmpty()) {
        box = Bounds::Around(box.Centre(), box.Size() + 2 * View::PoseReach * box.Size().y);
    }
    if (!Reaches(box, showing.Shadow)) return;
    // Their detail has to wait until it is known how many they are.
    if (showing.Pose && !showing.ForcedDetail) return _characters.push_back({&model, showing, box});
    Place(model.MeshAt(showing.ForcedDetail.value_or(DetailAt(box.Centre())), showing.MorphWeights), showing, box);
}

void ViewBuilder::Add(const std::shared_ptr<const Mesh>& mesh, const Showing& showing) {
    const Bounds box = mesh->Box.Transformed(showing.Placing.World);
    if (Reaches(box, showing.Shadow)) Place(mesh, showing, box);
}

void ViewBuilder::Place(const std::shared_ptr<const Mesh>& mesh, const Showing& showing, const Bounds& box,
                        const std::shared_ptr<const Mesh>& caster, bool small) {
    if (mesh->Indices.empty() || OpacityOf(showing) == 0) return;
    Instance instance = showing.Placing;
    MeshBatch kind{.Shape = mesh, .Surface = showing.Surface ? showing.Surface : &Global<Stock>().Plain};
    kind.Blend = kind.Surface->EffectiveBlend();
    if (kind.Blend == BlendMode::Opaque && OpacityOf(showing) < 1) kind.Blend = BlendMode::Alpha;
    kind.Cut = instance.CutHeight < box.Max.y || kind.Surface->Parameters.GetFloat(parameter::Cutout) > 0;
    kind.Mirrored = glm::determinant(glm::mat3(instance.World)) < 0;
    kind.SunByVertex = small;
    if (showing.Pose) {
        const std::span<const Mat4> pose = showing.Pose->Skinning();
        kind.Posed = !pose.empty();
        instance.FirstBone = _view.Bones.size();
        _view.Bones.insert(_view.Bones.end(), pose.begin(), pose.end());
    }

    if (showing.Shadow == ShadowKind::Cast && kind.Blend == BlendMode::Opaque) {
        MeshBatch casting = kind;
        if (caster && !caster->Indices.empty()) casting.Shape = caster;
        // Depth is all that the sun's view takes of a surface that is not cut, so such casters of a mesh share a draw.
        if (!kind.Cut) casting.Surface = &Global<Stock>().Plain;
        Gather(_view.ShadowCasters, _casters, casting, instance);
    }
    if (!_frustum.Touches(box)) return;
    if (showing.Shadow == ShadowKind::Blob) {
        AddBlobShadow(mesh->Box.Transformed(instance.World), instance.World[3].y, OpacityOf(showing));
    }
    if (kind.Blend == BlendMode::Opaque) return Gather(_view.Solids, _solids, kind, instance);
    _translucents.push_back({std::move(kind), instance, Distance(_view.Eye, box.Centre())});
}

void ViewBuilder::Gather(std::vector<MeshBatch>& batches, BatchIndex& index, const MeshBatch& kind,
                         const Instance& instance) {
    const auto [entry, isNew] = index.try_emplace(
        {kind.Shape.get(), kind.Surface, kind.Posed, kind.Cut, kind.Mirrored, kind.SunByVertex}, batches.size());
    if (isNew) batches.push_back(kind);
    batches[entry->second].Instances.push_back(instance);
}

void ViewBuilder::AddBlobShadow(const Bounds& box, float groundHeight, float opacity) {
    constexpr float Lift = 0.03f;
    const float radius = (box.Size().x + box.Size().z) * 0.3f;
    Vec3 centre = box.Centre() + _view.Light.Direction * (radius * 0.6f);
    centre.y = groundHeight + Lift;
    const PackedColour colour = Pack(BlobColour.WithAlpha(BlobColour.A * opacity));
    // The blob is clear outside the circle that its square holds, so an octagon about that circle draws the same with a
    // sixth fewer pixels, and there are many of them under a crowd.
    constexpr float Cut = 0.41421356f;
    constexpr std::array<Vec2, 8> Rim{Vec2(-Cut, -1), Vec2(Cut, -1), Vec2(1, -Cut), Vec2(1, Cut),
                                      Vec2(Cut, 1),   Vec2(-Cut, 1), Vec2(-1, Cut), Vec2(-1, -Cut)};
    std::array<FlatVertex, Rim.size()> corners;
    for (std::size_t i = 0; i < Rim.size(); ++i) {
        corners[i] = {centre + Vec3(Rim[i].x, 0, Rim[i].y) * radius, (Rim[i] + 1.f) / 2.f, colour};
    }
    constexpr std::array<std::uint32_t, 18> Fan{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 7};
    _view.BlobShadows.AddTriangles({.Image = Global<Stock>().Blob, .DepthTest = true}, corners, Fan);
}

View ViewBuilder::Finish(StillSolids* still) {
    const bool crowded = _characters.size() > CrowdSize;
    for (auto& [model, showing, box] : _characters) {
        if (crowded && showing.Shadow == ShadowKind::Cast) showing.Shadow = ShadowKind::Blob;
        const Detail detail = crowded ? Detail::Coarse : DetailAt(box.Centre());
        // A figure's shadow is a small soft patch, which its coarse form casts as well as its finest. A coarse figure
        // is small on the screen, and the shade that falls on it looks the same taken at its corners.
        Place(model->MeshAt(detail, showing.MorphWeights), showing, box,
              showing.Shadow == ShadowKind::Cast ? model->MeshAt(Detail::Coarse, showing.MorphWeights) : nullptr,
              detail == Detail::Coarse || ViewHeightAt(box.Centre()) > FigureSunByVertexAbove);
    }
    if (still) still->Gather(_view.Solids);
    // Nearer batches first, so that what they hide fails the depth test before it is shaded; the ground's pixels are
    // the dearest, so it is drawn once all that hides it is there.
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(_view.Solids.size());
    for (std::size_t i = 0; i < _view.Solids.size(); ++i) {
        const MeshBatch& batch = _view.Solids[i];
        float nearest = FloatMax;
        if (batch.Surface->Shader != Shading::Ground) {
            // The depth of the nearest instance's centre, less the reach of its mesh about it: close enough to order
            // by. Things side by side keep the order they came in, so that where two touch the same one shows whichever
            // way the camera moves.
            const Vec3 centre = batch.Shape->Box.Centre();
            const float reach = glm::length(batch.Shape->Box.Size()) / 2;
            for (const Instance& instance : batch.Instances) {
                const float depth = glm::dot(Vec3(instance.World * Vec4(centre, 1)) - _view.Eye, _forward);
                nearest = std::min(nearest, depth - reach * glm::length(Vec3(instance.World[1])));
            }
        }
        order.emplace_back(nearest, i);
    }
    std::ranges::stable_sort(order, std::less(), &std::pair<float, std::size_t>::first);
    std::vector<MeshBatch> solids;
    solids.reserve(order.size());
    for (const auto& [nearest, i] : order) solids.push_back(std::move(_view.Solids[i]));
    _view.Solids = std::move(solids);

    std::ranges::stable_sort(_translucents, std::greater(), &Translucent::Distance);
    BatchIndex latest;
    for (const auto& [kind, instance, distance] : _translucents) {
        // Only neighbours in the order may share a draw.
        Gather(_view.Translucents, latest, kind, instance);
        std::erase_if(latest, [&](const auto& entry) { return entry.second + 1 < _view.Translucents.size(); });
    }
    return std::move(_view);
}

} // namespace greenhold
