/*
 * Builds models from short YAML texts and checks the meshes made of them by volume, bounds and
 * triangle count. Other tests follow how long DrawnCache keeps a mesh that is no longer asked for,
 * holding only weak pointers so that they do not keep it alive themselves. The last group hands
 * models and meshes to a ViewBuilder and reads the batches of the finished View.
 */
#include "engine/render/Model.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawnCache.h"
#include "engine/render/ViewBuilder.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

class ModelTest : public EngineTest {
protected:
    // Gives each text a path of its own, models/test1, models/test2 and so on, so that one test
    // can hold several models side by side. A text that cannot be meshed throws from here, before
    // a mesh is asked for.
    const Model& Make(const std::string& yaml) {
        const std::string path = fmt::format("models/test{}", ++_made);
        Global<Content>().AddText(path, yaml);
        return Content::Load<Model>(path);
    }

private:
    int _made = 0;
};

// Taken about a far point, so that a hole or a face that looks inwards spoils it.
float Volume(const Mesh& mesh) {
    float volume = 0;
    const auto corner = [&](std::size_t i) { return mesh.Vertices[mesh.Indices[i]].Position - Vec3(5, 7, 9); };
    // Each triangle spans a tetrahedron with the far point, whose signed volume is a sixth of the
    // triple product. Over a closed surface the parts outside the solid cancel out, so the choice
    // of point does not matter and a box of 1 by 2 by 3 gives 6.
    for (std::size_t i = 0; i < mesh.Indices.size(); i += 3)
        volume += glm::dot(corner(i), glm::cross(corner(i + 1), corner(i + 2))) / 6;
    return volume;
}

void ExpectBox(const Bounds& box, Vec3 min, Vec3 max) {
    EXPECT_LT(Distance(box.Min, min), 0.001f);
    EXPECT_LT(Distance(box.Max, max), 0.001f);
}

TEST_F(ModelTest, EverySolidIsClosedAndFacesOutwards) {
    // The volumes come from the usual formulas. The capsule of height 4 is a cylinder of length 2
    // and a whole sphere, the lathe turns a unit square between radius 1 and 2 into 3 Pi, and the
    // half torus is half of 2 * Pi² * 2 * 0.5². Shapes with an arc of 180 need their cut ends
    // closed as well, or the sum is off.
    const std::pair<const char*, float> cases[] = {
        {"box: [1, 2, 3]", 6},
        {"box: [1, 1], from: [0, 2, 0], to: [0, 0, 0]", 2},
        {"box: [1, 1, 1], at: [2, 0, 0], mirror: xz", 4},
        {"cylinder: [1, 2]", 2 * Pi},
        {"cylinder: [1, 2], arc: 180", Pi},
        {"cone: [1, 3]", Pi},
        {"capsule: [1, 4]", 2 * Pi + 4 * Pi / 3},
        {"sphere: 1", 4 * Pi / 3},
        {"dome: 1", 2 * Pi / 3},
        {"roof: [2, 1, 3]", 3},
        {"wedge: [2, 1, 3]", 3},
        {"torus: [2, 0.5], arc: 180", Pi * Pi / 2},
        {"lathe: [[1, 0], [2, 0], [2, 1], [1, 1], [1, 0]]", 3 * Pi},
        {"outline: [[0, 0], [0, 2], [1, 2], [1, 1], [2, 1], [2, 0]], depth: 1", 3},
    };
    // The slack of 5 percent is for round solids, whose flat facets enclose a little less than the
    // true curve.
    for (const auto& [shape, volume] : cases)
        EXPECT_NEAR(Volume(*Make(fmt::format("{{{}}}", shape)).MeshAt(Detail::Fine)), volume, volume * 0.05f) << shape;
}

TEST_F(ModelTest, ARowFillsItsLengthAndStandsOnItsPoint) {
    // The length is no multiple of the step, yet the row has to fill it exactly: 1.65 to each side
    // of x = 10, with its base, not its middle, at y = 1.
    ExpectBox(Make("{box: [1, 2, 1], on: [10, 1, 0], repeat: {length: 3.3, step: [1, 0, 0]}}").Box(), {8.35f, 1, -0.5f},
              {11.65f, 3, 0.5f});
}

