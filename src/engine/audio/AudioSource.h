#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace greenhold {

// Plays clips from its object, and falls silent when it is disabled. Its fields may change while it plays.
// It plays in real time and keeps that time without a sound device too.
class AudioSource : public Component {
public:
    // Starts Clip from its beginning, in place of an earlier Play.
    void Play();
    // Plays over whatever else is playing, and never loops.
    void PlayOneShot(const AudioClip* clip, float volume = 1);
    void Stop();
    bool IsPlaying() const;
    void CheckContent() const override;

    const AudioClip* Clip = nullptr;
    const MixerGroup* Group = nullptr;
    float Volume = 1;
    float Pitch = 1;
    bool Loop = false;
    bool PlayOnEnable = false;
    // At 0 it sounds the same everywhere; at 1 it fades out between MinDistance and MaxDistance from the listener.
    float SpatialBlend = 0;
    float MinDistance = 3;
    float MaxDistance = 40;

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }

    DESCRIBE(AudioSource, (Component), Clip, Group, Volume, Pitch, Loop, PlayOnEnable, SpatialBlend, MinDistance,
             MaxDistance);
};

// The player's ears. Of several, the one enabled last hears.
class AudioListener : public Component {
public:
    // Null when there is none; positional sounds are then heard as flat ones.
    static AudioListener* Current();

private:
    void OnEnable() override;
    void OnDisable() override;

    DESCRIBE(AudioListener, (Component));
};

} // namespace greenhold
