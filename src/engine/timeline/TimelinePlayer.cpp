/*
 * Runs one timeline against the objects below its owner. Play matches tracks to objects, switches
 * off what the tracks are to switch on and evaluates time 0; each update while playing then moves
 * the time on and evaluates again. An evaluation stops clips, starts and frames clips, sends
 * signals and last checks for the end. Lanes run parallel to the timeline's tracks, and their
 * flags and behaviours to its clips, so the content must keep its shape during play. Callbacks may
 * pause, stop or move the time, so the state is looked at again after them.
 */
#include "engine/timeline/TimelinePlayer.h"

#include <algorithm>

#include "engine/animation/ClipPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/VirtualCamera.h"

namespace greenhold {

REGISTER_FOLDER(Timeline, "timelines");
REGISTER(Timeline);
REGISTER(TimelinePlayer);

// A written duration can lengthen a timeline but not cut it short: with 5 written and a clip from
// 4 to 8, it lasts 8.
float Timeline::Duration() const {
    float end = _duration;
    for (const TimelineTrack& track : Tracks) {
        for (const TimelineClipSpan& clip : track.Clips) end = std::max(end, clip.End());
        for (const TimelineSignal& signal : track.Signals) end = std::max(end, signal.At);
    }
    return end;
}

void Timeline::Validate() const {
    for (const TimelineTrack& track : Tracks) {
        if (track.Name.empty()) throw Error("a track has no name");
        for (const TimelineClipSpan& clip : track.Clips) {
            if (clip.Start < 0 || clip.Length <= 0)
                throw Error("track '{}' has a clip at {} of length {}", track.Name, clip.Start, clip.Length);
            if (track.Kind == TrackKind::Animation && !clip.Clip)
                throw Error("animation track '{}' has a clip without motion", track.Name);
        }
        if (!track.Signals.empty() && track.Kind != TrackKind::Signal)
            throw Error("track '{}' has signals but is no signal track", track.Name);
        if (track.Kind == TrackKind::Signal && !track.Clips.empty())
            throw Error("signal track '{}' has clips", track.Name);
    }
}

// Takes effect at the next Play, which is when bindings are read. Tracks of the same name share
// one.
void TimelinePlayer::Bind(const std::string& track, Object& object) {
    _bindings[track] = &object;
}

void TimelinePlayer::OnEnable() {
    if (PlayOnEnable) Play();
}

void TimelinePlayer::Play() {
    // Must come before Resolve, which clears the lanes: running clips would otherwise never be
    // told to stop.
    if (_state != TimelineState::Stopped) StopAll();
    Resolve();
    // What the tracks switch on is off until its clip comes.
    for (std::size_t index = 0; index < _lanes.size(); ++index) {
        Object* bound = _lanes[index].Bound.Get();
        if (!bound) continue;
        const TrackKind kind = _timeline->Tracks[index].Kind;
        if (kind == TrackKind::Activation) bound->SetActive(false);
        if (kind == TrackKind::Camera)
            if (auto* camera = bound->Get<VirtualCamera>()) camera->SetEnabled(false);
    }
    _state = TimelineState::Playing;
    _time = 0;
    // Below 0, so that a signal at 0 counts as newly passed.
    _evaluatedTime = -1;
    _jumped = false;
    Evaluate();
}

// Running clips stay marked and are not told, so Resume goes on inside them without starting them
// again.
void TimelinePlayer::Pause() {
    if (_state == TimelineState::Playing) _state = TimelineState::Paused;
}

void TimelinePlayer::Resume() {
    if (_state == TimelineState::Paused) _state = TimelineState::Playing;
}

// Tells the running clips but does not raise Ended, which is kept for reaching the end.
void TimelinePlayer::Stop() {
    if (_state == TimelineState::Stopped) return;
    StopAll();
}

// The clips follow at the next evaluation, so a paused player waits for Resume. There is no upper
// limit: a time past the end finishes the play.
void TimelinePlayer::SetTime(double time) {
    _time = std::max(0.0, time);
    _jumped = true;
}

void TimelinePlayer::OnUpdate() {
    if (_state != TimelineState::Playing) return;
    // After a jump, the exact time set is evaluated first, not one a frame later.
    if (!_jumped) _time += UnscaledTime ? Time::UnscaledDelta() : Time::Delta();
    Evaluate();
}

void TimelinePlayer::Resolve() {
    if (!_timeline) throw Error("'{}' has no timeline to play", Owner().Path());
    _lanes.clear();
    for (const TimelineTrack& track : _timeline->Tracks) {
        Lane& lane = _lanes.emplace_back();
        const Ref<Object>* binding = _bindings.Find(track.Name);
        lane.Bound = binding ? binding->Get() : Owner().Find(track.Name);
        if (!lane.Bound && track.Kind != TrackKind::Signal)
            Log::Warning("'{}' finds no object for its track '{}'", Owner().Path(), track.Name);
        for (const TimelineClipSpan& clip : track.Clips) {
            lane.Playing.push_back(false);
            if (track.Kind != TrackKind::Custom) {
                // Fills the place, so that behaviours and clips keep the same index.
                lane.Behaviours.emplace_back();
                continue;
            }
            Object* target = clip.Target.empty() ? lane.Bound.Get() : Owner().Find(clip.Target);
            TimelineClip* behaviour = target ? target->Get<TimelineClip>() : nullptr;
            if (!behaviour)
                Log::Warning("'{}' finds no clip behaviour at '{}' of track '{}'", Owner().Path(), clip.Target,
                             track.Name);
            lane.Behaviours.emplace_back(behaviour);
        }
    }
}

// Stops come first, so that a clip that follows another on the same object has the last word.
void TimelinePlayer::Evaluate() {
    // Cleared before callbacks run, so a SetTime from one of them is still noted for the next
    // update.
    const bool jumped = std::exchange(_jumped, false);
    const double now = _time;
    // A jump leaves an empty span, so signals are not sent for it: from 2 to 7, those at 5 and at
    // 7 are left out. Otherwise the span excludes its start, as a signal there went out last time.
    const double from = jumped ? now : _evaluatedTime;
    // At 2, a clip from 0 to 2 is over and one from 2 to 4 has begun.
    const auto isInside = [now](const TimelineClipSpan& clip) { return now >= clip.Start && now < clip.End(); };

    for (std::size_t track = 0; track < _lanes.size(); ++track)
        for (std::size_t clip = 0; clip < _lanes[track].Playing.size(); ++clip)
            if (_lanes[track].Playing[clip] && !isInside(_timeline->Tracks[track].Clips[clip])) {
                StopClip(track, clip);
                if (_state != TimelineState::Playing) return;
            }
    for (std::size_t track = 0; track < _lanes.size(); ++track)
        for (std::size_t clip = 0; clip < _lanes[track].Playing.size(); ++clip) {
            if (!isInside(_timeline->Tracks[track].Clips[clip])) continue;
            if (!_lanes[track].Playing[clip]) StartClip(track, clip);
            if (_state != TimelineState::Playing) return;
            FrameClip(track, clip);
            if (_state != TimelineState::Playing) return;
        }
    for (const TimelineTrack& track : _timeline->Tracks)
        for (const TimelineSignal& signal : track.Signals)
            if (signal.At > from && signal.At <= now) {
                Send(track, signal);
                if (_state != TimelineState::Playing) return;
            }
    _evaluatedTime = now;
    // A callback that has sent the time elsewhere keeps the play going.
    if (!_jumped && now >= Duration()) Finish();
}

TimelineClipContext TimelinePlayer::Context(std::size_t track, std::size_t clip) {
    const TimelineTrack& data = _timeline->Tracks[track];
    return {*this, data, data.Clips[clip], _lanes[track].Bound.Get()};
}

void TimelinePlayer::StartClip(std::size_t track, std::size_t clip) {
    // Marked before the callback: if OnClipStart stops the player, StopAll finds the clip and
    // calls its OnClipStop.
    _lanes[track].Playing[clip] = true;
    Object* bound = _lanes[track].Bound.Get();
    const TimelineClipSpan& span = _timeline->Tracks[track].Clips[clip];
    switch (_timeline->Tracks[track].Kind) {
        // Starts at 0, but FrameClip follows at once with the right moment, so a jump to 6 in a
        // clip from 4 shows it at 2.
        case TrackKind::Animation:
            if (auto* player = bound ? bound->GetInChildren<ClipPlayer>() : nullptr)
                player->Play({span.Clip, 0, 0}).SetTime(0);
            break;
        case TrackKind::Activation:
            if (bound) bound->SetActive(true);
            break;
        case TrackKind::Camera:
            if (auto* camera = bound ? bound->Get<VirtualCamera>() : nullptr) camera->SetEnabled(true);
            break;
        case TrackKind::Signal: break;
        case TrackKind::Custom:
            if (TimelineClip* behaviour = _lanes[track].Behaviours[clip].Get())
                behaviour->OnClipStart(Context(track, clip));
            break;
    }
}

void TimelinePlayer::FrameClip(std::size_t track, std::size_t clip) {
    Object* bound = _lanes[track].Bound.Get();
    const TimelineClipSpan& span = _timeline->Tracks[track].Clips[clip];
    switch (_timeline->Tracks[track].Kind) {
        case TrackKind::Animation:
            // If another motion has taken over the clip player, it is left alone.
            if (auto* player = bound ? bound->GetInChildren<ClipPlayer>() : nullptr)
                if (ClipState* state = player->Current(); state && state->GetClip() == span.Clip)
                    state->SetTime(static_cast<float>(_time - span.Start));
            break;
        case TrackKind::Custom:
            if (TimelineClip* behaviour = _lanes[track].Behaviours[clip].Get())
                behaviour->OnClipFrame(Context(track, clip));
            break;
        default: break;
    }
}

void TimelinePlayer::StopClip(std::size_t track, std::size_t clip) {
    // Cleared first, so that a Stop from within OnClipStop does not stop the clip twice.
    _lanes[track].Playing[clip] = false;
    Object* bound = _lanes[track].Bound.Get();
    const TimelineClipSpan& span = _timeline->Tracks[track].Clips[clip];
    switch (_timeline->Tracks[track].Kind) {
        // The last update can overshoot: a clip from 2 to 5 left at 5.03 is held at 3, not 3.03. A
        // jump to before it holds its first pose.
        case TrackKind::Animation:
            // The motion holds the pose of the moment at which it was left.
            if (auto* player = bound ? bound->GetInChildren<ClipPlayer>() : nullptr)
                if (ClipState* state = player->Current(); state && state->GetClip() == span.Clip)
                    state->SetTime(static_cast<float>(std::clamp(_time - span.Start, 0.0, double(span.Length))));
            break;
        case TrackKind::Activation:
            if (bound) bound->SetActive(false);
            break;
        case TrackKind::Camera:
            if (auto* camera = bound ? bound->Get<VirtualCamera>() : nullptr) camera->SetEnabled(false);
            break;
        case TrackKind::Signal: break;
        case TrackKind::Custom:
            if (TimelineClip* behaviour = _lanes[track].Behaviours[clip].Get())
                behaviour->OnClipStop(Context(track, clip));
            break;
    }
}

void TimelinePlayer::Send(const TimelineTrack& track, const TimelineSignal& signal) {
    Object* target = nullptr;
    if (!signal.Target.empty()) {
        target = Owner().Find(signal.Target);
    } else {
        // `track` must be an element of the timeline's own list, not a copy, since its address
        // gives the lane.
        const auto at = &track - _timeline->Tracks.data();
        target = _lanes[at].Bound.Get();
    }
    if (target)
        for (auto* receiver : target->GetAll<ITimelineSignalReceiver>()) receiver->OnSignal(signal.Name);
    // Raised for each signal sent, even when no target was found.
    Signalled.Raise(signal.Name);
}

void TimelinePlayer::StopAll() {
    // Set first, so that an evaluation under way ends after the callback, and a Stop from a
    // callback returns at once.
    _state = TimelineState::Stopped;
    for (std::size_t track = 0; track < _lanes.size(); ++track)
        for (std::size_t clip = 0; clip < _lanes[track].Playing.size(); ++clip)
            if (_lanes[track].Playing[clip]) StopClip(track, clip);
}

void TimelinePlayer::Finish() {
    // A clip's stop may still send the time back, as a loop does at the very end.
    for (std::size_t track = 0; track < _lanes.size(); ++track)
        for (std::size_t clip = 0; clip < _lanes[track].Playing.size(); ++clip)
            if (_lanes[track].Playing[clip]) StopClip(track, clip);
    if (_jumped) return;
    // The state is already Stopped and nothing follows the event, so a listener may call Play
    // again.
    _state = TimelineState::Stopped;
    Ended.Raise();
}

// Stricter than Resolve: a track without its object or behaviour, which earns a warning at play,
// is an error here.
void TimelinePlayer::CheckContent() const {
    if (!_timeline) throw Error("no timeline");
    for (const TimelineTrack& track : _timeline->Tracks) {
        const bool bound = _bindings.Contains(track.Name) || Owner().Find(track.Name);
        if (!bound && track.Kind != TrackKind::Signal) throw Error("no object for track '{}'", track.Name);
        for (const TimelineClipSpan& clip : track.Clips)
            if (track.Kind == TrackKind::Custom) {
                Object* target = clip.Target.empty() ? Owner().Find(track.Name) : Owner().Find(clip.Target);
                if (!target || !target->Get<TimelineClip>())
                    throw Error("track '{}' has no clip behaviour at '{}'", track.Name, clip.Target);
            }
    }
}

} // namespace greenhold
