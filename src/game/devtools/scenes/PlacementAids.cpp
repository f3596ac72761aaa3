/*
 * Holds five separate components for trying out ways to lay out objects and enemies, each with its
 * own settings. Four wait for a key in OnUpdate and compute everything anew at each press, while
 * the hexagon places its copies once, at the start. The ones that draw clear the drawing before
 * they add to it, so components given the same DebugDrawing wipe each other's lines.
 */
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "game/battle/levels/generation/PoissonDiscSampling.h"
#include "game/devtools/scenes/DebugDrawing.h"

namespace greenhold {

namespace {

constexpr Colour SampleColour{0.95f, 0.75f, 0.1f, 1};
constexpr Colour RegionColour{0.3f, 0.3f, 0.3f, 1};
constexpr Colour WaveColour{0.85f, 0.1f, 0.85f, 1};
constexpr Colour StepColour{0.1f, 0.5f, 0.9f, 1};

// The outline of a rectangle on the ground.
void DrawBox(DebugDrawing& drawing, Vec3 min, Vec3 max, Colour colour) {
    // The corners go round the rectangle in order, so joining each to the next, with the remainder
    // leading from the fourth back to the first, draws the sides and no diagonal.
    const Vec3 corners[] = {min, {max.x, min.y, min.z}, max, {min.x, min.y, max.z}};
    for (int i = 0; i < 4; ++i) drawing.Line(corners[i], corners[(i + 1) % 4], colour, 0.3f);
}

} // namespace

// Tries the placement sampler of the levels' objects: P spreads points over the region, V places them ahead of the
// start as a level's groups are.
class PlacementTest : public Component {
public:
    void Place() {
        _points = battle::PoissonDiscSampling::GeneratePoints(_radius, _count, _regionSize, _rejectionSamples);
        // Taken from the result and not from the setting, since the log compares it with the
        // _count that was asked for.
        _currentCount = static_cast<int>(_points.size());
        Draw(false);
    }
    void PlaceV3() {
        _positions = battle::PoissonDiscSampling::GetPositions(_startSpawnPosition, _count, _radius);
        _currentCount = static_cast<int>(_positions.size());
        Draw(true);
    }

private:
    void OnUpdate() override {
        if (Global<Input>().WasPressed(Key{'p'})) Place();
        if (Global<Input>().WasPressed(Key{'v'})) PlaceV3();
    }

    void Draw(bool v3) {
        _drawing->Clear();
        Log::Info("Placed {} of {}", _currentCount, _count);
        if (v3) {
            // These positions already start from _startSpawnPosition, so they are drawn as they
            // are, without the region's corner added.
            for (const Vec3& position : _positions) _drawing->Dot(position, _displayRadius, SampleColour);
            return;
        }
        // Samples are drawn as measured from the region's corner, so the corner lies half a region
        // back from the object. For a region of 1 by 1 the sample (0.5, 0.5) lands on the object
        // itself. The y of the flat vectors becomes z on the ground.
        const Vec3 corner = Owner().Position() - Vec3(_regionSize.x, 0, _regionSize.y) * 0.5f;
        DrawBox(*_drawing, corner, corner + Vec3(_regionSize.x, 0, _regionSize.y), RegionColour);
        for (const Vec2& point : _points)
            _drawing->Dot(corner + Vec3(point.x, 0, point.y), _displayRadius, SampleColour);
    }

    float _radius = 1;
    int _rejectionSamples = 30;
    float _displayRadius = 1;
    int _count = 10;
    Vec3 _startSpawnPosition{0};
    Vec2 _regionSize{1, 1};
    Ref<DebugDrawing> _drawing;

    int _currentCount = 0;
    std::vector<Vec2> _points;
    std::vector<Vec3> _positions;

    DESCRIBE(PlacementTest, (Component), _radius, _rejectionSamples, _displayRadius, _count, _startSpawnPosition,
             _regionSize, _drawing);
};
REGISTER(PlacementTest);

// N draws a sine wave forward from the object, and prints the sine of the game's time.
class SinDrawer : public Component {
private:
    void OnUpdate() override {
        if (!Global<Input>().WasPressed(Key{'n'})) return;
        Log::Info("{}", std::sin(Time::Now()));
        _drawing->Clear();
        Vec3 point = Owner().Position();
        float angle = 0;
        for (int i = 0; i < _iteractions; ++i) {
            // The angle is in radians: 60 steps of 0.3 reach 18, a little under three full waves,
            // over 60 units of z at the default forward speed.
            angle += _sideSpeed;
            const Vec3 next(_sideMultiplier * std::sin(angle), point.y, point.z + _forwardSpeed);
            _drawing->Line(point, next, WaveColour, 0.3f);
            point = next;
        }
    }

