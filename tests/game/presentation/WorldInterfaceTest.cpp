/*
 * Runs the loaded Main scene with scripted gestures and checks the widgets that float over
 * objects: progress rings, capsules, counters and speech bubbles. A test usually puts a bare
 * object at a fraction of the screen, asks a factory for a widget bound to it, lets time pass with
 * Play, and then compares place, alpha or text. The factories lend widgets from a pool, so several
 * tests give one back and borrow again to see that no colour, listener or pending removal carries
 * over.
 */
#include "engine/assets/Content.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/economy/supplies/Storage.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/ChatBubbles.h"
#include "game/presentation/widgets/WorldCanvas.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/NewFeatureUnlocked.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using enum ChatBubbleType;

struct WorldInterfaceTest : GameTest {
    void SetUp() override { Enter("Main"); }

    InWorldIndicatorsFactory& Indicators() { return Get<InWorldIndicatorsFactory>(); }
    ChatBubblesFactory& Bubbles() { return Get<ChatBubblesFactory>(); }
    CameraController& Rig() { return Get<CameraController>(); }
    InWorldIndicator& Ring(Object& target, Colour colour = Colour::White()) {
        return Indicators().Create(target, {}, &Content::Load<Sprite>("icons/hammer"), colour, 0);
    }
    // The fraction grows upwards from the foot of the screen: {0.5, 0.75} is halfway across and
    // three quarters up, and a negative height lies below the visible part.
    Object& ThingAt(Vec2 screenFraction) {
        Object& thing = Object::Create("Thing");
        thing.SetPosition(Rig().ConvertScreenToWorldPosition(screenFraction * Global<Screen>().Size));
        return thing;
    }
    // The two overloads end in the same unit. A world point goes through the main camera and a
    // widget through its root canvas, so their results can be subtracted from each other.
    static Vec2 Pixel(Vec3 point) { return Vec2(Camera::Main()->WorldToScreenPoint(point)); }
    static Vec2 Pixel(const Component& element) {
        return Canvas::RootOf(element.Owner())->WorldToScreen(element.Owner().Position());
    }
};

TEST_F(WorldInterfaceTest, ARingFillsAndFollowsItsObjectThroughPanAndZoom) {
    Object& thing = ThingAt({0.5f, 0.75f});
    InWorldIndicator& ring = Ring(thing);
    const InWorldIndicator& capsule = Indicators().CreateCryoCapsule(thing, {});
    // The fill runs towards the new value over time. After 0.35 seconds it must be past half but
    // not full, and after 0.42 it must be exactly 1.
    ring.SetProgress(1);
    Play("wait 0.35");
    EXPECT_THAT(ring.Progress(), testing::AllOf(testing::Gt(0.5f), testing::Lt(1)));
    Play("wait 0.07");
    EXPECT_EQ(ring.Progress(), 1);

    for (const auto* gesture : {"pinch 0.25", "drag 0.2 0.4 0.3 0.42 1", "pinch 4"}) {
        Play(gesture);
        // The height over the object depends on the zoom, so the anchor is worked out anew after
        // each gesture. A value taken once before the loop would be wrong after the first pinch.
        const Vec3 anchor = thing.Position() + Axis::Up * (0.8f + Rig().CurrentScale());
        EXPECT_LT(Distance(ring.Owner().Position(), anchor), 0.01f) << gesture;
        EXPECT_LT(Distance(capsule.Owner().Position(), anchor), 0.01f) << gesture;
    }

    // With its object destroyed, the ring must stay where it last stood. The pinch moves the
    // camera afterwards, which would show up a ring that was still being placed from a target that
    // is gone.
    const Vec3 lastPlace = ring.Owner().Position();
    Destroy(thing);
    Play("wait 0.1\n pinch 0.25");
    EXPECT_LT(Distance(ring.Owner().Position(), lastPlace), 0.05f);
}

