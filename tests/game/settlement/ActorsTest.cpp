/*
 * Tests the parts that move and dress the town's figures, each on its own with small spawned
 * objects and hand-driven frames. A behaviour tree picks states and writes to a diary; a
 * dispatcher shares out places around interactables; agents travel to a target; animation layers
 * compete for one clip player; and items follow the bones of whichever skin is worn. The last test
 * sends a walker round an area marked on the ground. Most checks need a frame or a Tick between
 * cause and result.
 */
#include "engine/flow/BehaviourTree.h"
#include "engine/navigation/PathFollower.h"
#include "engine/navigation/Pathfinder.h"
#include "engine/physics/Collider.h"
#include "game/settlement/actors/AnimatorBrain.h"
#include "game/settlement/actors/CharacterRig.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/actors/SkinParts.h"
#include "support/EngineTest.h"

namespace greenhold::settlement {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Diary = std::vector<std::string>;

// Notes "+name" when it is entered and "-name" when it is left.
struct NotedState : BehaviourState {
    enum class Routine { None, Endless, Short, Throwing };

    NotedState(Diary& diary, std::string name, Routine routine) : Notes(diary), Name(std::move(name)), Kind(routine) {}
    bool CanExecute() override { return Can; }
    void OnExit() override { Notes.push_back("-" + Name); }
    void Execute() override {
        Notes.push_back("+" + Name);
        if (Kind != Routine::None) StartCoroutineInState([this] { return Run(); });
    }
    // Kind is read again on each pass, so a test can change it while the routine runs. An endless
    // routine adds one step a frame, a short one adds a single step and ends, and a throwing one
    // fails before it counts.
    Task<> Run() {
        if (Kind == Routine::Throwing) throw Error("lost");
        for (++Steps; Kind == Routine::Endless; ++Steps) co_await NextFrame();
    }

    Diary& Notes;
    std::string Name;
    Routine Kind;
    bool Can = true;
    int Steps = 0;
};

class TreeTest : public EngineTest {
protected:
    using enum NotedState::Routine;

    // The tree owns the state from here on, so the returned reference is good only as long as the
    // tree lives.
    NotedState& Make(std::string name, NotedState::Routine routine = Endless) {
        return static_cast<NotedState&>(Tree.Adopt(std::make_unique<NotedState>(Notes, name, routine)));
    }
    // Runs the frame before the tree, so a routine started by this update takes its first step in
    // the next one. The diary is emptied on return, and each check sees only what is new.
    Diary Update(int frames = 1) {
        for (; frames > 0; --frames) Step(), Tree.Update();
        return std::exchange(Notes, {});
    }

