/*
 * Drafts a level's enemies in two ways. The first fills the stretches between road items within a
 * head count and a health budget: a few of the weakest kind open the level, and the selector
 * spends the rest on groups of similar total health. The second cuts the level into waves and
 * fills each by the percentages in the settings. Both scatter candidate points by Poisson disc
 * sampling and use each at most once, passing over those too close to a barrel or gate. The waves'
 * Create must run before CreateAdditional can place an enemy in a wave, since it leaves behind the
 * unused points.
 */
#include "game/battle/levels/generation/BattleEnemiesGeneration.h"

#include <algorithm>
#include <numeric>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/battle/levels/generation/PoissonDiscSampling.h"

namespace greenhold::battle {
namespace {

// Enemies keep this far from the field's edges.
constexpr float FieldMargin = 2;

float HealthOf(const EnemyItem& enemy) {
    return EnemyHealth(*enemy.Data);
}

float TotalHealth(const std::vector<EnemyItem>& list) {
    return std::accumulate(list.begin(), list.end(), 0.f,
                           [](float sum, const EnemyItem& enemy) { return sum + HealthOf(enemy); });
}

// The first in list order among equals.
std::size_t Weakest(const std::vector<EnemyItem>& list) {
    // An empty list gives 0 as well, here and in Strongest, so callers check for an element before
    // they use the index.
    std::size_t weakest = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (HealthOf(list[i]) < HealthOf(list[weakest])) weakest = i;
    return weakest;
}

std::size_t Strongest(const std::vector<EnemyItem>& list) {
    std::size_t strongest = 0;
    for (std::size_t i = 1; i < list.size(); ++i)
        if (HealthOf(list[i]) > HealthOf(list[strongest])) strongest = i;
    return strongest;
}

bool IsInside(Vec3 point, Vec3 centre, Vec3 halfSize) {
    const Vec3 offset = glm::abs(point - centre);
    return offset.x <= halfSize.x && offset.y <= halfSize.y && offset.z <= halfSize.z;
}

// Takes points at random, each once, until one is free; false when they run out.
bool TakeFreePoint(std::vector<Vec3>& points, const LevelItems& items, Vec3& taken) {
    // The caller's list is used up across calls, which keeps two enemies of a group off the same
    // point. When it runs out, the output point is left untouched.
    while (!points.empty()) {
        const int picked = Random::Range(0, static_cast<int>(points.size()));
        const Vec3 point = points[picked];
        points.erase(points.begin() + picked);
        if (!IsFreePosition(point, items)) continue;
        taken = point;
        return true;
    }
    return false;
}

} // namespace

bool IsFreePosition(Vec3 position, const LevelItems& items) {
    for (const auto& item : items) {
        // The box is centred at height 1 and reaches 1.5 up and down, so points on the ground at
        // height 0 fall inside it. A barrel at x 0, z 10 blocks x from -3.25 to 3.25 and z from
        // 7.5 to 12.5; items that are neither barrels nor gates block nothing.
        const Vec3 centre(item->Position.x, 1, item->Position.z);
        if (dynamic_cast<const BarrelItem*>(item.get()) && IsInside(position, centre, {3.25f, 1.5f, 2.5f}))
            return false;
        if (dynamic_cast<const GateItem*>(item.get()) && IsInside(position, centre, {4, 1.5f, 2})) return false;
    }
    return true;
}

// Selector ------------------------------------------------------------------------------------------------------

BattleEnemiesGenerationSelector::BattleEnemiesGenerationSelector(std::vector<GeneratorEnemyInfo> enemies)
    : _enemies(std::move(enemies)) {
    // Each kind's chance is its share of the summed health, except the last, which gets 1 so that
    // Draw finds a match. Healths 10, 30 and 60 give 0.1, 0.3 and 1.
    float total = 0;
    for (const GeneratorEnemyInfo& info : _enemies) total += EnemyHealth(*info.Enemy);
    for (std::size_t i = 0; i < _enemies.size(); ++i)
        _chances[_enemies[i].Enemy] = i + 1 == _enemies.size() ? 1.f : EnemyHealth(*_enemies[i].Enemy) / total;
}

EnemyData* BattleEnemiesGenerationSelector::Draw() const {
    if (_enemies.empty()) throw Error("A draft needs at least one kind of enemy");
    // One value is held against the chances in list order and the first larger one wins. With 0.1,
    // 0.3 and 1, a value of 0.05 gives the first kind, 0.2 the second and 0.5 the third.
    const float value = Random::Value();
    for (const GeneratorEnemyInfo& info : _enemies)
        if (_chances.at(info.Enemy) > value) return info.Enemy;
    return _enemies.back().Enemy;
}

std::vector<std::vector<EnemyItem>> BattleEnemiesGenerationSelector::GetGroups(int groupsCount, int maxCount,
                                                                               float maxHealth) {
    // With no group to fill, the rounds below would never lower the budgets.
    if (groupsCount <= 0 || _enemies.empty()) return {};
    // The budgets are members because the helpers read them, and SoloGroups counts them down;
    // every call sets them afresh.
    _maxCount = maxCount;
    _maxHealth = maxHealth;
    if (_enemies.size() == 1) return SoloGroups(groupsCount);

    // FilledList holds back the count and health of one enemy of each kind. They are added right
    // after it, so every kind appears at least once, even when the count is smaller than the
    // number of kinds.
    std::vector<EnemyItem> list = FilledList();
    for (const GeneratorEnemyInfo& info : _enemies) list.emplace_back(info.Enemy);
    return Distribute(std::move(list), groupsCount);
}

std::vector<std::vector<EnemyItem>> BattleEnemiesGenerationSelector::SoloGroups(int groupsCount) {
    // With 3 groups, a count of 16, a health of 100 and an enemy of 10, the health left goes 70,
    // 40, 10, -20, so four rounds put 4 enemies in each group. The count falls every round too,
    // which ends the loop even for an enemy without health.
    std::vector<std::vector<EnemyItem>> groups(groupsCount);
    EnemyData* const enemy = _enemies.front().Enemy;
    // Whole rounds only: every group ends with as many enemies, even when the last round overshoots.
    while (_maxCount > 0 && _maxHealth > 0) {
        for (int i = groupsCount - 1; i >= 0; --i) {
            groups[i].emplace_back(enemy);
            _maxHealth -= EnemyHealth(*enemy);
        }
        _maxCount -= groupsCount;
    }
    return groups;
}

std::vector<EnemyItem> BattleEnemiesGenerationSelector::FilledList() {
    float eachKind = 0;
    for (const GeneratorEnemyInfo& info : _enemies) eachKind += EnemyHealth(*info.Enemy);

    std::vector<EnemyItem> list;
    // A count of 16 with 3 kinds draws 13 here; a count no larger than the number of kinds draws
    // none.
    for (int i = 0; i < _maxCount - static_cast<int>(_enemies.size()); ++i) list.emplace_back(Draw());

    // Below zero when one of each kind already costs more than the whole budget; Decrease then
    // empties the list.
    const float budget = _maxHealth - eachKind;
    const float drawn = TotalHealth(list);
    if (budget < drawn)
        Decrease(list, budget);
    else if (budget > drawn)
        Increase(list, budget);
    return list;
}

void BattleEnemiesGenerationSelector::Decrease(std::vector<EnemyItem>& list, float budget) const {
    if (list.empty()) return;
    // Weakens before it removes, to keep the head count as long as it can. Healths 30, 10, 30 with
    // a budget of 55 become 10, 10, 30, a total of 50. With a budget of 25 all three become 10,
    // and one is then removed to reach 20.
    float total = TotalHealth(list);
    // The weakest kind present in the list, which need not be the weakest in the settings.
    EnemyData* const weakest = list[Weakest(list)].Data;
    for (EnemyItem& enemy : list) {
        if (EnemyHealth(*enemy.Data) <= EnemyHealth(*weakest)) continue;
        total -= HealthOf(enemy) - EnemyHealth(*weakest);
        enemy.Data = weakest;
        if (total <= budget) break;
    }
    Log::Info("2: {}", total);
    // A budget below zero cannot be met; an empty list is as far as removing goes.
    while (total > budget && !list.empty()) {
        const std::size_t strongest = Strongest(list);
        total -= HealthOf(list[strongest]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(strongest));
    }
    Log::Info("3: {}  c:{}", total, list.size());
}

void BattleEnemiesGenerationSelector::Increase(std::vector<EnemyItem>& list, float budget) const {
    // Each round replaces the enemies of the weakest level with random stronger kinds and stops
    // once the budget is reached, so the last swap may overshoot. With kinds 10, 20 and 50, a list
    // of 10, 10, 20 and a budget of 75, a first pick of 50 gives 80 and ends it.
    float total = TotalHealth(list);
    // Written as round + 1 because size() - 1 would wrap round on an empty list. A list of one
    // enemy gets no round and stays as drawn.
    for (std::size_t round = 0; round + 1 < list.size(); ++round) {
        const float weakest = HealthOf(list[Weakest(list)]);
        std::vector<EnemyData*> stronger;
        for (const GeneratorEnemyInfo& info : _enemies)
            if (EnemyHealth(*info.Enemy) > weakest + 0.1f) stronger.push_back(info.Enemy);
        // Every enemy is already of the strongest kind: the list is as strong as it gets.
        if (stronger.empty()) return;

        for (EnemyItem& enemy : list) {
            // The same margin as in the choice of stronger kinds, so each swap raises the total.
            if (HealthOf(enemy) >= weakest + 0.1f) continue;
            total -= HealthOf(enemy);
            enemy.Data = Random::Pick(stronger);
            total += HealthOf(enemy);
            if (total >= budget) break;
        }
        Log::Info("Increase 2: {}", total);
        if (total >= budget) return;
    }
}

std::vector<std::vector<EnemyItem>> BattleEnemiesGenerationSelector::Distribute(std::vector<EnemyItem> list,
                                                                                int groupsCount) {
    // Strongest first, each to the group with the lowest total so far, so the small ones even out
    // the end. For two groups, 50, 30, 20 and 10 go to the first, second, second and first, for
    // totals of 60 and 50; a tie goes to the earlier group.
    std::stable_sort(list.begin(), list.end(),
                     [](const EnemyItem& a, const EnemyItem& b) { return HealthOf(a) > HealthOf(b); });
    std::vector<std::vector<EnemyItem>> groups(groupsCount);
    std::vector<float> totals(groupsCount, 0.f);
    for (EnemyItem& enemy : list) {
        const auto lowest = static_cast<std::size_t>(std::min_element(totals.begin(), totals.end()) - totals.begin());
        totals[lowest] += HealthOf(enemy);
        groups[lowest].push_back(std::move(enemy));
    }
    return groups;
}

// Groups generator ----------------------------------------------------------------------------------------------

BattleEnemiesGenerator::BattleEnemiesGenerator(GeneratorInnerSettings innerSettings, float fieldWidth,
                                               BattleLevelGeneratorBaseSettings baseSettings,
                                               const BattleLevelGeneratorSettings& settings)
    : _enemiesSelector(settings.Enemies),
      _innerSettings(innerSettings),
      _baseSettings(baseSettings),
      _settings(settings),
      _fieldWidth(fieldWidth) {}

std::vector<BattleEnemiesGenerator::Stretch> BattleEnemiesGenerator::Stretches(const LevelItems& items) {
    std::vector<Stretch> stretches;
    // Expects the items in road order. Positions 10, 10.5, 30 and 50 give the stretches 10 to 30
    // and 30 to 50. Positions 10, 30 and 30.4 give 10 to 30 and, as nothing follows the last pair,
    // 30 to 40. Fewer than two items give none.
    for (std::size_t i = 1; i < items.size();) {
        const float start = items[i - 1]->Position.z;
        std::size_t end = i;
        // Items that stand almost together leave no room between them.
        while (end < items.size() && std::abs(items[end]->Position.z - start) < 1) ++end;
        stretches.push_back({start, end < items.size() ? items[end]->Position.z : start + 10});
        i = end + 1;
    }
    return stretches;
}

std::vector<EnemyItem> BattleEnemiesGenerator::Create(const LevelItems& items) {
    const std::vector<Stretch> stretches = Stretches(items);
    if (stretches.empty()) throw Error("Enemies are drafted between road items, and there are fewer than two");
    _maxCount = 20;
    _totalHealth = _baseSettings.BattlePowerMultiplier * static_cast<float>(_settings.BattlePower);

    // Has to come before GetGroups, as it takes its enemies out of the count and health budgets.
    // After a first group of 4, the others share a count of 16.
    std::vector<EnemyItem> result = FirstGroup(stretches.front(), items);
    // One group for each stretch after the first, which is why group i goes to stretch i + 1. A
    // single stretch asks for no groups and gets an empty list.
    const auto groups = _enemiesSelector.GetGroups(static_cast<int>(stretches.size()) - 1, _maxCount, _totalHealth);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        std::vector<EnemyItem> group = groups[i];
        Place(group, stretches[i + 1], items);
        result.insert(result.end(), group.begin(), group.end());
    }
    return result;
}

