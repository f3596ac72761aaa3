/*
 * Tests the windows manager on a small scene made from text, without the rest of the game. Every
 * window there is a ProbeWindow, which lists its hooks as they are called and can run a test's
 * code from inside one. The fixture loads the scene, lets the default windows open, and then
 * starts to record the manager's events. Tests request windows, play some time, and compare window
 * states, hooks and events with what they expect.
 */
#include "engine/ui/Button.h"
#include "game/presentation/windows/AnimationEffects.h"
#include "game/presentation/windows/WindowsInstallers.h"
#include "game/presentation/windows/WindowsManager.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using Key = WindowKey;
using testing::ElementsAre;

// Notes its hooks, and lets a test act from inside one.
class ProbeWindow : public Window {
public:
    // In the order of the calls. The list grows over the life of the window, so a test that counts
    // hooks by round clears it first.
    std::vector<std::string> Hooks;
    // The default does nothing, so Note can call it without a check. An empty std::function would
    // throw.
    std::function<void(const std::string&)> OnHook = [](const std::string&) {};

private:
    // The hook is listed before the test's code runs, so it stays on record even if that code
    // throws or closes the window.
    void Note(const std::string& hook) {
        Hooks.push_back(hook);
        OnHook(hook);
    }
    void BeforeLoadResources() override { Note("load"); }
    void BeforeSetActive() override { Note("activate"); }
    void BeforeAnimationPlay() override { Note("animate"); }
    void AfterAnimationPlay() override { Note("shown"); }
    void BeforeClosing() override { Note("close"); }
    void UnloadResources() override { Note("unload"); }

    DESCRIBE(ProbeWindow, (Window));
};
REGISTER(ProbeWindow);

// Holds a window in its loading state for one second, long enough for a test to act in the
// meantime.
struct SlowLoader : Scope, IWindowResourceLoader {
    Task<> LoadResources() override { co_await Delay(1); }
    void UnloadResources() override {}
};

// A numbered payload that tells which of several open requests the window ended up with.
struct Number : WindowContent {
    explicit Number(int value) : Value(value) {}
    int Value;
};

// The main panel takes 0.4 s to come and go, the modal windows 0.2 s, and the popups and the top panel no time.
class WindowsTest : public EngineTest {
protected:
    WindowsTest() {
        Content& content = Global<Content>();
        const auto add = [&](const char* name, const char* layer, float seconds) {
            // Doubled braces are fmt's way to write single ones. With zero seconds the animation
            // is left out altogether, and such a window opens without a fade.
            const auto fade = fmt::format("FadeAnimation: {{canvasGroup: ., settings: {{duration: {}}}}}", seconds);
            content.AddText(fmt::format("windows/test/{}", name), fmt::format(R"(
                CanvasGroup: {{}}
                ProbeWindow: {{layer: {}}}
                {})",
                                                                              layer, seconds > 0 ? fade : ""));
        };
        // The main panel lies on the same layer as the modal windows, which is why opening one of
        // them closes it.
        add("Main", "ModalWindow", 0.4f);
        add("Top", "Default", 0);
        add("Modal", "ModalWindow", 0.2f);
        add("Popup", "Popup", 0);
        content.AddText("scenes/WindowsTest", R"(
            children:
              Canvas:
                Context: {}
                UIToggler: {}
                BasicUIInstaller: {windowsBg: Background}
                WindowsLoaderAndInstaller:
                  parent: Windows
                  windowsList:
                    list: {MainPanel: windows/test/Main, TopPanel: windows/test/Top, CraftWindow: windows/test/Modal,
                           ShopWindow: windows/test/Modal, InvestPopup: windows/test/Popup,
                           RateUsPopup: windows/test/Popup, PiggyBankPopup: windows/test/Popup}
                children:
                  Background: {active: false, CanvasGroup: {}, Button: {}}
                  Windows: {})");
        Scene& scene = Global<World>().LoadSceneNow("WindowsTest");
        Windows = &scene.GetContext()->GetContainer().Resolve<WindowsManager>();
        Background = scene.Root().Find("Background");
        // Gives the main panel's 0.4 s fade time to end before the handlers are subscribed, so
        // Events starts out empty in each test.
        Play(1);

