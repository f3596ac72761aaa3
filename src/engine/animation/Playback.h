#pragma once

#include <vector>

#include "engine/animation/Clip.h"

namespace greenhold {

// One or several clips running in step, and how far they have come.
struct Playback {
    struct Share {
        const Clip* Source;
        float Weight;
    };

    // The clip with the greatest weight, whose events are heard; null for no clips.
    const Clip* Leader() const;
    // Seconds for one pass at speed 1; a playback without clips takes one.
    float Length() const;
    void Seek(double normalizedTime);
    // The next event between the last one taken and the present, or null. After a start or a seek there is none
    // until time has moved, so a listener that restarts its own clip cannot keep a frame going for ever.
    const std::string* TakeEvent();

    std::vector<Share> Clips;
    // In lengths since the start; it counts on past 1 even when the clip does not loop.
    double Progress = 0;
    float Speed = 1;
    float FadeSeconds = 0;
    float Presence = 1;

private:
    // Events before this are past, and so are this many of those exactly at it.
    double _heardUntil = 0;
    int _heardThere = 0;
    double _startedAt = 0;
};

// What one layer of an animation shows: its latest playback, over those that it is still fading from.
class PlaybackStack {
public:
    Playback& Start(float fadeSeconds);
    void Clear() { _playbacks.clear(); }
    // Gives how far the clips that move their figure have taken it along the ground, by the moves of the bone `root`.
    Vec3 Advance(float seconds, Clip::Target root = 0);

    // Null before the first start. It is valid until the next one.
    Playback* Current() { return _playbacks.empty() ? nullptr : &_playbacks.back(); }
    const Playback* Current() const { return _playbacks.empty() ? nullptr : &_playbacks.back(); }
    // `below` is what the lower layers made of the target; it shows through wherever the clips say nothing.
    Posture Sample(Clip::Target target, const Posture& below) const;
    // What the clips that move their figure add to the root's move as sampled, which the figure carries instead.
    Vec3 RootOffset(Clip::Target root) const;

private:
    // Calls `each` (playback, clip, share of the pose) for the clips that move their figure.
    template <class Each>
    void ForEachRootMotion(Each each) const;

    std::vector<Playback> _playbacks;
};

} // namespace greenhold
