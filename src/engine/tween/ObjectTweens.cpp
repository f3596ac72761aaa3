/*
 * Builds the tweens that move, turn, scale, punch and shake an object. A `Channel` says which
 * three numbers of the object are read and written, so that one helper serves positions, scales
 * and angles alike. Plain changes go through `Tween::To`, while hops, swings and relative turns
 * are courses computed from the value at the start, and paths have a motion of their own. The
 * helpers make the object the tween's target, so that the tween is over when the object is.
 */
#include <algorithm>

#include "engine/base/Random.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace greenhold {
namespace {

// Three numbers of an object that can be read and written together.
struct Channel {
    Vec3 (*Get)(const Object&);
    void (*Set)(Object&, Vec3);
};

constexpr Channel Position{[](const Object& object) { return object.Position(); },
                           [](Object& object, Vec3 value) { object.SetPosition(value); }};
constexpr Channel LocalPosition{[](const Object& object) { return object.LocalPosition(); },
                                [](Object& object, Vec3 value) { object.SetLocalPosition(value); }};
constexpr Channel LocalScale{[](const Object& object) { return object.LocalScale(); },
                             [](Object& object, Vec3 value) { object.SetLocalScale(value); }};
constexpr Channel Angles{[](const Object& object) { return EulerAngles(object.Rotation()); },
                         [](Object& object, Vec3 value) { object.SetRotation(Euler(value)); }};
constexpr Channel LocalAngles{[](const Object& object) { return EulerAngles(object.LocalRotation()); },
                              [](Object& object, Vec3 value) { object.SetLocalRotation(Euler(value)); }};

// The value at each progress, given the value at the start.
using ValueCourse = std::function<Vec3(Vec3 start, float progress)>;

// Reads the channel once, in `Start`, and computes each value from that start instead of from the
// current one, so that frames and loops do not add up. It overrides neither `Length`, `StartFrom`
// nor `MakeRelative`, so a tween made by `Follow` throws when it is asked for a speed, a start
// value or a relative end.
class CourseMotion : public Motion {
public:
    CourseMotion(Ref<Object> object, Channel channel, ValueCourse course)
        : _object(object), _channel(channel), _course(std::move(course)) {}

    void Start() override { _start = _channel.Get(*_object); }
    void Show(float progress) override { _channel.Set(*_object, _course(_start, progress)); }

private:
    Ref<Object> _object;
    Channel _channel;
    ValueCourse _course;
    Vec3 _start{};
};

// Moves along a smooth curve through the points at an even pace. The curve's own parameter does
// not run evenly with distance, so `Start` measures the curve into marks, and `Show` looks up the
// place by distance travelled.
class PathMotion : public Motion {
public:
    PathMotion(Ref<Object> object, std::vector<Vec3> points) : _object(object), _points(std::move(points)) {}

    void Start() override {
        constexpr int StepsPerSegment = 20;
        const Vec3 start = _object->Position();
        // The path begins where the object stands. A list that already begins there is left alone,
        // which also keeps the start from being inserted twice.
        if (_points.empty() || _points.front() != start) _points.insert(_points.begin(), start);
        _marks = {{0, start}};
        for (int segment = 0; segment + 1 < std::ssize(_points); ++segment) {
            for (int step = 1; step <= StepsPerSegment; ++step) {
                const Vec3 point = Along(segment, static_cast<float>(step) / StepsPerSegment);
                // Each mark holds the distance from the start of the path: the last mark's
                // distance plus the straight line to the new point. Both are read before the new
                // mark is added.
                _marks.push_back({Length() + Distance(_marks.back().Point, point), point});
            }
        }
    }

    // Needs the marks from `Start`. An ease that leaves 0..1 is held at the ends of the path.
    void Show(float progress) override {
        const float distance = Clamp01(progress) * Length();
        // The first mark beyond the distance. The mark at 0 is never beyond it, so there is always
        // one before `next`, and the two distances differ even where points repeat, so the
        // division between them is sound. With no mark beyond, the object is put on the last point
        // itself.
        const auto next = std::ranges::upper_bound(_marks, distance, {}, &Mark::Distance);
        if (next == _marks.end()) return _object->SetPosition(_points.back());
        const Mark& last = *std::prev(next);
        _object->SetPosition(Lerp(last.Point, next->Point, InverseLerp(last.Distance, next->Distance, distance)));
    }

    float Length() const override { return _marks.back().Distance; }

private:
    struct Mark {
        float Distance;
        Vec3 Point;
    };

    Vec3 Along(int segment, float t) const {
        // The first and last points stand in for the neighbours that they lack, so a path of two
        // points works too.
        const auto point = [&](int index) { return _points[Clamp<int>(segment + index, 0, _points.size() - 1)]; };
        const Vec3 a = point(-1), b = point(0), c = point(1), d = point(2);
        // A Catmull-Rom spline: b at t = 0 and c at t = 1, with a and d shaping only the bend
        // between them.
        return b + 0.5f * t * (c - a + t * (2.f * a - 5.f * b + 4.f * c - d + t * (3.f * (b - c) + d - a)));
    }

