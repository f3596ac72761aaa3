/*
 * Plays small timelines on a rig and checks when clips start, stop and switch objects, and how the
 * player copes with time being set from inside its own callbacks. The fixture builds a player, a
 * child object named "Skip" with a clip that notes its calls, and an empty timeline. A test adds
 * tracks first, then Start hands the timeline over and plays it. Tracks find their object by name
 * under the rig unless another is bound.
 */
#include "engine/timeline/TimelinePlayer.h"

#include "engine/render/VirtualCamera.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

// Notes each call with the player's time, in tenths of a second, and does what the test asks of it.
struct NotingClip : TimelineClip, ITimelineSignalReceiver {
    void OnClipStart(const TimelineClipContext& context) override { Note("start", context); }
    void OnClipFrame(const TimelineClipContext& context) override {
        ++Frames;
        if (OnFrame) OnFrame(context.Player);
    }
    void OnClipStop(const TimelineClipContext& context) override {
        Note("stop", context);
        if (OnStop) OnStop(context.Player);
    }
    void OnSignal(const std::string& name) override { Notes += name + " "; }
    void Note(const std::string& what, const TimelineClipContext& context) {
        // Tenths are rounded, so a call that comes a frame late still reads the same: 0.5 s gives
        // "start@5 ".
        Notes += fmt::format("{}@{} ", what, RoundToInt(static_cast<float>(context.Player.Time()) * 10));
    }

    std::string Notes;
    int Frames = 0;
    std::function<void(TimelinePlayer&)> OnFrame, OnStop;
};

// Sends the time back when the timeline switches its object off, as a region that repeats does.
struct Rewinder : Component {
    // Runs inside the player's own switching of the object, so SetTime is called while the player
    // is in the middle of a frame. Times limits how often that happens, or the timeline would not
    // end.
    void OnDisable() override {
        if (Times-- > 0) Player->SetTime(Back);
    }
    Ref<TimelinePlayer> Player;
    double Back = 0;
    int Times = 0;
};

struct TimelinePlayerTest : EngineTest {
    TimelinePlayerTest() {
        Rig = &Object::Create("Story");
        Player = &Rig->Add<TimelinePlayer>();
        Clip = &Object::Create("Skip", Rig.Get()).Add<NotingClip>();
    }
    // The reference points into a vector, so adding another track may invalidate it. Fill it in
    // before the next call.
    TimelineTrack& Track(std::string name, TrackKind kind) {
        return Story.Tracks.emplace_back(TimelineTrack{std::move(name), kind, {}, {}});
    }
    void Start() {
        Player->SetTimeline(Story);
        Player->Play();
    }

    Timeline Story;
    Ref<Object> Rig;
    Ref<TimelinePlayer> Player;
    Ref<NotingClip> Clip;
};

TEST_F(TimelinePlayerTest, CustomClipsStartPlayAndStopInsideTheirSpanAndThePlayerEndsAtTheLast) {
    // The pair is start and length, so the clip spans 0.5 to 1.5 s. That end is also the end of
    // the timeline, which is why the player stops within the second Play.
    Track("Skip", TrackKind::Custom).Clips = {{0.5f, 1}};
    int ended = 0;
    Player->Ended.Subscribe(&Own, [&] { ++ended; });
    Start();
    Play(1);
    EXPECT_EQ(Clip->Notes, "start@5 ");
    EXPECT_TRUE(Player->IsPlaying());
    Play(1);
    EXPECT_EQ(Clip->Notes, "start@5 stop@15 ");
    EXPECT_NEAR(Clip->Frames, 60, 1);
    EXPECT_EQ(Player->State(), TimelineState::Stopped);
    EXPECT_EQ(ended, 1);
}

TEST_F(TimelinePlayerTest, ActivationAndCameraTracksSwitchTheirObjectsOnlyDuringTheirClips) {
    Object& bubble = Object::Create("Bubble", Rig.Get());
    auto& camera = Object::Create("Shot", Rig.Get()).Add<VirtualCamera>();
    Track("Bubble", TrackKind::Activation).Clips = {{0.5f, 0.5f}, {1.5f, 0.5f}};
    Track("Shot", TrackKind::Camera).Clips = {{0, 1}};
    Start();
    // No frame has run yet: Play itself must put objects into the state that belongs to time zero.
    EXPECT_FALSE(bubble.IsActive());
    EXPECT_TRUE(camera.IsEnabled());
    // The seconds add up, so the checks fall at 0.6, 1.1, 1.6 and 2.1 s: in the first bubble clip,
    // between the two, in the second, and after everything.
    const std::tuple<float, bool, bool> moments[] = {
        {0.6f, true, true}, {0.5f, false, false}, {0.5f, true, false}, {0.5f, false, false}};
    for (const auto& [seconds, bubbleShown, cameraOn] : moments) {
        Play(seconds);
        EXPECT_EQ(bubble.IsActive(), bubbleShown);
        EXPECT_EQ(camera.IsEnabled(), cameraOn);
    }
}

