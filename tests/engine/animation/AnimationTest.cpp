/*
 * Exercises clip playback, state controllers, bone poses and root motion by advancing frames by
 * hand and reading what came of them. The fixture registers a small model, five clips and a
 * controller as text; SpawnCrane builds a figure from them, keeps its rig in Bones and has the
 * names of fired events written into Heard. Tests start a clip or set a controller's parameters,
 * advance with Step or Play, then compare bone places, state names and the order in Heard. PlaceOf
 * reads Bones, so a test has to call SpawnCrane before it.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Rig.h"
#include "engine/base/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Widget.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;

class AnimationTest : public EngineTest {
protected:
    AnimationTest() {
        // Only RightArm is written down, resting at x 1. Its mirror flag is what gives the rig the
        // LeftArm that the tests look up, resting at x -1.
        Global<Content>().AddText("models/crane", R"(
bones:
  - {name: Mast}
  - {name: RightArm, parent: Mast, at: [1, 2, 0], mirror: true}
box: [1, 1, 1]
)");
        // A move key is a time followed by x, y and z, with left-out values read as 0, and it adds
        // to the place where the bone or object rests. So blow holds Mast 3 up, and stride carries
        // it 2 along z and 0.5 up in each lap.
        Global<Content>().AddText("animations/test", R"(
assets:
  work: {loop: true, events: [[0, Begin], [0.5, Hit], [1, End]], tracks: {Mast: {move: [[0, 0, 1]]}}}
  blow: {events: [[0.2, Hit], [0.2, Spark], [0.4, Hit]], tracks: {Mast: {move: [[0, 0, 3]]}}}
  wave: {tracks: {RightArm: {move: [[0, 1]], mirror: 0}}}
  stride: {loop: true, rootMotion: true, tracks: {Mast: {move: [[0], [1, 0, 0.5, 2]]}}}
  open: {tracks: {Lid: {move: [[0], [1, 0, 2]], active: [[0, 0], [1, 1]], fields: {Renderer.cutHeight: 7}}}}
)");
        // Both layers wait for Attack, so that one trigger has two transitions to feed. Stunned
        // can be entered from any state of the first layer and is left only once Stun is off.
        Global<Content>().AddText("animations/controllers/test", R"(
triggers: [Attack]
bools: [Stun]
floats: [Variant]
layers:
  - states:
      Idle:
        blend: Variant
        motions: [{clip: animations/test/work}, {clip: animations/test/blow}]
        next: [{to: Blow, when: [Attack], fade: 0}]
      Blow: {clip: animations/test/blow, next: [{to: Idle, after: 1, fade: 0}]}
      Stunned: {clip: animations/test/blow, next: [{to: Idle, when: [not Stun]}]}
    any: [{to: Stunned, when: [Stun]}]
  - states:
      Rest: {next: [{to: Wave, when: [Attack], fade: 0}]}
      Wave: {clip: animations/test/wave}
)");
    }

    template <class T>
    T& SpawnCrane(const std::string& animation) {
        Object& crane = Spawn("{" + animation + ", children: {Skin: {Renderer: {model: models/crane}, Rig: {}}}}");
        Bones = crane.GetInChildren<Rig>();
        T& made = crane.Require<T>();
        // Each callback captures its own copy of the name, since it runs long after the loop
        // variable is gone.
        for (std::string name : {"Begin", "Hit", "Spark", "End"})
            made.On(name).Subscribe(&Own, [this, name] { Heard.push_back(name); });
        return made;
    }

    static ClipTransition Transition(const std::string& name, float fade = 0, float speed = 1) {
        return {&Content::Load<Clip>("animations/test/" + name), fade, speed};
    }
    Vec3 PlaceOf(const char* bone) const { return Bones->Bone(bone)->Position(); }

    Rig* Bones = nullptr;
    std::vector<std::string> Heard;
};

TEST_F(AnimationTest, ALongFrameFiresEveryEventOnceAndInOrder) {
    // The speed makes a single frame cover 1.6 s of a clip that lasts 1 s. The frame passes 0, 0.5
    // and 1, wraps, and passes 0 and 0.5 again, which gives the five events below.
    ClipState& state = SpawnCrane<ClipPlayer>("ClipPlayer: {}").Play(Transition("work", 0, 1.6f / FrameSeconds));
    Step();
    EXPECT_THAT(Heard, ElementsAre("Begin", "Hit", "End", "Begin", "Hit"));
    EXPECT_NEAR(state.NormalizedTime(), 1.6f, 0.001f);
    state.SetSpeed(1);
    Step();
    // From 1.6 an ordinary frame reaches neither the End at 2 nor any other event, so the count
    // stays at five.
    EXPECT_EQ(Heard.size(), 5);
}

TEST_F(AnimationTest, AReplacedClipFiresNothingMoreEvenInThatFrame) {
    ClipPlayer& player = SpawnCrane<ClipPlayer>("ClipPlayer: {}");
    // The handler replaces the clip while its events are being fired. Spark shares the time 0.2
    // with the first Hit and must still be dropped, as must the Hit at 0.4, although the 5 s fade
    // keeps blow in the pose for a while.
    player.On("Hit").Subscribe(&Own, [&] { player.Play(Transition("wave", 5)); });
    ClipState& blow = player.Play(Transition("blow", 0, 30));
    Play(1);
    EXPECT_THAT(Heard, ElementsAre("Hit"));
    EXPECT_FALSE(blow.IsPlaying());
}

TEST_F(AnimationTest, ARunningClipGoesOnAndAFinishedOneStartsAgain) {
    ClipPlayer& player = SpawnCrane<ClipPlayer>("ClipPlayer: {}");
    ClipState& blow = player.Play(Transition("blow"));
    blow.Ended.Subscribe(&Own, [&] { Heard.push_back("Ended"); });
    Play(0.5f);
    // Playing a clip that is still running hands back the same progress, 0.5 s, instead of
    // starting over.
    EXPECT_NEAR(player.Play(Transition("blow")).Time(), 0.5f, 0.001f);
    Play(1);
    EXPECT_THAT(Heard, ElementsAre("Hit", "Spark", "Hit", "Ended"));
    EXPECT_FALSE(blow.IsPlaying());
    // Time runs on past the end of a clip that doesn't loop: 0.5 s and 1 s make 1.5 lengths. Ended
    // fires once on the way, and the state no longer counts as playing, which is why the next Play
    // starts from 0.
    EXPECT_NEAR(blow.NormalizedTime(), 1.5f, 0.001f);
    EXPECT_EQ(player.Play(Transition("blow")).Time(), 0);
}

TEST_F(AnimationTest, BonesCrossFadeAndCanBeBentAfterThePose) {
    ClipPlayer& player = SpawnCrane<ClipPlayer>("ClipPlayer: {autoPlay: animations/test/work}");
    player.Play(Transition("blow", 1));
    Play(0.5f);
    // Halfway through a fade of 1 s, Mast stands midway between work's 1 and blow's 3. The arm
    // inherits that 2, and LeftArm adds its own rest height of 2 to reach 4.
    EXPECT_NEAR(Bones->Skinning()[2][3].y, 2, 0.01f);
    EXPECT_NEAR(PlaceOf("LeftArm").y, 4, 0.01f);

    // A change made by hand after the pose shows in the skinning matrices at once, but lasts only
    // until the next frame writes the pose again.
    Bones->Bone("Mast")->Translate({5, 0, 0});
    EXPECT_NEAR(Bones->Skinning()[1][3].x, 5, 0.01f);
    Step();
    EXPECT_NEAR(Bones->Skinning()[1][3].x, 0, 0.01f);
}

TEST_F(AnimationTest, ARedirectedRootMotionWalksTheFigureOffLapByLapAndKeepsItThere) {
    ClipPlayer& player = SpawnCrane<ClipPlayer>("turn: 90, ClipPlayer: {}");
    Object& crane = player.Owner();
    player.Play(Transition("stride"));
    Play(0.5f);
    // Half a lap is 1 along the clip's z and 0.25 up. The figure is turned by 90 degrees, so that
    // z points along the world's x.
    EXPECT_LT(Distance(PlaceOf("Mast"), {1, 0.25f, 0}), 0.01f) << "without a redirect the bone walks";
    EXPECT_LT(Distance(crane.Position(), Vec3(0)), 0.01f);

    auto& redirect = Bones->Owner().Add<RootMotionRedirect>();
    redirect.Source = static_cast<Animation&>(player);
    redirect.Target = crane;
    // Two more seconds are two laps, hence 4 along x for the figure. The clip then stands at 2.5
    // laps, where the height is again 0.25; height stays with the bone and isn't passed to the
    // figure.
    Play(2);
    EXPECT_LT(Distance(crane.Position(), {4, 0, 0}), 0.05f) << "two laps of 2, turned along x";
    EXPECT_LT(Distance(PlaceOf("Mast"), {4, 0.25f, 0}), 0.05f) << "the bone keeps its height and stays over the root";

    player.Play(Transition("work", 0.5f));
    Play(1);
    // Stride moves 2 per second and loses its weight evenly over 0.5 s, so it adds about half of
    // 1, from 4 to 4.5.
    EXPECT_LT(Distance(crane.Position(), {4.5f, 0, 0}), 0.1f) << "the fading stride still takes it a little way";
    EXPECT_LT(Distance(PlaceOf("Mast"), {4.5f, 1, 0}), 0.1f);

    Destroy(redirect);
    Step();
    // Read after a frame without the redirect, so that the comparison below sees only what stride
    // does from here on.
    const Vec3 left = crane.Position();
    player.Play(Transition("stride"));
    Play(0.5f);
    EXPECT_LT(Distance(crane.Position(), left), 0.001f) << "once the redirect is gone the figure stays";
    EXPECT_GT(Distance(PlaceOf("Mast"), left), 0.5f) << "and the bone walks off it";
}

TEST_F(AnimationTest, WhatATemplatePutsOnABoneFollowsItInClonesToo) {
    Object& crane = Spawn(R"(
ClipPlayer: {autoPlay: animations/test/blow}
Renderer: {model: models/crane}
Rig: {}
children: {RightArm: {children: {Hook: {at: [0, 0, 4]}}}}
)");
    // The clone has to find its own Hook on its own bone. Playing different clips tells the two
    // apart: the arm's 2 plus blow's 3 gives 5, and plus work's 1 gives 3.
    Object& clone = Clone(crane);
    clone.Require<ClipPlayer>().Play(Transition("work"));
    Step();
    EXPECT_LT(Distance(crane.Find("Hook")->Position(), {1, 5, 4}), 0.01f);
    EXPECT_LT(Distance(clone.Find("Hook")->Position(), {1, 3, 4}), 0.01f);
}

TEST_F(AnimationTest, AClipDrivesNamedObjectsFromWhereTheyRest) {
    Object& chest =
        Spawn("{ClipPlayer: {autoPlay: animations/test/open}, children: {Lid: {at: [3, 1, 0], Renderer: {}}}}");
    Object& lid = *chest.Find("Lid");
    // The key at 0 already applies when the object is spawned, before any frame has run.
    EXPECT_FALSE(lid.IsActive());
    Play(0.75f);
    EXPECT_TRUE(lid.IsActive());
    // The lid rests at height 1 and three quarters of the clip's 2 are added, while its x of 3 is
    // left alone.
    EXPECT_LT(Distance(lid.LocalPosition(), {3, 2.5f, 0}), 0.01f);
    EXPECT_EQ(lid.Require<Renderer>().CutHeight, 7);
}

TEST_F(AnimationTest, AWindowsClipPlaysInAPauseAndKeepsItsLayout) {
    Time::SetScale(0);
    Object& window = Spawn(R"(
Rect: {size: [400, 400]}
ClipPlayer:
  unscaledTime: true
  autoPlay: {clip: {tracks: {Title: {move: [[0, 0, 90], [1]], fields: {CanvasGroup.alpha: [[0, 0], [1, 1]]}}}}}
children: {Title: {Rect: {anchor: top-left, size: [100, 100]}, CanvasGroup: {}}}
)");
    Object& title = *window.Find("Title");
    Play(0.5f);
    EXPECT_NEAR(title.Require<CanvasGroup>().Alpha, 0.5f, 0.01f);
    // The window grows in the middle of the clip. The title has to end at its new anchored place,
    // 50 in from the left edge at -300 and 50 down from the top at 200, so the clip may not write
    // back a place it remembered from the start.
    window.Require<Rect>().SetWidth(600);
    Play(1);
    EXPECT_LT(Distance(title.LocalPosition(), {-250, 150, 0}), 0.01f);
}

TEST_F(AnimationTest, AControllerBlendsAndOneTriggerMovesEveryLayer) {
    Animator& animator = SpawnCrane<Animator>("Animator: {controller: animations/controllers/test}");
    animator.SetFloat("Variant", 0.25f);
    Step();
    // A Variant of 0.25 takes three quarters of work's 1 and one quarter of blow's 3, which is
    // 1.5.
    EXPECT_NEAR(PlaceOf("Mast").y, 1.5f, 0.01f);

    animator.SetTrigger("Attack");
    Step();
    EXPECT_EQ(animator.StateName(), "Blow");
    // Blow lifts the arm from 2 to 5 in the first layer, while wave in the second moves RightArm
    // out by 1 and LeftArm by its mirror image, from -1 to -2. Both layers must have taken the
    // same trigger.
    EXPECT_LT(Distance(PlaceOf("LeftArm"), {-2, 5, 0}), 0.01f);
    Play(1.1f);
    EXPECT_EQ(animator.StateName(), "Idle");
}

TEST_F(AnimationTest, AHeldConditionEntersItsStateOnceAndATriggerWaitsItsTurn) {
    Animator& animator = SpawnCrane<Animator>("Animator: {controller: animations/controllers/test}");
    // With the second layer already in Wave, which has no way out, nothing there can use up
    // Attack.
    animator.Play("Wave", 1);
    animator.SetBool("Stun", true);
    animator.SetTrigger("Attack");
    Play(0.5f);
    // Stun holds for the whole half second. Entering Stunned anew in each frame would restart blow
    // and never reach the event at 0.2.
    EXPECT_THAT(Heard, ElementsAre("Hit", "Spark", "Hit"));

    animator.SetBool("Stun", false);
    // Two frames are needed for two transitions: Stunned to Idle, then Idle to Blow on the Attack
    // that has been waiting since before the stun.
    Step(2);
    EXPECT_EQ(animator.StateName(), "Blow");
}

TEST_F(AnimationTest, BrokenClipsAndControllersAreRefused) {
    for (const char* yaml :
         {"{type: Clip, length: 0}", "{type: Clip, events: [[0.5, A], [0.2, B]]}",
          "{type: Clip, tracks: {A: {move: [[0.5], [0.5]]}}}", "{type: Clip, tracks: {A: {mirror: 0}}}",
          "{type: Clip, tracks: {A: {fields: {Renderer.size: 1}}}}",
          "{type: AnimatorController, layers: [{states: {A: {next: [{to: B, after: 1}]}}}]}",
          "{type: AnimatorController, layers: [{states: {A: {next: [{to: A, when: [Go]}]}}}]}"}) {
        // A path made from the text's hash keeps the broken assets apart from one another.
        const std::string path = fmt::format("broken{}", std::hash<std::string_view>()(yaml));
        Global<Content>().AddText(path, yaml);
        EXPECT_THROW(Content::Load<Asset>(path), DataError) << yaml;
    }
}

} // namespace
} // namespace greenhold
