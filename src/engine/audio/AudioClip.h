#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/audio/Synthesizer.h"

namespace greenhold {

// The tones that sound for each note of a track.
struct Instrument : Asset {
    std::vector<Tone> Tones;

    DESCRIBE(Instrument, (Asset), Tones);
};

// A line of notes for one instrument. Times are in beats.
struct NoteTrack {
    const greenhold::Instrument* Instrument = nullptr;
    // One word a step: "C#4", a chord "C4+E4", "x" and "o" for a hard and a soft hit, "-" holds and "." rests.
    // "|" only helps the eye.
    std::string Notes;
    float Step = 1;
    float At = 0;
    int Repeat = 1;
    float Volume = 1;

    void Validate() const;

    DESCRIBE(NoteTrack, (), Instrument, Notes, Step, At, Repeat, Volume);
};

// The recipe of a sound effect or a piece of music. Only a sound device ever turns it into samples.
class AudioClip : public Asset {
public:
    float Length() const { return Composed()->Length(); }
    // Each play is higher or lower by up to this fraction.
    float PitchVariation() const { return _vary; }
    const std::shared_ptr<const Score>& Composed() const;
    void Validate() const;

private:
    std::vector<Tone> _tones;
    std::vector<NoteTrack> _tracks;
    float _tempo = 60; // so that a beat is a second, unless it is music
    float _loop = 0;   // beats
    float _reverb = 0;
    float _loudness = 0.85f;
    float _vary = 0;
    mutable std::shared_ptr<const Score> _score;

    DESCRIBE(AudioClip, (Asset), _tones, _tracks, _tempo, _loop, _reverb, _loudness, _vary);
};

// Sounds that are turned up and down together, by the mixer parameter of that name.
struct MixerGroup : Asset {
    std::string Parameter;
    float Volume = 1;

    DESCRIBE(MixerGroup, (Asset), Parameter, Volume);
};

} // namespace greenhold
