/*
 * Places models over a terrain without making objects for them. On showing, the floor, bank and
 * plateau zones fill the clusters that come into view, with one try per lattice square, while the
 * rim zone walks the whole rim at once. Both end in Put, which adds an item and widens the
 * cluster's box, and filled clusters are kept. Random draws are hashes of the seed, a spot's
 * number and a purpose, so the order in which clusters come into view does not matter.
 */
#include "engine/terrain/Scatter.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Model.h"
#include "engine/render/Noise.h"
#include "engine/render/Renderer.h"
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
constexpr float LeastSpacing = 0.5f;
constexpr float GreatestReach = 600;
// Must exceed the columns that one scatter spans, or two spots would share a number and with it
// their draws. A reach of 600 to both sides at a spacing of 0.5 makes about 2400 columns, well
// below 8192.
constexpr int LatticeWidth = 1 << 13;
// How far a thing or its shadow may reach out of its cluster.
constexpr float Overhang = 12;

// What each of a spot's draws decides.
struct Purpose {
    // The values feed the hash, so a new purpose belongs at the end: reordering would lay out
    // existing scatters differently.
    enum : int { OffsetX, OffsetZ, Kind, Turn, Size, Shade };
};

} // namespace

REGISTER(Scatter);

void Scatter::Validate() const {
    if (_models.empty() || std::ranges::count(_models, nullptr) > 0) throw Error("there must be models to scatter");
    // Written as a negated test so that NaN is refused too.
    if (!(_spacing >= LeastSpacing)) throw Error("the spacing must be at least {}", LeastSpacing);
    if (!(_within.y <= GreatestReach)) throw Error("a scatter reaches at most {}", GreatestReach);
}

void Scatter::CheckContent() const {
    Ground();
}

Terrain& Scatter::Ground() const {
    Terrain* terrain = Owner().GetInParents<Terrain>();
    if (!terrain) throw Error("'{}' has no terrain to scatter over", Owner().Path());
    return *terrain;
}

void Scatter::Show(ViewBuilder& view) {
    if (_zone != ScatterZone::Rim) {
        StrewWhatComesIntoView(view);
    } else if (_clusters.empty()) {
        LineRim();
    }
    for (const auto& [key, cluster] : _clusters) {
        if (!view.Reaches(cluster.Box, _shadow)) continue;
        for (const Item& item : cluster.Items) {
            Showing showing{.Placing = item.Placing, .Shadow = _shadow};
            if (_soil != Soil::Any) {
                // Negated for dry soil, so that a positive depth means the thing's own kind of
                // land. Growth then runs from 0.75 to 2.25, and at 1.5 a thing has half its size.
                const float depth = view.GreenDepth(item.Placing.World[3]) * (_soil == Soil::Green ? 1.f : -1.f);
                const float growth = InverseLerp(GrowthDepth / 2, GrowthDepth * 1.5f, depth);
                if (growth == 0) continue;
                showing.Placing.World = glm::scale(item.Placing.World, Vec3(growth));
            }
            view.Add(*item.Shape, showing);
        }
    }
}

void Scatter::StrewWhatComesIntoView(const ViewBuilder& view) {
    const Vec3 centre = Owner().Position();
    const glm::ivec3 first = glm::floor((centre - _within.y) / ClusterSize);
    const glm::ivec3 last = glm::floor((centre + _within.y) / ClusterSize);
    for (int z = first.z; z <= last.z; ++z) {
        for (int x = first.x; x <= last.x; ++x) {
            const Vec3 corner = Vec3(x, 0, z) * ClusterSize;
            const Vec3 overhang(Overhang, 0, Overhang);
            if (!view.Reaches({corner - overhang, corner + ClusterSize + overhang}, ShadowKind::None)) continue;
            // The entry stays even if nothing could be placed, so a cluster is strewn once.
            if (const auto [entry, isNew] = _clusters.try_emplace({x, z}); isNew) Strew(entry->second, {x, z});
        }
    }
}