TEST_F(ModelTest, AMeshThatTheScenesStopDrawingIsLetGoAndMadeAgain) {
    const Model& seen = Make("{box: [1, 1, 1]}");
    const Model& left = Make("{box: [2, 2, 2]}");
    const std::weak_ptr<const Mesh> leftMesh = left.MeshAt(Detail::Normal);
    const std::weak_ptr<const Mesh> seenMesh = seen.MeshAt(Detail::Normal);
    const Bounds leftBox = left.Box();

    DrawnCache& cache = Global<DrawnCache>();
    // Asking for a mesh marks it as in use, which happens here for one model after each unload.
    // The other has to outlast KeptMarks unloads and go with the one after them.
    for (int unload = 0; unload < DrawnCache::KeptMarks; ++unload) {
        cache.SceneUnloaded();
        seen.MeshAt(Detail::Normal);
        EXPECT_FALSE(leftMesh.expired()) << "still within the last switches, after unload " << unload;
    }
    cache.SceneUnloaded();
    EXPECT_TRUE(leftMesh.expired());
    EXPECT_FALSE(seenMesh.expired());
    // The bounds must stay the same when the mesh they belong to is gone.
    ExpectBox(left.Box(), leftBox.Min, leftBox.Max);
    // Asking again makes the mesh anew; a side twice as long gives 8 times the volume.
    EXPECT_NEAR(Volume(*left.MeshAt(Detail::Normal)), Volume(*seenMesh.lock()) * 8, 0.1f);
}

TEST_F(ModelTest, WithinOneSceneWhatIsNoLongerDrawnGoesAfterSomeMinutes) {
    const Model& building = Make("{box: [1, 1, 1]}");
    const Model& lastLevel = Make("{box: [2, 2, 2]}");
    const Model& grove = Make("shapes: [{box: [1, 1, 1]}, {box: [1, 1, 1], morph: {Green: {move: [0, 2, 0]}}}]");
    const std::weak_ptr<const Mesh> oldLevel = lastLevel.MeshAt(Detail::Normal);
    const std::weak_ptr<const Mesh> bare = grove.MeshAt(Detail::Normal, std::array{10.f});
    const std::weak_ptr<const Mesh> shown = building.MeshAt(Detail::Normal);

    DrawnCache& cache = Global<DrawnCache>();
    std::weak_ptr<const Mesh> green;
    // Each pass plays 60 frames that add up to one mark. The check at its top still holds after
    // KeptMarks marks, and the last pass adds the one that lets the old mesh go.
    for (int minute = 0; minute <= DrawnCache::KeptMarks; ++minute) {
        EXPECT_FALSE(oldLevel.expired()) << "after " << minute << " minutes";
        for (int frame = 0; frame < 60; ++frame) {
            building.MeshAt(Detail::Normal);
            // Weights 10 and 90 give two meshes of one model, and only the second is asked for in
            // each frame.
            green = grove.MeshAt(Detail::Normal, std::array{90.f});
            cache.Played(DrawnCache::SecondsPerMark / 60);
        }
    }
    EXPECT_TRUE(oldLevel.expired());
    EXPECT_TRUE(bare.expired()) << "a morph's old weights go while its new ones are drawn";
    EXPECT_FALSE(green.expired());
    EXPECT_FALSE(shown.expired());
}

TEST_F(ModelTest, AMorphMovesOnlyItsShapeAndSharesItsMeshes) {
    const Model& model = Make("shapes: [{box: [1, 1, 1]}, {box: [1, 1, 1], morph: {Lift: {move: [0, 2, 0]}}}]");
    const auto lifted = model.MeshAt(Detail::Normal, std::array{50.f});
    // A weight of 50 is half of the move by 2, so the second box rises by 1 to a top of 1.5, while
    // the first keeps the bottom at -0.5.
    ExpectBox(lifted->Box, Vec3(-0.5f), {0.5f, 1.5f, 0.5f});
    // Weights this close share one mesh, so that a morph in motion does not need a new one for
    // each tiny change.
    EXPECT_EQ(model.MeshAt(Detail::Normal, std::array{50.2f}), lifted);
}

