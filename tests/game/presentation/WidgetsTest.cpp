/*
 * Checks widgets in two settings: inside a modal window opened by tapping a kiosk in the
 * settlement, and spawned alone on the bare engine. Replacement texts go into Content before the
 * objects that need them are created. The tests then drive the widgets by script lines, taps or
 * direct calls, and let time pass before they read positions, colours or visibility. The last
 * fixture shoots observers to see which buttons a switcher reveals.
 */
#include "engine/assets/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/core/utility/NumberConverter.h"
#include "game/economy/supplies/SuppliesBlock.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/Displays.h"
#include "game/presentation/widgets/HpBar.h"
#include "game/presentation/widgets/MapWidgets.h"
#include "game/presentation/widgets/Switches.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;

// The settlement, with a kiosk that opens a window full of widgets, which stands in for the farewell.
struct WidgetsWindowTest : GameTest {
    void SetUp() override {
        Settings.Scene = "Main";
        Game();
        // This text goes in before the first Play, under the path of the EndGame window, so the
        // kiosk's windowKey opens these widgets.
        Global<Content>().AddText("windows/EndGame", R"(
            like: templates/windows/modal
            SimpleWindow: {layer: ModalWindow}
            children: {Frame: {children: {Body: {Column: {spacing: 30}, children: {
                Switch: {like: templates/widgets/toggle-slider},
                Count: {like: templates/widgets/countable},
                Price: {like: templates/widgets/supplies-block},
                Bar: {like: templates/widgets/marker-bar},
                Buy: {like: templates/widgets/green-button, with: {text: Buy}}}}}}})");
        Global<Content>().AddText("templates/kiosk", R"(
            layer: TapTap
            BoxCollider: {size: 2}
            ClickToOpenWindow: {windowKey: EndGame})");
        Play("until scene Main\n until visible MainPanel");
        // Halfway between the camera and the point at the centre of its view, so the kiosk stands
        // in the line of sight and can be tapped.
        const Vec3 place =
            Lerp(Get<CameraController>().GetCameraCenterWorldPosition(), Camera::Main()->Owner().Position(), 0.5f);
        Instantiate(Content::Load<Template>("templates/kiosk"), place, NoRotation);
        Play("tap kiosk\n wait 0.1");
        // Asked 0.1 s after the tap, while the slide sound should still be playing.
        EXPECT_TRUE(std::ranges::any_of(FindComponents<AudioSource>(), [](const AudioSource* source) {
            return source->IsPlaying() && source->Clip && source->Clip->Path() == "sounds/ui/window-slide";
        }));
        Play(
            "wait 1\n expect visible Body/Switch\n expect visible ModalBackground\n expect hidden "
            "MainPanel");
    }

    // Finds a widget of type T beneath the EndGame window. The result is dereferenced unchecked,
    // so T must be among the children given in SetUp.
    template <class T>
    T& Shown() {
        return *Get<WindowsManager>().GetWindow(WindowKey::EndGame).Owner().GetInChildren<T>();
    }
};

TEST_F(WidgetsWindowTest, ASliderCrossesInAQuarterSecondAndTurnsBackFromWhereItIs) {
    auto& slider = Shown<ToggleSlider>();
    // Reads the place afresh at each call. The off end has a negative x and the on end is its
    // mirror image, -off.
    const auto knob = [&] { return slider.Owner().Find("Knob")->LocalPosition().x; };
    const auto colour = [&] { return slider.Owner().Require<Panel>().GetColour(); };
    const float off = knob();
    const Colour offColour = colour();
    int changes = 0;
    slider.Changed.Subscribe(&slider, [&] { ++changes; });

    // At 0.15 s of a 0.25 s crossing the knob is past the middle but short of the end. The next
    // 0.11 s bring the total to 0.26 s, just beyond the end.
    Play("tap Body/Switch\n wait 0.15");
    EXPECT_THAT(knob(), testing::AllOf(testing::Gt(0), testing::Lt(-off)));
    Play("wait 0.11");
    EXPECT_FLOAT_EQ(knob(), -off);
    EXPECT_NE(colour(), offColour);

    slider.Toggle();
    Play("wait 0.1");
    const float turned = knob();
    // The slider is turned on again while it is still on its way to off. One short frame later the
    // knob must be a little further right than where it turned. A restart from the off end would
    // put it to the left.
    slider.Toggle();
    Play("wait 0.016");
    EXPECT_GT(knob(), turned);
    slider.SetStateSilently(false);
    Play("wait 0.3");
    EXPECT_FLOAT_EQ(knob(), off);
    // No time passes between this call and the colour check, so the colour is still that of off:
    // it changes with the crossing and not with the state.
    slider.SetOn(true);
    EXPECT_EQ(colour(), offColour);
    // The tap, the two toggles and SetOn count. SetStateSilently does not.
    EXPECT_EQ(changes, 4);
}

