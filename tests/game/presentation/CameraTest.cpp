/*
 * Drives the camera rig through fingers, wheel and scripted moves, and checks where it comes to
 * rest and which objects a tap reaches. Points on the screen are given as fractions of its size,
 * and GroundAt turns them into places in the world, so the tests hold at different resolutions.
 * Input takes effect only as frames run, which is why presses and moves are followed by waits. Tap
 * tests put boxes between the ground and the camera and collect the names that TapTap reports.
 */
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/camera/CameraUtils.h"
#include "game/presentation/camera/TapTap.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;

struct CameraTest : GameTest {
    void SetUp() override { Enter("Main"); }

    CameraController& Rig() { return Get<CameraController>(); }
    Vec3 Place() { return Rig().Owner().Position(); }
    static Vec2 Pixels(Vec2 fraction) { return fraction * Global<Screen>().Size; }
    Vec3 GroundAt(Vec2 fraction) { return Rig().ConvertScreenToWorldPosition(Pixels(fraction)); }

    // Leaves the finger down.
    void Drag(Vec2 from, Vec2 to, int frames) {
        Global<Input>().Press(0, Pixels(from));
        for (int frame = 0; frame <= frames; ++frame) {
            // A frame passes before the first move, so the press is seen where it began and the
            // drag grabs the ground there.
            Play("wait 0.016");
            Global<Input>().Move(0, Pixels(Lerp(from, to, (frame + 1.f) / frames)));
        }
    }
    void Lift() {
        // Releases where the pointer already is, so lifting adds no movement of its own.
        Global<Input>().Release(0, Global<Input>().PointerPosition());
        Play("wait 0.016");
    }
    Object& Obstacle(const std::string& name, std::string_view layer, float shareOfTheWayUp) {
        Object& object = Object::Create(name);
        object.SetLayer(Layer::Named(layer));
        // The box sits on the line from the ground at the centre of the screen up to the camera: a
        // share of 0 is the ground, 1 the camera. The larger share is hit first by a tap in the
        // centre.
        object.SetPosition(Lerp(GroundAt({0.5f, 0.5f}), Place(), shareOfTheWayUp));
        object.Add<BoxCollider>();
        return object;
    }
};

TEST_F(CameraTest, TheGrabbedGroundStaysUnderTheFingerAndRestsWithIt) {
    const Vec3 grabbed = GroundAt({0.3f, 0.3f});
    Drag({0.3f, 0.3f}, {0.7f, 0.6f}, 20);
    // The finger stays down and still for long enough that the camera catches up, and any speed
    // from the drag is gone before the lift.
    Play("wait 0.6");
    EXPECT_LT(Distance(GroundAt({0.7f, 0.6f}), grabbed), 0.02f);
    const Vec3 rested = Place();
    Lift();
    Play("wait 0.5");
    EXPECT_LT(Distance(Place(), rested), 0.01f);
}

TEST_F(CameraTest, AFlickGlidesOnUntilTheNextDrag) {
    Drag({0.2f, 0.5f}, {0.8f, 0.5f}, 10);
    Lift();
    Play("wait 0.3");
    const Vec3 gliding = Place();
    Play("wait 0.03");
    // The camera still covers more than 0.1 in 0.03 seconds, so the glide is going on when the
    // next drag begins.
    EXPECT_GT(Distance(Place(), gliding), 0.1f);

    // A tiny drag over a hundredth of the screen or two is enough to stop the glide; the camera
    // must then move less than 0.5 in half a second.
    Drag({0.5f, 0.5f}, {0.52f, 0.5f}, 1);
    const Vec3 caught = Place();
    Play("wait 0.5");
    EXPECT_LT(Distance(Place(), caught), 0.5f);
}

