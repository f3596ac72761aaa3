/*
 * Measures how much health a level puts in each equal stretch of its road, and shows the result in
 * the log, in a text panel and as lines on the ground. The static calculator only turns a level
 * into sums per wave; the component picks the level to feed it. A drafted level, while there is
 * one, takes the place of the chosen one, and choosing again drops it. Each change of level ends
 * in the component's Calculate, which clears the old drawing first.
 */
#include "game/devtools/scenes/LevelAids.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/battle/enemies/EnemyData.h"
#include "game/battle/levels/generation/LevelDrafter.h"
#include "game/battle/road/RoadGeneration.h"
#include "game/devtools/scenes/DebugDrawing.h"

namespace greenhold {

namespace {

using battle::BarrelItem;
using battle::BattleLevelInfo;
using battle::EnemyItem;

constexpr float BarrelPowerShare = 0.7f * 0.5f;
constexpr Colour WaveLineColour{0, 0, 0, 1};
constexpr Colour EnemyColour{0.9f, 0.2f, 0.2f, 1};
constexpr Colour BarrelColour{0.2f, 0.4f, 0.95f, 1};
constexpr Colour OtherColour{0.2f, 0.7f, 0.3f, 1};
constexpr float LineWidth = 2;
constexpr float RoadHalfWidth = 15;

} // namespace

float WavesHealth::TotalHealth() const {
    float total = 0;
    for (const Wave& wave : Waves) total += wave.Health;
    return total;
}

// The first line is empty, and the component overwrites it with the level's name for the panel, so
// a blank has to stay in front.
std::vector<std::string> WavesHealth::Report() const {
    int enemies = 0;
    int barrels = 0;
    for (const Wave& wave : Waves) {
        enemies += wave.Enemies;
        barrels += wave.Barrels;
    }
    std::vector<std::string> lines{
        "", "=====================================",
        fmt::format("Total Health: {:.7g}, Enemies: {}, Barrels: {}", TotalHealth(), enemies, barrels),
        "----------------------------------------"};
    for (std::size_t i = 0; i < Waves.size(); ++i)
        lines.push_back(fmt::format("Wave {}: Total Health = {:.7g}, Enemies Count = {}, Barrels Count = {}", i + 1,
                                    Waves[i].Health, Waves[i].Enemies, Waves[i].Barrels));
    return lines;
}

// Null items are dropped before the sort, so the comparison and the two ends can be dereferenced;
// a level of nothing but nulls counts as one without items.
std::optional<WavesHealth> HealthFromWavesCalculator::Calculate(const BattleLevelInfo& level, int wavesCount) {
    if (level.Items.empty() || wavesCount < 1) return std::nullopt;
    std::vector<const battle::LevelItem*> items;
    for (const auto& item : level.Items)
        if (item) items.push_back(item.get());
    if (items.empty()) return std::nullopt;
    // After the sort the ends of the list hold the lowest and the highest z, which is where the
    // first wave starts and the last one ends.
    std::ranges::stable_sort(items, {}, [](const battle::LevelItem* item) { return item->Position.z; });

    WavesHealth result;
    result.FirstZ = items.front()->Position.z;
    result.LastZ = items.back()->Position.z;
    result.WaveDistance = std::abs(result.LastZ - result.FirstZ) / static_cast<float>(wavesCount);
    result.Waves.resize(static_cast<std::size_t>(wavesCount));
    const auto power = static_cast<float>(level.BattlePower);
    for (const battle::LevelItem* item : items) {
        // Items from z = 10 to z = 100 in three waves give a distance of 30, so an item at 75 gets
        // 65 / 30, cut to index 2. The last item gets 90 / 30 = 3, one past the end, and the min
        // puts it back in the last wave. A distance of 0 can't be divided by, hence the separate
        // case.
        const int index =
            result.WaveDistance > 0
                ? std::min(static_cast<int>(std::abs(item->Position.z - result.FirstZ) / result.WaveDistance),
                           wavesCount - 1)
                : 0;
        WavesHealth::Wave& wave = result.Waves[static_cast<std::size_t>(index)];
        if (const auto* enemy = dynamic_cast<const EnemyItem*>(item)) {
            // An enemy without data adds neither health nor a count to its wave.
            if (!enemy->Data) continue;
            wave.Health += enemy->Data->HealthFirstMultiplier * power * enemy->Data->HealthSecondMultiplier;
            ++wave.Enemies;
        } else if (dynamic_cast<const BarrelItem*>(item)) {
            // With a power of 100 and a multiplier of 2, a barrel adds 2 * (100 * 0.35) = 70.
            wave.Health += level.Multipliers.BarrelHealthMultiplier * (power * BarrelPowerShare);
            ++wave.Barrels;
        }
    }
    return result;
}

// The level-aid scene's calculator: C prints the waves' health of the chosen level and draws where the waves part; the
// arrows choose among the levels, G drafts a new one from the generator's settings of that level.
class HealthInWaveCalculator : public Component {
private:
    void OnStart() override { Calculate(); }
    void OnUpdate() override {
        const Input& input = Global<Input>();
        const int count = static_cast<int>(_levels.size() + _drafts.size());
        // Levels and draft settings share one run of indexes, levels first. Adding count before
        // the remainder keeps the step left from 0 positive: with five choices, (0 + 5 - 1) % 5 =
        // 4.
        if (count > 0 && input.WasPressed(Key::Right)) Choose((_chosen + 1) % count);
        if (count > 0 && input.WasPressed(Key::Left)) Choose((_chosen + count - 1) % count);
        if (input.WasPressed(Key{'g'})) Draft();
        if (input.WasPressed(Key{'c'})) Calculate();
    }

