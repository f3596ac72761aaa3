/*
 * Checks what the interface hands over to be drawn, without looking at any pixels. Each case is
 * shown, drawn into a list of its own and hidden again; the tests then measure the triangles,
 * colours, vertices or runs in that list. The last test asks sprites for their pictures directly.
 */
#include "InterfaceTest.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Sprite.h"
#include "platform/SvgRasteriser.h"

namespace greenhold {
namespace {

class PaintTest : public InterfaceTest {
protected:
    PaintTest() { Globals::Make<ISvgRasteriser, SvgRasteriser>(); }

    DrawList Draw(const std::string& yaml) {
        Object& shown = Show(yaml);
        DrawList list;
        Root.Require<Canvas>().DrawOverlay(list);
        // Hidden once drawn, or it would turn up in the list of the next case too.
        shown.SetActive(false);
        return list;
    }

    // In pixels, each counted by its opacity.
    static float Covered(const DrawList& list) {
        float covered = 0;
        for (std::size_t i = 0; i < list.Indices().size(); i += 3) {
            const auto corner = [&](int k) { return list.Vertices()[list.Indices()[i + k]]; };
            const Vec3 doubled =
                glm::cross(corner(1).Position - corner(0).Position, corner(2).Position - corner(0).Position);
            // The opacity is read from the first corner alone, so this holds for triangles of one
            // opacity throughout.
            covered += glm::length(doubled) / 2 * corner(0).Rgba[3] / 255;
        }
        return covered;
    }
};

TEST_F(PaintTest, MasksFillsAndGroupsLeaveTheirShareOfAPanel) {
    // The whole panel is 100 * 100 = 10000. The masked child is as large as its parent but 60 to
    // the right, which leaves 40 * 100 in sight, and the turn changes nothing about that. Nested
    // groups multiply: 0.5 * 0.4 of 10000 is 2000.
    const std::pair<const char*, float> cases[] = {
        {"Panel: {fill: 0.3, fills: Down}", 3000},
        {"Panel: {fill: 0.125, fills: Clockwise}", 1250},
        {"Panel: {fill: 0.75, fills: CounterClockwise}", 7500},
        {"turn: [0, 0, 30], Mask: , children: {A: {Rect: {at: [60, 0]}, Panel: }}", 4000},
        {"CanvasGroup: {alpha: 0.5}, children: {A: {CanvasGroup: {alpha: 0.4}, Panel: }}", 2000},
        {"CanvasGroup: {alpha: 0}, children: {A: {CanvasGroup: {ignoreParentGroups: true}, Panel: }}", 10000},
    };
    for (const auto& [fields, covered] : cases)
        EXPECT_NEAR(Covered(Draw(fmt::format("{{Rect: {{size: 100}}, {}}}", fields))), covered, 20) << fields;
}

TEST_F(PaintTest, AGroupThatForbidsTouchesGreysItsControlsOnlyWhenItSaysSo) {
    const std::pair<const char*, bool> cases[] = {
        {"CanvasGroup: {interactable: false, greysControls: true}", true},
        {"CanvasGroup: {interactable: false}", false},
        {"CanvasGroup: {greysControls: true}", false},
    };
    for (const auto& [group, grey] : cases) {
        const DrawList list = Draw(fmt::format(
            "{{Rect: {{size: 100}}, {}, children: {{A: {{Button: , Panel: {{colour: danger}}}}}}}}", group));
        // Reading the front of an empty list is undefined, so the test has to stop here.
        ASSERT_FALSE(list.Vertices().empty()) << group;
        const auto& rgba = list.Vertices().front().Rgba;
        EXPECT_EQ(rgba[0] == rgba[1] && rgba[1] == rgba[2], grey) << group;
    }
}

TEST_F(PaintTest, DrawsOnlyTheVisibleCharacters) {
    // The three characters are a, the space and b, as the tags don't count. The space draws
    // nothing, which leaves two quads of four vertices.
    EXPECT_EQ(Draw("Text: {text: <color=danger>a b</color>cd, outline: 0, visibleCharacters: 3}").Vertices().size(),
              8u);
}

TEST_F(PaintTest, AWindowOfPanelsIconsAndTextIsOneDraw) {
    const DrawList list = Draw(R"(
        like: templates/ui/window
        with: {text: Hello <sprite name=star>}
        children: {Body: {Mask: , children: {Buy: {like: templates/ui/price-button, Button: {interactable: false}}}}})");
    EXPECT_EQ(list.Runs().size(), 1u);
}

TEST_F(PaintTest, AFullAtlasStartsANewPageAndRasterisesAgain) {
    const Sprite& star = Content::Load<Sprite>("icons/star");
    // A copy, so that its page can still be compared after the large pictures have filled the
    // atlas.
    const Picture first = *star.PictureAt(100, false);
    EXPECT_GE(first.PixelSize.x, 100);
    for (const Sprite* supply : Content::LoadFolder<Sprite>("icons/supplies"))
        supply->PictureAt(Atlas::LargestPicture, false);
    EXPECT_NE(star.PictureAt(100, false)->Page, first.Page);
}

} // namespace
} // namespace greenhold