    float _forwardSpeed = 1;
    float _sideSpeed = 0.3f;
    float _sideMultiplier = 3;
    int _iteractions = 60;
    Ref<DebugDrawing> _drawing;

    DESCRIBE(SinDrawer, (Component), _forwardSpeed, _sideSpeed, _sideMultiplier, _iteractions, _drawing);
};
REGISTER(SinDrawer);

// The six corners and six edge midpoints of a hexagon, a copy of the template at each, as it starts.
class HexagonGrid : public Component {
public:
    // The corners come first, then the midpoints, both in order round the centre. The factor is
    // half the root of 3, the share of the radius that reaches the middle of an edge. For a radius
    // of 10 the first two corners are (10, 0, 0) and (5, 0, 8.66), and the midpoint between them
    // is (7.5, 0, 4.33).
    static std::vector<Vec3> Corners(float outerRadius) {
        const float r = outerRadius;
        const float inner = r * 0.8660254f;
        return {{r, 0, 0},
                {0.5f * r, 0, inner},
                {-0.5f * r, 0, inner},
                {-r, 0, 0},
                {-0.5f * r, 0, -inner},
                {0.5f * r, 0, -inner},
                {0.75f * r, 0, inner * 0.5f},
                {0, 0, inner},
                {-0.75f * r, 0, inner * 0.5f},
                {-0.75f * r, 0, -inner * 0.5f},
                {0, 0, -inner},
                {0.75f * r, 0, -inner * 0.5f}};
    }

private:
    void OnStart() override {
        if (!_hexagonPrefab) return;
        for (const Vec3& corner : Corners(_outerRadius)) {
            Object& copy = Instantiate(*_hexagonPrefab, &Owner());
            copy.SetLocalPosition(corner);
        }
    }

    float _outerRadius = 10;
    Template* _hexagonPrefab = nullptr;

    DESCRIBE(HexagonGrid, (Component), _outerRadius, _hexagonPrefab);
};
REGISTER(HexagonGrid);

// E shares a budget of health out among enemies of three strengths, as the levels' generator does.
class EnemiesZonePlacement : public Component {
public:
    struct TestEnemy {
        float Health = 0;
        float Chance = 0;
    };

    // The health of the enemies drawn, after the budget has been kept.
    std::vector<float> Place();

private:
    void OnUpdate() override {
        if (Global<Input>().WasPressed(Key{'e'})) Place();
    }

    int _maxCount = 10;
    float _maxHealth = 100;

