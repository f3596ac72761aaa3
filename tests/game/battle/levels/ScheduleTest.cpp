#include "game/battle/road/LevelItemsSchedule.h"
#include "support/EngineTest.h"

namespace greenhold::battle {
namespace {

std::unique_ptr<BattleLevelInfo> LevelAt(std::initializer_list<float> distances) {
    auto level = std::make_unique<BattleLevelInfo>();
    for (const float z : distances) {
        auto fence = std::make_shared<FenceItem>();
        fence->Position = {0, 0, z};
        level->Items.push_back(fence);
    }
    return level;
}

// Where each item comes out, ahead of the squad, by the frame in which it does.
struct Spawned {
    int Frame;
    float Ahead;
    bool operator==(const Spawned&) const = default;
};

std::vector<Spawned> Schedule(const std::unique_ptr<BattleLevelInfo>& level, float distancePerFrame, int frames) {
    std::vector<Spawned> spawned;
    int frame = 0;
    const auto spawn = [&](const LevelItem& item, float offset) {
        spawned.push_back({frame, item.Position.z + offset});
    };
    LevelItemsSchedule schedule(*level);
    schedule.Start(spawn);
    for (frame = 1; frame <= frames && !schedule.IsOver(); ++frame) schedule.Advance(distancePerFrame, spawn);
    return spawned;
}

TEST(LevelSchedule, ItemsComeOutAtTheHorizonInListOrder) {
    // Within the horizon at once, at their own distance; later ones at the horizon, less what was run in that frame
    // beyond the point where they came due.
    EXPECT_EQ(Schedule(LevelAt({10, 68, 70, 80}), 4, 10), (std::vector<Spawned>{{0, 10}, {0, 68}, {1, 66}, {3, 68}}));
    // A near item listed after a far one waits for it, and then comes out at once, nearer than the horizon.
    EXPECT_EQ(Schedule(LevelAt({90, 30}), 10, 10), (std::vector<Spawned>{{3, 60}, {3, 0}}));
    EXPECT_TRUE(Schedule(LevelAt({}), 10, 10).empty());
}

TEST(LevelSchedule, ItemsComeDueAsFastAsTheSquadRuns) {
    const auto level = LevelAt({68 + 4.75f * 10, 68 + 4.75f * 20});
    // Backward at 4.75 a second, one second a frame; twice the time scale brings them twice as soon.
    EXPECT_EQ(Schedule(level, 4.75f, 30), (std::vector<Spawned>{{10, 68}, {20, 68}}));
    EXPECT_EQ(Schedule(level, 9.5f, 30), (std::vector<Spawned>{{5, 68}, {10, 68}}));
}

} // namespace
} // namespace greenhold::battle
