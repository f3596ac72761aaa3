/*
 * Checks where comic slides start, then plays the intro comics to see what they log, save and
 * animate. The slide check is plain arithmetic and needs no game, while the others run scripted
 * play and count matching log lines.
 */
#include <algorithm>

#include "game/story/comics/CalendarComicsAnimation.h"
#include "game/story/comics/ComicsPage.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

struct StartCase {
    AnimationType Type;
    float Scale;
    Vec2 Expected;
};

// A slide 400 × 300 on a screen 1080 × 1920 starts just past the edge on its side, in the canvas's units; a canvas
// scaled up keeps the screen's units.
TEST(ComicsPageTest, SlidesStartJustOffTheScreen) {
    // The distance is half the screen plus half the slide plus one, divided by the scale: 540 +
    // 200 + 1 = 741, and 741 / 0.5 = 1482. Going up it is 960 + 150 + 1 = 1111, which gives 2222.
    // A scale of 2 counts as 1, so the result stays 741.
    const StartCase cases[] = {
        {AnimationType::Left, 0.5f, {-1482, 0}},
        {AnimationType::Left, 2, {-741, 0}},
        {AnimationType::Right, 1, {741, 0}},
        {AnimationType::Up, 0.5f, {0, 2222}},
    };
    for (const StartCase& each : cases)
        EXPECT_EQ(ComicsPage::GetFrom({400, 300}, each.Type, each.Scale, {1080, 1920}), each.Expected)
            << static_cast<int>(each.Type) << " at scale " << each.Scale;
}

class ComicsTest : public GameTest {
protected:
    ComicsTest() { Settings.SkipIntro = false; }

    // Counts lines that contain the text, so a line holding it twice still counts once.
    int CountLogged(std::string_view text) {
        return static_cast<int>(std::ranges::count_if(
            Game().LogLines(), [&](std::string_view line) { return line.find(text) != std::string_view::npos; }));
    }
};

TEST_F(ComicsTest, SkipOnTheSecondPageEndsTheStoryForGood) {
    Play(R"(until scene Comics within 2
            until log "comics_step_finished; step=1" within 10
            until visible "We hid and waited for the dust to settle..." within 5
            tap SkipButton
            until scene Main within 5)");
    EXPECT_EQ(CountLogged("Send: start_comics"), 1);
    EXPECT_EQ(CountLogged("Send: finish_comics"), 1);
    // Only the first page ran to its end; the skipped second page reports no step, though the
    // story as a whole still reports its finish.
    EXPECT_EQ(CountLogged("Send: comics_step_finished"), 1);
    Play(R"(expect save SaveFile IntroBattleLevelsProgressionData/isComicsCompleted == true
            restart
            until scene Main within 5)");
}

TEST_F(ComicsTest, CalendarDropsElevenMonthsFromAprilOn) {
    Play(R"(until scene Comics within 2
            until visible "We hid and waited for the dust to settle..." within 20)");
    auto* calendar = Global<World>().ActiveScene().Root().Find("Hiding")->Get<CalendarComicsAnimation>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_EQ(calendar->PageCount(), 11);
    // The first month is on top of the pile, and drops first and quickest.
    const Object& april = *calendar->Pages().front();
    EXPECT_EQ(april.Name(), "comics_month_april");
    // The last sibling is the one on top of the pile.
    EXPECT_EQ(april.SiblingIndex(), april.Parent()->ChildCount() - 1);
    const std::vector<DropAnimationSettings> drops = calendar->GetDropSettings();
    // Index 5 is the middle of the eleven drops, 0 to 10.
    EXPECT_FLOAT_EQ(drops[5].DropDuration, 0.65f);
    EXPECT_LT(drops.front().DropDuration, drops.back().DropDuration);
}

TEST_F(ComicsTest, ASecondShowingReportsNothing) {
    Settings.SkipIntro = true;
    Enter("Comics");
    // The extra three seconds give a late event time to reach the log before the counts are taken.
    Play(R"(until visible SkipButton within 10
            wait 3)");
    for (const char* event : {"Send: start_comics", "Send: comics_step_finished", "Send: finish_comics"})
        EXPECT_EQ(CountLogged(event), 0) << event;
}

} // namespace
} // namespace greenhold
