/*
 * Checks how touches, the wheel and keys reach the controls: which object under a finger gets
 * them, when a press becomes a click, and what each kind of control makes of it. Most tests show a
 * tree through the fixture, which adds the name of a clicked button to one string, then touch the
 * screen and compare that string. Names are added in the order of the clicks, so the string also
 * shows double or missing ones. It keeps growing until a test empties it.
 */
#include "InterfaceTest.h"
#include "engine/ui/Controls.h"
#include "engine/ui/ScrollView.h"

namespace greenhold {
namespace {

using testing::ElementsAre;

class PointerTest : public InterfaceTest {
protected:
    Object& ShowButtons(const std::string& yaml) {
        Object& shown = Show(yaml);
        // The shown object's own button is included, so a tree that is a single button is heard as
        // well.
        for (Button* button : shown.GetAllInChildren<Button>())
            button->Clicked.Subscribe(&Own, [this, button] { Clicks += button->Owner().Name(); });
        return shown;
    }

    std::string Clicks;
};

TEST_F(PointerTest, ATapGoesToWhatIsInFront) {
    // An object without a Rect of its own fills the screen, so the middle lies in it, and later
    // siblings are in front. A plain panel in front swallows the tap, and so does a button that
    // can't be used, while text lets it by. The mask M spans 614 to 664, so the middle at 540 is
    // outside it, though B alone would reach from 389 to 889. The last button covers the middle
    // only because of its turn: upright it spans 910 to 1310, lying flat 1100 to 1120.
    const std::pair<const char*, const char*> cases[] = {
        {"A: {Button: }, B: {Button: }", "B"},
        {"A: {Button: , Canvas: {order: 1}}, B: {Button: }", "A"},
        {"A: {Button: , children: {Face: {Panel: }}}", "A"},
        {"A: {Button: }, Cover: {Panel: }", ""},
        {"A: {Button: }, Words: {Text: {text: hi}}", "A"},
        {"A: {Button: }, B: {Button: {interactable: false}}", ""},
        {"A: {Button: }, G: {CanvasGroup: {interactable: false}, children: {B: {Button: }}}", ""},
        {"A: {Button: }, G: {CanvasGroup: {blocksRaycasts: false}, children: {B: {Button: }}}", "A"},
        {"G: {CanvasGroup: {blocksRaycasts: false}, children: {B: {Button: , CanvasGroup: {ignoreParentGroups: "
         "true}}}}",
         "B"},
        {"A: {Button: }, M: {Rect: {size: 50, at: [99, 0]}, Mask: , children: {B: {Rect: {size: 500}, Button: }}}",
         "A"},
        {"A: {Button: }, B: {Button: , scale: 0}", "A"},
        {"B: {Button: , turn: [0, 0, 90], Rect: {size: [400, 20], at: [0, 150]}}", "B"},
    };
    for (const auto& [children, clicked] : cases) {
        Object& shown = ShowButtons(fmt::format("children: {{{}}}", children));
        Tap(Middle);
        EXPECT_EQ(std::exchange(Clicks, {}), clicked) << children;
        // What stays shown would lie under the later cases and could take their taps.
        shown.SetActive(false);
    }
}

// A click is heard by what subscribes to it, for as long as that works, or by what a kind of button does by itself;
// how a button shows and sounds that it was clicked is not enough.
TEST_F(PointerTest, AButtonIsHeardOnlyByWhatItsClickDoes) {
    Object& shown = Show(
        "children: {A: {Button: }, B: {Button: }, T: {Toggle: }, U: {Toggle: {whenOn: U}}, "
        "E: {EventTrigger: }}");
    // E has no button and is asked through its trigger. The toggles are found as buttons, since a
    // toggle is a kind of button.
    auto heard = [&](const char* name) {
        const Object& each = *shown.Find(name);
        if (const auto* trigger = each.Get<EventTrigger>()) return trigger->IsHeard();
        return each.Require<Button>().IsHeard();
    };
    Button& a = shown.Find("A")->Require<Button>();
    a.Feedback.Subscribe(&Own, [] {});
    shown.Find("E")->Require<EventTrigger>().Pressed.Subscribe(&Own, [] {});
    // B's listener has a scope of its own, so that it can end while the other subscriptions go on.
    Scope listener;
    shown.Find("B")->Require<Button>().Clicked.Subscribe(&listener, [] {});
    EXPECT_THAT((std::vector{heard("A"), heard("B"), heard("T"), heard("U"), heard("E")}),
                ElementsAre(false, true, false, true, true));
    listener.CancelWork();
    EXPECT_FALSE(heard("B"));
    a.Clicked.Subscribe(&Own, [] {});
    EXPECT_TRUE(heard("A"));
}

// Each group that an object carries counts, and any one of them that ignores the groups above lets it through theirs.
TEST_F(PointerTest, EveryGroupOfAnObjectCounts) {
    Object& shown = ShowButtons("children: {G: {CanvasGroup: {blocksRaycasts: false}, children: {B: {Button: }}}}");
    Object& button = *shown.Find("B");
    button.Add<CanvasGroup>();
    CanvasGroup& second = button.Add<CanvasGroup>();
    // G lets touches by, so B can be hit only if one of its own groups cuts it off from G. The
    // first of them doesn't, which leaves it to this one.
    second.IgnoreParentGroups = true;
    Tap(Middle);
    EXPECT_EQ(std::exchange(Clicks, {}), "B");
    // The first group still blocks, yet a single group on the object that lets touches by is
    // enough to lose the tap.
    second.BlocksRaycasts = false;
    Tap(Middle);
    EXPECT_EQ(Clicks, "");
}

// One walk for many points finds, for each, what a raycast of that point alone finds, in the same order: inside and
// outside masks within masks, through groups that let touches by, and behind what covers.
TEST_F(PointerTest, ARaycastOfManyPointsFindsForEachWhatItWouldAlone) {
    Show(
        "children: {A: {Button: , Rect: {size: 300}}, "
        "M: {Rect: {size: 400, at: [200, 0]}, Mask: , children: {"
        "B: {Rect: {size: 600}, Button: }, N: {Rect: {size: 100, at: [150, 0]}, Mask: , children: {C: {Rect: {size: "
        "300}, Button: }}}}}, "
        "G: {CanvasGroup: {blocksRaycasts: false}, Rect: {size: 200, at: [-300, 300]}, Button: }}");
    const Canvas& canvas = Root.Require<Canvas>();
    // Across the middle of the screen: A spans 390 to 690, the mask M 540 to 940 (B within it would reach 440 to
    // 1040), the mask N 840 to 940 with C inside; G lies above or below, and lets touches by.
    const std::pair<Vec2, const char*> cases[] = {
        {{420, 960}, "A "},   {{500, 960}, "A "}, {{600, 960}, "B A "}, {{800, 960}, "B "},
        {{900, 960}, "C B "}, {{1000, 960}, ""},  {{240, 1260}, ""},    {{240, 660}, ""},
    };
    std::vector<Vec2> points;
    for (const auto& [point, found] : cases) points.push_back(point);
    // A grid of 25 by 22 points follows the 8 named ones, which keep their places at the front so
    // that one index serves both lists below. Its uneven steps also try points above and below the
    // middle.
    for (float x = 100; x < 1000; x += 37)
        for (float y = 500; y < 1400; y += 41) points.push_back({x, y});
    std::vector<std::vector<PointerHit>> together(points.size());
    canvas.Raycast(points, together);

    const auto names = [](const std::vector<PointerHit>& hits) {
        std::string named;
        for (const PointerHit& hit : hits) named += hit.Target->Name() + " ";
        return named;
    };
    for (std::size_t index = 0; index < std::size(cases); ++index)
        EXPECT_EQ(names(together[index]), cases[index].second) << cases[index].first.x << ", " << cases[index].first.y;
    for (std::size_t index = 0; index < points.size(); ++index) {
        std::vector<PointerHit> alone;
        canvas.Raycast(points[index], alone);
        EXPECT_EQ(names(together[index]), names(alone)) << points[index].x << ", " << points[index].y;
    }

    // There has to be a list for each point; a shorter row of lists is refused with an error.
    std::vector<std::vector<PointerHit>> tooFew(1);
    EXPECT_THROW(canvas.Raycast(points, tooFew), Error);
}

TEST_F(PointerTest, OnlyAFingerLiftedOnTheButtonClicksAndOnlyOnce) {
    Object& button = ShowButtons("{name: A, Rect: {size: 200}, Button: }");
    // The button spans 440 to 640 across, so the first finger lifts outside it. The second is
    // called off by Cancel while still on the button, and neither may click.
    Press(Middle);
    Release({10, 10});
    Press(Middle);
    Global<Input>().Cancel();
    Step();
    EXPECT_EQ(Clicks, "");

    Press(Middle, 0);
    // Both fingers are down on the button before either lifts, and the two releases together make
    // one click.
    Press(Middle, 1);
    Release(Middle, 1);
    Release(Middle, 0);
    EXPECT_EQ(Clicks, "A");

    Press(Middle);
    // The button goes while it is held. The release must neither click nor reach for the lost
    // button, so the string still holds the one A from before.
    Destroy(button);
    Step();
    Release(Middle);
    EXPECT_EQ(Clicks, "A");
}

TEST_F(PointerTest, ATapGoesToWhatWasUnderTheFingerWhenItLanded) {
    // A column whose first button goes while a finger is on it: the second moves up under the finger.
    Object& column = ShowButtons(R"(
        Rect: {size: [200, 420]}
        Column: {spacing: 20, align: top}
        children: {A: {Rect: {size: 200}, Button: }, B: {Rect: {size: 200}, Button: }})");
    // The column spans 750 to 1170 in height, which puts A at 970 to 1170 and its centre at 1070.
    // This point is kept for the whole test, wherever A goes later.
    const Vec2 onA = The<Rect>("A").WorldArea().Centre();
    Press(onA);
    Move(onA + Vec2(400, 0));
    Release(onA + Vec2(400, 0));
    EXPECT_EQ(Clicks, "") << "a finger that slid off its button takes the click back";

    Press(onA);
    // The column is aligned to the top, so B moves up to 970 to 1170, right where the finger is.
    // The release is on a button, but not on the one that was pressed.
    Root.Find("A")->SetActive(false);
    Step();
    Release(onA + Vec2(3, 0));
    EXPECT_EQ(Clicks, "") << "B came under a finger that had landed on A";

    Root.Find("A")->SetActive(true);
    Step();
    Press(onA);
    // The column takes A away to 840 to 1040 while the finger stays at 540. Sliding off is judged
    // by how the finger moves, not by where the button has gone.
    column.Require<Rect>().SetAnchoredPosition({400, 0});
    Step();
    Release(onA);
    EXPECT_EQ(Clicks, "A") << "A moved away from under a finger that stayed";
}

// A walkthrough's lock keeps touches to its target for as long as its owner's work lasts, and never outlives a target
// that has gone out of sight.
TEST_F(PointerTest, ALockKeepsTouchesToItsTargetUntilItsOwnerEnds) {
    ShowButtons(R"(children: {
        A: {Rect: {size: 200, at: [-300, 0]}, Button: },
        B: {Rect: {size: 200, at: [300, 0]}, Button: , children: {Face: {Panel: }}}})");
    PointerSystem& pointers = Global<PointerSystem>();
    const Vec2 onA = The<Rect>("A").WorldArea().Centre();
    const Vec2 onB = The<Rect>("B").WorldArea().Centre();
    Scope owner;
    // Face covers B, so a tap on B lands on a child of the target and has to be allowed through to
    // it.
    pointers.LockTouches(owner, {Ref<Object>(*Root.Find("B"))});
    Tap(onA);
    Tap(onB);
    EXPECT_EQ(std::exchange(Clicks, {}), "B") << "only the target, and what lies in it, takes a touch";

