/*
 * Checks rays, overlap queries, contact events and the motion of bodies in scenes spawned from
 * short YAML texts. A test changes the scene, lets time pass where motion or events are at stake,
 * and then reads positions or the notes of a Witness. Queries are asked straight after a change,
 * with no step between, while the event tests settle for a few steps first and empty the notes
 * before the next change.
 */
#include "engine/physics/Physics.h"

#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Notes a contact as a sign and the name of the other collider's owner, "+" for a trigger entered,
// "-" for one left and "!" for a solid collision, so that a whole history compares as a list of
// short strings.
struct Witness : Component, ContactListener {
    void OnTriggerEnter(Collider& other) override { Note("+", other); }
    void OnTriggerExit(Collider& other) override { Note("-", other); }
    void OnCollisionEnter(Collider& other) override { Note("!", other); }

    void Note(const std::string& sign, Collider& other) {
        Heard.push_back(sign + other.Owner().Name());
        // Switches the owner off from inside the callback, after the note is taken, so the contact
        // that ends a bullet still stands in its list.
        if (VanishesOnContact) Owner().SetActive(false);
    }
    // Leaves the list empty, so the next call shows only what was heard since.
    std::vector<std::string> Take() { return std::exchange(Heard, {}); }

    std::vector<std::string> Heard;
    bool VanishesOnContact = false;
};

class PhysicsTest : public EngineTest {
protected:
    // The top lies at y = 0, as the box is 1 high and centred at -0.5.
    Object& SpawnGround() { return Spawn("{name: Ground, BoxCollider: {size: [200, 1, 200], centre: [0, -0.5, 0]}}"); }
    void Settle() { Step(3); }
};

TEST_F(PhysicsTest, RaysMeetEachShapeAtItsSurface) {
    // The first box is 6 long and turned to lie along x, so its face is at -3 and a ray from -10
    // meets it after 7, although the direction has length 5: distances are in world units. Scaled
    // by 2, the sphere has its centre at y = 2 and its top at 4, which is 6 below the ray's start.
    const struct {
        const char* Object;
        Ray Ray;
        float Distance; // 0 for a miss
        Vec3 Normal;
    } cases[] = {
        {"{BoxCollider: {size: [2, 2, 6]}, turn: 90}", {{-10, 0, 0}, {5, 0, 0}}, 7, {-1, 0, 0}},
        {"{BoxCollider: {size: 2}}", {{-10, 1.1f, 0}, {1, 0, 0}}, 0},
        {"{BoxCollider: {size: 2}}", {{0, 0, 0}, {1, 0, 0}}, 0},
        {"{SphereCollider: {radius: 1, centre: [0, 1, 0]}, scale: 2}", {{0, 10, 0}, {0, -1, 0}}, 6, {0, 1, 0}},
        {"{SphereCollider: {radius: 1}}", {{0, 5, 0}, {0, 1, 0}}, 0},
        {"{CapsuleCollider: {radius: 1, height: 6}}", {{0, 1.5f, 10}, {0, 0, -1}}, 9, {0, 0, 1}},
        {"{CapsuleCollider: {radius: 1, height: 6}}", {{0, 10, 0}, {0, -1, 0}}, 7, {0, 1, 0}},
        {"{CapsuleCollider: {radius: 1, height: 6}}", {{0.9f, 2.9f, 10}, {0, 0, -1}}, 0},
        {"{BoxCollider: {}, layer: Ignore Raycast}", {{-10, 0, 0}, {1, 0, 0}}, 0},
    };
    // The capsule ray at (0.9, 2.9) runs inside the bounds yet misses: the cap's centre is at y =
    // 2, and the ray passes it at about 1.27, beyond the radius of 1.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Object);
        Object& object = Spawn(each.Object);
        // A miss becomes a default hit, which has to match a distance of 0 and a zero normal.
        const RaycastHit hit = Physics::Raycast(each.Ray).value_or(RaycastHit());
        EXPECT_NEAR(hit.Distance, each.Distance, 1e-4);
        EXPECT_LT(Distance(hit.Normal, each.Normal), 1e-4);
        // The shapes stand about the same origin, so each must go before the next ray is cast.
        object.SetActive(false);
    }
}

