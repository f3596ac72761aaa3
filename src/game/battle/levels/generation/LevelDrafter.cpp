/*
 * Turns level settings into a draft and the draft into YAML text. DraftLevel lays gates and
 * barrels along the run first, because the enemy generators place their groups against that
 * finished road, and then sorts everything by distance. WriteLevel changes nothing in the draft:
 * it writes a block-style header and leaves each tile and item to Flow, which puts a whole value
 * on one line. Drafting is random, so the same settings can give different levels.
 */
#include "game/battle/levels/generation/LevelDrafter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/Asset.h"
#include "engine/base/Random.h"
#include "game/battle/combat/Weapons.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/levels/generation/BattleBarrelsGenerator.h"
#include "game/battle/levels/generation/BattleGatesGenerator.h"
#include "game/campaign/heroes/HeroInfo.h"

namespace greenhold::battle {

// What the draft-level tool drafts from.
NEEDS_CONTENT("balance/battle/roads");
NEEDS_CONTENT("balance/battle/drafts/");
namespace {

// How far the squad runs in a second; a draft's length is that times its duration.
constexpr float SquadRunSpeed = 8.5f;

// A value as one line of YAML in flow style, with numbers kept to two places.
std::string Flow(const Value& value) {
    switch (value.GetKind()) {
        case Value::Kind::Null: return "~";
        case Value::Kind::Bool: return value.AsBool() ? "true" : "false";
        case Value::Kind::Integer: return fmt::format("{}", value.AsInteger());
        case Value::Kind::Number: {
            // Rounds to hundredths, so 1.237 gives 1.24. A tiny negative such as -0.001 rounds to
            // negative zero, which equals 0 and is swapped for plain zero so that no "-0" gets
            // written.
            const double rounded = std::round(value.AsNumber() * 100) / 100;
            return fmt::format("{}", rounded == 0 ? 0.0 : rounded);
        }
        case Value::Kind::Text: return value.AsText();
        case Value::Kind::List: {
            std::string text = "[";
            for (const Value& item : value.Items()) text += (text.size() > 1 ? ", " : "") + Flow(item);
            return text + "]";
        }
        case Value::Kind::Map: {
            std::string text = "{";
            for (const auto& [key, item] : value.Entries()) {
                // Defaults say nothing to an author.
                if (item.IsNull() || (item.IsList() && item.Items().empty()) || (key == "count" && item == Value(0)) ||
                    (key == "upgradesCount" && item == Value(0)) || (key == "heroName" && item == Value("Default")))
                    continue;
                // Text longer than the opening brace means that an entry is already in and a comma
                // is due. Testing the text and not the entry's index keeps this right when the
                // first entries were skipped.
                text += (text.size() > 1 ? ", " : "") + key + ": " + Flow(item);
            }
            return text + "}";
        }
    }
    return {};
}

template <class Item>
std::shared_ptr<LevelItem> Share(Item item) {
    // The item is stored as its concrete type behind the base pointer, so gates, barrels and
    // enemies can share one list.
    return std::make_shared<Item>(std::move(item));
}

} // namespace

LevelDraft DraftLevel(const BattleLevelGeneratorSettings& settings, const RoadGenerationConfigs& roads,
                      LevelDraftOptions options) {
    LevelDraft draft;
    draft.Tiles = BattleRoadGenerator(settings.RoadGenerationSettings, roads.All()).Generate();

    const float length = static_cast<float>(settings.LevelDuration) * SquadRunSpeed;
    // A length of zero or less, as in the default options, lets the waves share the whole run: 60
    // seconds make 510 units. A length given by the caller moves only the enemies, since the loop
    // below goes by the run's own length.
    if (options.Inner.LevelLength <= 0) options.Inner.LevelLength = length;

    // Gates and barrels take turns, the kind with more left going first, so that neither bunches up.
    BattleGatesGenerator gates(settings.BoostTypes);
    BattleBarrelsGenerator barrels(settings);
    int gatesLeft = settings.GatesCount;
    int barrelsLeft = settings.BarrelsCount;
    float z = options.Base.InteractivePaddings.Min;
    // Ends when both counts are used up or the end padding is reached, so a short level can hold
    // fewer gates and barrels than its settings ask for. With the default paddings, a run of 510
    // takes them from 20 to just under 494.
    while ((gatesLeft > 0 || barrelsLeft > 0) && z < length - options.Base.InteractivePaddings.Max) {
        // A tie goes to the gates: 2 gates and 3 barrels come out as barrel, gate, barrel, gate,
        // barrel.
        if (gatesLeft >= barrelsLeft) {
            // One turn may add a pair of gates, yet it counts once towards GatesCount.
            for (GateItem& gate : gates.Create({options.Inner.InteractivePositionX, 0, z}))
                draft.Items.push_back(Share(gate));
            --gatesLeft;
        } else {
            draft.Items.push_back(Share(barrels.Create({Random::Range(-3.f, 3.f), 0, z})));
            --barrelsLeft;
        }
        z += options.Base.DistanceBetweenInteractive.Random();
    }

    // Copied before any enemy is added, so that enemies are placed against gates and barrels
    // alone.
    const LevelItems road = draft.Items;
    std::vector<EnemyItem> enemies;
    // Made even when the settings give no waves, because the additional enemies come from it too.
    BattleEnemiesWavesGenerator waves(options.Inner, options.FieldWidth, options.Base, settings);
    // Without kinds of its own, a draft holds only the enemies added by hand.
    if (!settings.Enemies.empty() && settings.WavesCount > 0)
        enemies = waves.Create(road);
    else if (!settings.Enemies.empty() && road.size() >= 2)
        enemies = BattleEnemiesGenerator(options.Inner, options.FieldWidth, options.Base, settings).Create(road);
    for (EnemyItem& enemy : waves.CreateAdditional(settings.AdditionalEnemies, road)) enemies.push_back(enemy);
    for (EnemyItem& enemy : enemies) draft.Items.push_back(Share(enemy));

    // Being stable, the sort keeps items at an equal distance in the order they were added, so a
    // pair of gates stays together.
    std::ranges::stable_sort(draft.Items, {}, [](const auto& item) { return item->Position.z; });
    return draft;
}

std::string WriteLevel(const BattleLevelGeneratorSettings& settings, const LevelDraft& draft) {
    const RoadGenerationSettings& road = settings.RoadGenerationSettings;
    std::string text = fmt::format("# Drafted from {}.\ntype: BattleLevelInfo\nbattlePower: {}\nbattlePowerUI: {}\n",
                                   settings.Path(), settings.BattlePower, settings.BattlePower);
    text += fmt::format("runDirection: {}\nvictoryCondition: {}\nupgradeHeroBarrelsCount: {}\n", settings.RunDirection,
                        Flow(ToValue(settings.VictorySettings)), settings.UpgradeHeroBarrelsCount);
    // The spaces in these strings carry the nesting: tileItems belongs to roadData, its entries
    // sit two spaces deeper, and items starts again at the top level.
    text += fmt::format("roadData:\n  type: {}\n  start: {}\n  direction: {}\n  count: {}\n  tileItems:\n", road.Type,
                        road.Start, road.Direction, road.Count);
    for (const auto& tile : draft.Tiles) text += fmt::format("    - {}\n", Flow(ToValue(tile)));
    text += "items:\n";
    for (const auto& item : draft.Items) text += fmt::format("  - {}\n", Flow(ToValue(item)));
    return text;
}

} // namespace greenhold::battle