std::vector<EnemyItem> BattleEnemiesGenerator::FirstGroup(Stretch stretch, const LevelItems& items) {
    if (_settings.Enemies.empty()) throw Error("A draft needs at least one kind of enemy");
    EnemyData* weakest = _settings.Enemies.front().Enemy;
    for (const GeneratorEnemyInfo& info : _settings.Enemies)
        if (EnemyHealth(*info.Enemy) < EnemyHealth(*weakest)) weakest = info.Enemy;

    std::vector<Vec3> points = PoissonDiscSampling::GetPositions(
        {0, 0, stretch.Start}, {_fieldWidth - FieldMargin, stretch.End - stretch.Start}, 20, 3);
    std::vector<EnemyItem> group;
    // Three or four enemies, as the upper bound is exclusive.
    for (int count = Random::Range(3, 5); count > 0; --count) {
        EnemyItem& enemy = group.emplace_back(weakest);
        // One that finds no free place stays at the level's start.
        TakeFreePoint(points, items, enemy.Position);
        _maxCount -= 1;
        _totalHealth -= EnemyHealth(*weakest);
    }
    return group;
}

void BattleEnemiesGenerator::Place(std::vector<EnemyItem>& group, Stretch stretch, const LevelItems& items) const {
    std::vector<Vec3> points = PoissonDiscSampling::GetPositions(
        {0, 0, stretch.Start}, {_fieldWidth - FieldMargin, stretch.End - stretch.Start}, 40, 1.5f);
    // A failure means the points have run out, so the rest would fail as well. They stay in the
    // group at the position they already had.
    for (EnemyItem& enemy : group)
        if (!TakeFreePoint(points, items, enemy.Position)) break;
}

