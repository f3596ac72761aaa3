/*
 * Hands a source's playing and stopping to the one shared Audio, passing itself along to mark
 * which playbacks are its own. Listeners enter and leave Audio's list as they are enabled and
 * disabled.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"

namespace greenhold {

REGISTER(AudioSource);
REGISTER(AudioListener);

void AudioSource::Play() {
    Global<Audio>().Start(*this, Clip, 1, false);
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volume) {
    Global<Audio>().Start(*this, clip, volume, true);
}

void AudioSource::Stop() {
    Global<Audio>().Stop(*this);
}

bool AudioSource::IsPlaying() const {
    return Global<Audio>().IsPlaying(*this);
}

void AudioSource::CheckContent() const {
    if (!Group) throw Error("an AudioSource needs a group, or the player could not switch it off");
}

void AudioSource::OnEnable() {
    if (PlayOnEnable) Play();
}

AudioListener* AudioListener::Current() {
    const auto& listeners = Global<Audio>()._listeners;
    return listeners.empty() ? nullptr : listeners.back();
}

void AudioListener::OnEnable() {
    Global<Audio>()._listeners.push_back(this);
}

void AudioListener::OnDisable() {
    // Removes it from any place in the list and keeps the order, so when the current listener
    // goes, the one enabled before it hears again.
    std::erase(Global<Audio>()._listeners, this);
}

} // namespace greenhold
