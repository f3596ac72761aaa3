#include "engine/terrain/Scatter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Model.h"
#include "engine/render/Noise.h"
#include "engine/scene/Object.h"
#include "engine/terrain/Terrain.h"

namespace greenhold {
namespace {

constexpr float ClusterSize = 16;
constexpr float PatchSize = 11;
constexpr float BankWidth = 1.3f;
// The plateau is level, and free of the rim's rocks, from this far out.
constexpr float PlateauStart = 7;
// A thing grows to its full size over this much depth of its own kind of land.
constexpr float GrowthDepth = 1.5f;
constexpr float MostTries = 1e5f;

enum Purpose { OffsetX, OffsetZ, Kind, Turn, Size, Shade };

} // namespace

REGISTER(Scatter);

void Scatter::Validate() const {
    if (_models.empty() || std::ranges::count(_models, nullptr) > 0) throw Error("there must be models to scatter");
    const float across = 2 * _within.y / _spacing;
    if (!(_spacing >= 0.1f && across * across < MostTries)) throw Error("the spacing is too small for the area");
}

void Scatter::CheckContent() const {
    Land();
}

const Landform& Scatter::Land() const {
    Terrain* terrain = Owner().GetInParents<Terrain>();
    if (!terrain) throw Error("'{}' has no terrain to scatter over", Owner().Path());
    return terrain->Land();
}

void Scatter::Show(ViewBuilder& view) {
    if (!std::exchange(_isLaidOut, true)) {
        _zone == ScatterZone::Rim ? LineRim(Land()) : Strew(Land());
    }
    for (const auto& [key, cluster] : _clusters) {
        if (!view.Reaches(cluster.Box, _shadow)) continue;
        for (const Item& item : cluster.Items) {
            Showing showing{.Placing = item.Placing, .Shadow = _shadow};
            if (_soil != Soil::Any) {
                const float depth = view.GreenDepth(item.Placing.World[3]) * (_soil == Soil::Green ? 1.f : -1.f);
                const float growth = InverseLerp(GrowthDepth / 2, GrowthDepth * 1.5f, depth);
                if (growth == 0) continue;
                showing.Placing.World = glm::scale(item.Placing.World, Vec3(growth));
            }
            view.Add(*item.Shape, showing);
        }
    }
}

void Scatter::Strew(const Landform& land) {
    const Vec2 centre(Owner().Position().x, Owner().Position().z);
    const int reach = CeilToInt(_within.y / _spacing);
    int number = 0;
    for (int row = -reach; row < reach; ++row) {
        for (int column = -reach; column < reach; ++column, ++number) {
            const Vec2 jitter(Chance(number, OffsetX), Chance(number, OffsetZ));
            const Vec2 offset = (Vec2(column, row) + 0.1f + jitter * 0.8f) * _spacing;
            const float distance = glm::length(offset);
            const Vec2 place = centre + offset;
            if (distance < _within.x || distance > _within.y || !Suits(land, place)) continue;
            Put(number, {place.x, land.HeightAt(place), place.y});
        }
    }
}

bool Scatter::Suits(const Landform& land, Vec2 place) const {
    if (SmoothNoise(_seed, place / PatchSize) > _cover) return false;
    if (_zone == ScatterZone::Plateau) return land.FromFloor(place) > PlateauStart + _margin;
    const float fromWater = land.FromWater(place);
    const bool rightlyWet =
        _zone == ScatterZone::Bank ? fromWater > -0.2f && fromWater < BankWidth : fromWater > BankWidth + _margin;
    return rightlyWet && land.FromFloor(place) < -_margin && land.FromPath(place) > _margin;
}

void Scatter::LineRim(const Landform& land) {
    const std::vector<Vec2>& rim = land.Rim();
    float along = 0;
    int number = 0;
    for (std::size_t i = 1; i < rim.size(); ++i) {
        const Vec2 way = Normalized(rim[i] - rim[i - 1]);
        const float length = glm::distance(rim[i], rim[i - 1]);
        for (; along < length; along += _spacing, ++number) {
            const float outwards = _margin + Chance(number, OffsetX) - 0.5f;
            const Vec2 place = rim[i - 1] + way * along + Vec2(way.y, -way.x) * outwards;
            if (SmoothNoise(_seed, place / PatchSize) <= _cover) Put(number, {place.x, 0, place.y});
        }
        along -= length;
    }
}

void Scatter::Put(int number, Vec3 position) {
    const Model* model = _models[FloorToInt(Chance(number, Kind) * static_cast<float>(_models.size()))];
    const Vec3 scale = _stretch * Lerp(_size.x, _size.y, Chance(number, Size));
    const float shade = Lerp(0.92f, 1.f, Chance(number, Shade));
    const Instance placing{.World = Compose(position, AngleAxis(360 * Chance(number, Turn), Axis::Up), scale),
                           .Tint = Pack(_tint.Shaded(shade))};
    Cluster& cluster = _clusters[{FloorToInt(position.x / ClusterSize), FloorToInt(position.z / ClusterSize)}];
    cluster.Box.Include(model->Box().Transformed(placing.World));
    cluster.Items.push_back({model, placing});
}

float Scatter::Chance(int number, int purpose) const {
    return Hash(_seed, number, purpose);
}

} // namespace greenhold
