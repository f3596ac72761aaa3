/*
 * Holds the data side of animation: reads keys into curves, samples a track's posture at a
 * normalised time, and works out how far a clip has carried its root. Targets are found through a
 * sorted table of lanes made on first use, in which a track may also serve its mirrored twin.
 * Postures are offsets, which a placement combines with an object's rest.
 */
#include "engine/animation/Clip.h"

#include <algorithm>

#include "engine/render/Model.h"
#include "engine/scene/Object.h"

namespace greenhold {

REGISTER(Clip);
REGISTER_FOLDER(Clip, "animations");

Posture Posture::Towards(const Posture& other, float share) const {
    return {Lerp(Move, other.Move, share), Lerp(Turn, other.Turn, share), Lerp(Scale, other.Scale, share)};
}

Placement Placement::In(const Posture& posture) const {
    // The turn is multiplied on the left, so it acts about the parent's axes after the rest
    // rotation. Move is added and scale multiplied.
    return {Position + posture.Move, Euler(posture.Turn) * Rotation, Scale * posture.Scale};
}

void Placement::ApplyTo(Object& object) const {
    object.SetLocalPosition(Position);
    object.SetLocalRotation(Rotation);
    object.SetLocalScale(Scale);
}

void FieldName::Read(const Value& value, Reader&) {
    const std::string& text = value.AsText();
    const auto dot = text.find('.');
    // The text is split at its first dot: the type's name before it, the field's key after it.
    Owner = &TypeInfo::Named(text.substr(0, dot), value);
    const auto field = std::ranges::find(Owner->Fields, text.substr(dot + 1), &TypeInfo::Field::Key);
    if (field == Owner->Fields.end()) value.Fail("'{}' is no field of a component", text);
    Field = &*field;
}

Value FieldName::Write(Writer&) const {
    return fmt::format("{}.{}", TypeId(*Owner->Type).QualifiedName(), Field->Key);
}

void Keys::Read(const Value& value, Reader& reader) {
    // The game's clips hold some thousands of keys, so a row is read in place rather than into a list of its own.
    _rows.clear();
    _rows.reserve(value.Items().size());
    for (const Value& item : value.Items()) {
        const std::vector<Value>& numbers = item.Items();
        if (numbers.empty() || numbers.size() > 4) item.Fail("a key is a time and up to three numbers");
        // A row is read as time, x, y, z and stored as x, y, z with the time in w; numbers left
        // out stay 0.
        std::array<float, 4> row{};
        for (std::size_t i = 0; i < numbers.size(); ++i) greenhold::Read(numbers[i], row[i], reader);
        if (row[0] < 0 || row[0] > 1 || (!_rows.empty() && row[0] <= _rows.back().w))
            item.Fail("the times of keys rise from 0 to 1");
        if (_uniform && numbers.size() % 2 != 0) item.Fail("a scale is one number or three");
        // For a scale, the row 0.5, 2 becomes 0.5, 2, 2, 2; with three numbers given there is
        // nothing left to fill.
        if (_uniform) std::fill(row.begin() + static_cast<std::ptrdiff_t>(numbers.size()), row.end(), row[1]);
        _rows.emplace_back(row[1], row[2], row[3], row[0]);
    }

    // A lap on either side gives the curve its slope across the seam.
    const int laps = !_rows.empty() && _rows.back().w < 1 ? 1 : 0;
    // Keys at 0 and 0.5 become points at -1, -0.5, 0, 0.5, 1 and 1.5, so the curve runs back to
    // its first key at 1. Keys that reach 1 state their own end and get no extra laps.
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<Vec2> points;
        points.reserve(_rows.size() * (2 * laps + 1));
        for (int lap = -laps; lap <= laps; ++lap)
            for (Vec4 row : _rows) points.emplace_back(row.w + lap, row[axis]);
        // Two keys alone are a steady change, such as a wheel's turning.
        const bool smooth = points.size() > 2;
        _axes[axis] = Curve(std::move(points), smooth);
    }
}

Value Keys::Write(Writer&) const {
    Value rows = Value::List();
    for (Vec4 row : _rows) rows.Add(ToValue(Vec4(row.w, row.x, row.y, row.z)));
    return rows;
}

