/*
 * Describes a playable sound as data that AnyOf chooses from and PlayOn applies to a source.
 */
#pragma once

#include <vector>

#include "engine/audio/AudioSource.h"

namespace greenhold {

// A clip and how to play it.
struct AudioClipInfo {
    static const AudioClipInfo& AnyOf(const std::vector<AudioClipInfo>& infos);

    void PlayOn(AudioSource& source) const;
    void Validate() const;

    const AudioClip* Clip = nullptr;
    bool Loop = false;
    float Volume = 1;
    // The type is qualified because the member takes its name.
    const greenhold::MixerGroup* MixerGroup = nullptr;

    DESCRIBE(AudioClipInfo, (), Clip, Loop, Volume, MixerGroup);
};

} // namespace greenhold