TEST_F(WorldInterfaceTest, WhatFloatsFadesAndTakesNoTouchUnderTheBarsAndComesBackOnceClear) {
    Object& thing = ThingAt({0.5f, 0.5f});
    InWorldIndicator& ring = Ring(thing);
    const auto& keeper = *FindComponents<WorldCanvasClearOfBars>().at(0);
    const Object& panel = Get<WindowsManager>().GetWindow(WindowKey::MainPanel).Owner();
    const auto centreOf = [&](std::string_view control) {
        // Uses the middle of the button's own rectangle and not its position, which need not be at
        // the centre.
        const Object& button = *panel.Find(control);
        const Area local = button.Require<Rect>().LocalArea();
        return Canvas::RootOf(button)->WorldToScreen(button.TransformPoint(Vec3(local.Centre(), 0)));
    };
    // In the open, under a button of the bottom bar, and in the open again.
    const std::pair<Vec2, bool> cases[] = {{Global<Screen>().Size * 0.5f, false},
                                           {centreOf("CraftButton"), true},
                                           {Global<Screen>().Size * Vec2(0.5f, 0.55f), false}};
    // One ring goes through all three cases in turn, so the last one proves that it returns after
    // having been hidden.
    for (const auto& [pixel, hidden] : cases) {
        // The ring stands over its thing, and is lifted near the foot of the screen.
        thing.SetPosition(Rig().ConvertScreenToWorldPosition(pixel));
        Play("wait 0.1");
        // Corrects for the gap between object and ring. If the wanted pixel is 500 high and the
        // ring came out at 580, the object moves to 2 * 500 - 580 = 420 and the ring lands on
        // about 500.
        thing.SetPosition(Rig().ConvertScreenToWorldPosition(2.f * pixel - Pixel(ring)));
        // Leaves time for the fade to finish, because alpha is compared with exactly 0 or 1.
        Play("wait 0.5");
        const std::string where = "at " + std::to_string(pixel.x) + ", " + std::to_string(pixel.y);
        EXPECT_EQ(keeper.IsHidden(ring.Owner()), hidden) << where;
        EXPECT_EQ(CanvasGroup::AlphaOf(ring.Owner()), hidden ? 0 : 1) << where;
        EXPECT_EQ(CanvasGroup::AllowsTouches(ring.Owner()), !hidden) << where;
    }
}

TEST_F(WorldInterfaceTest, LowTargetsAreLiftedAndTheNearestIsDrawnFirst) {
    // Each pair holds the object's height on the screen and the pixels by which its ring must be
    // raised above the usual anchor: nothing at 0.6, 50 at 0.25, and 100 for an object below the
    // screen.
    for (const auto& [height, lift] : {std::pair(0.6f, 0), {0.25f, 50}, {-0.1f, 100}}) {
        Object& thing = ThingAt({0.5f, height});
        const InWorldIndicator& ring = Ring(thing);
        // Read before any frame has run, so the lift has to be applied when the ring is created.
        EXPECT_NEAR(Pixel(ring).y - Pixel(thing.Position() + Axis::Up * (0.8f + Rig().CurrentScale())).y, lift, 0.5f);
        Play("wait 0.05");
        // Rings of the earlier passes are still there to compare with. One that is farther from
        // the camera must come later among the siblings; the new ring itself is passed over, as it
        // is not farther than itself.
        for (const Object* other : Indicators().Owner().Children()) {
            const Vec3 eye = Camera::Main()->Owner().Position();
            if (Distance(other->Position(), eye) > Distance(ring.Owner().Position(), eye))
                EXPECT_GT(other->SiblingIndex(), ring.Owner().SiblingIndex());
        }
    }
}

TEST_F(WorldInterfaceTest, ADelayedRemovalWaitsForTheRingAndSparesItsNextBorrower) {
    Object& thing = ThingAt(Vec2(0.5f));
    InWorldIndicator& ring = Ring(thing);
    ring.SetProgress(1);
    // Without the second argument the removal waits for the fill: the ring is still active after
    // 0.3 seconds and gone after 0.5.
    Indicators().Remove(ring);
    Play("wait 0.3");
    EXPECT_TRUE(ring.Owner().IsActive());
    Play("wait 0.2");
    EXPECT_FALSE(ring.Owner().IsActive());
    // The ring has already gone back. If this call returned it to the pool a second time, both of
    // the next two borrowers would get the same ring.
    Indicators().Remove(ring, true);

    ASSERT_EQ(&Ring(thing), &ring);
    EXPECT_NE(&Ring(thing), &ring);
    ring.SetProgress(1);
    // Leaves a delayed removal pending, then removes the ring at once. When it is lent again, the
    // old removal would fall due within the half second below and switch off the new borrower's
    // ring.
    Indicators().Remove(ring);
    Indicators().Remove(ring, true);
    ASSERT_EQ(&Ring(thing), &ring);
    Play("wait 0.5");
    EXPECT_TRUE(ring.Owner().IsActive());
    EXPECT_EQ(ring.Progress(), 0);
}