void Clip::Sample(Target target, float normalizedTime, Posture& posture) const {
    const Lane* lane = LaneOf(target);
    if (!lane) return;
    const Track& track = Tracks.begin()[lane->TrackIndex].second;
    // With a mirror of 0.5 in a looping clip, the twin at 0.2 shows what the track itself has at
    // 0.7, as with a left and a right leg.
    const float time = PhaseAt(normalizedTime + (lane->Mirrored ? *track.Mirror : 0));
    // Mirroring across the plane between left and right flips the sideways move and the turns
    // about the other two axes.
    const float side = lane->Mirrored ? -1 : 1;
    // A channel without keys leaves what the caller passed in, so layers below show through it.
    if (!track.Move.IsEmpty()) posture.Move = track.Move.At(time) * Vec3(side, 1, 1);
    if (!track.Turn.IsEmpty()) posture.Turn = track.Turn.At(time) * Vec3(1, side, side);
    if (!track.Scale.IsEmpty()) posture.Scale = track.Scale.At(time);
}

float Clip::PhaseAt(float normalizedTime) const {
    // A time of 2.25 becomes 0.25 in a looping clip and 1 in any other.
    return Loop ? Repeat(normalizedTime, 1) : Clamp01(normalizedTime);
}

Vec3 Clip::Travel(Target target, double normalizedTime) const {
    const Lane* lane = LaneOf(target);
    if (!lane || lane->Mirrored) return Vec3(0);
    const Keys& move = Tracks.begin()[lane->TrackIndex].second.Move;
    if (move.IsEmpty()) return Vec3(0);
    const double laps = Loop ? std::floor(normalizedTime) : 0;
    const float time = Loop ? static_cast<float>(normalizedTime - laps) : Clamp01(static_cast<float>(normalizedTime));
    // Each finished lap adds the whole way from start to end. If x rises steadily from 0 to 2, a
    // time of 2.5 gives 1 for the half lap and 4 for the two whole ones, 5 in all.
    const Vec3 travel = move.At(time) + static_cast<float>(laps) * (move.At(1) - move.At(0));
    return {travel.x, 0, travel.z};
}

void Clip::Validate() const {
    if (Length <= 0) throw Error("the length must be above 0");
    float last = 0;
    for (const auto& [time, name] : Events) {
        // Unlike keys, events may share a time; they must only not go back.
        if (time < last || time > 1) throw Error("the times of events rise from 0 to 1, which '{}' does not", name);
        last = time;
    }
    for (const auto& [name, track] : Tracks)
        if (track.Mirror && TwinName(name) == name) throw Error("'{}' has no other side to mirror to", name);
}

const Clip::Lane* Clip::LaneOf(Target target) const {
    // The table is built once and holds indices into the tracks, so the tracks must not change
    // after the first lookup.
    if (_lanes.empty()) {
        std::size_t index = 0;
        for (const auto& [name, track] : Tracks) {
            // A track of the twin's own takes precedence, so a mirrored lane is added only where
            // there is none.
            _lanes.push_back({TargetOf(name), index, false});
            if (track.Mirror && !Tracks.Contains(TwinName(name)))
                _lanes.push_back({TargetOf(TwinName(name)), index, true});
            ++index;
        }
        // The binary search below needs the lanes in the order of their targets.
        std::ranges::stable_sort(_lanes, {}, &Lane::Moved);
    }
    const auto lane = std::ranges::lower_bound(_lanes, target, {}, &Lane::Moved);
    return lane != _lanes.end() && lane->Moved == target ? &*lane : nullptr;
}

void ClipTransition::Read(const Value& value, Reader& reader) {
    // A map gives the fields by name; any other value is taken as the clip itself, with the other
    // fields left as they were. Writing uses the form with fields.
    if (value.IsMap())
        TypeInfoOf<ClipTransition>().Read(value, this, reader);
    else
        greenhold::Read(value, Clip, reader);
}

Value ClipTransition::Write(Writer& writer) const {
    return TypeInfoOf<ClipTransition>().Write(this, writer);
}

} // namespace greenhold
