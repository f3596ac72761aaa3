#include "app/playtest/Stats.h"
#include "engine/storage/Json.h"

#include <gtest/gtest.h>

namespace greenhold::script {
namespace {

double Figure(const Stats& stats, std::string_view name) {
    const Value figures = ParseJson(stats.ToJson());
    const Value* figure = figures.Find(name);
    if (!figure) throw Error("no {} in {}", name, stats.ToJson());
    return figure->AsNumber();
}

// The percentiles come from spans of about 1 %, so that hours of frames cost no more memory than a few.
TEST(StatsTest, PercentilesAreThoseOfTheSortedFramesToWithinTheirSpan) {
    const struct {
        std::vector<double> Milliseconds;
        double Median;
        double Worst;
    } cases[] = {
        {{}, 0, 0},
        {{0.5}, 0.5, 0.5},
        // Shuffled, far apart, and one below the shortest span.
        {{40, 0.02, 3, 900, 0.000001, 7, 12, 0.4, 2, 60}, 7, 900},
    };
    for (const auto& [milliseconds, median, worst] : cases) {
        Stats stats;
        for (double each : milliseconds)
            stats.AddFrame({each, each}, Stats::Drawing{each, 3 * each, 1, 1, each > 10}, false);
        for (const char* name : {"sim_ms_p50", "sim_ran_ms_p50"})
            EXPECT_NEAR(Figure(stats, name), median, median * 0.01 + 0.001) << name << " of " << milliseconds.size();
        // A drawn frame's time is its simulation's and its drawing's; nothing drawn, no figure.
        // The drawing's work is its own, without the simulation's.
        if (!milliseconds.empty()) {
            EXPECT_NEAR(Figure(stats, "frame_ms_p50"), 2 * median, median * 0.02 + 0.001);
            EXPECT_NEAR(Figure(stats, "draw_work_ms_p50"), 3 * median, median * 0.03 + 0.001);
            EXPECT_EQ(Figure(stats, "drawn_frames"), milliseconds.size());
            EXPECT_EQ(Figure(stats, "shadows_whole_frames"),
                      std::ranges::count_if(milliseconds, [](double each) { return each > 10; }));
        }
        EXPECT_NEAR(Figure(stats, "sim_ms_p99"), worst, worst * 0.01 + 0.001);
        EXPECT_EQ(Figure(stats, "frames"), milliseconds.size());
    }

    Stats many;
    for (int frame = 0; frame < 100'000; ++frame) many.AddFrame({frame % 1000 / 100.0, 0}, std::nullopt, false);
    EXPECT_NEAR(Figure(many, "sim_ms_p50"), 5, 0.05);
    EXPECT_NEAR(Figure(many, "sim_ms_p99"), 9.9, 0.1);
}

} // namespace
} // namespace greenhold::script
