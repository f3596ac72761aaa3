#include "engine/input/Input.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/ui/Widget.h"
#include "game/story/ContinueFlag.h"
#include "game/story/CutsceneRegions.h"
#include "game/story/TapPrompt.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

// A cutscene's root with its camera, a tap to wait for, and a region that repeats.
struct CutsceneBlocksTest : EngineTest {
    CutsceneBlocksTest() {
        Object& root = Spawn(R"(
TimelinePlayer: {}
children:
  Shot: {VirtualCamera: {priority: 30}}
  Tap: {TapToSkip: {}}
  Wait: {SkipArea: {repeat: true}}
  Pass: {SkipArea: {}}
  Loop: {active: false, Repeat: {}}
)");
        Player = &root.Require<TimelinePlayer>();
        Flag = &root.Find("Tap")->Require<TapToSkip>();
    }
    void Start(std::string skipArea, bool withLoop = false) {
        Story.Tracks.push_back({"Shot", TrackKind::Camera, {{0, 6}}, {}});
        Story.Tracks.push_back({"Tap", TrackKind::Custom, {{1, 1, nullptr, std::move(skipArea)}}, {}});
        if (withLoop) Story.Tracks.push_back({"Loop", TrackKind::Activation, {{3, 1}}, {}});
        Player->SetTimeline(Story);
        Player->Play();
    }
    void Tap() {
        Global<Input>().Press(0, {10, 10});
        Step();
        Global<Input>().Release(0, {10, 10});
        Step();
    }
    VirtualCamera* HeldCamera() const {
        Object* copy = Player->Owner().Find("Repeat Camera");
        return copy ? copy->Get<VirtualCamera>() : nullptr;
    }

    Timeline Story;
    Ref<TimelinePlayer> Player;
    Ref<TapToSkip> Flag;
};

TEST_F(CutsceneBlocksTest, ARepeatingWaitLoopsWithTheViewHeldUntilATapAndThenJumpsPastItsEnd) {
    Start("Wait");
    Play(5);
    EXPECT_GE(Player->Time(), 1);
    EXPECT_LT(Player->Time(), 2.05);
    EXPECT_TRUE(Flag->IsActive());
    ASSERT_TRUE(HeldCamera());
    EXPECT_EQ(HeldCamera()->Priority, 31);

    Tap();
    Step();
    EXPECT_GE(Player->Time(), 2.01);
    EXPECT_LT(Player->Time(), 2.1);
    // The view blends back to the cutscene's camera, and the condition is ready for the next wait.
    EXPECT_EQ(HeldCamera()->Priority, 0);
    EXPECT_FALSE(Flag->IsActive());
    EXPECT_FALSE(Flag->Flag);
}

TEST_F(CutsceneBlocksTest, AWaitThatDoesNotRepeatPlaysThroughUntappedAndATapCutsItShort) {
    Start("Pass");
    Play(1.5f);
    EXPECT_TRUE(Flag->IsActive());
    Tap();
    Step();
    EXPECT_NEAR(Player->Time(), 2.01, 0.02);
    EXPECT_FALSE(HeldCamera() && HeldCamera()->Priority > 0);

    Player->Play();
    Play(2.2f);
    EXPECT_NEAR(Player->Time(), 2.2, 0.05);
    EXPECT_FALSE(Flag->IsActive());
}

TEST_F(CutsceneBlocksTest, ARepeatRegionPlaysAgainUntilItsExitAndThenLeavesJustBeforeItsEnd) {
    Start("Pass", true);
    Object& loop = *Player->Owner().Find("Loop");
    Play(6);
    EXPECT_TRUE(Player->IsPlaying());
    EXPECT_GE(Player->Time(), 3);
    EXPECT_LT(Player->Time(), 4.05);
    EXPECT_TRUE(HeldCamera());

    loop.Require<class Repeat>().Exit();
    Step();
    EXPECT_LT(Player->Time(), 4);
    Play(1);
    EXPECT_GT(Player->Time(), 4.5);
    EXPECT_FALSE(loop.IsActive());
    // Its held view goes with the loop.
    Step();
    EXPECT_FALSE(HeldCamera());
}

} // namespace
} // namespace greenhold

namespace greenhold {
namespace {

using TapToSkipOverUITest = EngineTest;

// The button's wait goes on by itself ten seconds after it first came up, whether its region is still on or not.
TEST_F(TapToSkipOverUITest, TheWaitGoesOnByItselfTenSecondsAfterItCameUp) {
    Object& root = Spawn("children: {Hint: {active: false}, Flag: {TapToSkipOverUI: {tutorial: Hint}}}");
    auto& flag = root.Find("Flag")->Require<TapToSkipOverUI>();
    Step();
    flag.SetActive(true);
    EXPECT_TRUE(root.Find("Hint")->IsActive());
    Play(4);
    flag.SetActive(false);
    EXPECT_FALSE(root.Find("Hint")->IsActive());
    Play(5.8f);
    EXPECT_FALSE(flag.Flag);
    Play(0.4f);
    EXPECT_TRUE(flag.Flag);
}

// The words asking for a tap come only after a while without one, go at the tap, and wait again at the next wait.
TEST_F(TapToSkipOverUITest, ATapPromptComesAfterItsWhileAndGoesAtATap) {
    Object& prompt = Spawn("{active: false, CanvasGroup: {alpha: 1}, TapPrompt: {afterSeconds: 2}}");
    auto& group = prompt.Require<CanvasGroup>();
    prompt.SetActive(true);
    Play(1.8f);
    EXPECT_EQ(group.Alpha, 0);
    Play(0.8f);
    EXPECT_FLOAT_EQ(group.Alpha, 1);

    Global<Input>().Press(0, {10, 10});
    Play(0.3f);
    Global<Input>().Release(0, {10, 10});
    EXPECT_EQ(group.Alpha, 0);
    Play(3);
    EXPECT_EQ(group.Alpha, 0);

    prompt.SetActive(false);
    prompt.SetActive(true);
    Play(1);
    EXPECT_EQ(group.Alpha, 0);
    Play(1.6f);
    EXPECT_FLOAT_EQ(group.Alpha, 1);
}
} // namespace
} // namespace greenhold