    // Declared before the tree and so destroyed after it: the states hold a reference to this
    // diary and may still write while the tree is taken down.
    Diary Notes;
    BehaviourTree Tree;
};

TEST_F(TreeTest, BranchesAreLeftDeepestFirstAndOnlyAsFarAsTheyDiffer) {
    NotedState &urgent = Make("urgent"), &first = Make("first"), &second = Make("second");
    urgent.Can = false;
    Tree.AddBranch(urgent);
    auto& gate = Tree.AddBranch(Make("gate", None));
    // Added in reverse on purpose. The lower number goes first, so "first" with 0 is chosen before
    // "second" with 5.
    gate.AddBranch(second, 5);
    gate.AddBranch(first, 0);
    EXPECT_THAT(Update(), ElementsAre("+gate", "+first"));
    EXPECT_EQ(first.Steps, 0);
    EXPECT_THAT(Update(3), IsEmpty());
    EXPECT_EQ(first.Steps, 3);

    first.Can = false;
    // Both children share the gate, which therefore is neither left nor entered again. When
    // "urgent" takes over, the whole branch is left, starting with the child.
    EXPECT_THAT(Update(), ElementsAre("-first", "+second"));
    urgent.Can = true;
    EXPECT_THAT(Update(), ElementsAre("-second", "-gate", "+urgent"));
}

TEST_F(TreeTest, AStateThatCanNoLongerRunIsLeftEvenWhenNoSiblingCanTakeOver) {
    NotedState& child = Make("child");
    Tree.AddBranch(Make("gate", None)).AddBranch(child);
    Tree.AddBranch(Make("fallback"));
    Update(2);
    child.Can = false;
    // With its child gone the gate is left, then tried once more because it can still run by
    // itself. It finds no child to go on with and is left again, and only then does the fallback
    // get its turn.
    EXPECT_THAT(Update(), ElementsAre("-child", "-gate", "+gate", "-gate", "+fallback"));
    EXPECT_TRUE(child.IsDone());
}

TEST_F(TreeTest, AFinishedStateIsEnteredAgainAndFailuresAreCountedForASecond) {
    NotedState& state = Make("work", Short);
    Tree.AddBranch(state);
    // The first frame enters the state; in the second its routine ends, so it is left and entered
    // again at once.
    EXPECT_THAT(Update(2), ElementsAre("+work", "-work", "+work"));
    state.Kind = Throwing;
    // The routine of the last entry has not run yet and already reads the new Kind, so all six
    // frames fail and the count is 6. After sixty frames without a failure it is back to 0.
    Update(6);
    EXPECT_EQ(Tree.ExceptionsPerSecond(), 6);
    state.Kind = Endless;
    Update(60);
    EXPECT_EQ(Tree.ExceptionsPerSecond(), 0);

    state.Can = false;
    EXPECT_THAT(Update(), ElementsAre("-work"));
    // The list holds only the complaint that no state is left to run. The six failures were
    // counted but not reported here.
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::HasSubstr("Emergency exit!")));
}

class PlacesTest : public EngineTest {
protected:
    struct Actor : Scope, IInteractor {
        Vec3 Position() const override { return At; }
        Vec3 At{0};
    };

    // The position is set before the booking because the dispatcher shares out places by how far
    // each actor has to walk.
    std::shared_ptr<InteractionBooking> Book(Actor& actor, Vec3 at, const Object& target) {
        actor.At = at;
        return Dispatcher.Booking(actor, target);
    }
    // A point exists only after a Tick has given one out; value() fails on a booking that has
    // none.
    static float PlaceX(const std::shared_ptr<InteractionBooking>& booking) {
        return booking->TakeNewPoint().value().Point.x;
    }

    InteractPointsDispatcher Dispatcher;
};

TEST_F(PlacesTest, PlacesGoByTheShortestWalkInAllAndBackToWhoHadThem) {
    Object& well = Spawn("CommonInteractable: {points: [[0, 0, 0], [2, 0, 0]]}");
    Actor near, far;
    // Taking the nearest first would send the other much further.
    auto first = Book(near, {0.9f, 0, 0}, well), second = Book(far, {-3, 0, 0}, well);
    Dispatcher.Tick();
    EXPECT_EQ(PlaceX(first), 2);
    EXPECT_EQ(PlaceX(second), 0);

    // The place at 0 is now free and "near" stands right on it, yet the new booking must give back
    // the place at 2 that it held before. Ending the old booking leaves just one interactor.
    far.Removed.Raise(far);
    const auto again = Book(near, {0, 0, 0}, well);
    first->Complete();
    Dispatcher.Tick();
    EXPECT_EQ(PlaceX(again), 2);
    EXPECT_EQ(well.Require<IInteractable>().Interactors(), 1);
}

