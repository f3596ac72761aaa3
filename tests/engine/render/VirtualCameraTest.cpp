/*
 * Checks what a CameraRig writes to the camera beside it as virtual cameras come, go and follow a
 * target. Each test spawns a stage with one such eye, changes the virtual cameras or the screen,
 * lets time pass and reads the eye's position and field of view.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/render/Screen.h"

#include "support/EngineTest.h"

namespace greenhold {
namespace {

using VirtualCameraTest = EngineTest;

TEST_F(VirtualCameraTest, TheRigBlendsToTheLeaderAndFollowsItsTarget) {
    Object& stage = Spawn(R"(
children:
  Eye: {Camera: {}, CameraRig: {blendSeconds: 1, blendEase: Linear}}
  Hero: {at: [4, 0, 0]}
  Chase: {VirtualCamera: {follow: Hero, followOffset: [0, 0, -10], aim: Hero}}
  Map: {active: false, at: [4, 20, -10], VirtualCamera: {priority: 20, fieldOfView: 60}})");
    Object& eye = *stage.Find("Eye");
    std::vector<Vec3> reported;
    CameraRig::Updated().Subscribe(&Own, [&] { reported.push_back(eye.Position()); });
    Step();
    // The first leader is taken at once, without a blend, and the eye is already in place when the
    // event is raised.
    EXPECT_THAT(reported, testing::ElementsAre(Vec3(4, 0, -10)));

    stage.Find("Map")->SetActive(true);
    Play(0.5f);
    // Halfway through a linear blend of one second, the height is midway from 0 to 20 and the view
    // midway from 40 to 60.
    EXPECT_NEAR(eye.Position().y, 10, 0.01);
    EXPECT_NEAR(eye.Require<Camera>().FieldOfView, 50, 0.01);

    Destroy(*stage.Find("Map"));
    stage.Find("Hero")->SetPosition({0, 0, 30});
    Play(1.1f);
    EXPECT_EQ(eye.Position(), Vec3(0, 0, 20));
}

TEST_F(VirtualCameraTest, ANarrowScreenWidensTheViewUprightSoThatItsWidthStays) {
    Object& stage = Spawn(R"(
children:
  Eye: {Camera: {}, CameraRig: {}}
  Lineup: {VirtualCamera: {fieldOfView: 46, narrowestAspect: 0.5625}})");
    const Camera& eye = stage.Find("Eye")->Require<Camera>();
    // Half the width seen at distance 1, which is what has to stay the same.
    const auto halfWidthAtOne = [&] { return std::tan(glm::radians(eye.FieldOfView) / 2) * eye.Aspect(); };
    Global<Screen>().Size = {1080, 1920};
    Step();
    EXPECT_NEAR(eye.FieldOfView, 46, 0.01);
    const float halfWidth = halfWidthAtOne();

    Global<Screen>().Size = {1080, 2520};
    Step();
    // The aspect falls from 0.5625 to about 0.43, which takes a view of about 58 degrees.
    EXPECT_GT(eye.FieldOfView, 46);
    EXPECT_NEAR(halfWidthAtOne(), halfWidth, 0.001);

    Global<Screen>().Size = {1440, 1920};
    Step();
    EXPECT_NEAR(eye.FieldOfView, 46, 0.01) << "a wider screen keeps the field of view";
    Global<Screen>().Size = {1080, 1920};
}

} // namespace
} // namespace greenhold
