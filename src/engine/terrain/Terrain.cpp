#include "engine/terrain/Terrain.h"

#include "engine/render/Texture.h"
#include "engine/render/ViewBuilder.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

constexpr float SquareSize = 24;
constexpr float LongestSide = 1200;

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
    if (!_land) _land.emplace(_rim, _plateauHeight, _rivers, _paths);
    return *_land;
}

void Terrain::OnCreate() {}

void Terrain::Show(ViewBuilder& view) {
    const glm::ivec2 count = glm::ceil((_to - _from) / SquareSize);
    for (int row = 0; row < count.y; ++row) {
        for (int column = 0; column < count.x; ++column) {
            const Vec2 corner = _from + Vec2(column, row) * SquareSize;
            const Bounds box{{corner.x, -1, corner.y}, {corner.x + SquareSize, _plateauHeight, corner.y + SquareSize}};
            if (!view.Reaches(box, ShadowKind::None)) continue;
            if (_squares.empty()) Paint();
            Square& square = _squares[{column, row}];
            if (!square.Ground) {
                square = {std::make_shared<Mesh>(Land().MakeGround(corner, SquareSize)),
                          std::make_shared<Mesh>(Land().MakeWater(corner, SquareSize))};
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
