/*
 * Checks tweens by playing simulated time and reading the box they move. Slide makes a linear move
 * along x so that positions follow from the elapsed time, and Note appends a letter to a shared
 * string so that the order of callbacks can be compared as one word. Tweens belong to a scope and
 * act on a target, and several tests end one or the other midway.
 */
#include "engine/tween/Tween.h"

#include "engine/base/Time.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

struct TweenTest : EngineTest {
    Tween Slide(float to, float seconds) { return Tween::MoveX(&Own, Box, to, seconds).Ease(Ease::Linear); }
    std::function<void()> Note(std::string what) {
        // Copies the text into the callback, which runs long after this call has returned.
        return [this, what] { Notes += what; };
    }
    float X() const { return Box->Position().x; }

    Ref<Object> Box = Object::Create("Box");
    std::string Notes;
};

// Awaiting a tween yields true if it completed and false if it was killed. The scope parameter
// owns this waiting task, which may differ from the tween's owner.
Task<> Await(Scope*, Tween tween, std::string* notes) {
    *notes += (co_await tween) ? "completed" : "killed";
}

TEST_F(TweenTest, EasesMatchTheStandardCurves) {
    const std::tuple<Ease, float, float> cases[] = {
        {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::OutBack, 0.5f, 1.0877f},  {Ease::InOutBack, 0.25f, -0.0997f}, {Ease::OutBounce, 0.5f, 0.7656f},
        {Ease::OutElastic, 0.1f, 1.25f}, {Ease::InOutSine, 0.75f, 0.8536f}};
    for (const auto& [ease, t, expected] : cases) EXPECT_NEAR(Eased(ease, t), expected, 1e-3) << EnumName(ease);
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndEndsExactlyOnTime) {
    const Tween tween = Tween::MoveX(&Own, Box, 10, 1).Delay(0.5f).OnStart(Note("s")).OnComplete(Note("c"));
    Play(0.25f);
    Box->SetPosition({2, 0, 0});
    Play(0.75f);
    // The start is read as 2, after the delay. Half of the move's second has passed, and the
    // default ease is at 0.75 there: 2 + 8 * 0.75 = 8.
    EXPECT_NEAR(X(), 8, 1e-3);
    Play(0.5f);
    EXPECT_EQ(X(), 10);
    EXPECT_EQ(Notes, "sc");
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, FromRelativeSpeedAndYoyo) {
    // Relative makes the goal 1 + 4 = 5, and as a speed the 2 means units a second, so one way
    // takes 2 s. At 2.5 s the box is half a second into the way back, at 4.
    Slide(4, 2).From(1).Relative().SpeedBased().Loops(2, Loop::Yoyo).OnLoop(Note("l")).OnComplete(Note("c"));
    EXPECT_EQ(X(), 1);
    Play(2.5f);
    EXPECT_NEAR(X(), 4, 1e-3);
    Play(1.5f);
    EXPECT_NEAR(X(), 1, 1e-5);
    EXPECT_EQ(Notes, "llc");
}

TEST_F(TweenTest, OnlyUnscaledAndEmptyTweensRunWhileTimeStands) {
    Time::SetScale(0);
    Slide(1, 0.1f);
    Tween::MoveY(&Own, Box, 2, 0.1f).Unscaled();
    // With no length it is finished without any time passing, even at scale zero.
    Tween::MoveZ(&Own, Box, 3, 0);
    Play(0.2f);
    EXPECT_EQ(Box->Position(), Vec3(0, 2, 3));
}

TEST_F(TweenTest, SequenceRunsItsPartsInOrderEvenWhenCompletedEarly) {
    const Tween inner = Tween::Sequence(&Own).AppendCallback(Note("b")).Append(Slide(0, 1).OnComplete(Note("c")));
    const Tween sequence = Tween::Sequence(&Own)
                               .Append(Slide(10, 1))
                               .Join(Tween::Scale(&Own, Box, 3, 2))
                               .AppendInterval(1)
                               .Append(inner)
                               .InsertCallback(0.5f, Note("a"))
                               .OnComplete(Note("d"));
    // The slide and the joined scale start together and take 2 s, the interval ends at 3 and the
    // inner sequence at 4.
    EXPECT_EQ(sequence.Duration(), 4);
    Play(3.5f);
    EXPECT_NEAR(X(), 5, 1e-3);
    EXPECT_EQ(Box->LocalScale(), Vec3(3));
    EXPECT_EQ(Notes, "ab");
    sequence.Complete();
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(Notes, "abcd");
}