TEST_F(PlacesTest, ACrowdSharesManyPlacesEvenly) {
    std::string points;
    for (int index = 0; index < 40; ++index) points += fmt::format("[{}, 0, 0],", index);
    Object& hall = Spawn("CommonInteractable: {capacity: 2, points: [" + points + "]}");
    // There are 40 places for two each, just enough for 80 actors. All of them stand on one spot
    // and would prefer the same few places, so some must be sent far along the row.
    std::deque<Actor> actors(80);
    std::vector<std::shared_ptr<InteractionBooking>> bookings;
    for (Actor& actor : actors) bookings.push_back(Book(actor, {0, 0, 5}, hall));
    Dispatcher.Tick();
    Dispatcher.Tick();
    std::map<float, int> holders;
    // The places differ only in x, so that coordinate serves as the key to count who shares a
    // place.
    for (const auto& booking : bookings) ++holders[PlaceX(booking)];
    EXPECT_THAT(holders, testing::AllOf(testing::SizeIs(40), testing::Each(testing::Pair(testing::_, 2))));
}

TEST_F(PlacesTest, BookingsFollowAProxyToItsNextInteractable) {
    Object& tree = Spawn(R"(
ProxyInteractable: {}
children:
  Standing: {CommonInteractable: {points: [[1, 0, 0]]}}
  Lying: {active: false, CommonInteractable: {points: [[4, 0, 0]]}})");
    Actor actor;
    const auto booking = Book(actor, Vec3(0), tree);
    Dispatcher.Tick();
    EXPECT_EQ(PlaceX(booking), 1);
    // Swaps the active child under the proxy. The same booking must then lead to the new child's
    // point at 4, and the old child must no longer count an interactor.
    tree.Child(0).SetActive(false);
    tree.Child(1).SetActive(true);
    Dispatcher.Tick();
    EXPECT_EQ(PlaceX(booking), 4);
    EXPECT_EQ(tree.Child(0).Require<IInteractable>().Interactors(), 0);
}

TEST_F(PlacesTest, AuthoredPointsHugTheCollider) {
    Object& tank = Spawn("{at: [7, 0, 0], CapsuleCollider: {radius: 1, height: 6}, CommonInteractable: {points: [0]}}");
    const auto points = tank.Require<CommonInteractable>().GetInteractionPoints(tank.GetAll<Collider>(), 0.5f, 1);
    EXPECT_THAT(points, testing::SizeIs(27));
    // The points are relative to the tank and not to the world, where it stands at x = 7. Each
    // lies at the capsule's radius of 1 plus the 0.5 passed in.
    for (const Vec3& point : points) EXPECT_NEAR(glm::length(point), 1.5, 0.05);
}

using AgentsTest = EngineTest;

TEST_F(AgentsTest, ADriverStopsAtItsTargetWhateverTheStepAndWaitsAtNoSpeed) {
    auto& agent = Spawn("SplineNavAgent: {movingSpeed: 7}").Require<SplineNavAgent>();
    agent.Spline = Spawn("Spline: {points: [[0, 0, 0], [0, 0, 20]]}").Require<Spline>();
    // The target lies 3 beside the spline, so the driver can only stop level with it. At speed 7,
    // half a second covers 3.5 of the 10.03; the remaining 6.53 take 0.93 seconds, within the 1.1
    // allowed at the end.
    const Move move = agent.MoveTo(Vec3(3, 0, 10.03f));
    Play(0.5f);
    agent.SetMovingSpeed(0);
    Play(3);
    // Standing still at speed 0 is not arriving: the move stays open and goes on when the speed
    // returns.
    EXPECT_FALSE(move->IsDone());
    agent.SetMovingSpeed(7);
    Play(1.1f);
    EXPECT_TRUE(move->IsDone());
    EXPECT_NEAR(agent.Owner().Position().z, 10.03, 0.05);
}

TEST_F(AgentsTest, AFlyerReachesAPointBehindItAndAnOldMoveCannotStopIt) {
    auto& agent = Spawn("NonNavAgentXZ: {verticalOffset: 4}").Require<INavAgent>();
    const Move old = agent.MoveTo(Vec3(0, 0, 50));
    const Move move = agent.MoveTo(Vec3(0, 0, -3));
    EXPECT_TRUE(old->IsDone());
    // The second MoveTo has already ended the first move. Stopping the old one now must not halt
    // the agent on its new way.
    old->Stop();
    Play(4);
    EXPECT_TRUE(move->IsDone());
    // The height of 4 is the vertical offset, which is kept although the target was given on the
    // ground.
    EXPECT_LT(Distance(agent.Owner().Position(), {0, 4, -3}), 0.1);
}