TEST_F(ModelTest, TheCoarseMeshDropsBevelsAndSmallShapesUnlessTheyAreMarked) {
    const Model& model = Make(R"(
shapes:
  - {box: [2, 2, 2]}
  - {box: [0.1, 0.1, 0.1], on: [0, 1, 0]}
  - {box: [0.1, 0.1, 0.1], at: [1.05, 0, 0], detail: Coarse}
)");
    // Two plain boxes of 12 triangles each: the large one without bevels and the small one marked
    // Coarse. The unmarked box on top is left out, so the height ends at 1 here and at 1.1 in the
    // fine mesh.
    EXPECT_EQ(model.MeshAt(Detail::Coarse)->TriangleCount(), 24);
    ExpectBox(model.MeshAt(Detail::Coarse)->Box, Vec3(-1), {1.1f, 1, 1});
    ExpectBox(model.MeshAt(Detail::Fine)->Box, Vec3(-1), {1.1f, 1.1f, 1});
}

// A crowd's stand-in for a finer part shows in the coarse mesh only, in the part's place.
TEST_F(ModelTest, AStandInForTheCoarseMeshShowsThereAlone) {
    const Model& model = Make(R"(
shapes:
  - {box: [2, 2, 2]}
  - {sphere: 0.5, at: [0, 1.5, 0], detail: Normal}
  - {box: [0.5, 0.5, 0.5], at: [0, 1.5, 0], finest: Coarse}
)");
    const Model& without = Make(R"(
shapes:
  - {box: [2, 2, 2]}
  - {sphere: 0.5, at: [0, 1.5, 0], detail: Normal}
)");
    EXPECT_EQ(model.MeshAt(Detail::Coarse)->TriangleCount(), 24);
    ExpectBox(model.MeshAt(Detail::Coarse)->Box, Vec3(-1), {1, 1.75f, 1});
    for (const Detail finer : {Detail::Normal, Detail::Fine})
        EXPECT_EQ(model.MeshAt(finer)->TriangleCount(), without.MeshAt(finer)->TriangleCount());
}

// A figure close by is shown in detail, and its shadow cast by its coarse form, which figures of a kind share whatever
// their paint.
TEST_F(ModelTest, FiguresCastTheirShadowsTogetherWithTheirCoarseMesh) {
    struct StandingStill : Poser {
        std::span<const Mat4> Skinning() override { return {}; }
    } pose;
    Material painted;
    painted.Parameters.SetColour(parameter::Color, {1, 0, 0, 1});
    const Model& figure = Make("shapes: [{sphere: 0.5}, {box: [0.3, 0.3, 0.3], at: [0, 0.9, 0]}]");
    ViewBuilder builder({}, glm::lookAtLH(Vec3(0, 1, -8), Vec3(0), Axis::Up),
                        glm::perspectiveLH_NO(glm::radians(40.f), 0.56f, 0.3f, 300.f));
    // The first and third figures share a surface and so a batch, while the painted one needs its
    // own. The third casts no shadow, which leaves two instances in the one shadow batch.
    builder.Add(figure, {.Placing = {.World = glm::translate(Mat4(1), {-1, 0, 0})}, .Pose = &pose});
    builder.Add(figure, {.Placing = {.World = glm::translate(Mat4(1), {1, 0, 0})}, .Surface = &painted, .Pose = &pose});
    builder.Add(figure, {.Placing = {.World = Mat4(1)}, .Shadow = ShadowKind::None, .Pose = &pose});
    const View view = builder.Finish();
    ASSERT_EQ(view.Solids.size(), 2u);
    EXPECT_EQ(view.Solids[0].Shape, figure.MeshAt(Detail::Normal));
    EXPECT_EQ(view.Solids[0].Instances.size() + view.Solids[1].Instances.size(), 3u);
    ASSERT_EQ(view.ShadowCasters.size(), 1u);
    EXPECT_EQ(view.ShadowCasters[0].Shape, figure.MeshAt(Detail::Coarse));
    EXPECT_EQ(view.ShadowCasters[0].Instances.size(), 2u);
    // Shows that the two details really are different meshes, without which the checks of the
    // shapes above would prove nothing.
    EXPECT_LT(figure.MeshAt(Detail::Coarse)->TriangleCount(), figure.MeshAt(Detail::Normal)->TriangleCount());
}

