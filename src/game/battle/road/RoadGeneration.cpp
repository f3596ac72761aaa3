/*
 * Chooses road tiles and works out where each one stands along z. The picker takes the groups in
 * turn and a random unused tile from the group, and the layer keeps a running edge that moves by
 * half a tile before and half after each placement. Both the scene component and the level
 * generator run the same loop: Next, Place, create the tile, Laid. The generator can also run
 * without a container, and then only measures and lists the tiles.
 */
#include "game/battle/road/RoadGeneration.h"

#include "engine/base/Random.h"
#include "engine/scene/Object.h"

namespace greenhold::battle {

REGISTER(RoadTile);
REGISTER(RoadGenerationConfigs);
REGISTER(RoadGen);

const BoxCollider& RoadTile::Collider() const {
    // An assigned collider wins; the search below is repeated on each call, as its result is not
    // stored.
    if (_collider) return *_collider;
    if (const BoxCollider* found = Owner().GetInChildren<BoxCollider>(Inactive::Include)) return *found;
    throw Error("The road tile '{}' needs a box collider to measure it", Owner().Path());
}

void RoadGenerationConfig::Validate() const {
    if (Groups.empty()) throw Error("a road needs a group of tiles");
    for (const RoadGroup& group : Groups)
        if (group.Tiles.empty()) throw Error("each group of a road needs a tile");
}

void RoadGenerationConfigs::Validate() const {
    for (std::size_t i = 0; i < Configs.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (Configs[i].Type == Configs[j].Type) throw Error("the {} road has two configs", Configs[i].Type);
}

std::vector<const RoadGenerationConfig*> RoadGenerationConfigs::All() const {
    std::vector<const RoadGenerationConfig*> all;
    for (const RoadGenerationConfig& config : Configs) all.push_back(&config);
    return all;
}

RoadTilePicker::RoadTilePicker(const RoadGenerationConfig& config) : _config(config) {
    for (const RoadGroup& group : config.Groups) _freeTiles.push_back(group.Tiles);
}

// Needs a config that passes Validate, since without groups there is nothing to take from the
// order.
TemplateOf<RoadTile> RoadTilePicker::Next() {
    // Filled from the last group to the first, because groups are taken off the back: three groups
    // come out as 0, 1, 2.
    if (_groupsOrder.empty())
        for (int group = static_cast<int>(_config.Groups.size()) - 1; group >= 0; --group)
            _groupsOrder.push_back(group);
    const int group = _groupsOrder.back();
    _groupsOrder.pop_back();

    auto& free = _freeTiles[group];
    // Refilled only once used up, so a tile can follow itself only across a refill.
    if (free.empty()) free = _config.Groups[group].Tiles;
    const int picked = Random::Range(0, static_cast<int>(free.size()));
    TemplateOf<RoadTile> tile = free[picked];
    free.erase(free.begin() + picked);
    return tile;
}

// Moves from the edge to the tile's centre. For tiles 10 long from 0 in direction +1, the first
// centre is 5, Laid moves the edge to 9.98, and the next centre is 14.98.
float RoadLayer::Place(const RoadTile& tile) {
    _position += tile.HalfSize() * _direction;
    return _position;
}

void RoadLayer::Laid(const RoadTile& tile) {
    _position += (tile.HalfSize() - RoadTile::Overlap) * _direction;
}

void RoadGen::OnStart() {
    RoadTilePicker picker(_config);
    const Vec3 origin = Owner().Position();
    RoadLayer layer(origin.z, 1);
    for (int i = 0; i < TilesCount; ++i) {
        const TemplateOf<RoadTile> tile = picker.Next();
        // The prototype is measured because the position is needed before the tile exists.
        const float z = layer.Place(tile.Prototype());
        layer.Laid(Instantiate(tile, {origin.x, origin.y, z}, NoRotation, &Owner()));
    }
}

BattleRoadGenerator::BattleRoadGenerator(RoadGenerationSettings generationSettings,
                                         std::vector<const RoadGenerationConfig*> configs, Object* container)
    : _generationSettings(generationSettings), _configs(std::move(configs)), _container(container) {}

std::vector<TemplateOf<RoadTile>> BattleRoadGenerator::Generate() {
    // The old road goes before the config is looked up, so it is gone even when the lookup throws.
    Clear();
    const RoadGenerationConfig* config = nullptr;
    for (const RoadGenerationConfig* each : _configs)
        if (each->Type == _generationSettings.Type) {
            config = each;
            break;
        }
    if (!config) throw Error("There are no road tiles of the kind {}", _generationSettings.Type);

    RoadTilePicker picker(*config);
    RoadLayer layer(_generationSettings.Start, _generationSettings.Direction);
    std::vector<TemplateOf<RoadTile>> tiles;
    for (int i = 0; i < _generationSettings.Count; ++i) {
        const TemplateOf<RoadTile> tile = tiles.emplace_back(picker.Next());
        const float z = layer.Place(tile.Prototype());
        if (_container)
            layer.Laid(Instantiate(tile, {0, 0, z}, NoRotation, _container));
        else
            layer.Laid(tile.Prototype());
    }
    return tiles;
}

void BattleRoadGenerator::Clear() {
    if (!_container) return;
    // Walks a copy, since destroying a child may change the container's list.
    for (Object* child : std::vector<Object*>(_container->Children())) Destroy(*child);
}

} // namespace greenhold::battle