class FigureTest : public EngineTest {
protected:
    static ClipTransition ClipOf(const std::string& name) {
        return {.Clip = &Content::Load<Clip>("animations/people/" + name)};
    }
    // The layers share one player and one brain, which is how they learn of each other. They are
    // held by pointer, so the references handed out stay valid when the list grows.
    AnimatorState& Layer(PriorityLayer priority) {
        AnimatorState& layer = *Layers.emplace_back(std::make_unique<AnimatorState>());
        layer.Inject(Player, Brain);
        layer.Priority = priority;
        return layer;
    }

    // The second skin stands 5 to the side, so a position is enough to tell which of the two rigs
    // an attachment follows. Body comes before Player, which is taken from it.
    Object& Body = Spawn(R"(
ClipPlayer: {}
Attachments: {}
children:
  First: {like: templates/survivors/skins/miner}
  Second: {like: templates/survivors/skins/farmer, at: [5, 0, 0]}
  Badge: {BoneAttacher: {boneKey: Head, offset: [0, 1, 0]}})");
    ClipPlayer& Player = Body.Require<ClipPlayer>();
    AnimatorBrain Brain;
    std::vector<std::unique_ptr<AnimatorState>> Layers;
};

TEST_F(FigureTest, ALayerHoldsTheFigureOnlyWhileItPlaysAndOldHitsFallSilent) {
    AnimatorState &work = Layer(PriorityLayer::OverrideBase), &pain = Layer(PriorityLayer::Die);
    const ClipTransition chop = ClipOf("chop");
    int oldHits = 0, newHits = 0;
    work.PlayLooping(chop)->OnHit(&Own, [&] { ++oldHits; });
    // Playing the same clip again on a layer replaces the earlier request, whose listener must
    // stay silent although the clip reaches its hit.
    work.PlayOnce(chop)->OnHit(&Own, [&] { ++newHits; });
    Play(chop.Clip->Length + 0.05f);
    EXPECT_EQ(oldHits, 0);
    EXPECT_EQ(newHits, 1);
    EXPECT_FALSE(work.IsPlaying());

    pain.PlayLooping(ClipOf("idle"));
    // A higher layer is playing, so this request is over as soon as it is made. Once that layer
    // stops, the same request is accepted.
    EXPECT_TRUE(work.PlayLooping(chop)->IsEnded());
    pain.Stop();
    EXPECT_TRUE(work.PlayLooping(chop)->IsPlaying());
}

TEST_F(FigureTest, AnAnimationReactsAtItsHitsAndItsEndAndStartsOverWhenPlayedAgain) {
    AnimatorState& work = Layer(PriorityLayer::Base);
    const ClipTransition pickUp = ClipOf("daily/pick-up");
    int hits = 0, ends = 0, lostEnds = 0;
    // The handle is kept beyond the end of the clip so that it can be played again with the
    // listeners it already has.
    const Playing once = work.PlayOnce(pickUp);
    once->OnHit(&Own, [&] { ++hits; }).OnEnd(&Own, [&] { ++ends; });
    Play(pickUp.Clip->Length + 0.05f);
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(once->IsEnded());

    // Played again, it starts from its beginning and reacts once more.
    once->Play();
    EXPECT_TRUE(work.IsPlaying());
    EXPECT_LT(Player.Current()->NormalizedTime(), 0.01f);
    Play(pickUp.Clip->Length + 0.05f);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(ends, 2);

    // A looping clip that is made to play once ends after one loop; one that is stopped never reaches its end.
    const Playing chop = work.PlayOnce(ClipOf("chop"));
    chop->OnEnd(&Own, [&] { ++ends; });
    Play(ClipOf("chop").Clip->Length + 0.05f);
    EXPECT_TRUE(chop->IsLost());
    EXPECT_EQ(ends, 3);
    // Being stopped is not an end, and neither is losing the clip to another layer below, so this
    // counter must stay at 0 to the last line.
    work.PlayOnce(pickUp)->OnEnd(&Own, [&] { ++lostEnds; });
    work.Stop();
    Play(pickUp.Clip->Length + 0.05f);
    EXPECT_EQ(lostEnds, 0);

    // Another layer that plays the same clip takes its events over.
    AnimatorState& other = Layer(PriorityLayer::Base);
    int firstHits = 0, otherHits = 0;
    work.PlayOnce(pickUp)->OnHit(&Own, [&] { ++firstHits; }).OnEnd(&Own, [&] { ++lostEnds; });
    other.PlayOnce(pickUp)->OnHit(&Own, [&] { ++otherHits; });
    Play(pickUp.Clip->Length + 0.05f);
    EXPECT_EQ(firstHits, 0);
    EXPECT_EQ(otherHits, 1);
    EXPECT_EQ(lostEnds, 0);
}