TEST_F(WidgetsWindowTest, CountsAndPricesReadAsTheyShouldAndADullButtonDoesNothing) {
    Shown<CountableControl>().Set(&Content::Load<Sprite>("icons/supplies/caps"),
                                  NumberConverter::ToAbbreviationString(1500));
    Play("expect text Body/Count \"1.5K\"");

    auto& block = Shown<SuppliesBlock>();
    // Sets a price and returns the label texts in child order. Inactive labels are included, so
    // one left over from a longer price would show up even if it were hidden.
    const auto price = [&](const SuppliesAmountSDictionary& items, float factor) {
        block.Set(items, factor);
        std::vector<std::string> labels;
        for (const Text* label : block.Owner().GetAllInChildren<Text>(Inactive::Include))
            labels.push_back(label->GetText());
        return labels;
    };
    // Halves go to the even neighbour: 5 x 1.5 = 7.5 reads 8, 3 x 1.5 = 4.5 reads 4, and below 5 x
    // 0.5 = 2.5 reads 2.
    EXPECT_THAT(price({{SupplyType::Wood, 5}, {SupplyType::Iron, 3}}, 1.5f), ElementsAre("8", "4"));
    EXPECT_THAT(price({}, 1), ElementsAre());
    EXPECT_THAT(price({{SupplyType::Rocks, 5}, {SupplyType::Wood, 40}}, 0.5f), ElementsAre("2", "20"));
    // The first entry must end before the second begins, so the two never overlap.
    EXPECT_LT(VisibleArea(block.Owner().Child(0))->Max.x, VisibleArea(block.Owner().Child(1))->Min.x);

    auto& buy = Shown<GreenButton>();
    int clicks = 0;
    buy.GetButton().Clicked.Subscribe(&buy, [&] { ++clicks; });
    const Colour green = buy.Background->GetColour();
    // The dull state comes first, so its tap must leave the count at 0. The active state then
    // brings back the first colour, and its tap makes the count 1.
    for (const bool active : {false, true}) {
        buy.SetActive(active);
        Game().Tap(VisibleArea(buy.Owner())->Centre());
        EXPECT_EQ(buy.Background->GetColour() == green, active);
        EXPECT_EQ(clicks, active ? 1 : 0);
    }
}

using WidgetsTest = EngineTest;

TEST_F(WidgetsTest, AHealthBarNeverLooksEmptyOrOverfull) {
    auto& bar = Spawn("like: templates/widgets/hp-bar").Require<HpBar>();
    // 0 is raised to 0.1 and 1.3 is cut to 1, while 0.6 passes unchanged.
    for (const auto& [given, shown] : {std::pair(0.f, 0.1f), {0.6f, 0.6f}, {1.3f, 1.f}}) {
        bar.SetProgress(given);
        EXPECT_FLOAT_EQ(bar.Progress(), shown);
    }
}

TEST_F(WidgetsTest, AnInfoBoxTakesTheFirstSideThatFits) {
    Object& canvas = Spawn(R"(
        Canvas: {}
        children:
          Mark: {Rect: {size: 0}}
          Box: {like: templates/widgets/info-box, with: {text: A hint, width: 300}, InfoBox: {target: Mark}})");
    auto& box = *canvas.GetInChildren<InfoBox>();
    // Each case pairs the mark's anchor with the pivot the box must take: (0.5, 0) sets it above
    // the mark, (0, 0.5) to the right, (0.5, 1) below and (1, 0.5) to the left. In the corner at
    // 0, 0 every side runs over an edge, and the first choice, above, is expected.
    const std::pair<Vec2, Vec2> cases[] = {{{0.5f, 0.5f}, {0.5f, 0}},
                                           {{0.12f, 0.5f}, {0, 0.5f}},
                                           {{0.5f, 0.965f}, {0.5f, 1}},
                                           {{0.88f, 0.5f}, {1, 0.5f}},
                                           {{0, 0}, {0.5f, 0}}};
    for (const auto& [place, pivot] : cases) {
        box.Target->SetAnchor(place);
        box.PositionPopup();
        Step();
        EXPECT_EQ(Rect::Of(box.Owner()).Pivot(), pivot) << place.x << ", " << place.y;
        // Box and mark share one position whichever pivot is chosen, so the pivot alone decides on
        // which side the box lies.
        EXPECT_LT(Distance(box.Owner().Position(), box.Target->Owner().Position()), 0.01f);
    }
}