        // Makes a handler that writes its event as "what which", for example "opened CraftWindow".
        const auto note = [this](const char* what) {
            return [this, what](auto which) { Events.push_back(fmt::format("{} {}", what, which)); };
        };
        Windows->LayerChanged.Subscribe(&Own, note("layer"));
        Windows->Opened.Subscribe(&Own, note("opened"));
        Windows->Closed.Subscribe(&Own, note("closed"));
    }

    // The cast is sound because each window in the fixture's list is built by add, which gives it
    // a ProbeWindow.
    ProbeWindow& Get(WindowKey key) { return static_cast<ProbeWindow&>(Windows->GetWindow(key)); }

    // Checks that the state, the active flag and the manager's top window on the layer agree.
    // Opacity and input matter just for a shown window, and hold only once its fade has ended.
    void ExpectShown(WindowKey key, bool shown) {
        Window& window = Get(key);
        SCOPED_TRACE(EnumName(key));
        EXPECT_EQ(window.State(), shown ? WindowState::Opened : WindowState::Closed);
        EXPECT_EQ(window.Owner().IsActive(), shown);
        EXPECT_EQ(Windows->GetTopWindowOnLayer(window.Layer()) == &window, shown);
        if (shown) EXPECT_TRUE(window.Group().Interactable && window.Group().Alpha == 1);
    }

    WindowsManager* Windows;
    Object* Background;
    std::vector<std::string> Events;
};

TEST_F(WindowsTest, AModalWindowTakesTheMainPanelsPlaceUntilItsBackgroundIsTapped) {
    ExpectShown(Key::MainPanel, true);
    EXPECT_FALSE(Background->IsActive());

    Windows->Open(Key::CraftWindow);
    Play(1);
    // The exchange also empties Events, ready for the next check.
    EXPECT_THAT(std::exchange(Events, {}), ElementsAre("layer ModalWindow", "opened CraftWindow", "closed MainPanel"));
    EXPECT_TRUE(Background->IsActive());
    ExpectShown(Key::TopPanel, true);

    Background->Require<Button>().Clicked.Raise();
    EXPECT_FALSE(Background->IsActive());
    // The second click lands while the window is still fading out. It must change nothing, which
    // the single "close" in the hooks below confirms.
    Background->Require<Button>().Clicked.Raise();
    Play(1);
    ExpectShown(Key::MainPanel, true);
    ExpectShown(Key::CraftWindow, false);
    EXPECT_THAT(Get(Key::CraftWindow).Hooks, ElementsAre("load", "activate", "animate", "shown", "close", "unload"));
}

TEST_F(WindowsTest, TheNewestRequestDecidesAndHooksStayPaired) {
    // Open, close, or wait a few frames.
    for (const std::string_view requests : {"oc", "o.c", "o.c.o", "o.o", "o......o", "oco", "o.c.c", "o.c.o.c.o.c"}) {
        SCOPED_TRACE(requests);
        ProbeWindow& window = Get(Key::CraftWindow);
        window.Hooks.clear();
        int opens = 0;
        for (const char request : requests) {
            // Each request carries the next number, so the content must end up as that of the last
            // one. In "o.c.o" that is 2, and the window must be open.
            if (request == 'o') Windows->Open(Key::CraftWindow, std::make_shared<Number>(++opens));
            if (request == 'c') window.TryClose();
            if (request == '.') Step(4);
        }
        Play(1);
        const bool open = requests.ends_with('o');
        ExpectShown(Key::CraftWindow, open);
        ExpectShown(Key::MainPanel, !open);
        EXPECT_EQ(Background->IsActive(), open);
        EXPECT_EQ(window.Content<Number>()->Value, opens);

        // Closes what is still open, so that the next round starts from the main panel and the
        // last "unload" is counted.
        if (open) window.TryClose();
        Play(1);
        // Even a request that is overtaken runs its hooks through: "oco" opens twice and must give
        // two of "shown" and two of "unload".
        EXPECT_EQ(std::ranges::count(window.Hooks, "shown"), opens);
        EXPECT_EQ(std::ranges::count(window.Hooks, "unload"), opens);
    }
}