    Ref<Object> _object;
    std::vector<Vec3> _points;
    std::vector<Mark> _marks;
};

Tween Follow(Scope* scope, Ref<Object> object, Channel channel, float seconds, ValueCourse course) {
    return Tween::Of(scope, std::make_unique<CourseMotion>(object, channel, std::move(course)), seconds)
        .Target(object.Get());
}

Tween Change(Scope* scope, Ref<Object> object, Channel channel, Vec3 to, float seconds) {
    return Tween::To(
               scope, [=] { return channel.Get(*object); }, [=](Vec3 value) { channel.Set(*object, value); }, to,
               seconds)
        .Target(object.Get());
}

// Reads the whole value again at every step and replaces one axis, so that tweens of different
// axes can run on one object at the same time.
Tween ChangeAxis(Scope* scope, Ref<Object> object, Channel channel, int axis, float to, float seconds) {
    const auto set = [=](float value) {
        Vec3 whole = channel.Get(*object);
        whole[axis] = value;
        channel.Set(*object, whole);
    };
    return Tween::To(scope, [=] { return channel.Get(*object)[axis]; }, set, to, seconds).Target(object.Get());
}

// `Beyond360` blends the angles as plain numbers towards `degrees`, so a target of 720 from 0
// makes two whole turns. The other kinds take `degrees` as an amount to turn from the start: with
// 360, a progress of 0.25 has turned 90.
Tween TurnTo(Scope* scope, Ref<Object> object, Channel channel, Vec3 degrees, float seconds, Turn turn) {
    if (turn == Turn::Beyond360) return Change(scope, object, channel, degrees, seconds);
    return Follow(scope, object, channel, seconds, [=](Vec3 start, float progress) {
        const Quat by = Euler(degrees * progress);
        // The order of the product picks the axes: on the right, the turn is made about the
        // object's own axes, on the left about those outside it.
        return EulerAngles(turn == Turn::ByOwnAxes ? Euler(start) * by : by * Euler(start));
    });
}

// Moves evenly to the end while adding one arc for each jump. `flight` runs from 0 to 1 within a
// jump, and 4 * flight * (1 - flight) peaks at 1 halfway. With two jumps, a progress of 0.25 is
// the top of the first, and 0.5 is the landing between them.
Tween Hop(Scope* scope, Ref<Object> object, Channel channel, Vec3 to, float height, int jumps, float seconds) {
    const auto course = [=](Vec3 start, float progress) {
        const float flight = Repeat(progress * std::max(jumps, 1), 1);
        return LerpUnclamped(start, to, progress) + Axis::Up * (4 * height * flight * (1 - flight));
    };
    return Follow(scope, object, channel, seconds, course).Ease(Ease::Linear);
}

// Swings from the start through each offset in turn, and back to the start.
Tween Swing(Scope* scope, Ref<Object> object, Channel channel, std::vector<Vec3> offsets, float seconds) {
    // The zeros at both ends make the swings begin and finish at the start value.
    offsets.insert(offsets.begin(), Vec3(0));
    offsets.emplace_back(0);
    auto course = [offsets = std::move(offsets)](Vec3 start, float progress) {
        const int swings = std::ssize(offsets) - 1;
        const float done = Clamp01(progress) * swings;
        // At a progress of 1, `done` equals the number of swings, which would index past the last
        // pair. With 5 swings it stays at swing 4, whose remaining part is then 1.
        const int swing = std::min(FloorToInt(done), swings - 1);
        return start + Lerp(offsets[swing], offsets[swing + 1], Eased(Ease::InOutSine, done - swing));
    };
    // Each swing is eased by itself, so the whole runs evenly.
    return Follow(scope, object, channel, seconds, std::move(course)).Ease(Ease::Linear);
}

// The number of offsets, one less than the swings because the way back to the start is a swing
// too. A vibrato of 10 over 0.5 seconds makes 5 swings from 4 offsets. There is at least one
// offset, so callers may divide by the count.
int SwingCount(int vibrato, float seconds) {
    return std::max(TruncToInt(vibrato * seconds), 2) - 1;
}

// Offsets alternate between the punch and its opposite while they shrink. With 4 offsets and an
// elasticity of 0.5, they are 1, -0.375, 0.5 and -0.125 times the punch. An elasticity of 0 only
// returns to the start between punches and never passes it.
std::vector<Vec3> PunchOffsets(Vec3 punch, float seconds, int vibrato, float elasticity) {
    std::vector<Vec3> offsets;
    for (int i = 0, count = SwingCount(vibrato, seconds); i < count; ++i) {
        const float left = 1 - static_cast<float>(i) / count;
        offsets.push_back(punch * left * (i % 2 == 0 ? 1 : -Clamp01(elasticity)));
    }
    return offsets;
}

// The offsets are drawn when the tween is made, so each pass of a loop repeats the same shake.
std::vector<Vec3> ShakeOffsets(const Shake& shake, float seconds) {
    std::vector<Vec3> offsets;
    Vec3 direction = Random::OnUnitSphere();
    for (int i = 0, count = SwingCount(shake.Vibrato, seconds); i < count; ++i) {
        offsets.push_back(direction * shake.Strength * (shake.FadeOut ? 1 - static_cast<float>(i) / count : 1));
        const float stray = Random::Range(-shake.Randomness, shake.Randomness);
        // Turns back through the start, then strays from that line by a random angle. With a
        // `Randomness` of 0 the shake stays on one line.
        direction = AngleAxis(stray, Random::OnUnitSphere()) * -direction;
    }
    return offsets;
}

} // namespace