TEST_F(TimelinePlayerTest, TimeSetInsideAClipJumpsForwardsOrBackwardsAtTheNextFrame) {
    Track("Skip", TrackKind::Custom).Clips = {{1, 1}};
    int laps = 0;
    // Past its own end on the first frame: the clip stops at once.
    Clip->OnFrame = [&](TimelinePlayer& player) {
        if (laps == 0) player.SetTime(2.01);
    };
    // Then back to its start twice, as a loop does until the player is done.
    Clip->OnStop = [&](TimelinePlayer& player) {
        if (++laps < 3) player.SetTime(1);
    };
    Start();
    Play(1.05f);
    // One second leads to the clip, and the few frames left hold the jump to 2.01, the stop and
    // the return to 1. The stop reads 20 because 20.1 is rounded.
    EXPECT_EQ(Clip->Notes, "start@10 stop@20 start@10 ");
    // Two laps of a second each remain. The third stop raises laps to 3 and sets no time, so the
    // player runs out.
    Play(2.1f);
    EXPECT_EQ(Clip->Notes, "start@10 stop@20 start@10 stop@20 start@10 stop@20 ");
    EXPECT_FALSE(Player->IsPlaying());
}

TEST_F(TimelinePlayerTest, ADisableCallbackMaySendTheTimeBackEvenAtTheVeryEnd) {
    Object& region = Object::Create("Region", Rig.Get());
    // Switched off before the component is added, so that the timeline's start has nothing to
    // disable and neither of the two rewinds is spent early.
    region.SetActive(false);
    auto& rewinder = region.Add<Rewinder>();
    rewinder.Player = Player;
    rewinder.Back = 0.5;
    rewinder.Times = 2;
    Track("Region", TrackKind::Activation).Clips = {{0.5f, 0.5f}};
    Start();
    // The clip ends at 1 s, goes back to 0.5 and is then about 0.1 s into its second pass. The
    // next end uses up the last rewind, and the third, near 2 s of play, is final.
    Play(1.1f);
    EXPECT_TRUE(Player->IsPlaying());
    EXPECT_TRUE(region.IsActive());
    Play(1);
    EXPECT_FALSE(Player->IsPlaying());
    EXPECT_FALSE(region.IsActive());
}

TEST_F(TimelinePlayerTest, SignalsReachTheirTargetOnceAndNoneIsSentOverAJump) {
    TimelineTrack& signals = Track("Cues", TrackKind::Signal);
    signals.Signals = {{0, "open", "Skip"}, {0.5f, "half", "Skip"}, {1.5f, "late", "Skip"}, {2, "end", "Skip"}};
    std::vector<std::string> heard;
    Player->Signalled.Subscribe(&Own, [&](const std::string& name) { heard.push_back(name); });
    Start();
    Play(1);
    // Jumps from 1 to 1.8 and so over "late" at 1.5, which must not be sent. The signal at 2, the
    // very end, still is.
    Player->SetTime(1.8);
    Play(0.5f);
    EXPECT_EQ(Clip->Notes, "open half end ");
    EXPECT_EQ(heard, (std::vector<std::string>{"open", "half", "end"}));
}

TEST_F(TimelinePlayerTest, ATrackPlaysOnTheObjectBoundToItsName) {
    Object& elsewhere = Object::Create("Elsewhere");
    auto& other = elsewhere.Add<NotingClip>();
    Track("Actor", TrackKind::Custom).Clips = {{0, 1}};
    Player->Bind("Actor", elsewhere);
    Start();
    // Stopped before any frame has run: the open clip must still get its stop, at the same time as
    // its start.
    Player->Stop();
    EXPECT_EQ(other.Notes, "start@0 stop@0 ");
    EXPECT_EQ(Clip->Notes, "");
}

} // namespace
} // namespace greenhold