TEST_F(TweenTest, LoopingSequenceStartsOverAndTakesItsEase) {
    Tween::Sequence(&Own)
        .AppendCallback(Note("a"))
        .Append(Slide(4, 0.5f))
        .Append(Slide(8, 0.5f))
        .Ease(Ease::InQuad)
        .Loops(Tween::Forever);
    Play(2.5f);
    // Half of the third lap is eased to 0.25 of the whole, which is the middle of the first slide:
    // from 0 to 4 gives 2. Each lap thus begins again at 0, not at 8.
    EXPECT_NEAR(X(), 2, 1e-3);
    EXPECT_EQ(Notes, "aaa");
}

TEST_F(TweenTest, KillingFiresNoCompletionButReleasesWaiters) {
    Await(&Own, Slide(10, 1).OnComplete(Note("!")), &Notes);
    Play(0.5f);
    Tween::KillAll(Box);
    EXPECT_EQ(Notes, "killed");
    Play(1);
    EXPECT_NEAR(X(), 5, 1e-3);

    Await(&Own, Slide(7, 0), &Notes);
    // A tween without length completes before any frame, so the waiter goes on within the call.
    EXPECT_EQ(Notes, "killedcompleted");
    EXPECT_EQ(X(), 7);
}

TEST_F(TweenTest, EndsHarmlesslyWithItsScopeOrTarget) {
    auto owner = std::make_unique<Scope>();
    // The first callback destroys the scope that owns the running sequence, so neither the second
    // callback nor the completion may follow. The waiter in that scope is dropped without a note;
    // only the one owned by the test hears "killed".
    Tween::Sequence(owner.get()).AppendCallback([&] { owner.reset(); }).AppendCallback(Note("!")).OnComplete(Note("!"));
    Await(owner.get(), Tween::MoveY(owner.get(), Box, 1, 1), &Notes);
    Await(&Own, Slide(1, 1).OnComplete(Note("!")), &Notes);
    Step();
    EXPECT_EQ(Box->Position().y, 0);
    Destroy(*Box);
    Play(1);
    EXPECT_EQ(Notes, "killed");
}

TEST_F(TweenTest, JumpsPathsPunchesAndTurnsKeepTheirCourse) {
    Tween::Jump(&Own, Box, {4, 0, 0}, 2, 1, 1);
    Tween::Rotate(&Own, Box, Vec3(0, 540, 0), 1, Turn::Beyond360).Ease(Ease::Linear);
    Tween::PunchScale(&Own, Box, Vec3(0.5f), 1);
    Play(0.1f);
    EXPECT_NEAR(Box->LocalScale().x, 1.5f, 1e-3);
    Play(0.4f);
    EXPECT_NEAR(Distance(Box->Position(), {2, 2, 0}), 0, 1e-3);
    // 540 degrees ends where 180 does, but halfway it must stand at 270, not at 90.
    EXPECT_NEAR(EulerAngles(Box->Rotation()).y, 270, 0.1);
    Play(0.5f);
    EXPECT_EQ(Box->LocalScale(), Vec3(1));

    Tween::Path(&Own, Box, {{6, 3, 0}, {8, 0, 0}}, 1).Ease(Ease::Linear);
    Play(0.5f);
    EXPECT_NEAR(Distance(Box->Position(), {6, 3, 0}), 0, 1e-2);
    Play(0.5f);
    Tween::ShakePosition(&Own, Box, {}, 0.5f);
    Play(0.1f);
    EXPECT_NE(Box->Position(), Vec3(8, 0, 0));
    Play(0.4f);
    EXPECT_EQ(Box->Position(), Vec3(8, 0, 0));
}

} // namespace
} // namespace greenhold