    DESCRIBE(EnemiesZonePlacement, (Component), _maxCount, _maxHealth);
};
REGISTER(EnemiesZonePlacement);

// Draws enemies at random by weight, then corrects them towards the budget: a total above it is
// brought down by weakening and then removing enemies, a total below it is raised by strengthening
// the weakest.
std::vector<float> EnemiesZonePlacement::Place() {
    std::vector<TestEnemy> templates{{4.2f}, {10.5f}, {16.8f}};
    float templatesHealth = 0;
    for (const TestEnemy& each : templates) templatesHealth += each.Health;
    float running = 0;
    for (TestEnemy& each : templates) {
        running += each.Health;
        // Each chance is the upper end of a band in a running sum. The healths add up to 31.5, so
        // the ends are about 0.13, 0.47 and 1, and a roll of 0.3 picks the middle kind. The
        // strongest has the widest band and is drawn most often.
        each.Chance = running / templatesHealth;
    }
    // Set outright, because rounding in the running sum could leave the last end slightly under 1.
    templates.back().Chance = 1;

    // One enemy of each strength is set aside from both the number and the budget, and is not in
    // the returned list. The defaults leave 7 enemies and 100 - 31.5 = 68.5 of health.
    const int count = _maxCount - 3;
    const float budget = _maxHealth - templatesHealth;
    Log::Info("{} {}", count, budget);
    std::vector<float> drawn;
    for (int i = 0; i < count; ++i) {
        const float roll = Random::Value();
        const auto picked = std::ranges::find_if(templates, [&](const TestEnemy& each) { return each.Chance > roll; });
        drawn.push_back(picked == templates.end() ? templates.back().Health : picked->Health);
    }
    // Adds the list up again at each call, so the tests inside the loops below see every change at
    // once.
    const auto total = [&] { return std::accumulate(drawn.begin(), drawn.end(), 0.f); };
    Log::Info("1: {}", total());
    // Weakening comes before removal, which keeps as many enemies as the budget allows. Seven of
    // 16.8 make 117.6; each one lowered to 4.2 saves 12.6, so four are lowered and 67.2 fits in
    // 68.5. Only if all are at the weakest and the total is still too high are enemies erased.
    if (total() > budget) {
        for (float& each : drawn) {
            if (total() <= budget) break;
            if (each > templates.front().Health) each = templates.front().Health;
        }
        Log::Info("2: {}", total());
        while (!drawn.empty() && total() > budget) drawn.erase(std::ranges::max_element(drawn));
        Log::Info("3: {}  c:{}", total(), drawn.size());
    } else {
        for (int pass = 0; pass < count - 1 && total() < budget && !drawn.empty(); ++pass) {
            // Fixed for the whole pass, so an enemy raised in this pass isn't raised again in it.
            // A pass that runs to its end leaves none of this strength, and the next one starts
            // from a stronger kind.
            const float weakest = *std::ranges::min_element(drawn);
            std::vector<float> stronger;
            for (const TestEnemy& each : templates)
                if (each.Health > weakest + 0.1f) stronger.push_back(each.Health);
            // With every enemy already of the strongest kind there is nothing to raise them to.
            if (stronger.empty()) break;
            for (float& each : drawn) {
                if (total() >= budget) break;
                // The strengths lie 6.3 apart, so a tolerance of 0.1 absorbs rounding without
                // mixing up two kinds.
                if (std::abs(each - weakest) <= 0.1f)
                    each = stronger[static_cast<std::size_t>(Random::Range(0, static_cast<int>(stronger.size())))];
            }
            Log::Info("Increase 2: {}", total());
        }
    }
    return drawn;
}

// D lays out positions along a level of the given length with steps in a range, and then mends the gaps that fell
// outside it.
class InteractiveDistancesTest : public Component {
public:
    static bool InRange(Vec2 range, float value) { return value >= range.x && value <= range.y; }
    std::vector<float> Place();

private:
    void OnUpdate() override {
        if (Global<Input>().WasPressed(Key{'d'})) Place();
    }

    float _levelLength = 100;
    int _count = 10;
    float _minStep = 5;
    Ref<DebugDrawing> _drawing;

    DESCRIBE(InteractiveDistancesTest, (Component), _levelLength, _count, _minStep, _drawing);
};
REGISTER(InteractiveDistancesTest);

std::vector<float> InteractiveDistancesTest::Place() {
    // The upper limit makes the middle of the range equal to length / count: for 100, 10 and a
    // least step of 5 it is 20 - 5 = 15, and steps average 10. The least step must not exceed that
    // average, or the range turns upside down. The max avoids a division by zero.
    const Vec2 range(_minStep, 2 * _levelLength / static_cast<float>(std::max(_count, 1)) - _minStep);
    std::vector<float> positions{0};
    // The start and the end are added separately, so a count of 10 draws eight positions; a count
    // of 2 or less draws none.
    for (int i = 0; i < _count - 2; ++i) positions.push_back(positions.back() + Random::Range(range.x, range.y));
    positions.push_back(_levelLength);
    for (const float position : positions) Log::Info("{}", position);
    Log::Info("Step {}-{}", range.x, range.y);
    // Runs from the end backwards, because moving a position also changes the gap before it, which
    // is then the next to be checked. The start and the end themselves never move.
    for (std::size_t later = positions.size() - 1; positions.size() >= 3 && later >= 2; --later) {
        float& earlier = positions[later - 1];
        const float gap = positions[later] - earlier;
        // With the range 5 to 15, positions 80 and 100 leave a gap of 20, so the earlier one moves
        // on by 5 to 6 and the gap becomes 14 to 15. A gap of 3 is widened by 2 to 3 in the same
        // way.
        if (gap > range.y)
            earlier += gap - range.y + Random::Range(0.f, 1.f);
        else if (gap < range.x)
            earlier -= range.x - gap + Random::Range(0.f, 1.f);
    }
    for (std::size_t i = 0; i + 1 < positions.size(); ++i)
        Log::Info("{}:{} => {}", i, i + 1, positions[i + 1] - positions[i]);
    if (_drawing) {
        _drawing->Clear();
        const Vec3 at = Owner().Position();
        for (const float position : positions)
            _drawing->Line(at + Vec3(-3, 0.5f, position), at + Vec3(3, 0.5f, position), StepColour, 0.6f);
    }
    return positions;
}

} // namespace greenhold