TEST_F(WorldInterfaceTest, AReusedIndicatorKeepsNothingOfItsEarlierBorrower) {
    Object& thing = ThingAt({0.5f, 0.6f});
    Scope own;
    int clicks = 0;
    for (const Colour colour : {Colour::White(), Colour::Black()}) {
        InWorldIndicator& ring = Ring(thing, colour);
        ring.Clicked.Subscribe(&own, [&] { ++clicks; });
        // The repeated true matters: an indicator that stored its current colour at every call
        // would keep the changed one and could not return to its own on false.
        for (const bool no : {true, true, false}) ring.SetNo(no);
        EXPECT_EQ(ring.FillColor(), colour);
        Play("wait 0.3");
        Game().Tap(VisibleArea(ring.Owner())->Centre());
        Indicators().Remove(ring, true);
    }
    // One click for each round. A subscription left over from the first round would also count the
    // second tap and make it three.
    EXPECT_EQ(clicks, 2);

    Indicators().Remove(Indicators().Create(thing, {}, SpecialPartType::Bus), true);
    Indicators().Create(thing, {}, SpecialPartType::Hat);
    Play("until visible Disc/Hat\n expect hidden Disc/Bus");

    Storage earlier(SupplyType::Iron), pile(SupplyType::Wood);
    Indicators().Remove(Indicators().Create(thing, {}, SupplyType::Iron, earlier), true);
    const Object& supply = Indicators().Create(thing, {}, SupplyType::Wood, pile).Owner();
    EXPECT_TRUE(supply.Find("Icon")->Require<Image>().Greyed);
    pile.PutImmediately(SupplyType::Wood, 3);
    // The earlier storage changes last, on purpose: an indicator still listening to it would
    // overwrite the "x3" that belongs to the new pile.
    earlier.PutImmediately(SupplyType::Iron, 9);
    EXPECT_EQ(supply.GetInChildren<Text>()->GetText(), "x3");
    EXPECT_FALSE(supply.Find("Icon")->Require<Image>().Greyed);
}

TEST_F(WorldInterfaceTest, TheAdsCountShowsFromTheSixthLevel) {
    Get<AdsCounter>().Restore(4, 3);
    Get<BattleLevelsProgression>().SetLevel(4);
    const Object& counter = Indicators().Create(ThingAt(Vec2(0.5f)), {}, 5, true).Owner();
    EXPECT_EQ(CanvasGroup::AlphaOf(counter), 0);
    // Level 4 hides the counter and level 5 shows it. Alpha and text are read with no frame in
    // between, so both must follow the change at once.
    Get<BattleLevelsProgression>().SetLevel(5);
    Get<AdsCounter>().CheatAddCounter();
    EXPECT_EQ(CanvasGroup::AlphaOf(counter), 1);
    EXPECT_EQ(counter.GetInChildren<Text>()->GetText(), "9/8");
}

TEST_F(WorldInterfaceTest, ASpeakerHasOneBubbleWhichFollowsItWithTheTailOnItsSide) {
    Object& speaker = ThingAt({0.4f, 0.5f});
    Object& bone = Object::Create("Head", &speaker).Add<BubbleBone>().Owner();
    // The bubble is expected half a unit above this bone, which makes 1.5 + 0.5 = 2 units above
    // the speaker's own position.
    bone.SetLocalPosition({0, 1.5f, 0});
    ChatBubble& first = Bubbles().Get(speaker, Mouth);
    first.SetText(speaker, "Hello", true, true, 0);
    Play("until visible \"Hello\" within 1");
    ChatBubble& second = Bubbles().Get(speaker, OverHead);
    second.SetText(speaker, "Again", false, false, 0.5f);
    // Both calls name the bubble that the second line has replaced. Releasing such an old one must
    // leave the speaker's current bubble alone.
    Bubbles().Release(speaker, first);
    Bubbles().Release(first);
    Play("drag 0.2 0.3 0.3 0.32 0.5\n expect visible \"Again\"\n expect hidden \"Hello\"");
    EXPECT_LT(glm::distance(Pixel(second), Pixel(bone.Position() + Axis::Up * 0.5f)), 1);
    // Without a speaker there is nothing to share a bubble by, so two requests give two bubbles.
    EXPECT_NE(&Bubbles().Get(Mouth), &Bubbles().Get(Mouth));

    // The camera looks from +x, which is the right of someone who faces +z.
    EXPECT_TRUE(second.Owner().Find("TailLeft")->IsActive());
    // After half a turn the speaker faces -z and has the camera on the left, so the tail changes
    // sides; that happens in a frame, hence the short wait.
    speaker.SetRotation(Euler({0, 180, 0}));
    Play("wait 0.05");
    EXPECT_FALSE(second.Owner().Find("TailLeft")->IsActive());

    const Object& layer = Bubbles().Owner();
    const Object& windows = *Get<WindowsManager>().GetWindow(WindowKey::MainPanel).Owner().Parent();
    for (const bool over : {true, false}) {
        Bubbles().SetOverUIMode(over);
        EXPECT_EQ(layer.SiblingIndex() > windows.SiblingIndex(), over);
    }
    Bubbles().Release(speaker, second);
    EXPECT_FALSE(Bubbles().HasActive(speaker));
}