TEST_F(FigureTest, WhatIsWornAndHeardMovesToANewSkin) {
    auto& attachments = Body.Require<Attachments>();
    CharacterSkinController controller(Player, attachments);
    ItemsInHand hand(Player, &controller);
    controller.SetSkin(Body.Child(0).Require<Skin>());
    Object& hat = attachments.Attach(Content::Load<Template>("templates/people/figure"), "Head");
    // Three ways of hanging something on a figure are tried: by the attachments, by a bone
    // attacher, and by making the object a child of the bone. Each must move to the new skin.
    controller.AddBoneAttacher(Body.Child(2).Require<BoneAttacher>());
    Object& flag = Spawn("{}", &Body);
    controller.Attach(flag, "Spine");
    Object& cup = hand.Put(Content::Load<Template>("templates/people/figure"));
    // The hands hold one item at a time, even when the other hand is named for the second.
    EXPECT_THROW(hand.Put(Content::Load<Template>("templates/people/figure"), "LeftHand"), Error);

    Object& second = Body.Child(1);
    controller.SetSkin(second.Require<Skin>());
    int hits = 0;
    second.Require<HitCatchKostul>().SetHitCallback([&] { ++hits; });
    Play(Player.Play(ClipOf("chop")).Length());
    // The hand is a plain object that the test itself must update. This call brings the item to
    // where the clip has moved the bone.
    hand.LateTick();
    Rig& rig = second.Require<Rig>();
    EXPECT_LT(Distance(hat.Position(), rig.Bone("Head")->Position()), 0.001);
    EXPECT_EQ(flag.Parent(), rig.Bone("Spine"));
    EXPECT_LT(Distance(Body.Child(2).Position(), rig.Bone("Head")->Position() + Axis::Up), 0.001);
    EXPECT_EQ(hand.GetLeadContainer()->Parent(), rig.Bone("RightHand"));
    EXPECT_LT(Distance(cup.Position(), rig.Bone("RightHand")->Position()), 0.001);
    // The cup follows the bone without being its child, unlike the flag.
    EXPECT_NE(cup.Parent(), rig.Bone("RightHand"));
    EXPECT_EQ(hits, 1);

    // A skin without the people's bones takes nothing over.
    Global<Content>().AddText("models/test/crane", "{bones: [{name: Mast}], box: [1, 1, 1]}");
    Object& crane = Spawn("{Renderer: {model: models/test/crane}, Rig: {}, Skin: {}}", &Body);
    // The crane becomes the current skin, but with no matching bones the flag and the badge stay
    // on the previous rig and the attachments are switched off.
    controller.SetSkin(crane.Require<Skin>());
    EXPECT_FALSE(attachments.IsEnabled());
    EXPECT_EQ(flag.Parent(), rig.Bone("Spine"));
    EXPECT_EQ(Body.Child(2).Require<BoneAttacher>().Bone, rig.Bone("Head"));
    EXPECT_EQ(controller.CurrentSkin(), &crane.Require<Skin>());
}