void Scatter::Strew(Cluster& cluster, glm::ivec2 key) const {
    const Landform& land = Ground().Land();
    const std::vector<Renderer*> props = Ground().Owner().GetAllInChildren<Renderer>();
    const Vec2 centre(Owner().Position().x, Owner().Position().z);
    // Each square of the lattice belongs to the cluster that holds its corner.
    const glm::ivec2 first = glm::ceil(Vec2(key) * ClusterSize / _spacing);
    // At a spacing of 5, cluster 0 takes columns 0 to 3 and cluster 1 takes 4 to 6, so no square
    // is strewn twice or left out.
    const glm::ivec2 end = glm::ceil(Vec2(key + 1) * ClusterSize / _spacing);
    for (int row = first.y; row < end.y; ++row) {
        for (int column = first.x; column < end.x; ++column) {
            const int number = row * LatticeWidth + column;
            const Vec2 jitter(Chance(number, Purpose::OffsetX), Chance(number, Purpose::OffsetZ));
            // Keeps a spot within the middle 0.8 of its square, so two spots never stand closer
            // than 0.2 of the spacing.
            const Vec2 place = (Vec2(column, row) + 0.1f + jitter * 0.8f) * _spacing;
            const float distance = glm::distance(place, centre);
            if (distance < _within.x || distance > _within.y || !Suits(land, place)) continue;
            const Vec3 position(place.x, land.HeightAt(place), place.y);
            const Bounds room = Bounds::Around(position, Vec3(2 * _margin));
            // Props are tested where they stand when the cluster is strewn; one that moves later
            // does not change it.
            const auto isInTheWay = [&](const Renderer* prop) { return prop->WorldBox().Intersects(room); };
            if (std::ranges::none_of(props, isInTheWay)) Put(cluster, number, position);
        }
    }
}

bool Scatter::Suits(const Landform& land, Vec2 place) const {
    if (SmoothNoise(_seed, place / PatchSize) > _cover) return false;
    if (_zone == ScatterZone::Plateau) return land.FromFloor(place) > PlateauStart + _margin;
    // The floor zone begins beyond the bank: with a margin of 0.5, from 1.8 off the water.
    const float fromWater = land.FromWater(place);
    const bool rightlyWet =
        _zone == ScatterZone::Bank ? fromWater > -0.2f && fromWater < BankWidth : fromWater > BankWidth + _margin;
    return rightlyWet && land.FromFloor(place) < -_margin && land.FromPath(place) > _margin;
}

void Scatter::LineRim() {
    const std::vector<Vec2>& rim = Ground().Land().Rim();
    float along = 0;
    int number = 0;
    for (std::size_t i = 1; i < rim.size(); ++i) {
        const Vec2 way = Normalized(rim[i] - rim[i - 1]);
        const float length = glm::distance(rim[i], rim[i - 1]);
        for (; along < length; along += _spacing, ++number) {
            const float outwards = _margin + Chance(number, Purpose::OffsetX) - 0.5f;
            // The rim runs anticlockwise, so the right-hand side of the way is outside.
            const Vec2 place = rim[i - 1] + way * along + Vec2(way.y, -way.x) * outwards;
            if (SmoothNoise(_seed, place / PatchSize) > _cover) continue;
            Cluster& cluster = _clusters[{FloorToInt(place.x / ClusterSize), FloorToInt(place.y / ClusterSize)}];
            Put(cluster, number, {place.x, 0, place.y});
        }
        // Carries the rest of a step over the corner: after a length of 12 at a spacing of 5, the
        // next edge starts at 3, which keeps the steps even.
        along -= length;
    }
}

void Scatter::Put(Cluster& cluster, int number, Vec3 position) const {
    // The draw must stay below 1, or the index would run past the last model.
    const Model* model = _models[FloorToInt(Chance(number, Purpose::Kind) * static_cast<float>(_models.size()))];
    const Vec3 scale = _stretch * Lerp(_size.x, _size.y, Chance(number, Purpose::Size));
    const float shade = Lerp(0.92f, 1.f, Chance(number, Purpose::Shade));
    const Instance placing{.World = Compose(position, AngleAxis(360 * Chance(number, Purpose::Turn), Axis::Up), scale),
                           .Tint = Pack(_tint.Shaded(shade))};
    cluster.Box.Include(model->Box().Transformed(placing.World));
    cluster.Items.push_back({model, placing});
}

float Scatter::Chance(int number, int purpose) const {
    return Hash(_seed, number, purpose);
}

} // namespace greenhold