TEST_F(CameraTest, FlicksEndAtTheBounds) {
    const PolygonUtility bounds(Global<World>().FindObject("MoveBounds", Inactive::Include)->Get<PolygonShape>());
    Vec3 before;
    for (int flick = 0; flick < 12; ++flick) {
        before = Place();
        Play("drag 0.5 0.2 0.5 0.8 0.2\n wait 1");
        // A point inside the polygon is its own closest point, so a distance near 0 means the
        // camera has stopped within the bounds.
        EXPECT_LT(Distance(bounds.ClosestPointInPolygon(Place()), Place()), 0.01f);
    }
    // The last of twelve flicks the same way barely moves the camera, which shows that it had
    // reached the edge.
    EXPECT_LT(Distance(Place(), before), 3);
}

TEST_F(CameraTest, ZoomStopsAtBothHeightsAndKeepsTheCentre) {
    const Vec3 centre = Rig().GetCameraCenterWorldPosition();
    // Twenty notches are more than the range needs, so the zoom ends at its limit: height 15 with
    // pitch 42 going in, 35 with 47 going out. The second case starts from the first one's end and
    // crosses the whole range.
    for (const auto& [notches, height, pitch] : {std::tuple{20.f, 15.f, 42.f}, {-20.f, 35.f, 47.f}}) {
        Global<Input>().TurnWheel(notches);
        Play("wait 1");
        EXPECT_NEAR(Place().y, height, 0.05f);
        EXPECT_NEAR(EulerAngles(Rig().Owner().Rotation()).x, pitch, 0.1f);
        EXPECT_LT(Distance(Rig().GetCameraCenterWorldPosition(), centre), 0.1f);
    }
}

TEST_F(CameraTest, SceneryLosesItsDetailFromHighUp) {
    const auto& wreck = Rig().Owner().GetScene().Root().Find("Valley/Wreck")->Require<Renderer>();
    Play("pinch 0.25\n wait 1");
    EXPECT_EQ(wreck.ForcedDetail, Detail::Coarse);
    Play("pinch 4\n wait 1");
    EXPECT_EQ(wreck.ForcedDetail, Detail::Normal);
}

TEST_F(CameraTest, APinchThatEndsUnderTheLockDoesNotKillPanning) {
    Global<Input>().TurnWheel(1);
    Play("wait 0.2");
    Rig().IsHardLocked = true;
    const Vec3 locked = Place();
    // The lock fell 0.2 seconds after the wheel was turned; the wait here lets the zoom run out
    // while locked, and the drag after it must move nothing.
    Play("wait 1\n drag 0.2 0.5 0.8 0.5 0.3\n wait 1");
    EXPECT_EQ(Place(), locked);
    Rig().IsHardLocked = false;
    Play("drag 0.2 0.5 0.8 0.5 0.3");
    EXPECT_GT(Distance(Place(), locked), 3);
}

TEST_F(CameraTest, TheInterfaceKeepsTapsAndDragsFromTheWorld) {
    // A panel on the main canvas lies between the finger and the world. Neither the tap listener,
    // which fails the test when called, nor the camera may notice the input.
    Object::Create("Cover", Global<World>().FindObject("MainCanvas")).Add<Panel>();
    Get<TapTap>().Tap.Subscribe(&Rig(), [] { ADD_FAILURE(); });
    const Vec3 before = Place();
    Play("wait 0.1\n tap 0.5 0.5\n drag 0.2 0.5 0.8 0.5 0.2\n wait 1");
    EXPECT_EQ(Place(), before);
}