// "Item" is the hand's holder, "Grip" a sub-bone of the hand's own that a clip shows and moves.
TEST_F(FigureTest, AnAttachmentFollowsTheSubBoneThatAClipShowsAndElseItsBone) {
    Global<Content>().AddText("animations/test/lift", R"(
length: 1
tracks: {RightHand/Grip: {move: [[0, 0, 0.5]], active: [[0, 1], [1, 1]]}})");
    auto& attachments = Body.Require<Attachments>();
    CharacterSkinController controller(Player, attachments);
    controller.SetSkin(Body.Child(0).Require<Skin>());
    Rig& rig = Body.Child(0).Require<Rig>();
    Object& hand = *rig.Bone("RightHand");
    const Template& thing = Content::Load<Template>("templates/people/figure");
    const ClipTransition lift{.Clip = &Content::Load<Clip>("animations/test/lift")};
    // Played before there was a "Grip" to move.
    Player.Play(lift);
    Step();
    Player.Stop();
    // Both tools name the same sub-bone, which the first call creates inactive. Until a clip shows
    // it, the tools follow the hand itself, with the offset turned along with the hand.
    Object& tool = attachments.Attach(thing, "RightHand", "Grip", {0, 0.1f, 0});
    Object& other = attachments.Attach(thing, "RightHand", "Grip");
    Object* grip = hand.Find("Grip");
    ASSERT_TRUE(grip);
    EXPECT_FALSE(grip->IsActive());
    Play(0.1f);
    EXPECT_LT(Distance(tool.Position(), hand.TransformPoint({0, 0.1f, 0})), 0.001);

    // With an active holder the offset counts along the world's axes here and no longer along the
    // hand's. The holder is switched off afterwards so that the sub-bone can be tried alone.
    Object& item = Object::Create("Item", &hand);
    Play(0.1f);
    EXPECT_LT(Distance(tool.Position(), hand.Position() + Vec3(0, 0.1f, 0)), 0.001);
    item.SetActive(false);

    Player.Play(lift);
    Play(0.2f);
    EXPECT_TRUE(grip->IsActive());
    EXPECT_LT(Distance(tool.Position(), grip->Position() + Vec3(0, 0.1f, 0)), 0.001);
    // The clip moves the sub-bone by 0.5, so a distance over 0.4 proves that it really is driven
    // by the clip and not resting in the hand.
    EXPECT_GT(Distance(grip->Position(), hand.Position()), 0.4);

    // These handles turn empty when their objects are destroyed. That takes a frame, hence the
    // Step before they are checked.
    const Ref<Object> toolHandle = &tool, otherHandle = &other;
    attachments.RemoveFrom("RightHand");
    Step();
    EXPECT_FALSE(toolHandle || otherHandle);
    EXPECT_FALSE(attachments.HasAny("RightHand"));
}

TEST_F(FigureTest, AFigureWithoutAContextHoldsOneItemAtATimeInItsHand) {
    Object& shooter = Spawn(R"(
ClipPlayer: {}
ItemsInHandsMonoIniter: {animation: .}
children:
  Skin: {like: templates/survivors/skins/miner})");
    auto& hand = shooter.Require<ItemsInHandsMonoIniter>();
    const Template& gun = Content::Load<Template>("templates/people/figure");
    // Kept as a handle, since the next SetItem destroys this item and a plain reference would
    // dangle.
    const Ref<Object> first = hand.SetItem(gun);
    Object& second = hand.SetItem(gun);
    Play(0.1f);
    EXPECT_FALSE(first);
    EXPECT_EQ(hand.CurrentItem(), &second);
    EXPECT_LT(Distance(second.Position(), shooter.Find("RightHand")->Position()), 0.001);
    hand.RemoveItem();
    Step();
    EXPECT_EQ(hand.CurrentItem(), nullptr);
}