// What is nearer is drawn first, so that what it hides is not shaded; a batch is as near as its nearest instance, what
// stands side by side keeps its order (where two touch, the same one shows as the camera moves), and the ground comes
// last however near it lies.
TEST_F(ModelTest, SolidsAreDrawnNearestFirstAndTheGroundLast) {
    Material ground, far, near, aside, beside;
    ground.Shader = Shading::Ground;
    const auto pebble = Make("shapes: [{box: [1, 1, 1]}]").MeshAt(Detail::Normal);
    const auto slab = Make("shapes: [{box: [12, 1, 1]}]").MeshAt(Detail::Normal);
    // The camera stands at z = -8 and looks towards +z, so a smaller z is nearer.
    ViewBuilder builder({}, glm::lookAtLH(Vec3(0, 1, -8), Vec3(0), Axis::Up),
                        glm::perspectiveLH_NO(glm::radians(40.f), 0.56f, 0.3f, 300.f));
    builder.Add(pebble, {.Placing = {.World = glm::translate(Mat4(1), {0, 0, -5})}, .Surface = &ground});
    builder.Add(pebble, {.Placing = {.World = glm::translate(Mat4(1), {0, 0, 20})}, .Surface = &far});
    builder.Add(slab, {.Placing = {.World = glm::translate(Mat4(1), {0, 0, 14})}, .Surface = &far});
    builder.Add(pebble, {.Placing = {.World = glm::translate(Mat4(1), {0.5f, 0, 4})}, .Surface = &near});
    builder.Add(pebble, {.Placing = {.World = glm::translate(Mat4(1), {-0.5f, 0, -2})}, .Surface = &far});
    // This one and the next lie at the same depth, though this one is farther in a straight line.
    // They have to come out in the order they were added.
    builder.Add(pebble, {.Placing = {.World = glm::translate(Mat4(1), {3, 0, 8})}, .Surface = &aside});
    builder.Add(pebble, {.Placing = {.World = glm::translate(Mat4(1), {0, 0, 8})}, .Surface = &beside});
    const View view = builder.Finish();
    std::vector<std::pair<const Material*, std::size_t>> order;
    for (const MeshBatch& batch : view.Solids) order.emplace_back(batch.Surface, batch.Instances.size());
    // The two far pebbles form one batch, which comes first because of the one at z = -2. The slab
    // has the same surface but another mesh, so it is a batch of its own at z = 14.
    EXPECT_EQ(order, (std::vector<std::pair<const Material*, std::size_t>>{
                         {&far, 2}, {&near, 1}, {&aside, 1}, {&beside, 1}, {&far, 1}, {&ground, 1}}));
}

TEST_F(ModelTest, RefusesWhatCannotBeMeshed) {
    // A box of two numbers is wrong only because no from and to give its length, and a bone or a
    // parent has to be named in the list of bones.
    for (const char* yaml :
         {"{box: [1, 1]}", "{box: [1, 1, 1], sphere: 1}", "{cone: [1], from: [0, 0, 0]}", "{lathe: [[1, 0]]}",
          "{sphere: 1, sides: 2}", "{sphere: 1, repeat: {length: 2}}", "{sphere: 1, mirror: w}",
          "{sphere: 1, bone: Tail, bones: [{name: Head}]}", "{sphere: 1, bones: [{name: Head, parent: Neck}]}"})
        EXPECT_THROW(Make(yaml), DataError) << yaml;
}

} // namespace
} // namespace greenhold