// Otherwise a line said just before a change of language would stay in the old one.
TEST_F(WorldInterfaceTest, AChangeOfLanguageTakesTheLinesAway) {
    Object& speaker = ThingAt({0.4f, 0.5f});
    Bubbles().Get(speaker, OverHead).SetText(speaker, "Nice day for it.", false, false, 0);
    Play("until visible \"Nice day for it.\" within 1");
    LocalizationStrings::Instance().SetLanguage("Spanish (Latin Americas)");
    // The language is back where it began, so the line would read correctly again. It must be gone
    // all the same: the change itself removes it.
    LocalizationStrings::Instance().SetLanguage("English");
    EXPECT_FALSE(Bubbles().HasActive(speaker));
    Play("expect hidden \"Nice day for it.\"");
}

TEST_F(WorldInterfaceTest, ABubbleFadesUnderAButtonAndWhileAPopupShowsAndIdleLinesComeTwoAtATime) {
    Object& clear = ThingAt({0.4f, 0.55f});
    Object& under = ThingAt({0.85f, 0.3f});
    ChatBubble& seen = Bubbles().Get(clear, OverHead);
    seen.SetText(clear, "In the clear", false, false, 1);
    EXPECT_TRUE(Bubbles().HasRoomForChatter());
    ChatBubble& covered = Bubbles().Get(under, OverHead);
    covered.SetText(under, "Under the battle button", false, false, 1);
    Play("wait 0.5\n expect visible \"In the clear\"\n expect hidden \"Under the battle button\"");
    EXPECT_TRUE(Bubbles().HasRoomForChatter()) << "one that cannot be read leaves room";
    Object& third = ThingAt({0.3f, 0.7f});
    // This is the second line that can be read. The covered bubble is active too but does not
    // count, so the limit of two is reached only now.
    Bubbles().Get(third, OverHead).SetText(third, "A second line", false, false, 1);
    Play("wait 0.3");
    EXPECT_FALSE(Bubbles().HasRoomForChatter());

    // The popup only hides the bubble. The same line must be visible again once the popup has
    // closed, without being set anew.
    Get<WindowsManager>().Open(
        WindowKey::NewFeatureUnlockedPopup,
        std::make_shared<settlement::NewFeatureUnlockedPopupContent>(settlement::NewFeatureType::Tasks));
    Play("until visible NewFeatureUnlockedPopup/Backdrop within 2\n wait 0.3\n expect hidden \"In the clear\"");
    Play("tap NewFeatureUnlockedPopup/Backdrop\n until hidden NewFeatureUnlockedPopup within 5\n wait 0.3");
    Play("expect visible \"In the clear\"");
}

TEST_F(WorldInterfaceTest, AFadingLineGivesWayOnlyToAnotherKindOfLine) {
    const auto& voice = Get<AudioListener>().Owner().Find("Talk")->Require<AudioSource>();
    // A text of digits alone has nothing to voice and must not start the source.
    Bubbles().PlaySoundFor("123");
    EXPECT_FALSE(voice.IsPlaying());
    Bubbles().PlaySoundFor("Water?");
    // This bubble is borrowed only to be released, since a release is what starts the voice
    // fading.
    Bubbles().Release(Bubbles().Get(Mouth));
    Play("wait 0.1");
    // Another question, like the one that is fading, so the fade goes on and the volume stays
    // below 1. The next line is of a different kind and must take over at full volume.
    Bubbles().PlaySoundFor("Here?");
    EXPECT_LT(voice.Volume, 1);
    Bubbles().PlaySoundFor("What? Run!");
    Play("wait 0.25");
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_EQ(voice.Volume, 1);
}

} // namespace
} // namespace greenhold