std::vector<EnemyItem> BattleEnemiesGenerator::CreateEnemiesGroup(EnemyData* enemy, Vec3 spawnPosition,
                                                                  int countInGroup, const LevelItems& items) const {
    std::vector<Vec3> points = PoissonDiscSampling::GetPositions(spawnPosition, countInGroup, 1.25f);
    std::vector<EnemyItem> group;
    Vec3 point;
    // Unlike Place, this makes an enemy only once a point is found, so the group may come out
    // smaller than asked.
    while (static_cast<int>(group.size()) < countInGroup && TakeFreePoint(points, items, point))
        group.emplace_back(enemy).Position = point;
    return group;
}

// Waves generator -----------------------------------------------------------------------------------------------

BattleEnemiesWavesGenerator::BattleEnemiesWavesGenerator(GeneratorInnerSettings innerSettings, float fieldWidth,
                                                         BattleLevelGeneratorBaseSettings baseSettings,
                                                         const BattleLevelGeneratorSettings& settings)
    : _enemiesSelector(settings.Enemies),
      _innerSettings(innerSettings),
      _baseSettings(baseSettings),
      _settings(settings),
      _fieldWidth(fieldWidth) {}

std::vector<EnemyItem> BattleEnemiesWavesGenerator::Create(const LevelItems& items) {
    if (_settings.Enemies.empty()) throw Error("A draft needs at least one kind of enemy");
    const float length = _innerSettings.LevelLength / _settings.WavesCount;
    // The percentages are weighed against their own sum, so they need not add up to 100.
    int percentTotal = 0;
    for (const GeneratorEnemyInfo& info : _settings.Enemies) percentTotal += info.Percent;

    std::vector<EnemyItem> result;
    // CreateAdditional looks waves up by index, so points of an earlier draft must not stay in
    // front.
    _wavesPositions.clear();
    for (int wave = 0; static_cast<float>(wave) < _settings.WavesCount; ++wave) {
        // The message counts waves from 1, while the settings' list and CreateAdditional count
        // them from 0.
        if (wave >= static_cast<int>(_settings.EnemiesInWavesPercent.size()))
            throw Error("enemiesInWavesPercent has no share for wave {}", wave + 1);
        // The share is used as a fraction, despite its name: 0.35 of 50 enemies is 17.5, cut to
        // 17.
        const int size =
            TruncToInt(_settings.EnemiesInWavesPercent[wave] * static_cast<float>(_settings.EnemiesInWave));
        const float start = _baseSettings.InteractivePaddings.Min + static_cast<float>(wave) * length;
        std::vector<Vec3> points =
            PoissonDiscSampling::GetPositions({0, 0, start}, {_fieldWidth - FieldMargin, length}, 155, 1.25f);

        // Shares are rounded down and the gap is filled at random. For 7 enemies at 50, 30 and 20
        // percent, that is 3, 2 and 1, plus one random pick. When the percentages sum to zero, all
        // of them are random.
        std::vector<EnemyData*> kinds;
        if (percentTotal > 0)
            for (const GeneratorEnemyInfo& info : _settings.Enemies)
                kinds.insert(kinds.end(),
                             FloorToInt(static_cast<float>(info.Percent) / static_cast<float>(percentTotal) *
                                        static_cast<float>(size)),
                             info.Enemy);
        while (static_cast<int>(kinds.size()) < size) kinds.push_back(Random::Pick(_settings.Enemies).Enemy);

        // Every pass uses up a point, so the loop ends even if no point is free; the wave is then
        // smaller than planned. The kind is drawn only after the point has passed, so a blocked
        // point costs no enemy.
        while (!kinds.empty() && !points.empty()) {
            const int picked = Random::Range(0, static_cast<int>(points.size()));
            const Vec3 point = points[picked];
            points.erase(points.begin() + picked);
            if (!IsFreePosition(point, items)) continue;
            const int kind = Random::Range(0, static_cast<int>(kinds.size()));
            result.emplace_back(kinds[kind]).Position = point;
            kinds.erase(kinds.begin() + kind);
        }
        // Stored even when empty, so that the index stays equal to the wave's number.
        _wavesPositions.push_back(std::move(points));
    }
    return result;
}