TEST_F(PhysicsTest, QueriesSeeMovesResizesAndSwitchesOfThisFrame) {
    Object& parent = Spawn("{name: Cart}");
    auto& box = Spawn("{BoxCollider: {}, layer: Enemy}", &parent).Require<BoxCollider>();
    const auto near = [](float x) { return Physics::OverlapSphere({x, 0, 0}, 1, LayerMask::Of({"Enemy"})); };
    EXPECT_THAT(near(1.4f), ElementsAre(&box));

    // The box has to follow its parent at once, as no step comes between the move and the query.
    parent.SetPosition({20, 0, 0});
    EXPECT_THAT(near(0), IsEmpty());
    EXPECT_THAT(near(21.4f), ElementsAre(&box));
    EXPECT_THAT(near(25), IsEmpty());
    // The box now spans 15 to 25, so a sphere at 25 that reaches down to 24 meets it.
    box.SetSize({10, 1, 1});
    EXPECT_THAT(near(25), ElementsAre(&box));
    EXPECT_THAT(Physics::OverlapSphere({20, 0, 0}, 1, LayerMask::Of({"Player"})), IsEmpty());

    // Beside the plank once it is turned, though still inside its bounds.
    parent.SetRotation(AngleAxis(45, Axis::Up));
    // The turn takes the end at +x to about (23.5, 0, -3.5), so the plank passes through negative
    // z and leaves this corner empty.
    EXPECT_THAT(Physics::OverlapBox({23, 0, 3}, Vec3(1), NoRotation), IsEmpty());
    EXPECT_THAT(Physics::OverlapBox({23, 0, -3}, Vec3(1), NoRotation), ElementsAre(&box));

    box.SetTrigger(true);
    EXPECT_THAT(Physics::OverlapSphere({20, 0, 0}, 1, LayerMask::All(), Triggers::Ignore), IsEmpty());
    box.SetEnabled(false);
    EXPECT_THAT(near(20), IsEmpty());
}

TEST_F(PhysicsTest, TriggersNoticeCollidersThatAreMovedOrEnabledInThem) {
    auto& zone = Spawn("{name: Zone, BoxCollider: {size: 4, isTrigger: true}}").Add<Witness>();
    Object& hero = Spawn("{name: Hero, at: [9, 0, 0], Rigidbody: {isKinematic: true}}");
    // The collider sits on a child of the object with the Rigidbody. The zone is told the child's
    // name, while the hero hears of the contact through its child.
    auto& body = Spawn("{name: Body, CapsuleCollider: {}}", &hero).Require<Collider>();
    auto& heroHears = hero.Add<Witness>();

    // The zone's side is at x = 2: the capsule reaches in from 2.4 but not from 2.6.
    hero.SetPosition({2.4f, 0, 0});
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Body"));
    EXPECT_THAT(heroHears.Take(), ElementsAre("+Zone"));

    // Off and on again between two steps counts as a new entry, with no exit told before it.
    body.SetEnabled(false);
    body.SetEnabled(true);
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Body"));

    hero.SetPosition({2.6f, 0, 0});
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("-Body"));

    // A jump across is no visit.
    hero.SetPosition({-9, 0, 0});
    Settle();
    EXPECT_THAT(zone.Take(), IsEmpty());
}

