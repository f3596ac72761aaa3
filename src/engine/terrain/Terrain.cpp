/*
 * Builds the colliders and the drawn squares of a scene's land from one landform. On creation, a
 * floor box, rim walls and river walls become child objects; on showing, squares in view are
 * meshed once and reused. The materials are painted before the first square is made, since ground
 * and water both read the same map.
 */
#include "engine/terrain/Terrain.h"

#include "engine/physics/Collider.h"
#include "engine/render/Texture.h"
#include "engine/render/ViewBuilder.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

constexpr float SquareSize = 24;
constexpr float LongestSide = 1200;
constexpr float FloorThickness = 2;
constexpr float RimThickness = 2.5f;
constexpr float RiverWallHeight = 1;
// A river is searched for crossings in steps of this length.
constexpr float CrossingStep = 0.5f;

} // namespace

REGISTER(Terrain);

void Terrain::Validate() const {
    const Vec2 size = _to - _from;
    if (!(size.x > 0 && size.y > 0 && size.x <= LongestSide && size.y <= LongestSide)) {
        throw Error("'to' must lie beyond 'from', by at most {}", LongestSide);
    }
    if (!_rim.empty() && _rim.size() < 3) throw Error("a rim needs three points");
}

const Landform& Terrain::Land() {
    // Built on first use, whoever asks, and then kept: later changes to the rim, rivers or paths
    // have no effect on it.
    if (!_land) _land.emplace(_rim, _plateauHeight, _rivers, _paths);
    return *_land;
}

void Terrain::OnCreate() {
    Object& floor = Object::Create("Floor", &Owner());
    const Vec2 centre = (_from + _to) / 2.f;
    floor.SetPosition({centre.x, -FloorThickness / 2, centre.y});
    floor.Add<BoxCollider>().SetSize({_to.x - _from.x, FloorThickness, _to.y - _from.y});

    const std::vector<Vec2>& rim = Land().Rim();
    for (std::size_t i = 1; i < rim.size(); ++i) AddWall("Rim", rim[i - 1], rim[i], {RimThickness, _plateauHeight});
    for (const Course& river : Land().Rivers()) BarRiver(river);
}

void Terrain::BarRiver(const Course& river) {
    for (std::size_t i = 1; i < river.Points.size(); ++i) {
        // Two equal points give 0 steps, so the loop below adds no wall and never divides by it.
        const int steps = CeilToInt(glm::distance(river.Points[i - 1], river.Points[i]) / CrossingStep);
        const auto at = [&](float step) { return Lerp(river.Points[i - 1], river.Points[i], step / steps); };
        int start = 0;
        for (int step = 0; step <= steps; ++step) {
            // A step is barred if its middle is more than 0.5 from a path. The extra round at the
            // end closes the last wall. Over a length of 2, a path near the second of the four
            // steps leaves walls from 0 to 0.5 and from 1 to 2.
            if (step < steps && Land().FromPath(at(step + 0.5f)) > CrossingStep) continue;
            if (step > start) AddWall("River", at(start), at(step), {river.Width, RiverWallHeight});
            start = step + 1;
        }
    }
}

// `section` is the wall's width and height.
void Terrain::AddWall(std::string name, Vec2 from, Vec2 to, Vec2 section) {
    Object& wall = Object::Create(std::move(name), &Owner());
    const Vec2 centre = (from + to) / 2.f;
    wall.SetPosition({centre.x, section.y / 2, centre.y});
    // Turns the box's z axis along the line, which is why the length goes third in the size.
    wall.SetRotation(LookRotation({to.x - from.x, 0, to.y - from.y}));
    wall.Add<BoxCollider>().SetSize({section, glm::distance(from, to)});
}

void Terrain::Show(ViewBuilder& view) {
    // Rounded up, so a side of 100 takes 5 squares and the last reaches past `_to`.
    const glm::ivec2 count = glm::ceil((_to - _from) / SquareSize);
    for (int row = 0; row < count.y; ++row) {
        for (int column = 0; column < count.x; ++column) {
            const Vec2 corner = _from + Vec2(column, row) * SquareSize;
            const Bounds box{{corner.x, -1, corner.y}, {corner.x + SquareSize, _plateauHeight, corner.y + SquareSize}};
            if (!view.Reaches(box, ShadowKind::None)) continue;
            if (_squares.empty()) Paint();
            Square& square = _squares[{column, row}];
            if (!square.Ground) {
                square = {Shared(Land().MakeGround(corner, SquareSize)), Shared(Land().MakeWater(corner, SquareSize))};
            }
            view.Add(square.Ground, {.Surface = &_ground, .Shadow = ShadowKind::None});
            view.Add(square.Water, {.Surface = &_water, .Shadow = ShadowKind::None});
        }
    }
}

void Terrain::Paint() {
    const std::shared_ptr<const Texture> map = Land().MakeMap(_from, _to - _from);
    for (Material* material : {&_ground, &_water}) {
        material->Parameters.SetTexture("_Map", map);
        // A place less the first two, times the last two, runs from 0 to 1 over the map: with
        // `_from` at -50 and a side of 100, 0 gives 0.5.
        material->Parameters.SetVector("_MapArea", {_from, 1.f / (_to - _from)});
    }
    _ground.Shader = Shading::Ground;
    _ground.Parameters.SetColour("_Sand", _colours.Sand);
    _ground.Parameters.SetColour("_Dust", _colours.Dust);
    _ground.Parameters.SetColour("_Path", _colours.Path);
    _ground.Parameters.SetColour("_Rock", _colours.Rock);
    _ground.Parameters.SetColour("_Grass", _colours.Grass);
    _ground.Parameters.SetColour("_Leaf", _colours.Leaf);
    _water.Shader = Shading::Water;
    _water.Parameters.SetColour(parameter::Color, _colours.Water);
}

} // namespace greenhold
