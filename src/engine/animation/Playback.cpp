/*
 * Moves clips along in time, hands out their events and blends them into postures and ground
 * movement. A stack holds its playbacks from oldest to newest, and each newer one hides what is
 * under it by its `Presence`. `Advance` moves time and fades on, then drops what is fully hidden;
 * `Sample` and `RootOffset` only read the state that it leaves.
 */
#include "engine/animation/Playback.h"

#include <algorithm>

namespace greenhold {

const Clip* Playback::Leader() const {
    return Clips.empty() ? nullptr : std::ranges::max(Clips, {}, &Share::Weight).Source;
}

float Playback::Length() const {
    // The sum is not divided by the total weight, so weights that add up to 1 give an average:
    // lengths 1 and 2 at half each make 1.5.
    float length = 0;
    for (const Share& share : Clips) length += share.Source->Length * share.Weight;
    return length > 0 ? length : 1;
}

void Playback::Seek(double normalizedTime) {
    Progress = _heardUntil = _startedAt = normalizedTime;
    // With the count at zero, events exactly at the new place are still heard once time moves on.
    _heardThere = 0;
}

const std::string* Playback::TakeEvent() {
    const Clip* clip = Leader();
    if (!clip || clip->Events.empty() || Progress == _startedAt) return nullptr;
    // An event at the very end of one lap shares its moment with the start of the next.
    const double firstLap = clip->Loop ? std::max(0.0, std::ceil(_heardUntil) - 1) : 0;
    int seenThere = 0;
    for (double lap = firstLap; lap <= (clip->Loop ? Progress : 0); ++lap) {
        for (const auto& [time, name] : clip->Events) {
            const double moment = lap + time;
            // Two events at 0.5 are told apart by counting: after the first is taken `_heardThere`
            // is 1, so the next call skips one event at that moment and takes the second.
            if (moment < _heardUntil || (moment == _heardUntil && ++seenThere <= _heardThere)) continue;
            if (moment > Progress) return nullptr;
            _heardThere = moment == _heardUntil ? _heardThere + 1 : 1;
            _heardUntil = moment;
            return &name;
        }
    }
    return nullptr;
}

Playback& PlaybackStack::Start(float fadeSeconds) {
    // However fast clips are swapped, sampling stays cheap; the oldest has all but faded.
    constexpr std::size_t MostPlaybacks = 4;
    // Without a fade nothing stays underneath, so the new playback starts fully present and
    // `Advance` does not divide by its zero fade.
    if (fadeSeconds <= 0) Clear();
    if (_playbacks.size() == MostPlaybacks) {
        _playbacks.erase(_playbacks.begin());
        // The new oldest has nothing left to fade from; at a partial presence `Sample` would let
        // `below` show through it.
        _playbacks.front().Presence = 1;
    }
    const bool fades = !_playbacks.empty();
    Playback& playback = _playbacks.emplace_back();
    playback.FadeSeconds = fadeSeconds;
    playback.Presence = fades ? 0 : 1;
    return playback;
}

// Shares out the pose from the newest down, each taking its presence of what is left. Over an
// oldest playback, two newer ones at 0.5 each get 0.25 and 0.5, and the oldest gets the remaining
// 0.25.
template <class Each>
void PlaybackStack::ForEachRootMotion(Each each) const {
    float above = 1;
    for (std::size_t i = _playbacks.size(); i-- > 0;) {
        const Playback& playback = _playbacks[i];
        const float shown = above * Clamp01(i == 0 ? 1 : playback.Presence);
        above -= shown;
        // Clips without root motion count here too, so one moving clip beside a still one of equal
        // weight passes on half.
        float total = 0;
        for (const auto& [clip, weight] : playback.Clips) total += weight;
        for (const auto& [clip, weight] : playback.Clips)
            if (clip->RootMotion && total > 0) each(playback, *clip, shown * weight / total);
    }
}

Vec3 PlaybackStack::RootOffset(Clip::Target root) const {
    Vec3 offset(0);
    ForEachRootMotion([&](const Playback& playback, const Clip& clip, float share) {
        // The phase stays within one lap, as the sampled pose does, whereas `Advance` counts the
        // laps.
        offset += share * clip.Travel(root, clip.PhaseAt(static_cast<float>(playback.Progress)));
    });
    return offset;
}

Vec3 PlaybackStack::Advance(float seconds, Clip::Target root) {
    // Each move is weighed as the pose showed it at the start of the step, so that a fade neither adds nor loses any.
    struct Moving {
        const Playback* Playing;
        const Clip* Source;
        float Share;
        Vec3 From;
    };
    std::vector<Moving> moving;
    ForEachRootMotion([&](const Playback& playback, const Clip& clip, float share) {
        moving.push_back({&playback, &clip, share, clip.Travel(root, playback.Progress)});
    });

    std::size_t covered = 0;
    for (std::size_t i = 0; i < _playbacks.size(); ++i) {
        Playback& playback = _playbacks[i];
        // A speed that is a ratio of two settings may be infinite, and then no time could be counted.
        if (const float step = seconds * playback.Speed / playback.Length(); std::isfinite(step))
            playback.Progress += step;
        if (playback.Presence < 1) playback.Presence += seconds / playback.FadeSeconds;
        if (playback.Presence >= 1) covered = i;
    }

    Vec3 travel(0);
    for (const auto& [playing, source, share, from] : moving)
        travel += share * (source->Travel(root, playing->Progress) - from);
    // This comes last because `moving` points into the list until the travel is summed.
    _playbacks.erase(_playbacks.begin(), _playbacks.begin() + covered);
    return travel;
}

Posture PlaybackStack::Sample(Clip::Target target, const Posture& below) const {
    Posture result = below;
    for (const Playback& playback : _playbacks) {
        Posture blend = below;
        float total = 0;
        for (const auto& [clip, weight] : playback.Clips) {
            Posture posture = below;
            clip->Sample(target, static_cast<float>(playback.Progress), posture);
            total += weight;
            // Weights 1, 1 and 2 give shares of 1, 1/2 and 1/2 here, so with linear blending the
            // clips end up at 1/4, 1/4 and 1/2.
            blend = blend.Towards(posture, weight / total);
        }
        result = result.Towards(blend, playback.Presence);
    }
    return result;
}

} // namespace greenhold
