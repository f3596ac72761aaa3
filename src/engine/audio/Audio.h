#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Global.h"
#include "engine/base/OrderedMap.h"
#include "engine/base/Random.h"

namespace greenhold {

class AudioListener;
class AudioSource;

// The mixer, and every sound that is playing. Behind `Global<Audio>()`; silent until it is given a device.
class Audio : public Scope {
public:
    static constexpr float SilentDecibels = -80;

    Audio();

    void Connect(std::unique_ptr<AudioDevice> device);

    // In decibels, for the mixer groups that name the parameter; 0 until it is set.
    float Parameter(const std::string& name) const;
    void SetParameter(const std::string& name, float decibels) { _parameters[name] = decibels; }

    // For choices that only change what is heard.
    RandomStream& Chance() { return _chance; }

    float GlobalVolume = 1;

private:
    friend class AudioListener;
    friend class AudioSource;

    struct Playback {
        const AudioSource* Source = nullptr; // it stops its playbacks before it goes
        bool IsOneShot = false;
        float Volume = 1;
        float Pitch = 1;
        double SecondsLeft = 0;
        double HeardUntil = 0;
        std::unique_ptr<greenhold::Voice> Voice;
    };

    void Start(const AudioSource& source, const AudioClip* clip, float volume, bool oneShot);
    void Stop(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    void Advance();
    VoiceMix MixOf(const Playback& playback) const;
    float GainOf(const MixerGroup& group) const;

    std::unique_ptr<AudioDevice> _device;
    std::vector<Playback> _playbacks;
    std::vector<AudioListener*> _listeners;
    OrderedMap<std::string, float> _parameters;
    RandomStream _chance;
};

} // namespace greenhold
