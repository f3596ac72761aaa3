/*
 * Picks one of several sounds at random and plays it by copying its settings onto an audio source.
 */
#include "game/presentation/feedback/AudioClipInfo.h"

#include "engine/audio/Audio.h"

namespace greenhold {

const AudioClipInfo& AudioClipInfo::AnyOf(const std::vector<AudioClipInfo>& infos) {
    return infos.at(Global<Audio>().Chance().Range(0, static_cast<int>(infos.size())));
}

void AudioClipInfo::PlayOn(AudioSource& source) const {
    // A reused source keeps its last settings, so all four are written before Play.
    source.Group = MixerGroup;
    source.Clip = Clip;
    source.Volume = Volume;
    source.Loop = Loop;
    source.Play();
}

void AudioClipInfo::Validate() const {
    if (!Clip || !MixerGroup) throw Error("a sound needs a clip and a mixerGroup");
}

} // namespace greenhold
