/*
 * Feeds presses, moves, releases and wheel turns into the input and checks the touch phases and
 * gestures that come out. Events only queue up when they are sent; the frames that Step and Play
 * run deliver them, after which the recognisers report their states. Watch collects those reports
 * into a list for each recogniser, and the tests compare whole lists, so an unwanted gesture fails
 * as surely as a missing one.
 */
#include "engine/base/Frame.h"
#include "engine/input/Gestures.h"
#include "engine/input/PointerRaycaster.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using enum GestureState;
using testing::ElementsAre;

class InputTest : public EngineTest {
protected:
    // The states that a recogniser reports, with repeats folded into one.
    void Watch(GestureRecognizer& recognizer, std::vector<GestureState>& states) {
        recognizer.SetEnabled(true);
        recognizer.StateUpdated.Subscribe(&Own, [&states](const GestureRecognizer& gesture) {
            // Only a run of Executing is folded, since its length depends on the number of frames.
            // A second Began or Ended is kept and would show up as an error.
            if (states.empty() || gesture.State() != Executing || states.back() != Executing)
                states.push_back(gesture.State());
        });
    }

    Input& Fingers = Global<Input>();
};

TEST_F(InputTest, TwoClicksWithinOneFrameLoseNoPhase) {
    // Four events arrive before the first frame. They are handed out one phase to a frame, so the
    // second Began isn't swallowed by the first click, and the fifth frame has no touch.
    for (int click = 0; click < 2; ++click) {
        Fingers.Press(0, {5, 5});
        Fingers.Release(0, {5, 5});
    }
    for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}) {
        Step();
        ASSERT_EQ(Fingers.Touches().size(), 1u);
        EXPECT_EQ(Fingers.Touches()[0].Phase, phase);
    }
    Step();
    EXPECT_TRUE(Fingers.Touches().empty());
}

TEST_F(InputTest, PhysicsStepsSeeEveryPhaseThoughSomeFramesHaveNoStep) {
    int began = 0;
    int ended = 0;
    Frame::On(Phase::FixedUpdate).Subscribe(&Own, [&] {
        // A frame without a physics step must keep its phases for the next step, and none may be
        // seen twice, so both counts have to come out at exactly six.
        for (const Touch& touch : Fingers.StepTouches()) {
            began += touch.Phase == TouchPhase::Began;
            ended += touch.Phase == TouchPhase::Ended;
        }
    });
    // Five frames a touch meet every position in the six frames that hold five steps.
    for (int touch = 0; touch < 6; ++touch) {
        Fingers.Press(0, {5, 5});
        Step(2);
        // A finger that is held without moving is reported as Moved as well.
        EXPECT_EQ(Fingers.Touches()[0].Phase, TouchPhase::Moved);
        Fingers.Release(0, {5, 5});
        Step(3);
    }
    EXPECT_EQ(began, 6);
    EXPECT_EQ(ended, 6);
}

TEST_F(InputTest, OneFingerIsATapALongPressOrAPan) {
    struct Case {
        const char* What;
        float Seconds;
        float Pixels;
        bool Cancelled;
        std::vector<GestureState> Tap, LongPress, Pan;
    };
    // Short and still is a tap, longer than 0.6 s and still is a long press, and far is a pan
    // however long it takes. When cut off, a tap reports nothing, but a pan that has begun must
    // still report Ended so that its followers can let go.
    for (const Case& each : std::vector<Case>{
             {"tap", 0.1f, 5, false, {Ended}, {}, {}},
             {"hold", 1.f, 5, false, {}, {Began, Executing, Ended}, {}},
             {"drag", 0.1f, 200, false, {}, {}, {Began, Executing, Ended}},
             {"slow drag", 1.f, 200, false, {}, {}, {Began, Executing, Ended}},
             {"tap cut off by a pause", 0.1f, 5, true, {}, {}, {}},
             {"drag cut off by a pause", 0.1f, 200, true, {}, {}, {Began, Executing, Ended}},
         }) {
        TapRecognizer tap;
        LongPressRecognizer longPress(0.6f);
        PanRecognizer pan(0.025f);
        Case seen{};
        Watch(tap, seen.Tap);
        Watch(longPress, seen.LongPress);
        Watch(pan, seen.Pan);

        const Vec2 end(100 + each.Pixels, 100);
        Fingers.Press(0, {100, 100});
        // The whole distance is moved before any time passes, so the slow drag never rests long
        // enough to count as a press.
        Fingers.Move(0, end);
        Play(each.Seconds);
        each.Cancelled ? Fingers.Cancel() : Fingers.Release(0, end);
        Step(2);
        EXPECT_EQ(std::tie(seen.Tap, seen.LongPress, seen.Pan), std::tie(each.Tap, each.LongPress, each.Pan))
            << each.What;
    }
}

TEST_F(InputTest, FingersAndTheWheelPinchButTheWheelSparesTheInterface) {
    PinchRecognizer pinch;
    TapRecognizer tap;
    std::vector<GestureState> pinches, taps;
    Watch(pinch, pinches);
    Watch(tap, taps);
    float spread = 0;
    pinch.StateUpdated.Subscribe(&Own, [&] { spread += pinch.DistanceDelta(); });

    Fingers.Press(0, {100, 100});
    Step();
    Fingers.Press(1, {200, 100});
    // The fingers spread by exactly one gesture unit, which is the sum of deltas expected below.
    Fingers.Move(1, {200 + PixelsPerGestureUnit(), 100});
    Step(2);
    Fingers.Release(1, {200 + PixelsPerGestureUnit(), 100});
    Step(2);
    Fingers.Release(0, {100, 100});
    Step(2);
    // Exchange empties the list as it is read, so the wheel's part starts from nothing. The finger
    // that was lifted last must not count as a tap.
    EXPECT_THAT(std::exchange(pinches, {}), ElementsAre(Began, Executing, Ended));
    EXPECT_NEAR(std::exchange(spread, 0), 1, 1e-4);
    EXPECT_THAT(taps, ElementsAre());

    Fingers.TurnWheel(-1);
    // One turn of the wheel plays out over several frames as a pinch with its own beginning and
    // end, and a turn of -1 gives a negative distance.
    Play(1);
    EXPECT_THAT(std::exchange(pinches, {}), ElementsAre(Began, Executing, Ended));
    EXPECT_LT(spread, -0.1f);

    // From here on the pointer has hits beneath it, and the same kind of turn must no longer start
    // a pinch.
    Global<PointerRaycaster>().Raycasting.Subscribe(&Own, [](Vec2, std::vector<PointerHit>& hits) {
        hits.push_back({.Distance = 1});
        hits.push_back({.Order = -5, .Distance = 20});
    });
    Fingers.TurnWheel(1);
    Play(1);
    EXPECT_THAT(pinches, ElementsAre());
}

} // namespace
} // namespace greenhold