Tween Tween::Move(Scope* scope, Ref<Object> object, Vec3 to, float seconds) {
    return Change(scope, object, Position, to, seconds);
}

Tween Tween::MoveX(Scope* scope, Ref<Object> object, float to, float seconds) {
    return ChangeAxis(scope, object, Position, 0, to, seconds);
}

Tween Tween::MoveY(Scope* scope, Ref<Object> object, float to, float seconds) {
    return ChangeAxis(scope, object, Position, 1, to, seconds);
}

Tween Tween::MoveZ(Scope* scope, Ref<Object> object, float to, float seconds) {
    return ChangeAxis(scope, object, Position, 2, to, seconds);
}

Tween Tween::LocalMove(Scope* scope, Ref<Object> object, Vec3 to, float seconds) {
    return Change(scope, object, LocalPosition, to, seconds);
}

Tween Tween::LocalMoveX(Scope* scope, Ref<Object> object, float to, float seconds) {
    return ChangeAxis(scope, object, LocalPosition, 0, to, seconds);
}

Tween Tween::LocalMoveY(Scope* scope, Ref<Object> object, float to, float seconds) {
    return ChangeAxis(scope, object, LocalPosition, 1, to, seconds);
}

Tween Tween::Scale(Scope* scope, Ref<Object> object, Vec3 to, float seconds) {
    return Change(scope, object, LocalScale, to, seconds);
}

Tween Tween::Scale(Scope* scope, Ref<Object> object, float to, float seconds) {
    return Scale(scope, object, Vec3(to), seconds);
}

Tween Tween::ScaleY(Scope* scope, Ref<Object> object, float to, float seconds) {
    return ChangeAxis(scope, object, LocalScale, 1, to, seconds);
}

Tween Tween::ScaleZ(Scope* scope, Ref<Object> object, float to, float seconds) {
    return ChangeAxis(scope, object, LocalScale, 2, to, seconds);
}

Tween Tween::Rotate(Scope* scope, Ref<Object> object, Quat to, float seconds) {
    return To(scope, object, &Object::Rotation, &Object::SetRotation, to, seconds);
}

// `Shortest` makes one rotation of the angles first, which drops whole turns: 450 degrees about an
// axis ends like 90 and is not a longer way round.
Tween Tween::Rotate(Scope* scope, Ref<Object> object, Vec3 degrees, float seconds, Turn turn) {
    return turn == Turn::Shortest ? Rotate(scope, object, Euler(degrees), seconds)
                                  : TurnTo(scope, object, Angles, degrees, seconds, turn);
}

Tween Tween::LocalRotate(Scope* scope, Ref<Object> object, Quat to, float seconds) {
    return To(scope, object, &Object::LocalRotation, &Object::SetLocalRotation, to, seconds);
}

Tween Tween::LocalRotate(Scope* scope, Ref<Object> object, Vec3 degrees, float seconds, Turn turn) {
    return turn == Turn::Shortest ? LocalRotate(scope, object, Euler(degrees), seconds)
                                  : TurnTo(scope, object, LocalAngles, degrees, seconds, turn);
}

Tween Tween::Path(Scope* scope, Ref<Object> object, std::vector<Vec3> points, float seconds) {
    return Of(scope, std::make_unique<PathMotion>(object, std::move(points)), seconds).Target(object.Get());
}

Tween Tween::Jump(Scope* scope, Ref<Object> object, Vec3 to, float height, int jumps, float seconds) {
    return Hop(scope, object, Position, to, height, jumps, seconds);
}

Tween Tween::PunchScale(Scope* scope, Ref<Object> object, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return Swing(scope, object, LocalScale, PunchOffsets(punch, seconds, vibrato, elasticity), seconds);
}

// Writes the local position counted from where it was at the start, so other changes to it are
// overwritten while the shake runs.
Tween Tween::ShakePosition(Scope* scope, Ref<Object> object, Shake shake, float seconds) {
    return Swing(scope, object, LocalPosition, ShakeOffsets(shake, seconds), seconds);
}

} // namespace greenhold