TEST_F(WindowsTest, AWindowMayCloseOrReplaceItselfFromAnyOpeningHook) {
    for (const std::string hook : {"load", "activate", "animate", "shown"}) {
        for (const bool replace : {false, true}) {
            SCOPED_TRACE(hook);
            Get(Key::CraftWindow).OnHook = [&](const std::string& called) {
                // The cast to void gives both branches of the conditional the same type.
                if (called == hook) replace ? void(Windows->Open(Key::ShopWindow)) : Get(Key::CraftWindow).TryClose();
            };
            // After a replacing round ShopWindow is still open, so the next round opens
            // CraftWindow over it and not over the main panel.
            Windows->Open(Key::CraftWindow);
            Play(1);
            ExpectShown(Key::CraftWindow, false);
            ExpectShown(replace ? Key::ShopWindow : Key::MainPanel, true);
        }
    }
}

TEST_F(WindowsTest, ClosingTheDefaultWindowBringsItBack) {
    Get(Key::MainPanel).TryClose();
    Play(1);
    ExpectShown(Key::MainPanel, true);
}

TEST_F(WindowsTest, ScheduledPopupsWaitForTheMainPanelAndOpenOneAtATimeByPriority) {
    Windows->Open(Key::CraftWindow);
    Play(1);
    Windows->ScheduleOpen(Key::InvestPopup, nullptr, 10);
    Windows->ScheduleOpen(Key::RateUsPopup, nullptr, 100);
    Windows->ScheduleOpen(Key::PiggyBankPopup, nullptr, 10);
    Play(1);
    EXPECT_FALSE(Windows->IsAnyWindowOpened(WindowLayer::Popup));

    Get(Key::CraftWindow).TryClose();
    Play(1);
    // Priority 100 beats the two tens, although it was scheduled second.
    ExpectShown(Key::RateUsPopup, true);
    EXPECT_EQ(Get(Key::RateUsPopup).Owner().SiblingIndex(), Get(Key::RateUsPopup).Owner().Parent()->ChildCount() - 1);

    Get(Key::RateUsPopup).TryClose();
    Play(1);
    // Closing a popup does not bring up the next one by itself, even after a second.
    EXPECT_FALSE(Windows->IsAnyWindowOpened(WindowLayer::Popup));

    // This new request sets the queue going. Among three equal priorities the oldest wins, so
    // InvestPopup opens at once and the others keep waiting.
    Windows->ScheduleOpen(Key::RateUsPopup, nullptr, 10);
    ExpectShown(Key::InvestPopup, true);
    EXPECT_TRUE(Windows->IsWindowScheduled(Key::PiggyBankPopup));
}

TEST_F(WindowsTest, AMainPanelThatIsStillLoadingIsNotDimmedAndCanBeReplaced) {
    SlowLoader loader;
    Windows->Open(Key::CraftWindow);
    Play(1);
    // The loader is added while the main panel is closed, so it delays the panel's next opening,
    // which the close below sets off.
    Get(Key::MainPanel).AddLoadResourcesHandler(loader);
    Get(Key::CraftWindow).TryClose();
    EXPECT_EQ(Get(Key::MainPanel).State(), WindowState::BeforeLoadResources);
    EXPECT_FALSE(Windows->IsWindowOpenedOrOpening(Key::MainPanel));
    EXPECT_FALSE(Background->IsActive());

    Windows->Open(Key::ShopWindow);
    // Two seconds outlast the one-second load, so a late main panel would have had time to push in
    // over the shop.
    Play(2);
    ExpectShown(Key::MainPanel, false);
    ExpectShown(Key::ShopWindow, true);
}