// Pairs that lie still are not measured again, so every change must be seen, also within their bounds.
TEST_F(PhysicsTest, TriggersThatLieStillHearWhenANeighbourTurnsOrIsResized) {
    auto& zone = Spawn("{name: Zone, BoxCollider: {size: [4, 1, 1], isTrigger: true}}").Add<Witness>();
    auto& plank =
        Spawn("{name: Plank, at: [1.2, 0, 0], BoxCollider: {size: 0.4, isTrigger: true}}").Require<BoxCollider>();
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Plank"));
    Settle();
    EXPECT_THAT(zone.Take(), IsEmpty());

    // The zone's bounds still hold the plank, but the zone now runs along a diagonal beside it.
    zone.Owner().SetRotation(AngleAxis(45, Axis::Up));
    // The plank's centre is 1.2 * sin 45 = 0.85 from the zone's axis, while the two reach 0.5 and
    // 0.28 towards each other, 0.78 together, so they are apart.
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("-Plank"));
    Settle();
    EXPECT_THAT(zone.Take(), IsEmpty());

    // The plank now reaches 1.13 towards the axis, which with the zone's 0.5 is more than 0.85.
    plank.SetSize(Vec3(1.6f));
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Plank"));

    // Made solid, the zone notices the post no more, though neither has moved; the plank is a trigger of its own.
    Spawn("{name: Post, BoxCollider: {size: 0.4}}");
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Post"));
    zone.Owner().Require<BoxCollider>().SetTrigger(false);
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("-Post"));
    zone.Owner().Require<BoxCollider>().SetTrigger(true);
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Post"));
}

// Only layers that meet are paired, so a pair that lies still must be found again when its layers come to meet.
TEST_F(PhysicsTest, TriggersThatLieStillHearWhenTheirLayersComeToMeetOrAreKeptApart) {
    Object& matrix = Spawn("CollisionMatrix: {apart: {Enemy: [Player]}}");
    auto& zone = Spawn("{name: Zone, layer: Player, BoxCollider: {size: 4, isTrigger: true}}").Add<Witness>();
    Object& crate = Spawn("{name: Crate, layer: Enemy, BoxCollider: {size: 1}}");
    Settle();
    EXPECT_THAT(zone.Take(), IsEmpty());

    crate.SetLayer(Layer::Named("Default"));
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Crate"));
    crate.SetLayer(Layer::Named("Enemy"));
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("-Crate"));

    // Switching the matrix object off lifts the separation it brought, so the pair has to be found
    // although neither collider was touched.
    matrix.SetActive(false);
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("+Crate"));
    matrix.SetActive(true);
    Settle();
    EXPECT_THAT(zone.Take(), ElementsAre("-Crate"));
}

TEST_F(PhysicsTest, AFastBulletHitsTheNearestTargetAndNothingAfterItIsGone) {
    // Far is spawned before Near, so the right answer cannot come from the order of spawning.
    auto& far = Spawn("{name: Far, at: [0, 0, 7], BoxCollider: {size: [2, 2, 0.05]}}").Add<Witness>();
    auto& near = Spawn("{name: Near, at: [0, 0, 5], BoxCollider: {size: [2, 2, 0.05]}}").Add<Witness>();
    Object& bullet =
        Spawn("{name: Bullet, SphereCollider: {radius: 0.05, isTrigger: true}, Rigidbody: {useGravity: false}}");
    auto& hits = bullet.Add<Witness>();
    hits.VanishesOnContact = true;

    // At this speed 7 units take about 0.012 seconds, so both plates can lie on the path of a
    // single step.
    bullet.Require<Rigidbody>().SetVelocity({0, 0, 600});
    Settle();

    EXPECT_THAT(hits.Heard, ElementsAre("+Near"));
    EXPECT_THAT(near.Heard, ElementsAre("+Bullet"));
    EXPECT_THAT(far.Heard, IsEmpty());
}

TEST_F(PhysicsTest, AFastSolidBodyStopsAtAThinWall) {
    Spawn("{name: Wall, at: [0, 0, 5], BoxCollider: {size: [9, 9, 0.1]}}");
    Object& ball = Spawn("{SphereCollider: {radius: 0.2}, Rigidbody: {useGravity: false}}");
    auto& hits = ball.Add<Witness>();
    // The wall is 0.1 thick, which this speed crosses in less than a thousandth of a second.
    ball.Require<Rigidbody>().SetVelocity({0, 0, 150});
    Play(0.5f);
    EXPECT_LT(ball.Position().z, 5);
    EXPECT_THAT(hits.Heard, ElementsAre("!Wall"));
}

