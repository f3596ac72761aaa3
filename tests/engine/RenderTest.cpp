/*
 * Checks what the camera computes and what the renderer gathers into a view, without comparing any
 * pixels. The fixture supplies a screen of fixed size, a post model and a camera looking down;
 * tests place posts, then read the batches that Look builds for solids, translucents and shadow
 * casters. Batch sizes show which objects share a draw, and positions are chosen so that expected
 * values can be worked out by hand. The last test uses the valley template and its navigation mesh
 * instead.
 */
#include "engine/navigation/Pathfinder.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

MATCHER_P(IsNear, expected, "") {
    return Distance(arg, expected) < 0.02f;
}

std::vector<std::size_t> InstanceCounts(const std::vector<MeshBatch>& batches) {
    std::vector<std::size_t> counts;
    for (const MeshBatch& batch : batches) counts.push_back(batch.Instances.size());
    return counts;
}

class RenderTest : public EngineTest {
protected:
    // The Lens member is initialised before this body runs, so the camera exists before the screen
    // gets its size.
    RenderTest() {
        Global<Screen>().Size = {500, 1000};
        Global<Content>().AddText("models/post", "shapes: [{box: [1, 4, 1], at: [0, 2, 0], colour: white}]");
    }

    // The position is set in world space after spawning, so a parent's own place does not shift
    // the post. The box reaches from the ground to a height of 4.
    Renderer& Post(Vec3 position, Object* parent = nullptr) {
        Object& post = Spawn("Renderer: {model: models/post}", parent);
        post.SetPosition(position);
        return post.Require<Renderer>();
    }
    View Look() { return Global<Stage>().MakeView(Lens); }

    // Looks straight down on 10 by 20 metres of ground.
    Camera& Lens = Spawn("{at: [0, 10, 0], turn: [90, 0, 0], Camera: {fieldOfView: 90}}").Require<Camera>();
};

TEST_F(RenderTest, ScreenAndWorldPointsAgreeWithEachOtherAndWithWhatIsDrawn) {
    // At depth 10 a field of view of 90 degrees spans 20 m over 1000 pixels, or 50 pixels a metre.
    // Five metres right and up from the centre (250, 500) give (500, 750); z is the depth.
    EXPECT_THAT(Lens.WorldToScreenPoint({5, 0, 5}), IsNear(Vec3(500, 750, 10)));

    Lens.Owner().SetRotation(Euler({45, -122, 0}));
    for (const bool orthographic : {false, true}) {
        Lens.Orthographic = orthographic;
        const Vec3 point(-7, 1, -6);
        const Vec3 onScreen = Lens.WorldToScreenPoint(point);
        EXPECT_THAT(Lens.ScreenToWorldPoint(onScreen), IsNear(point));
        const Ray ray = Lens.ScreenPointToRay(onScreen);
        EXPECT_THAT(ray.At(Distance(ray.Origin, point)), IsNear(point));
        const Vec4 clip = Look().WorldToClip * Vec4(point, 1);
        // Maps clip coordinates from -1..1 to pixels. The depth is passed through from onScreen,
        // so only x and y are really compared here.
        EXPECT_THAT(Vec3((Vec2(clip) / clip.w + 1.f) * Vec2(250, 500), onScreen.z), IsNear(onScreen));
    }
}

// What a camera keeps of its view between readings follows it when what holds it moves, and when it zooms.
TEST_F(RenderTest, AScreenPointFollowsTheCameraAsItsHolderMovesAndAsItZooms) {
    Object& holder = Spawn("{}");
    Lens.Owner().SetParent(&holder, Keep::LocalPose);
    EXPECT_THAT(Lens.WorldToScreenPoint({5, 0, 5}), IsNear(Vec3(500, 750, 10)));
    holder.SetPosition({5, 0, 5});
    // The camera now stands over (5, 5), so the point is 2.5 m to its right: 250 + 2.5 * 50 = 375.
    EXPECT_THAT(Lens.WorldToScreenPoint({7.5f, 0, 5}), IsNear(Vec3(375, 500, 10)));
    // Half the height is now 10 * 0.5 = 5 m, which doubles the scale to 100 pixels a metre and
    // moves the point to 250 + 250 = 500.
    Lens.FieldOfView = 2 * glm::degrees(std::atan(0.5f));
    EXPECT_THAT(Lens.WorldToScreenPoint({7.5f, 0, 5}), IsNear(Vec3(500, 500, 10)));
}

TEST_F(RenderTest, WhatIsAlikeSharesADrawAndWhatIsUnseenCostsNone) {
    Post({0, 0, 0});
    Post({2, 0, 0}).Tint = Colour::Black();
    Post({0, 0, 2}).OwnMaterial();
    Post({0, 0, 90});
    Post({0, 0, 4}).SetEnabled(false);
    Post({0, 0, -4}).Owner().SetLayer(Layer::Named("UI"));
    Lens.Layers = ~LayerMask::Of({"UI"});
    // The first two posts share a draw although their tints differ, and the one with its own
    // material needs a second. The far, disabled and masked posts add nothing.
    EXPECT_THAT(InstanceCounts(Look().Solids), ElementsAre(2, 1));
}