TEST_F(WindowsTest, AFailedOpenIsLoggedAndALockedWindowStays) {
    // The throw comes from the first hook. No time is played before the check, so the failure is
    // logged within the call to Open, and both events are still raised.
    Get(Key::InvestPopup).OnHook = [](const std::string&) { throw Error("No money"); };
    Windows->Open(Key::InvestPopup);
    EXPECT_THAT(TakeErrors(), ElementsAre("No money"));
    EXPECT_THAT(Events, ElementsAre("layer Popup", "opened InvestPopup"));

    Get(Key::TopPanel).LockClose(true);
    Get(Key::TopPanel).TryClose();
    EXPECT_EQ(Logged.back(), "Close requested for Top, but it is locked.");
    EXPECT_THAT(Get(Key::TopPanel).Hooks, testing::Not(testing::Contains("close")));
}

// A window made for one showing waits for the one before it under its key, and is gone in the frame that it closes.
TEST_F(WindowsTest, AWindowMadeForOneShowingWaitsForTheLastOfItsKeyAndGoesAsItCloses) {
    Object& parent = *Get(Key::MainPanel).Owner().Parent();
    // Returns a Ref, which turns false once its object is destroyed. The check after the close
    // relies on that.
    const auto make = [&parent] {
        return Ref(&Instantiate(Content::Load<Template>("windows/test/Popup"), &parent).Require<ProbeWindow>());
    };
    const Ref<ProbeWindow> first = make();
    const Ref<ProbeWindow> second = make();
    Windows->ShowOnce(Key::SpecialPartMissionPanel, *first);
    Windows->ShowOnce(Key::SpecialPartMissionPanel, *second);
    Play(0.5);
    EXPECT_EQ(Windows->FindWindow(Key::SpecialPartMissionPanel), first.Get());
    EXPECT_EQ(first->State(), WindowState::Opened);
    EXPECT_FALSE(second->Owner().IsActive());

    first->TryClose();
    // One frame is enough, as this popup has no closing animation.
    Step(1);
    EXPECT_FALSE(first);
    Play(0.5);
    EXPECT_EQ(Windows->GetTopWindowOnLayer(WindowLayer::Popup), second.Get());
    EXPECT_EQ(second->State(), WindowState::Opened);
    ExpectShown(Key::MainPanel, true);
    EXPECT_THAT(second->Hooks, ElementsAre("load", "activate", "animate", "shown"));
}

TEST_F(WindowsTest, TheSceneMayEndInMidAnimation) {
    Windows->Open(Key::CraftWindow);
    // Three frames leave the 0.2 s and 0.4 s fades unfinished. Events is cleared after them, so
    // anything found later was raised during or after the unloading.
    Step(3);
    Events.clear();
    Global<World>().UnloadScene(Global<World>().ActiveScene());
    Play(1);
    EXPECT_THAT(Events, ElementsAre());
}

TEST_F(WindowsTest, ASlideStartsALengthAwayAndSkipsNestedEffectsThatAreOff) {
    Object& bars = Spawn(R"(
        MainPanelSlideAnimation: {nestedEffects: [Bar, Hidden]}
        children:
          Bar: {Rect: {at: [40, 0], size: [300, 100]}, SlideAnimation: {direction: Left, settings: {duration: 0.2}}}
          Hidden: {active: false, Rect: {}, SlideAnimation: {settings: {duration: 9}}})");
    const Rect& bar = bars.Find("Bar")->Require<Rect>();
    // Direction Left puts the bar one width to the left of its place before anything is played: 40
    // - 300 = -260.
    EXPECT_EQ(bar.AnchoredPosition().x, -260);

    // The slide must finish even though game time stands still.
    Time::SetScale(0);
    const Task<> slide = bars.Require<AnimationEffect>().PlayForward(&Own);
    Play(0.3f);
    // 0.3 s covers Bar's 0.2 s but not Hidden's 9 s, so the task can be done only if the inactive
    // effect was skipped.
    EXPECT_TRUE(slide.IsDone());
    EXPECT_EQ(bar.AnchoredPosition().x, 40);
}

} // namespace
} // namespace greenhold