// Walls that lie still are not placed again in every step; one that is moved, or whose layer is kept apart from the
// body's, is met as it now is.
TEST_F(PhysicsTest, AWallThatLayStillBlocksWhereItIsMovedToAndLetsThroughWhatItsLayerNoLongerMeets) {
    Object& moved = Spawn("{at: [0, 0, 50], BoxCollider: {size: [9, 9, 0.5]}}");
    Spawn("{layer: Enemy, at: [20, 0, 3], BoxCollider: {size: [9, 9, 0.5]}}");
    Object& stopped = Spawn("{SphereCollider: {radius: 0.2}, Rigidbody: {useGravity: false}}");
    Object& passing = Spawn("{at: [20, 0, 0], SphereCollider: {radius: 0.2}, Rigidbody: {useGravity: false}}");
    // Each ball has a lane of its own. After half a second they are near z = 1, and with nothing
    // in the way the next two seconds would take them to about 5.
    for (Object* ball : {&stopped, &passing}) ball->Require<Rigidbody>().SetVelocity({0, 0, 2});
    Play(0.5f);
    moved.SetPosition({0, 0, 3});
    Spawn("CollisionMatrix: {apart: {Enemy: [Default]}}");
    Play(2);
    EXPECT_LT(stopped.Position().z, 3);
    EXPECT_GT(passing.Position().z, 3.5f);
}

TEST_F(PhysicsTest, ABlownBodyFliesLandsAndObeysItsKinematicSwitch) {
    SpawnGround();
    Object& gem = Spawn("{at: [1, 0, 0], BoxCollider: {size: 0.6, centre: [0, 0.3, 0]}, Rigidbody: {}}");
    auto& body = gem.Require<Rigidbody>();
    body.AddExplosionForce(500, {0, 0, 0}, 5, 1);
    Play(0.4f);
    EXPECT_GT(gem.Position().y, 1);

    body.SetKinematic(true);
    const Vec3 held = gem.Position();
    Play(0.4f);
    EXPECT_EQ(gem.Position(), held);

    body.SetKinematic(false);
    Play(4);
    EXPECT_GT(gem.Position().x, 2);
    // The gem may come to rest on another face, so the centre of its cube is measured, which lies
    // half of 0.6 above the ground on whichever face.
    EXPECT_NEAR(gem.Require<Collider>().WorldShape().Centre.y, 0.3f, 0.02f);
    EXPECT_LT(glm::length(body.Velocity()), 0.1f);
}

TEST_F(PhysicsTest, ConstrainedBodiesPushEachOtherUnlessTheirLayersAreKeptApart) {
    // Sends one walker at another and returns how far the other was moved along z. Unhindered, the
    // pusher would go from 0 to 4 and so pass the place of the other at 2. Both are switched off
    // at the end, so that a second call starts without them.
    const auto pushed = [&] {
        // The opening brace is left to the callers, so that the second walker can put its place in
        // front.
        const std::string walker =
            "layer: Enemy, CapsuleCollider: {}, Rigidbody: {freezePosition: Y, freezeRotation: All}}";
        Object& pusher = Spawn("{" + walker);
        Object& other = Spawn("{at: [0, 0.2, 2], " + walker);
        pusher.Require<Rigidbody>().SetVelocity({0, 0, 4});
        Play(1);
        // No ground is spawned, so the frozen height alone holds the walkers up.
        EXPECT_FLOAT_EQ(other.Position().y, 0.2f);
        EXPECT_EQ(other.Rotation(), NoRotation);
        pusher.SetActive(false);
        other.SetActive(false);
        return other.Position().z - 2;
    };
    Object& matrix = Spawn("CollisionMatrix: {apart: {Enemy: [Enemy, Player]}}");
    // Stands where the pusher starts, so it would hear it at once if their layers met.
    auto& zone = Spawn("{layer: Player, SphereCollider: {isTrigger: true}}").Add<Witness>();
    EXPECT_EQ(pushed(), 0);
    EXPECT_THAT(zone.Heard, IsEmpty());

    matrix.SetActive(false);
    EXPECT_GT(pushed(), 1);
}

} // namespace
} // namespace greenhold
