/*
 * Takes a cloud mesh of three blend shapes through four story stages and checks which stage counts
 * as current and what weights the shapes end up with. The fixture registers its triggers and model
 * as text in the constructor, so a test can fire a stage either before or after building the
 * component with `Make`. Stages fired beforehand decide where it starts, and stages fired
 * afterwards open with a fade. Every test enters the settlement before it fires or builds
 * anything.
 */
#include "game/story/CloudsDissolver.h"

#include "engine/render/Model.h"
#include "engine/scene/Template.h"
#include "support/SettlementTest.h"

namespace greenhold {
namespace {

class CloudsDissolverTest : public SettlementTest {
protected:
    CloudsDissolverTest() {
        Global<Content>().AddText("test/triggers/clouds", R"(
type: CryoCapsuleObserver
assets:
  Zero: {id: 11}
  One: {id: 12}
  Two: {id: 13}
  Three: {id: 14}
  OneToo: {id: 15}
)");
        Global<Content>().AddText("models/test-clouds", R"(
shapes:
  - {sphere: [1, 1, 1], morph: {A: {scale: 0}}}
  - {sphere: [1, 1, 1], at: [3, 0, 0], morph: {B: {scale: 0}}}
  - {sphere: [1, 1, 1], at: [6, 0, 0], morph: {C: {scale: 0}}}
)");
    }

    static const GameObserver& Stage(const std::string& name) {
        return Content::Load<GameObserver>("test/triggers/clouds/" + name);
    }
    // Four stages over three blend shapes, as the last one takes the blend shape before it.
    CloudsDissolver& Make() {
        Object& clouds = Spawn(R"(
CloudsDissolver:
  clouds:
    - {trigger: test/triggers/clouds/Zero}
    - {trigger: test/triggers/clouds/One, additionalOrTriggers: [test/triggers/clouds/OneToo]}
    - {trigger: test/triggers/clouds/Two}
    - {trigger: test/triggers/clouds/Three, additionalItem: Item}
children:
  Mesh: {Renderer: {model: models/test-clouds}}
  Item: {}
)");
        auto& dissolver = clouds.Require<CloudsDissolver>();
        // `Initialize` settles the starting stage by itself: the tests read the index and the
        // weights right after `Make`, with no frame in between.
        dissolver.Initialize();
        return dissolver;
    }
    // Weights run from 0 to 100, and their indices follow the order of the shapes in the model
    // text.
    static std::vector<float> Weights(const CloudsDissolver& clouds) {
        const auto& renderer = clouds.Owner().Find("Mesh")->Require<Renderer>();
        return {renderer.GetMorphWeight(0), renderer.GetMorphWeight(1), renderer.GetMorphWeight(2)};
    }
    void Fire(const std::string& stage) {
        Get<GameObserversUpdater>().Shoot(Stage(stage));
        Step();
    }
};

TEST_F(CloudsDissolverTest, StartsAtTheFurthestFiredStageAndOpensOnlyStagesBeyondIt) {
    Enter();
    Fire("Zero");
    Fire("Two");
    CloudsDissolver& clouds = Make();
    EXPECT_EQ(clouds.CurrentIndex, 2);
    EXPECT_EQ(Weights(clouds), (std::vector<float>{0, 0, 100}));

    // Stage 1 lies behind stage 2. The wait outlasts a two-second fade, so a fade started by
    // mistake would show in the weights.
    Fire("One");
    Play(2.5f);
    EXPECT_EQ(clouds.CurrentIndex, 2);
    EXPECT_EQ(Weights(clouds), (std::vector<float>{0, 0, 100}));

    // The last stage takes the blend shape before it all the way, and hides its item.
    Fire("Three");
    Play(1);
    EXPECT_EQ(clouds.CurrentIndex, 3);
    EXPECT_TRUE(clouds.Owner().Find("Item")->IsActive() == false);
    EXPECT_EQ(Weights(clouds)[2], 100);
}

TEST_F(CloudsDissolverTest, AStageOpensByAnyOfItsTriggersInTwoSecondsAndOnlyOnce) {
    Enter();
    Fire("Zero");
    CloudsDissolver& clouds = Make();
    EXPECT_EQ(Weights(clouds), (std::vector<float>{100, 0, 0}));

    Fire("OneToo");
    Play(1);
    EXPECT_EQ(clouds.CurrentIndex, 1);
    // One second is half the fade, so the old and new shapes cross at 50. The tolerance leaves
    // room for the frame that `Fire` has already run.
    EXPECT_NEAR(Weights(clouds)[1], 50, 2);
    EXPECT_NEAR(Weights(clouds)[0], 50, 2);
    Play(1.1f);
    EXPECT_EQ(Weights(clouds), (std::vector<float>{0, 100, 0}));
    // `OneToo` has already opened this stage, so its main trigger has nothing left to open.
    Fire("One");
    EXPECT_EQ(clouds.CurrentIndex, 1);
}

TEST_F(CloudsDissolverTest, AForcedStageIsShownWithoutBeingCountedAsOpen) {
    Enter();
    CloudsDissolver& clouds = Make();
    EXPECT_EQ(clouds.CurrentIndex, -1);
    EXPECT_EQ(Weights(clouds), (std::vector<float>{0, 0, 0}));
    clouds.HideForcedWithAnimation(1);
    Play(2.1f);
    EXPECT_EQ(clouds.CurrentIndex, -1);
    EXPECT_EQ(Weights(clouds), (std::vector<float>{0, 100, 0}));
}

} // namespace
} // namespace greenhold
