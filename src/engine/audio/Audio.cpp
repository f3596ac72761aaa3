/*
 * Keeps a list of sounds being played and works out how each is heard. `Start` adds a playback,
 * and at the end of each frame `Advance` sends its voice a new mix and counts down what is left of
 * the clip. Time is counted here and not asked of the device, so sounds also run their course
 * without one.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/base/Frame.h"
#include "engine/base/Time.h"
#include "engine/scene/Object.h"

namespace greenhold {
namespace {

// A sound this far to one side of the listener is heard as far to that side as any.
constexpr float FullPanDistance = 15;

} // namespace

Audio::Audio() {
    Frame::On(Phase::EndOfFrame).Subscribe(this, &Audio::Advance);
}

void Audio::Connect(std::unique_ptr<AudioDevice> device) {
    // The voices go before the device that opened them. Their playbacks stay and run on unheard.
    for (Playback& playback : _playbacks) playback.Voice.reset();
    _device = std::move(device);
}

// A parameter that was not set counts as 0 decibels, which leaves the gain as it is.
float Audio::Parameter(const std::string& name) const {
    const float* decibels = _parameters.Find(name);
    return decibels ? *decibels : 0;
}

void Audio::Start(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot) {
    // A source has at most one playback that is not a one-shot, and starting another ends it even
    // if there is no clip to follow.
    if (!oneShot)
        std::erase_if(_playbacks, [&](const Playback& old) { return old.Source == &source && !old.IsOneShot; });
    if (!clip || !source.IsActiveAndEnabled()) return;

    Playback playback{.Source = &source,
                      .IsOneShot = oneShot,
                      .Volume = volume,
                      .Pitch = 1 + _chance.Range(-1.f, 1.f) * clip->PitchVariation(),
                      .SecondsLeft = clip->Length(),
                      .HeardUntil = Time::PreciseUnscaledNow(),
                      .Voice = _device ? _device->Open(clip->Composed()) : nullptr};
    // Gives the voice its mix now, since the next `Advance` comes only at the end of a frame.
    if (playback.Voice) playback.Voice->Update(MixOf(playback));
    _playbacks.push_back(std::move(playback));
}

void Audio::Stop(const AudioSource& source) {
    std::erase_if(_playbacks, [&](const Playback& playback) { return playback.Source == &source; });
}

bool Audio::IsPlaying(const AudioSource& source) const {
    return std::ranges::find(_playbacks, &source, &Playback::Source) != _playbacks.end();
}

void Audio::Advance() {
    const double now = Time::PreciseUnscaledNow();
    for (Playback& playback : _playbacks) {
        const VoiceMix mix = MixOf(playback);
        // What is left is measured in the clip's own seconds: half a second at pitch 2 uses up
        // one. A loop uses up nothing, so it lasts until it is stopped or replaced.
        if (!mix.Loop) playback.SecondsLeft -= (now - playback.HeardUntil) * mix.Pitch;
        playback.HeardUntil = now;
        if (playback.Voice) playback.Voice->Update(mix);
    }
    std::erase_if(_playbacks, [](const Playback& playback) { return playback.SecondsLeft <= 0; });
}

VoiceMix Audio::MixOf(const Playback& playback) const {
    const AudioSource& source = *playback.Source;
    VoiceMix mix{.Gain = Clamp01(source.Volume * playback.Volume) * Clamp01(GlobalVolume),
                 .Pitch = std::max(source.Pitch * playback.Pitch, 0.f),
                 .Loop = source.Loop && !playback.IsOneShot};
    if (source.Group) mix.Gain *= GainOf(*source.Group);

    if (source.SpatialBlend > 0 && !_listeners.empty()) {
        const Object& ears = _listeners.back()->Owner();
        const Vec3 offset = source.Owner().Position() - ears.Position();
        // Held to half the maximum, so that the fade keeps some width: with 10 and 12 it starts at
        // 6. At distance 9 the nearness is then 0.5, and a full blend gives a quarter of the gain.
        const float nearest = std::min(source.MinDistance, source.MaxDistance / 2);
        const float nearness = InverseLerp(source.MaxDistance, nearest, glm::length(offset));
        mix.Gain *= Lerp(1.f, nearness * nearness, source.SpatialBlend);
        mix.Pan = Clamp(glm::dot(offset, ears.Right()) / FullPanDistance, -1.f, 1.f) * source.SpatialBlend;
    }
    return mix;
}

float Audio::GainOf(const MixerGroup& group) const {
    const float decibels = Parameter(group.Parameter);
    // -20 decibels give a tenth of the group's volume. The power alone would never come down to 0,
    // hence the cut.
    return decibels <= SilentDecibels ? 0 : group.Volume * std::pow(10.f, decibels / 20);
}

} // namespace greenhold