std::vector<EnemyItem> BattleEnemiesWavesGenerator::CreateAdditional(
    const std::vector<GeneratorAdditionalEnemy>& enemies, const LevelItems& items) const {
    std::vector<EnemyItem> result;
    for (const GeneratorAdditionalEnemy& additional : enemies) {
        EnemyItem& enemy = result.emplace_back(additional.Enemy);
        switch (additional.PlaceType) {
            case PlaceMethod::Last: {
                // Starts at minus infinity so that items at negative positions count too. Items at
                // 40 and 90 put the enemy at 93, and no items at all put it at 3.
                float last = items.empty() ? 0 : -Infinity;
                for (const auto& item : items) last = std::max(last, item->Position.z);
                enemy.Position = {0, 0, last + 3};
                break;
            }
            case PlaceMethod::Position: enemy.Position = additional.Position; break;
            case PlaceMethod::Wave: {
                // Before Create has run there are no waves, so every wave number ends in this
                // error.
                if (additional.Wave < 0 || additional.Wave >= static_cast<int>(_wavesPositions.size()) ||
                    _wavesPositions[additional.Wave].empty())
                    throw Error("wave {} has no place left for an additional enemy", additional.Wave);
                enemy.Position = Random::Pick(_wavesPositions[additional.Wave]);
                // The point supplies the depth within the wave, while the enemy itself stands on
                // the line x = 0.
                enemy.Position.x = 0;
                break;
            }
        }
    }
    return result;
}

} // namespace greenhold::battle