TEST_F(WidgetsTest, APointingHandByAnEdgeIsMirroredOrTurnedOverToStayWholeWithItsFingertipInPlace) {
    // Where the fingertip is, as fractions of the screen, and how the hand's side must face there.
    const std::pair<Vec2, Vec2> cases[] = {{{0.5f, 0.5f}, {1, 1}},     {{0.95f, 0.95f}, {-1, 1}},
                                           {{0.95f, 0.03f}, {-1, -1}}, {{0.5f, 0.03f}, {-1, -1}},
                                           {{0.04f, 0.03f}, {1, -1}},  {{0.5f, 0.5f}, {1, 1}}};
    // The hand is spawned anew for each width, so no facing carries over from one size to the
    // next.
    for (const Vec2& size : {Vec2(720, 960), Vec2(540, 960)}) {
        Global<Screen>().Size = size;
        Object& canvas = Spawn("Canvas: {}\nchildren: {Hand: {like: templates/tutorials/hand}}");
        Object& hand = *canvas.Find("Hand");
        const auto& keeper = hand.Require<HandOnScreen>();
        const Rect& finger = Rect::Of(*hand.Find("Finger"));
        // Its tapping carries the finger a little beyond its place at rest.
        const Area screen = Area{{}, size}.Grown(20);
        // The places are visited in order by the same hand. The last is the first again, which
        // shows that a hand once turned over comes back upright.
        for (const auto& [place, facing] : cases) {
            // Fractions become screen units: 0.95, 0.03 on the 540 x 960 screen is 513, 28.8.
            const Vec2 tip = place * size;
            hand.SetPosition(Vec3(tip, 0));
            Step(3);
            const std::string where =
                std::to_string(size.x) + " wide, at " + std::to_string(place.x) + ", " + std::to_string(place.y);
            EXPECT_EQ(keeper.Facing(), facing) << where;
            const Area shown = finger.WorldArea();
            EXPECT_TRUE(screen.Contains(shown.Min) && screen.Contains(shown.Max)) << where;
            // Mirroring must happen about the fingertip, so Side may stray from the tip by less
            // than half a unit.
            EXPECT_LT(glm::distance(Vec2(hand.Find("Side")->Position()), tip), 0.5f) << where;
        }
        Destroy(canvas);
    }
}

struct RevealedButtonsTest : GameTest {
    void SetUp() override {
        Settings.Scene = "Main";
        Game();
        Global<Content>().AddText("balance/triggers/reveal", R"(
            type: CryoCapsuleObserver
            assets: {early: {id: 9001}, late: {id: 9002}})");
        // Both buttons start in the state opposite to the one first expected, Early off and Late
        // on, so the switcher has to change both for the test to pass.
        Global<Content>().AddText("templates/revealed", R"(
            MainButtonsVisibilitySwitcher:
              buttons: {Early: balance/triggers/reveal/early, Late: balance/triggers/reveal/late}
            children: {Early: {active: false}, Late: {}})");
        Play("until scene Main");
    }
};

TEST_F(RevealedButtonsTest, AButtonShowsOnceItsTriggerHasFired) {
    // Early fires before the buttons exist and Late after. The switcher must therefore look at
    // past triggers when it comes up and also notice new ones.
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/reveal/early"));
    const Object& buttons = Instantiate(Content::Load<Template>("templates/revealed"));
    Play("wait 0.1");
    EXPECT_TRUE(buttons.Find("Early")->IsActive());
    EXPECT_FALSE(buttons.Find("Late")->IsActive());
    Get<GameObserversUpdater>().Shoot(Content::Load<GameObserver>("balance/triggers/reveal/late"));
    Play("wait 0.1");
    EXPECT_TRUE(buttons.Find("Late")->IsActive());
}

} // namespace
} // namespace greenhold
