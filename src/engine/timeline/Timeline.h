#pragma once

#include <string>
#include <vector>

#include "engine/animation/Clip.h"
#include "engine/assets/Asset.h"

namespace greenhold {

// What a track does with the object that it is bound to while one of its clips plays.
enum class TrackKind {
    // Plays the clip's motion on the object's clip player, at the timeline's time.
    Animation,
    // The object is active during its clips and inactive outside them.
    Activation,
    // The object's virtual camera is enabled during its clips, and so leads the view if its priority is highest.
    Camera,
    // Its signals are sent as the time passes them.
    Signal,
    // The clip's object carries a `TimelineClip` that is told when the clip starts, plays and stops.
    Custom,
};
DESCRIBE_ENUM(TrackKind, Animation, Activation, Camera, Signal, Custom);

// A region of a track, in seconds of the timeline.
struct TimelineClipSpan {
    float Start = 0;
    float Length = 1;
    // The motion of an animation track.
    greenhold::Clip* Clip = nullptr;
    // The object that carries a custom clip's behaviour, below the player; the track's own object if empty.
    std::string Target;

    float End() const { return Start + Length; }

    DESCRIBE(TimelineClipSpan, (), Start, Length, Clip, Target);
};

// A moment of a signal track, sent to the receivers on the bound object or the signal's own target.
struct TimelineSignal {
    float At = 0;
    std::string Name;
    std::string Target;

    DESCRIBE(TimelineSignal, (), At, Name, Target);
};

struct TimelineTrack {
    // Also the default binding: the object of this name below the player, unless the player binds it elsewhere.
    std::string Name;
    TrackKind Kind = TrackKind::Activation;
    std::vector<TimelineClipSpan> Clips;
    std::vector<TimelineSignal> Signals;

    DESCRIBE(TimelineTrack, (), Name, Kind, Clips, Signals);
};

// A story told in tracks over time, in "timelines". Content, shared by every player of it.
class Timeline : public Asset {
public:
    // The end of the last clip or signal, unless a longer duration is written.
    float Duration() const;
    void Validate() const;

    std::vector<TimelineTrack> Tracks;

private:
    float _duration = 0;

    DESCRIBE(Timeline, (Asset), Tracks, _duration);
};

} // namespace greenhold