    void Choose(int index) {
        _chosen = index;
        // Level() prefers the draft, so the draft has to go before Calculate, or the newly chosen
        // level would stay hidden behind it.
        _drafted.reset();
        Calculate();
    }

    // Returns null for an index past the levels, and Calculate then says that nothing is set until
    // G has made a level. A pointer to the draft holds only until _drafted is replaced or reset.
    const BattleLevelInfo* Level() const {
        if (_drafted) return _drafted.get();
        const auto index = static_cast<std::size_t>(_chosen);
        return index < _levels.size() ? _levels[index] : nullptr;
    }

    void Draft() {
        if (_drafts.empty()) return;
        // The remainder keeps the index inside _drafts when there are more choices than settings:
        // with two settings, index 2 uses the first again.
        const auto& settings = *_drafts[static_cast<std::size_t>(_chosen) % _drafts.size()];
        auto level = std::make_unique<BattleLevelInfo>();
        // Only the power and the items are filled in; Multipliers stays as a new BattleLevelInfo
        // has it, and that value weighs the barrels of a draft.
        level->BattlePower = settings.BattlePower;
        level->Items = battle::DraftLevel(settings, *_roads).Items;
        _drafted = std::move(level);
        Calculate();
    }

    void Calculate() {
        _drawing->Clear();
        const BattleLevelInfo* level = Level();
        const std::optional<WavesHealth> waves =
            level ? HealthFromWavesCalculator::Calculate(*level, _wavesCount) : std::nullopt;
        if (!waves) {
            Log::Warning("Level or items are not set!");
            Show({"Level or items are not set!"});
            return;
        }
        Log::Info("Wave distance: {:.7g}", waves->WaveDistance);
        std::vector<std::string> lines = waves->Report();
        for (const std::string& line : lines) Log::Info("{}", line);
        // The log has had its lines by now, so the name goes to the panel alone. A result exists
        // only for a level that isn't null, which is why it is dereferenced without another test.
        lines.front() = _drafted ? "A drafted level" : level->Path();
        Show(lines);
        DrawWaves(*level, *waves);
    }

    // A black line across the road above the first item, and one at each wave's end; the items as dots, enemies red,
    // barrels blue, the rest green.
    void DrawWaves(const BattleLevelInfo& level, const WavesHealth& waves) {
        for (const auto& item : level.Items) {
            if (!item) continue;
            const bool isEnemy = dynamic_cast<const EnemyItem*>(item.get());
            const bool isBarrel = dynamic_cast<const BarrelItem*>(item.get());
            _drawing->Dot(item->Position, isBarrel ? 5 : 3,
                          isEnemy    ? EnemyColour
                          : isBarrel ? BarrelColour
                                     : OtherColour);
        }
        const Vec3 first = level.Items.front()->Position;
        // Equal to WaveDistance, because the calculation was given the same _wavesCount.
        const float span = std::abs(waves.LastZ - waves.FirstZ) / static_cast<float>(_wavesCount);
        _drawing->Line(first + Vec3(-RoadHalfWidth, 1, 0), first + Vec3(RoadHalfWidth, 1, 0), WaveLineColour,
                       LineWidth);
        for (int i = 1; i <= _wavesCount; ++i) {
            const float z = first.z + static_cast<float>(i) * span;
            _drawing->Line({first.x - RoadHalfWidth, 1, z}, {first.x + RoadHalfWidth, 1, z}, WaveLineColour, LineWidth);
        }
    }

    void Show(const std::vector<std::string>& lines) {
        if (!_report) return;
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : "<br>") + line;
        _report->SetText(text);
    }

    int _wavesCount = 3;
    std::vector<BattleLevelInfo*> _levels;
    std::vector<battle::BattleLevelGeneratorSettings*> _drafts;
    battle::RoadGenerationConfigs* _roads = nullptr;
    Ref<DebugDrawing> _drawing;
    Ref<Text> _report;

    int _chosen = 0;
    std::unique_ptr<BattleLevelInfo> _drafted;

    DESCRIBE(HealthInWaveCalculator, (Component), _wavesCount, _levels, _drafts, _roads, _drawing, _report);
};
REGISTER(HealthInWaveCalculator);

} // namespace greenhold
