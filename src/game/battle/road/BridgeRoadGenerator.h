#pragma once

#include <vector>

#include "engine/scene/Template.h"
#include "game/battle/BattleTypes.h"
#include "game/battle/enemies/BrokenRoad.h"
#include "game/battle/road/RoadData.h"
#include "game/battle/road/RoadGeneration.h"
#include "game/core/utility/GenericItemsCollection.h"

namespace greenhold::battle {

class TestExplosion;

// Which piece of the bridge a bridge tile is.
class BridgeRoadTile : public Component {
public:
    BridgeTileType Type = BridgeTileType::Default;

private:
    DESCRIBE(BridgeRoadTile, (Component), Type);
};

// The bridge tiles of the older layout, one for each kind.
struct RoadItemsCollection : GenericItemsCollection<TemplateOf<BridgeRoadTile>> {
    DESCRIBE(RoadItemsCollection, (GenericItemsCollection<TemplateOf<BridgeRoadTile>>));
};

// A finished road of bridge tiles.
class Road : public Component {
public:
    const BridgeRoadTile& operator[](int index) const { return *_tiles.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(_tiles.size()); }
    // The first tile that blows up, or null.
    BridgeRoadTile* FindBroken() const;

private:
    std::vector<Ref<BridgeRoadTile>> _tiles;

    DESCRIBE(Road, (Component), _tiles);
};

// Lays the level's road along z and, where the squad runs in place, moves it towards the squad. Lives on the battle
// scene; the tiles belong to its container, the scenery to an object "Road" beside it.
class BridgeRoadGenerator : public Component, public IBrokenRoad {
public:
    void Create(const RoadData& data);
    // The older layout, from bridge tile kinds.
    void CreateOld(const RoadData& data);
    // One frame of the in-place run.
    void MoveForward();
    // The tile that holds the breakable bridge, or null when the road has none.
    BridgeRoadTile* GetBrokenTile() const;
    std::optional<Vec3> BrokenTilePosition() const override;

    const std::vector<Ref<RoadTile>>& Tiles() const { return _tiles; }
    float Speed() const { return _speed; }
    // What moves in in-place runs: the tiles, and whatever is to stay on them, as the fallen.
    Object* TilesContainer() const { return _container.Get(); }
    // The object "Road" of the scenery, which stands still.
    Object* Scenery() const { return _road.Get(); }

private:
    Object& CreateRoadObject(const RoadData& data);

    // Units a second.
    float _speed = 8;
    RoadItemsCollection* _tilesCollection = nullptr;
    Ref<Object> _container;
    std::vector<Ref<RoadTile>> _tiles;
    Ref<Object> _road;

    DESCRIBE(BridgeRoadGenerator, (Component), _speed, _tilesCollection, _container);
};

} // namespace greenhold::battle
