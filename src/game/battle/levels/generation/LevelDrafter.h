#pragma once

#include <string>

#include "game/battle/levels/generation/BattleEnemiesGeneration.h"

namespace greenhold::battle {

// How a draft spreads what it makes along the road.
struct LevelDraftOptions {
    BattleLevelGeneratorBaseSettings Base{1, {20, 16}, {15, 24}};
    // Gates stand this far either side of the centre; the waves share the run's length.
    GeneratorInnerSettings Inner{3, 0};
    // Enemies keep a unit from either edge, so they stand within ±4.5.
    float FieldWidth = 11;
};

struct LevelDraft {
    LevelItems Items;
    std::vector<TemplateOf<RoadTile>> Tiles;
};

// Makes the first draft of a level from its settings: the road, then gates and barrels in turn along it, then the
// enemies between them (in waves when the settings give waves), and last the additional enemies.
LevelDraft DraftLevel(const BattleLevelGeneratorSettings& settings, const RoadGenerationConfigs& roads,
                      LevelDraftOptions options = {});

// The draft as a level file's text, one item to a line, for an author to go on from.
std::string WriteLevel(const BattleLevelGeneratorSettings& settings, const LevelDraft& draft);

} // namespace greenhold::battle
