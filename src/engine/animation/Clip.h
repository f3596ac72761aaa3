#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Curve.h"
#include "engine/base/OrderedMap.h"

namespace greenhold {

class Object;

// How far a bone or an object is from its rest.
struct Posture {
    Vec3 Move{};
    Vec3 Turn{};
    Vec3 Scale{1};

    Posture Towards(const Posture& other, float share) const;
};

// Where a bone or an object is in its parent's space.
struct Placement {
    Vec3 Position{};
    Quat Rotation = NoRotation;
    Vec3 Scale{1};

    Placement In(const Posture& posture) const;
    void ApplyTo(Object& object) const;
};

// A number of a component, written "CanvasGroup.alpha".
struct FieldName {
    const TypeInfo* Owner = nullptr;
    const TypeInfo::Field* Field = nullptr;

    bool operator==(const FieldName&) const = default;
    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;
};

// A smooth path through `[time, x, y, z]` rows, with time from 0 to 1. Unless there is a row at 1, it comes round to
// its first row again.
class Keys {
public:
    // A short row is filled with zeros, except that one number stands for all three if the keys are `uniform`.
    explicit Keys(bool uniform = false) : _uniform(uniform) {}

    bool IsEmpty() const { return _rows.empty(); }
    // The three axes have their points at the same times, so the key is found once.
    Vec3 At(float time) const {
        const std::size_t after = _axes[0].After(time);
        return {_axes[0].EvaluateAt(after, time), _axes[1].EvaluateAt(after, time), _axes[2].EvaluateAt(after, time)};
    }

    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

private:
    bool _uniform;
    std::vector<Vec4> _rows;
    std::array<Curve, 3> _axes;
};

// What a clip does to one bone, or to one object under the animated one.
struct Track {
    Keys Move, Turn, Scale{true};
    // Lets a "Right..." track drive its "Left..." twin too, mirrored and this much of a loop later.
    std::optional<float> Mirror;

    // For objects only. These follow the latest clip, without cross-fading.
    std::optional<Curve> Active;
    OrderedMap<FieldName, Curve> Fields;
    OrderedMap<std::string, Curve> Morphs;

    DESCRIBE(Track, (), Move, Turn, Scale, Mirror, Active, Fields, Morphs);
};

// A piece of motion, and the events that happen during it. Content, shared by all who play it.
class Clip : public Asset {
public:
    // A bone's name or an object's path, hashed so that a pose is sampled without comparing texts.
    using Target = std::size_t;
    static Target TargetOf(std::string_view name) { return std::hash<std::string_view>()(name); }

    // Replaces what the clip says about the target, and leaves the rest of `posture` as it is.
    void Sample(Target target, float normalizedTime, Posture& posture) const;
    // Where in its 0..1 the clip is, after that many lengths.
    float PhaseAt(float normalizedTime) const;
    // How far along the ground the target's moves have taken it after that many lengths, counting every lap of a loop:
    // the x and z of its move, in the space of the target's parent.
    Vec3 Travel(Target target, double normalizedTime) const;

    void Validate() const;

    float Length = 1;
    bool Loop = false;
    // Where a `RootMotionRedirect` asks for it, the way that the top bone of a rig goes along the ground moves the
    // figure instead of the bone: a loop may then walk off, lap by lap.
    bool RootMotion = false;
    // Normalised time and name, in order of time.
    std::vector<std::pair<float, std::string>> Events;
    OrderedMap<std::string, Track> Tracks;

    DESCRIBE(Clip, (Asset), Length, Loop, RootMotion, Events, Tracks);

private:
    struct Lane {
        Target Moved;
        std::size_t TrackIndex;
        bool Mirrored;
    };

    // The target's lane, or null; the first of the clip's lanes for it, as they are found by their targets.
    const Lane* LaneOf(Target target) const;

    // Sorted by target, with the clip's order kept among lanes of the same target.
    mutable std::vector<Lane> _lanes;
};

// A clip and how it is started. In content, a bare path takes the default fade and speed.
struct ClipTransition {
    greenhold::Clip* Clip = nullptr;
    // Seconds.
    float Fade = 0.15f;
    float Speed = 1;

    explicit operator bool() const { return Clip != nullptr; }
    void Read(const Value& value, Reader& reader);
    Value Write(Writer& writer) const;

    DESCRIBE(ClipTransition, (), Clip, Fade, Speed);
};

} // namespace greenhold
