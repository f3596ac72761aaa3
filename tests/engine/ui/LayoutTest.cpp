/*
 * Checks where rectangles end up on screen, alone, in rows, columns and grids, and around text.
 * Each test shows a tree, compares whole boxes in pixels, then changes something and compares
 * again, mostly after a step in which the layout can follow.
 */
#include "InterfaceTest.h"
#include "engine/render/Screen.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/Text.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using LayoutTest = InterfaceTest;

TEST_F(LayoutTest, PlacesARectangleInItsRoom) {
    // An inset goes left, top, right, bottom: 1080 - 10 - 30 leaves a width of 1040. In the last
    // case half of 1080 is 540, held to 400, and the centre sits on the right edge, so the left is
    // 1080 - 200 = 880.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"{}", {0, 0, 1080, 1920}},
        {"{size: 100}", {490, 910, 100, 100}},
        {"{anchor: top-left, at: [10, -20], size: [200, 100]}", {10, 1800, 200, 100}},
        {"{anchor: bottom, size: [fill, 100], inset: [10, 0, 30, 40]}", {10, 40, 1040, 100}},
        {"{anchor: right, pivot: centre, size: [50%, 100], max: [400, 400]}", {880, 910, 400, 100}},
    };
    for (const auto& [rect, box] : cases) {
        Object& shown = Show(fmt::format("{{name: It, Rect: {}}}", rect));
        EXPECT_EQ(BoxOf("It"), box) << rect;
        // Earlier cases stay under the root, so they are renamed to let the next lookup of It or
        // Copy find the new one.
        shown.SetName("Original");
        Clone(shown, &Root).SetName("Copy");
        EXPECT_EQ(BoxOf("Copy"), box) << rect;
        Root.Find("Copy")->SetName("Old");
    }
}

TEST_F(LayoutTest, FollowsTheScreenAndKeepsWhatWasMoved) {
    Show("children: {Group: {children: {It: {Rect: {anchor: top-right, size: 100}}}}}");
    Root.Find("It")->Translate({-30, 0, 0});
    Global<Screen>().Size = {720, 960};
    Step();
    // The canvas scales by the smaller ratio, 960 / 1920 = 0.5 rather than 720 / 1080. The move of
    // 30 units becomes 15 pixels: 720 - 15 - 50 = 655.
    EXPECT_THAT(BoxOf("It"), ElementsAre(655, 910, 50, 50));
    EXPECT_EQ(The<Rect>("It").AnchoredPosition(), Vec2(-30, 0));
}

TEST_F(LayoutTest, MovesIntoAnotherParentWithoutMovingOnScreen) {
    Show("children: {A: {Rect: {size: 300}, children: {It: {Rect: {anchor: top-left, size: 50%}}}}, B: {Rect: {}}}");
    const auto before = BoxOf("It");
    The<Rect>("It").MoveInto(*Root.Find("B"));
    Step();
    EXPECT_EQ(BoxOf("It"), before);
}

TEST_F(LayoutTest, ARowSharesItsSpareRoomAndClosesGaps) {
    Object& row = Show(R"(
        Rect: {anchor: bottom-left, size: [640, 100]}
        Row: {spacing: 10, padding: 10}
        children: {A: {Rect: {size: [100, 40], anchor: top}}, B: {Rect: {}}, C: {Rect: {}}, Free: {Rect: {free: true}}})");
    // Padding and gaps take 40 of the 640 and A takes 100, which leaves B and C 250 each. Free
    // takes no part in the row and fills it, padding included.
    EXPECT_THAT(BoxOf("A"), ElementsAre(10, 50, 100, 40));
    EXPECT_THAT(BoxOf("C"), ElementsAre(380, 10, 250, 80));
    EXPECT_THAT(BoxOf("Free"), ElementsAre(0, 0, 640, 100));

    Root.Find("B")->SetActive(false);
    Root.Find("C")->SetSiblingIndex(0);
    Rect::RebuildLayout();
    EXPECT_THAT(BoxOf("C"), ElementsAre(10, 10, 510, 80));

    row.Require<Row>().SetEnabled(false);
    Destroy(*Root.Find("A"));
    // With the row disabled nothing closes the gap that A leaves, so C keeps its 510 until the row
    // is enabled again.
    Step(2);
    EXPECT_THAT(BoxOf("C"), ElementsAre(10, 10, 510, 80));
    row.Require<Row>().SetEnabled(true);
    Step();
    EXPECT_THAT(BoxOf("C"), ElementsAre(10, 10, 620, 80));
}

TEST_F(LayoutTest, ALongerTextPushesThroughNestedFits) {
    Show(R"(
        name: List
        Rect: {anchor: top, size: [300, fit]}
        Column: {}
        children:
          Card: {Rect: {size: [fill, fit]}, Column: {padding: 10}, children: {Words: {Rect: {size: [fill, fit]}, Text: {text: one, size: 50}}}}
          Cells: {Rect: {size: [fill, fit]}, Grid: {cell: [100, 30]}, children: {A: {Rect: }, B: {Rect: }, C: {Rect: }, D: {Rect: }}})");
    // Three cells of 100 fit across 300, so four cells make two rows, 60 high. The card adds 20 of
    // padding to a line of 60; a second line lifts the list from 140 to 200.
    EXPECT_THAT(BoxOf("List"), ElementsAre(390, 1780, 300, 140));
    The<Text>("Words").SetText("wasteland wasteland");
    Step();
    EXPECT_THAT(BoxOf("List"), ElementsAre(390, 1720, 300, 200));
    EXPECT_THAT(BoxOf("D"), ElementsAre(390, 1720, 100, 30));
}

TEST_F(LayoutTest, ALabelThatIsTooLongForItsRowGivesWay) {
    Show(R"(
        Rect: {anchor: bottom-left, size: [300, 60]}
        Row: {}
        children: {Icon: {Rect: {size: 60}}, Label: {Rect: {size: [fit, fill]}, Text: {text: "123,456,789,000,000"}}})");
    EXPECT_THAT(BoxOf("Label"), ElementsAre(60, 0, 240, 60));
}

} // namespace
} // namespace greenhold