    pointers.LockTouches(owner, {Ref<Object>(*Root.Find("A"))});
    Tap(onB);
    Tap(onA);
    EXPECT_EQ(std::exchange(Clicks, {}), "A") << "locking again moves the lock";

    Root.Find("A")->SetActive(false);
    Step();
    Tap(onB);
    EXPECT_EQ(std::exchange(Clicks, {}), "B") << "a hidden target holds nothing";
    Root.Find("A")->SetActive(true);
    Step();

    // A panel that comes over the target is the player's to close: the lock gives way to it while it is there.
    Object& cover = ShowButtons("{name: Cover, Rect: {size: 300, at: [-300, 0]}, Button: }");
    Tap(onB);
    Tap(onA);
    EXPECT_EQ(std::exchange(Clicks, {}), "BCover") << "a covered target holds nothing";
    cover.SetActive(false);
    Step();
    Tap(onB);
    EXPECT_EQ(std::exchange(Clicks, {}), "") << "the lock holds again once the cover has gone";

    owner.CancelWork();
    Tap(onB);
    EXPECT_EQ(std::exchange(Clicks, {}), "B") << "the lock ends with its owner's work";
    EXPECT_FALSE(pointers.IsLocked());

    {
        Scope gone;
        // The lock is on A, so the click on B below proves that the end of the scope lifted it.
        pointers.LockTouches(gone, {Ref<Object>(*Root.Find("A"))});
        EXPECT_TRUE(pointers.IsLocked());
    }
    Tap(onB);
    EXPECT_EQ(Clicks, "B") << "and with its owner";
}

TEST_F(PointerTest, FindsAButtonThatStandsInTheWorld) {
    Spawn("{at: [0, 0, -10], Camera: {isMain: true}}");
    // At a scale of 0.01 the 100 units become 1, so the sign spans 0.5 to 1.5 across. The middle
    // of the screen looks at 0 and misses it; 1.4 is just inside the edge.
    Object& sign = Spawn("{at: [1, 1, 0], scale: 0.01, Canvas: {mode: World}, Rect: {size: 100}, Button: }");
    sign.Require<Button>().Clicked.Subscribe(&Own, [this] { Clicks += "!"; });
    Tap(Middle);
    Tap(Vec2(Camera::Main()->WorldToScreenPoint({1.4f, 1, 0})));
    EXPECT_EQ(Clicks, "!");
    EXPECT_TRUE(VisibleArea(sign));
    // The camera stands at -10 and looks towards 0, so this puts the sign behind it.
    sign.SetPosition({0, 0, -20});
    EXPECT_FALSE(VisibleArea(sign));
}

TEST_F(PointerTest, ACameraCanvasFillsTheViewOfTheCameraThatShowsItsLayer) {
    Spawn("{Camera: {isMain: true, layers: Default}}");
    // The main camera doesn't show the UI layer, so the canvas has to go with this one, although
    // it stands 200 lower. The height checked at the end shows that it did.
    Spawn("{at: [0, -200, 0], Camera: {order: 2, layers: UI}}");
    Object& canvas =
        Spawn("{layer: UI, Canvas: {mode: Camera}, children: {A: {Rect: {anchor: top-left, size: 100}, Button: }}}");
    canvas.Find("A")->Require<Button>().Clicked.Subscribe(&Own, [this] { Clicks += "!"; });
    // The button covers 0 to 100 across and 1820 to 1920 up, so the first tap misses by 5 and the
    // second hits.
    Tap(Vec2(105, 1825));
    Tap(Vec2(95, 1825));
    EXPECT_EQ(Clicks, "!");
    EXPECT_NEAR(canvas.Position().y, -200, 0.01f);
}

TEST_F(PointerTest, DraggingAListScrollsItInsteadOfClickingAndItComesToRestInRange) {
    ScrollView& view = ShowButtons(R"(
        Rect: {size: 600}
        ScrollView: {content: A}
        children: {A: {Rect: {anchor: top, size: [fill, 1000]}, Button: }})")
                           .Require<ScrollView>();
    Press(Middle);
    // The move that starts the drag doesn't scroll: the offset is 130 - 30 = 100.
    for (const float rise : {30, 80, 130}) Move(Middle + Vec2(0, rise));
    EXPECT_FLOAT_EQ(view.Offset(), 100);
    Release(Middle + Vec2(0, 200));
    Play(3);
    // The content is 1000 high in a view of 600, so 400 is as far as the list can rest, however
    // far the release would have carried it. The wheel then takes it back to the other end, at 0.
    EXPECT_EQ(view.Offset(), 400);
    EXPECT_EQ(Clicks, "");

    Global<Input>().TurnWheel(10);
    Play(1);
    EXPECT_EQ(view.Offset(), 0);
}

TEST_F(PointerTest, ARecyclingListKeepsOnlyTheCellsInSight) {
    Global<Content>().AddText("templates/Cell", "{Rect: {size: [fill, 90]}, Text: }");
    RecyclingList& list = Show(R"(
        Rect: {size: 450}
        ScrollView: {content: Content}
        RecyclingList: {cell: templates/Cell, spacing: 10}
        children: {Content: {Rect: {anchor: top}}})")
                              .Require<RecyclingList>();
    list.Filling.Subscribe(&Own, [](Object& cell, int index) { cell.Require<Text>().SetText("{0}", index); });
    list.Reload(1000);
    list.JumpTo(500, 0.5f);
    Play(1);
    ASSERT_TRUE(list.CellAt(500));
    EXPECT_EQ(list.CellAt(500)->Require<Text>().GetText(), "500");
    // The view is 450 high around 960, so its top is at 1185, and cell 500 has come to rest right
    // against it.
    EXPECT_NEAR(list.CellAt(500)->Require<Rect>().WorldArea().Max.y, 960 + 225, 0.1f);
    EXPECT_FALSE(list.CellAt(0));
    // Cells of 90 with gaps of 10 repeat every 100, so a view of 450 can touch six of them at
    // most, out of a thousand.
    EXPECT_LE(Root.Find("Content")->ChildCount(), 6);

    // The list stood near cell 500, which no longer exists. It has to come back into range, and
    // cells left over from before must not be counted as visible.
    list.Reload(2);
    std::vector<std::string> shown;
    for (const VisibleElement& element : VisibleElements()) shown.push_back(element.Text);
    EXPECT_THAT(shown, testing::UnorderedElementsAre("0", "1"));
}

TEST_F(PointerTest, OneTabIsOnAtATime) {
    Show("{Row: , children: {A: {Toggle: {exclusive: true, isOn: true}}, B: {Toggle: {exclusive: true}}}}");
    Tap("B");
    // A second tap on a tab that is on leaves it on, where a plain toggle would go off.
    Tap("B");
    EXPECT_FALSE(The<Toggle>("A").IsOn());
    EXPECT_TRUE(The<Toggle>("B").IsOn());
}

TEST_F(PointerTest, ASliderAndAJoystickFollowTheFingerWithinTheirLimits) {
    Slider& slider = Show("{Rect: {size: [400, 50]}, Slider: {max: 8, wholeNumbers: true}}").Require<Slider>();
    // The slider spans 340 to 740, so 650 is 310 / 400 of the way: 6.2 of 8, rounded to 6. The
    // release is far past the right end and far below, and gives the maximum.
    Press(Middle + Vec2(110, 0));
    EXPECT_EQ(slider.GetValue(), 6);
    Release({1080, 0});
    EXPECT_EQ(slider.GetValue(), 8);

    Joystick& stick = Show("{Rect: {size: 300}, Joystick: }").Require<Joystick>();
    // A push of 50 counts as half. One of 800 keeps its direction but gets no longer than 1, and
    // letting go brings the stick back to zero.
    Press(Middle + Vec2(50, 0));
    EXPECT_EQ(stick.Direction(), Vec2(0.5f, 0));
    Move(Middle + Vec2(0, 800));
    EXPECT_EQ(stick.Direction(), Vec2(0, 1));
    Release(Middle);
    EXPECT_EQ(stick.Direction(), Vec2(0));
}

TEST_F(PointerTest, ADropdownReportsAPickAndFoldsAtATouchElsewhere) {
    Dropdown& menu = Show("{like: templates/ui/dropdown, with: {options: [One, Two]}}").Require<Dropdown>();
    std::vector<int> picks;
    menu.Changed.Subscribe(&Own, [&](int index) { picks.push_back(index); });
    Tap(Middle);
    Tap(Vec2(10, 10));
    EXPECT_FALSE(Root.Find("List")->IsActive());
    Tap(Middle);
    // The list must be open before its option is looked up, which the tap before this one sees to.
    // Only this pick is reported: folding the list by a touch elsewhere adds nothing to the picks.
    Tap(Root.Find("List")->Child(1).Require<Rect>().WorldArea().Centre());
    EXPECT_THAT(picks, ElementsAre(1));
    EXPECT_EQ(The<Text>("Label").GetText(), "Two");
}

TEST_F(PointerTest, ATextFieldTakesKeysOnlyWhileItIsEdited) {
    TextField& field = Show("{like: templates/ui/text-field, TextField: {maxLength: 3}}").Require<TextField>();
    const auto type = [&](const char* text, Key key) {
        Global<Input>().Type(text);
        Global<Input>().PressKey(key);
        Step();
    };
    // Nothing is edited yet, so these letters are lost. After the tap the limit of 3 lets in a, o
    // and ñ but not x; it counts characters, as ñ alone is two bytes in UTF-8. Backspace removes
    // the whole ñ, the exclamation mark takes its place, and Enter ends the editing, so the last
    // Backspace changes nothing.
    type("no", Key::Space);
    Tap(Middle);
    type("aoñx", Key::Space);
    type("", Key::Backspace);
    type("!", Key::Enter);
    type("", Key::Backspace);
    EXPECT_EQ(field.GetText(), "ao!");
    EXPECT_EQ(The<Text>("Label").GetText(), "ao!");
}

} // namespace
} // namespace greenhold