TEST_F(RenderTest, AThingOutOfSightStillCastsItsShadowIntoIt) {
    Spawn("Sun: {direction: [-1, -1, 0]}");
    // The light falls towards negative x at 45 degrees, so this post of height 4 throws its shadow
    // back to about x = 3, inside the visible 5 m. The post at -7 throws its own further away.
    Post({7, 0, 0});
    Post({-7, 0, 0});
    const View view = Look();
    EXPECT_THAT(view.Solids, IsEmpty());
    ASSERT_THAT(InstanceCounts(view.ShadowCasters), ElementsAre(1));
    EXPECT_EQ(view.ShadowCasters[0].Instances[0].World[3].x, 7);
}

// The shadow map follows the view's scale: what the view looks at lies in it, and a texel of it, by which a shadow is
// lifted off its receiver and its edge stepped, stays within a few pixels there, from a close-up to the highest view.
TEST_F(RenderTest, TheShadowMapHoldsWhatTheViewLooksAtWithTexelsOfAFewPixelsThere) {
    Spawn("Sun: {direction: [-0.5, -0.8, 0.4]}");
    Lens.FieldOfView = 40;
    for (const float distance : {5.f, 9.f, 20.f, 45.f}) {
        for (const float pitch : {20.f, 45.f, 60.f}) {
            Lens.Owner().SetRotation(Euler({pitch, 30, 0}));
            Lens.Owner().SetPosition(Vec3(0) - Lens.Owner().Rotation() * Axis::Forward * distance);
            const View view = Look();
            const Vec3 onMap = Vec3(view.WorldToShadow * Vec4(0, 0, 0, 1));
            EXPECT_LT(std::max(std::abs(onMap.x), std::abs(onMap.y)), 0.9f) << distance << " m at " << pitch << "°";
            // The first row of the matrix, reached by transposing since glm stores columns, gives
            // map units per metre. The map is 2 units wide, so this is the width of a texel in
            // metres.
            const float texel = 2 / glm::length(Vec3(glm::transpose(view.WorldToShadow)[0])) / View::ShadowMapSize;
            const float pixel = 2 * distance * std::tan(glm::radians(Lens.FieldOfView / 2)) / Global<Screen>().Size.y;
            EXPECT_LT(texel, 3 * pixel) << distance << " m at " << pitch << "°";
        }
    }
}

TEST_F(RenderTest, SeeThroughThingsAreDrawnFarthestFirstEvenAtTheCostOfDraws) {
    for (const float height : {-1.f, -5.f, -4.f}) Post({0, height, 0}).Tint.A = 0.5f;
    Post({0, -3, 0}).OwnMaterial().Parameters.SetFloat(parameter::Opacity, 0.5f);
    // From above, the order is -5, -4, -3, -1. The first two are neighbours and share a draw; the
    // post with its own material at -3 keeps the one at -1 from joining them.
    EXPECT_THAT(InstanceCounts(Look().Translucents), ElementsAre(2, 1, 1));
}

TEST_F(RenderTest, MergedSceneryIsOneMeshThatFollowsItsObject) {
    Object& heap = Spawn("{at: [1, 0, 0], MergedScenery: {}}");
    Post({0, 0, 0}, &heap);
    Post({3, 0, 0}, &heap);
    Step();
    heap.Translate({-2, 0, 0});
    const View view = Look();
    ASSERT_THAT(InstanceCounts(view.Solids), ElementsAre(1));
    Bounds drawn;
    for (const Vertex& vertex : view.Solids[0].Shape->Vertices) {
        drawn.Include(Vec3(view.Solids[0].Instances[0].World * Vec4(vertex.Position, 1)));
    }
    // The posts stood at x = 0 and 3, covering -0.5 to 3.5; moving the heap by -2 after the merge
    // gives -2.5 to 1.5.
    EXPECT_THAT(drawn.Min, IsNear(Vec3(-2.5f, 0, -0.5f)));
    EXPECT_THAT(drawn.Max, IsNear(Vec3(1.5f, 4, 0.5f)));
}

TEST_F(RenderTest, TheValleyCanBeWalkedWhereTheTownNeedsItAndNotThroughRiverOrCliff) {
    NavMesh& ground = Instantiate(Content::Load<Template>("templates/world/valley")).Require<Pathfinder>().Mesh();
    // A goal counts as reached if the path ends within 0.3 m of it. The path must hold at least
    // one point, since back is read unchecked.
    const auto reaches = [&](Vec3 goal) { return Distance(ground.FindPath({0, 0, 0}, goal).back(), goal) < 0.3f; };
    for (float angle = 0; angle < 360; angle += 10) {
        EXPECT_TRUE(reaches(Vec3(3, 0, 3) + AngleAxis(angle, Axis::Up) * Vec3(0, 0, 20))) << angle;
    }
    const Vec3 vault(-41.6f, 0, -5.4f);
    const Vec3 overTheBridge(2, 0, -42);
    for (const Vec3& goal : {vault, overTheBridge, Vec3(-30, 0, 72), Vec3(4, 0, 78), Vec3(42, 0, 66)}) {
        EXPECT_TRUE(reaches(goal)) << goal.x << ", " << goal.z;
    }
    EXPECT_FALSE(reaches({-8, 0, -30}));
    EXPECT_FALSE(reaches({-58, 0, -8}));
}

} // namespace
} // namespace greenhold
