#include "engine/physics/Convex.h"

#include <gtest/gtest.h>

#include <cmath>

namespace greenhold {
namespace {

// A shape placed along the other's axis `x` at `gap` beyond touching it, by which way the two lie to each other.
struct Meeting {
    const char* Name;
    Convex Still;
    Convex Moving;
    // Where the moving shape touches the still one, and the way from there on which it moves off.
    Vec3 Touching;
    Vec3 Away;
};

Convex Capsule(Vec3 centre, float halfLength, float radius, Quat rotation = NoRotation) {
    return {centre, rotation, {0, halfLength, 0}, radius};
}

TEST(ConvexTest, ShapesTouchAtTheirSurfacesWhicheverWayTheyLie) {
    const Quat turned = AngleAxis(30, Axis::Up);
    const Vec3 along = turned * Vec3(1, 0, 0);
    const Quat quarter = AngleAxis(90, Axis::Up);
    const Quat leaning = AngleAxis(45, Axis::Forward);
    const float leant = 0.5f / std::sqrt(2.f);
    const Meeting meetings[]{
        // An upright figure by a building turned about the vertical: their sides lie along each other's.
        {"capsule by a turned box", Convex::Box({}, Vec3(1), turned), Capsule({}, 0.5f, 0.3f), along * 1.3f, along},
        // Above the box, the capsule's end is nearest.
        {"capsule on a turned box", Convex::Box({}, Vec3(1), turned), Capsule({}, 0.5f, 0.3f), {0, 1.8f, 0}, {0, 1, 0}},
        // The other way round: the capsule's line lies along the box's side, though the box's do not lie along it.
        {"turned box by a capsule", Capsule({}, 0.5f, 0.3f), Convex::Box({}, Vec3(1), turned), along * -1.3f, -along},
        // A box turned a quarter lies along the other with its long side.
        {"boxes a quarter turned",
         Convex::Box({}, Vec3(1), NoRotation),
         Convex::Box({}, {0.5f, 0.5f, 2}, quarter),
         {3, 0, 0},
         {1, 0, 0}},
        // A leaning capsule lies along no side of the box, and meets it by its lower end.
        {"leaning capsule on a box",
         Convex::Box({}, Vec3(1), NoRotation),
         Capsule({}, 0.5f, 0.3f, leaning),
         {0, 1.3f + leant, 0},
         {0, 1, 0}},
    };
    for (const Meeting& meeting : meetings) {
        SCOPED_TRACE(meeting.Name);
        Convex near = meeting.Moving;
        near.Centre = meeting.Touching + meeting.Away * 0.005f;
        EXPECT_FALSE(near.Overlaps(meeting.Still));
        near.Centre = meeting.Touching - meeting.Away * 0.005f;
        EXPECT_TRUE(near.Overlaps(meeting.Still));
        // Coming from a metre off, it touches after nine tenths of its way.
        Convex came = meeting.Moving;
        came.Centre = meeting.Touching - meeting.Away * 0.1f;
        const auto when = came.FirstTouch(-meeting.Away, meeting.Still);
        ASSERT_TRUE(when);
        EXPECT_NEAR(*when, 0.9f, 0.02f);
    }
}

} // namespace
} // namespace greenhold
