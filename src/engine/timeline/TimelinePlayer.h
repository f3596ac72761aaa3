#pragma once

#include <string>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/scene/Object.h"
#include "engine/timeline/Timeline.h"

namespace greenhold {

class ClipState;
class TimelinePlayer;

// What a custom clip is told about itself.
struct TimelineClipContext {
    TimelinePlayer& Player;
    const TimelineTrack& Track;
    const TimelineClipSpan& Span;
    // The track's object, or null where it has none.
    Object* Bound;
};

// The behaviour of a custom clip, on the object that the clip names. It is told whether or not that object is active,
// and may read and set the player's time inside every call: a jump takes effect at the next frame.
class TimelineClip : public Component {
public:
    virtual void OnClipStart(const TimelineClipContext&) {}
    // Every frame that the player's time is inside the clip, the first one included.
    virtual void OnClipFrame(const TimelineClipContext&) {}
    // When the time leaves the clip, forwards or backwards, or the player stops.
    virtual void OnClipStop(const TimelineClipContext&) {}

private:
    DESCRIBE(TimelineClip, (Component));
};

// Hears the signals of a signal track that are meant for its object.
class ITimelineSignalReceiver {
public:
    virtual ~ITimelineSignalReceiver() = default;
    virtual void OnSignal(const std::string& name) = 0;
};

enum class TimelineState { Stopped, Playing, Paused };

// Plays a timeline over the objects below its own, or those bound to its tracks by name. Once the time reaches the
// end, every clip is stopped and the player stops. The objects of its tracks are the scene's; the player only steers
// them.
class TimelinePlayer : public Component {
public:
    // From the start. A second call begins again.
    void Play();
    void Pause();
    void Resume();
    // Stops every clip that is playing, as at the end.
    void Stop();

    TimelineState State() const { return _state; }
    bool IsPlaying() const { return _state == TimelineState::Playing; }
    double Time() const { return _time; }
    // Passes no signal on the way. Clips that the new time leaves stop, and those that it enters start, at the next
    // frame; a time past the end ends the play then.
    void SetTime(double time);
    double Duration() const { return _timeline ? _timeline->Duration() : 0; }
    void SetTimeline(greenhold::Timeline& timeline) { _timeline = &timeline; }
    // Before `Play`. Binds a track to another object than the one of its name.
    void Bind(const std::string& track, Object& object);

    // With every signal, after its receivers.
    Event<const std::string&> Signalled;
    // The time reached the end.
    Event<> Ended;

    void CheckContent() const override;

    // Keeps playing while the game is paused.
    bool UnscaledTime = false;
    bool PlayOnEnable = false;

private:
    struct Lane {
        Ref<Object> Bound;
        // One for each clip: its behaviour, or its object's clip state.
        std::vector<Ref<TimelineClip>> Behaviours;
        std::vector<bool> Playing;
    };

    void OnEnable() override;
    void OnUpdate() override;

    void Resolve();
    void Evaluate();
    void StartClip(std::size_t track, std::size_t clip);
    void FrameClip(std::size_t track, std::size_t clip);
    void StopClip(std::size_t track, std::size_t clip);
    void Send(const TimelineTrack& track, const TimelineSignal& signal);
    void Finish();
    void StopAll();
    TimelineClipContext Context(std::size_t track, std::size_t clip);

    greenhold::Timeline* _timeline = nullptr;
    OrderedMap<std::string, Ref<Object>> _bindings;

    std::vector<Lane> _lanes;
    TimelineState _state = TimelineState::Stopped;
    double _time = 0;
    // Where the last evaluation was, from which signals are passed.
    double _evaluatedTime = -1;
    bool _jumped = false;

    DESCRIBE(TimelinePlayer, (Component), _timeline, _bindings, UnscaledTime, PlayOnEnable);
};

} // namespace greenhold
