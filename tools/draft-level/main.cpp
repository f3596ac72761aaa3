/*
 * Turns an asset of generator settings into the text of a battle level. The options come from the
 * command line; once the engine is up and the random numbers are seeded, the settings and the road
 * configs go through DraftLevel and then WriteLevel. The text ends up in a file or on standard
 * output.
 */
#include <filesystem>
#include <fstream>

#include <CLI/CLI.hpp>

#include "engine/Engine.h"
#include "engine/assets/Content.h"
#include "engine/base/Random.h"
#include "game/battle/levels/generation/LevelDrafter.h"

using namespace greenhold;
using namespace greenhold::battle;

int main(int argc, char** argv) {
    CLI::App app("Drafts a battle level from its generator settings, as a level file to go on from.");
    std::string settingsPath;
    std::string output;
    std::uint64_t seed = 1;
    LevelDraftOptions options;
    app.add_option("settings", settingsPath, "The settings' asset, such as balance/battle/drafts/level-04")->required();
    app.add_option("-o,--output", output, "The level file to write; standard output if absent");
    app.add_option("--seed", seed, "Another seed gives another draft");
    app.add_option("--field-width", options.FieldWidth, "The road's width")->check(CLI::PositiveNumber);
    app.add_option("--power-multiplier", options.Base.BattlePowerMultiplier,
                   "Turns the level's power into the health that its groups of enemies share")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    Engine engine({.ContentFolder = Content::DefaultFolder()});
    // Comes before DraftLevel; without --seed the seed is 1 on each run.
    Random::Seed(seed);
    try {
        const auto& settings = Content::Load<BattleLevelGeneratorSettings>(settingsPath);
        const auto& roads = Content::Load<RoadGenerationConfigs>("balance/battle/roads");
        // The text is complete before the output is opened, so settings that fail to load leave an
        // existing file untouched.
        const std::string level = WriteLevel(settings, DraftLevel(settings, roads, options));
        if (output.empty()) {
            fmt::print("{}", level);
        } else {
            std::ofstream file(output);
            file << level;
            // An ofstream does not throw by default, so a path that could not be opened is noticed
            // here.
            if (!file) throw Error("Could not write {}", output);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
    return 0;
}
