/*
 * Exercises the tutorial's hand and pointers in a running town: the layer they are drawn on, how
 * they sit on buttons, how they follow a target and how they are taken away. Pointers and the hand
 * are instances that get moved from target to target, so the tests compare addresses as well as
 * positions. Most checks wait a little first, to give the interface time to settle.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/settlement/hud/TutorialUI.h"
#include "support/TownTest.h"

namespace greenhold::settlement {
namespace {

class TutorialUITest : public TownTest {
protected:
    TutorialUI& Tutorial() { return Get<TutorialUI>(); }
    // The short wait comes before the count, so that holders just made or dropped have settled.
    // Direct children of the tutorial's object are counted by name.
    int Holders() {
        Play("wait 0.1");
        return static_cast<int>(
            std::ranges::count(Tutorial().Owner().Children(), "DuplicatedRectTransform", &Object::Name));
    }
    // Measured in the first rect's own space, so the result is in its layout units whatever the
    // canvas scale. Depth is dropped.
    static float Apart(const Rect& a, const Rect& b) {
        return glm::length(Vec2(a.Owner().InverseTransformPoint(b.Owner().Position())));
    }
};

// A lesson's note goes over the settlement's windows, and under the screens that cover the settlement whole.
TEST_F(TutorialUITest, ThePointersLieUnderTheScreensThatCoverTheSettlement) {
    // The order is that of the root canvas, which decides what is drawn over what between separate
    // canvases.
    const int pointers = Canvas::RootOf(Tutorial().Owner())->Order;
    EXPECT_GT(pointers, Canvas::RootOf(Named<Rect>("Windows/MainPanel").Owner())->Order);
    for (const char* screen : {"HeroesShop", "TreasureShop", "LevelsMap"})
        EXPECT_LT(pointers, Canvas::RootOf(Named<Rect>(screen).Owner())->Order) << screen;
}

TEST_F(TutorialUITest, TheHandStandsOnAButtonInALayoutWithoutBlockingIt) {
    Play("wait 1");
    Rect& button = Named<Rect>("BottomBar/CraftButton");
    Tutorial().ShowHandOnUI(button, {0, -35});
    Play("wait 0.4");
    // The hand was asked for at an offset of (0, -35), whose length is 35, so it has to be that
    // far from the button.
    EXPECT_NEAR(Apart(button, Tutorial().HandInstance()), 35, 0.5);
    // The tap must reach the button although the hand lies by it, and the window that opens must
    // put the hand out of sight.
    Play("tap CraftButton\n until visible CraftWindow\n until hidden TutorialHand");
    Tutorial().HideHand();
    // Hidden, the hand goes back under the tutorial's own object, so it does not stay a child of
    // some button's layout.
    EXPECT_EQ(Tutorial().HandInstance().Owner().Parent(), &Tutorial().Owner());
}

TEST_F(TutorialUITest, TrackingWaitsForTheViewAndEndsWithItsTarget) {
    Object& target = Object::Create("Target");
    // Far to the side, outside the camera's view, so the hand must hold back until the target is
    // moved to the origin.
    target.SetPosition({200, 0, 0});
    const Task<> tracking = Tutorial().TrackObjectVisibilityAndShowHand(target, {});
    Play("wait 0.2\n expect hidden TutorialHand");
    target.SetPosition({0, 0, 0});
    Play("until visible TutorialHand within 1");
    Destroy(target);
    Play("until hidden TutorialHand within 1");
    EXPECT_TRUE(tracking.IsDone());

    // The other way out: a target destroyed before it was ever seen must end the wait too, or the
    // task would hang for good.
    Object& unseen = Object::Create("Unseen");
    unseen.SetPosition({200, 0, 0});
    const Task<> waiting = Tutorial().TrackObjectVisibilityAndShowHand(unseen, {});
    Destroy(unseen);
    Play("wait 0.1");
    EXPECT_TRUE(waiting.IsDone());
}

TEST_F(TutorialUITest, PointersFollowTheirButtonsAndLeaveNoHoldersBehind) {
    // Done with the first lessons, which would take the build button's pointer back.
    Buy(EstateGroup::CAMPFIRE);
    Buy(EstateGroup::WOOD_STORAGE);
    Play("wait 1");
    Rect& build = Named<Rect>("BottomBar/CraftButton");
    Rect& settings = Named<Rect>("SettingsButton");
    Rect& pointer = Tutorial().AttachPointer(PointerType::TopMid, build, "Build here");
    // Asking again for the same type, target and text gives back the same pointer and adds no
    // second one.
    EXPECT_EQ(&Tutorial().AttachPointer(PointerType::TopMid, build, "Build here"), &pointer);
    Tutorial().AttachPointer(PointerType::Left, settings, "Settings", true);
    EXPECT_EQ(Holders(), 2);
    EXPECT_NEAR(Apart(build, pointer), 0, 0.5);

    // The same pointer is moved to the new button. It displaces the one that stood there, so of
    // two holders one is left and the text "Settings" is gone.
    EXPECT_EQ(&Tutorial().AttachPointer(PointerType::TopMid, settings, "Now here"), &pointer);
    EXPECT_EQ(Holders(), 1);
    EXPECT_NEAR(Apart(settings, pointer), 0, 0.5);
    Play("expect hidden \"Settings\"");
    Tutorial().ReleaseAll();
    EXPECT_EQ(Holders(), 0);
}

} // namespace
} // namespace greenhold::settlement