TEST_F(FigureTest, ARaidersShoesStayOnItsFeet) {
    Object& skin = Instantiate(Content::Load<Template>("templates/raiders/skin"), &Body);
    Rig& rig = skin.Require<Rig>();
    Player.SetRig(&rig);
    skin.Require<SkinRandomizator>().Setup({.Shoes = 2});
    Player.Play(ClipOf("run"));
    // Lets the run carry the feet away from their rest pose, so shoes that did not follow would be
    // found elsewhere.
    Play(0.3f);
    const auto shoes = skin.GetAllInChildren<BoneAttacher>();
    // Stops the test if the count is wrong; with no shoes at all the loop below would pass without
    // checking anything.
    ASSERT_EQ(shoes.size(), 2u);
    for (const auto* shoe : shoes)
        EXPECT_LT(Distance(shoe->Owner().Position(), rig.Bone(shoe->BoneKey)->Position()), 0.001);
}

TEST_F(FigureTest, AMixedSkinShowsOneOfEachGroup) {
    Object& skin = Spawn(R"(
SkinRandomizator: {heads: Heads, shoes: Shoes}
children:
  Heads: {children: {A: {}, B: {}, C: {}}}
  Shoes: {})");
    const auto shown = [&] { return std::ranges::count_if(skin.Child(0).Children(), &Object::IsActive); };
    // Exactly one of the three heads is picked. The group of shoes is empty, which must not upset
    // the choice.
    skin.Require<SkinRandomizator>().Refresh();
    EXPECT_EQ(shown(), 1);
    // The three heads have the indices 0 to 2, so 3 matches none and all of them are hidden.
    skin.Require<SkinRandomizator>().Setup({.Head = 3});
    EXPECT_EQ(shown(), 0);
}

// An area marked on the walkers' ground: a round one paints its tag on the circle of its sphere, which walkers told
// to keep off go round; moved away, it leaves plain ground behind.
using WalkersGroundTest = EngineTest;

TEST_F(WalkersGroundTest, AnAreaPaintsItsTagWhereItStandsAndTakesItAlongWhenMoved) {
    // The box is 1 thick and centred at -0.5, which puts the ground's surface at height 0.
    Spawn("{Pathfinder: {size: [96, 1, 96]}, BoxCollider: {size: [96, 1, 96], centre: [0, -0.5, 0]}}");
    Object& area =
        Spawn("{SphereCollider: {radius: 3}, DynamicNavUpdater: {isObstacle: false, setTag: true, tagIndex: 5}}");
    auto& walker =
        Spawn("{at: [-10, 0, 0], PathFollower: {maxSpeed: 10}, CapsuleCollider: {}}").Require<PathFollower>();
    walker.ClosedTags = {5};
    EXPECT_TRUE(area.Require<Collider>().IsTrigger()) << "an area blocks nobody";
    // Walks to the target and returns the greatest distance from the line z = 0, which is the
    // straight way between the two ends. The limit of 1200 frames keeps a walker that never
    // arrives from hanging the test.
    const auto strayed = [&](Vec3 to) {
        walker.RequestPath(to);
        float farthest = 0;
        for (int frame = 0; frame < 1200 && !walker.ReachedEndOfPath(); ++frame) {
            Step();
            farthest = std::max(farthest, std::abs(walker.Owner().Position().z));
        }
        EXPECT_TRUE(walker.ReachedEndOfPath());
        return farthest;
    };
    // The area needs a frame to paint its tag before a path is asked for, and again after it has
    // been moved.
    Step();
    // The straight way runs through the middle of the circle of radius 3, so going round means
    // straying by about that much.
    EXPECT_GT(strayed({10, 0, 0}), 2.5f);
    area.SetPosition({0, 0, 30});
    Step();
    // The way back is straight again, which it would not be if the old circle were still marked.
    EXPECT_LT(strayed({-10, 0, 0}), 0.01f);
}

} // namespace
} // namespace greenhold::settlement
