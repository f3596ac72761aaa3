#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleTypes.h"

namespace greenhold::battle {

// One piece of road, as long as its box collider.
class RoadTile : public Component {
public:
    // Tiles laid end to end overlap by this much, so that no seam shows.
    static constexpr float Overlap = 0.02f;

    float Size() const { return Collider().Size().z; }
    float HalfSize() const { return Size() * 0.5f; }
    float CenterOffset() const { return Collider().Centre().z; }
    void CheckContent() const override { Collider(); }

private:
    // The given one, or the first on the tile or below it.
    const BoxCollider& Collider() const;

    Ref<BoxCollider> _collider;

    DESCRIBE(RoadTile, (Component), _collider);
};

// Tiles that may stand at the same place in the order of groups.
struct RoadGroup {
    std::vector<TemplateOf<RoadTile>> Tiles;

    DESCRIBE(RoadGroup, (), Tiles);
};

// The tile groups of one kind of road. The arena tile is laid by the boss fight.
struct RoadGenerationConfig {
    void Validate() const;

    RoadType Type = RoadType::Bridge;
    std::vector<RoadGroup> Groups;
    TemplateOf<RoadTile> BossFightTile;

    DESCRIBE(RoadGenerationConfig, (), Type, Groups, BossFightTile);
};

// The tiles of every kind of road, one config for each.
struct RoadGenerationConfigs : Asset {
    void Validate() const;
    std::vector<const RoadGenerationConfig*> All() const;

    std::vector<RoadGenerationConfig> Configs;

    DESCRIBE(RoadGenerationConfigs, (Asset), Configs);
};

// What road to lay: which kind, from which z, towards larger (+1) or smaller (-1) z, and how many tiles.
struct RoadGenerationSettings {
    RoadType Type = RoadType::Bridge;
    float Start = 0;
    int Direction = 1;
    int Count = 0;

    DESCRIBE(RoadGenerationSettings, (), Type, Start, Direction, Count);
};

// Picks tiles from the groups in turn, each group using all of its tiles before it repeats one.
class RoadTilePicker {
public:
    explicit RoadTilePicker(const RoadGenerationConfig& config);
    TemplateOf<RoadTile> Next();

private:
    const RoadGenerationConfig& _config;
    std::vector<std::vector<TemplateOf<RoadTile>>> _freeTiles;
    std::vector<int> _groupsOrder;
};

// Lays tiles end to end along z from `start`, each overlapping the last by a little so that no seam shows.
class RoadLayer {
public:
    RoadLayer(float start, int direction) : _position(start), _direction(static_cast<float>(direction)) {}
    // Where the next tile of this template goes; call `Laid` once it stands there.
    float Place(const RoadTile& tile);
    void Laid(const RoadTile& tile);

private:
    float _position;
    float _direction;
};

// Lays fifteen random tiles of its config ahead of itself when the scene starts.
class RoadGen : public Component {
public:
    static constexpr int TilesCount = 15;

private:
    void OnStart() override;

    RoadGenerationConfig _config;

    DESCRIBE(RoadGen, (Component), _config);
};

// Chooses the tiles of a level's road and, given a container, lays them under it.
class BattleRoadGenerator {
public:
    BattleRoadGenerator(RoadGenerationSettings generationSettings, std::vector<const RoadGenerationConfig*> configs,
                        Object* container = nullptr);

    // The tiles in laying order, in the form of a level's road.
    std::vector<TemplateOf<RoadTile>> Generate();
    // Destroys what the container holds.
    void Clear();

private:
    RoadGenerationSettings _generationSettings;
    std::vector<const RoadGenerationConfig*> _configs;
    Object* _container = nullptr;
};

} // namespace greenhold::battle
