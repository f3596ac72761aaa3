/*
 * Builds a level's road and, for runs in place, slides it along z. Both layouts first make the
 * object "Road" with the scenery; Create then puts its tiles in the container, while CreateOld
 * hangs its tiles under "Road". MoveForward shifts the container alone, and the search for the
 * breakable bridge looks only in the container too.
 */
#include "game/battle/road/BridgeRoadGenerator.h"

#include "engine/base/OrderedMap.h"
#include "engine/base/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/battle/road/Explosions.h"

namespace greenhold::battle {

REGISTER(BridgeRoadTile);
REGISTER(RoadItemsCollection);
REGISTER(Road);
REGISTER(BridgeRoadGenerator);

namespace {

constexpr float OldTileOverlap = 0.05f;

// The older tiles are measured by their model, not by a collider.
float MeshHalfSize(const Object& tile) {
    const auto* renderer = tile.GetInChildren<Renderer>(Inactive::Include);
    return renderer ? renderer->WorldBox().Size().z / 2 : 0.f;
}

} // namespace

BridgeRoadTile* Road::FindBroken() const {
    for (const auto& tile : _tiles)
        if (tile && tile->Type == BridgeTileType::Broken) return tile.Get();
    return nullptr;
}

Object& BridgeRoadGenerator::CreateRoadObject(const RoadData& data) {
    Object& road = Object::Create("Road", Owner().Parent());
    for (const auto& item : data.AdditionalItems)
        if (item.Template) Instantiate(*item.Template, item.Position, NoRotation, &road);
    _road = &road;
    return road;
}

void BridgeRoadGenerator::Create(const RoadData& data) {
    _tiles.clear();
    CreateRoadObject(data);
    RoadLayer layer(data.Start, data.Direction);
    for (const auto& source : data.TileItems) {
        // The centre is worked out from the prototype, before the tile exists, and the layer is
        // told of each finished tile before the next one is placed.
        const Vec3 centre(0, 0, layer.Place(source.Prototype()));
        auto& tile = Instantiate(source, centre, NoRotation, &*_container);
        layer.Laid(tile);
        _tiles.emplace_back(&tile);
    }
}

void BridgeRoadGenerator::CreateOld(const RoadData& data) {
    OrderedMap<BridgeTileType, Template*> byType;
    if (_tilesCollection)
        for (const auto& tile : *_tilesCollection) {
            const auto type = tile.Prototype().Type;
            if (byType.Contains(type)) throw Error("{} is listed twice in the road's tiles", type);
            byType[type] = tile.Get();
        }
    Object& road = CreateRoadObject(data);
    // A road without tiles still gets its scenery; front() below needs at least one tile.
    if (data.Tiles.empty()) return;

    float position = data.Start;
    const auto direction = static_cast<float>(data.Direction);
    const auto& first = Instantiate(*byType.At(data.Tiles.front()), Vec3(0, 0, position), NoRotation, &road);
    float before = MeshHalfSize(first);
    for (std::size_t i = 1; i < data.Tiles.size(); ++i) {
        const Template& source = *byType.At(data.Tiles[i]);
        const float after = MeshHalfSize(source.Prototype());
        // Centres lie half of each tile apart, less the overlap: tiles 10 and 6 long give 5 + 3 -
        // 0.05 = 7.95, taken off z when the direction is -1.
        position += (before + after - OldTileOverlap) * direction;
        Instantiate(source, Vec3(0, 0, position), NoRotation, &road);
        before = after;
    }
}

void BridgeRoadGenerator::MoveForward() {
    _container->Translate(Vec3(0, 0, -_speed * Time::Delta()));
}

BridgeRoadTile* BridgeRoadGenerator::GetBrokenTile() const {
    if (!_container) return nullptr;
    // Looks for the bridge's explosion component, inactive ones included, and not at the tile's
    // Type; a bridge with no BridgeRoadTile above it gives null.
    auto* bridge = _container->GetInChildren<TestExplosion>(Inactive::Include);
    return bridge ? bridge->Owner().GetInParents<BridgeRoadTile>() : nullptr;
}

std::optional<Vec3> BridgeRoadGenerator::BrokenTilePosition() const {
    const BridgeRoadTile* broken = GetBrokenTile();
    return broken ? std::optional(broken->Owner().Position()) : std::nullopt;
}

} // namespace greenhold::battle