TEST_F(CameraTest, ScriptedMovesEndWhereTheySay) {
    const float height = Place().y;
    Rig().LookAt({-30, 0, 30}, 2);
    Play("wait 0.3");
    // Starts while the first move has 1.7 seconds to go and must replace it. The target's height
    // of 5 is ignored, since the camera looks at the ground below, and its own height stays as it
    // was.
    Rig().LookAt({10, 5, -8}, 1);
    Play("wait 1.1");
    EXPECT_LT(Distance(GroundAt({0.5f, 0.5f}), {10, 0, -8}), 0.01f);
    EXPECT_LT(Distance(AudioListener::Current()->Owner().Position(), {10, 0, -8}), 0.01f);
    EXPECT_EQ(Place().y, height);

    Rig().LookAtAndScale({4, 0, 4}, 0, 0.5f);
    Play("wait 0.05");
    EXPECT_LT(Distance(GroundAt({0.5f, 0.5f}), {4, 0, 4}), 0.01f);
    // A scale of 0.5 is halfway between the zoom heights of 15 and 35, which is 25.
    EXPECT_EQ(Place().y, 25);

    Rig().MoveToAndScale({1, 0, 2}, 50, 1);
    Play("wait 1.1");
    // Here the camera itself goes to the given x and z, where LookAt puts that point at the centre
    // of the view. The height comes from the scale: 1 is 35.
    EXPECT_EQ(Place(), Vec3(1, 35, 2));
}

TEST_F(CameraTest, TheLayerDecidesWhoIsTappedAndOtherwiseAllAre) {
    std::vector<std::string> tapped;
    // Declared after the list that the listener fills, so the subscription ends before the list is
    // destroyed.
    Scope listening;
    Get<TapTap>().Tap.Subscribe(&listening, [&](Object& target, Vec3) { tapped.push_back(target.Name()); });
    Global<World>().FindObject("Town")->SetActive(false);
    Obstacle("House", "Default", 0.5f);
    Obstacle("Ghost", "Ignore Raycast", 0.4f);
    Play("tap 0.5 0.5");
    // With no special layer in the way, everything on the ray is reported from the nearest on,
    // except Ghost, whose layer is ignored. The exchange empties the list for the second half.
    EXPECT_THAT(std::exchange(tapped, {}), ElementsAre("House", "Floor"));

    Obstacle("Worker", "Player", 0.3f);
    // Farthest from the camera of all the boxes, yet it alone takes the tap: the layer counts, not
    // the distance. The last tap, with TapTap switched off, adds nothing.
    Obstacle("Ghoul", "Enemy", 0.2f);
    Play("tap 0.5 0.5");
    Get<TapTap>().Switch(false);
    Play("tap 0.5 0.5");
    EXPECT_THAT(tapped, ElementsAre("Ghoul"));
}

TEST_F(CameraTest, ATapGoesToWhatWasUnderTheFingerWhenItLanded) {
    std::vector<std::string> tapped;
    Scope listening;
    Get<TapTap>().Tap.Subscribe(&listening, [&](Object& target, Vec3) { tapped.push_back(target.Name()); });
    Global<World>().FindObject("Town")->SetActive(false);
    Obstacle("House", "TapTap", 0.5f);
    Global<Input>().Press(0, Pixels({0.5f, 0.5f}));
    Play("wait 0.016");
    // Turns the camera away while the finger is held, so the house is no longer under it at the
    // lift. The tap must still go to what was there at the press.
    Rig().LookAt(GroundAt({0.5f, 0.5f}) + Vec3(20, 0, 20), 0.1f);
    Play("wait 0.2");
    Lift();
    EXPECT_THAT(tapped, ElementsAre("House"));
}

TEST_F(CameraTest, AListenerWithALowerKeyCanClaimThePanUntilItsOwnerEnds) {
    const Vec3 before = Place();
    Scope mover;
    // Returning true claims the pan, and the key of -100 puts this listener ahead of the camera's.
    // Adding one again with the same owner and key throws.
    Get<PanGestureInput>().AddListener(&mover, [](const auto&) { return true; }, -100);
    EXPECT_THROW(Get<PanGestureInput>().AddListener(&mover, {}, -100), Error);
    Play("drag 0.2 0.5 0.8 0.5 0.3");
    EXPECT_EQ(Place(), before);
    // Ending the owner's scope removes the listener, and the same drag moves the camera again.
    mover.EndScope();
    Play("drag 0.2 0.5 0.8 0.5 0.3");
    EXPECT_NE(Place(), before);
}

} // namespace
} // namespace greenhold
