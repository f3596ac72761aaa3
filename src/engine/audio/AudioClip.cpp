/*
 * Turns written tracks and loose tones into a Score, which lists tones and when they strike. Parse
 * reads a track's words into notes, AddTrack gives each note its instrument's tones and a time in
 * seconds, and Composed gathers it all once and keeps the result. Composed checks nothing itself:
 * the Validate methods refuse values it cannot work with, such as a tempo of 0.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <sstream>

#include "engine/base/Error.h"

namespace greenhold {
namespace {

constexpr float ConcertA = 440;
constexpr float SoftHit = 0.5f;

struct Note {
    int Step = 0;
    int Steps = 1;
    float Pitch = ConcertA;
    float Volume = 1;
};

struct Pattern {
    std::vector<Note> Notes;
    int Steps = 0;
};

float PitchOf(const std::string& name) {
    // A letter's index here is its distance from C in semitones, with spaces for the black keys.
    // A4 comes to 0 and so 440 Hz; C#4 comes to 0 + 1 - 9 = -8, about 277 Hz.
    constexpr std::string_view Scale = "C D EF G A B";
    const std::size_t letter = name.empty() ? Scale.npos : Scale.find(name.front());
    const bool altered = name.size() == 3 && (name[1] == '#' || name[1] == 'b');
    if (letter == Scale.npos || (name.size() != 2 && !altered) || name.back() < '0' || name.back() > '8')
        throw Error("'{}' is no note", name);

    const int accidental = altered ? (name[1] == '#' ? 1 : -1) : 0;
    const int aboveConcertA = (name.back() - '4') * 12 + static_cast<int>(letter) + accidental - 9;
    return ConcertA * std::exp2(static_cast<float>(aboveConcertA) / 12);
}

Pattern Parse(const std::string& text) {
    Pattern pattern;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        if (word == "|") continue;
        const int step = pattern.Steps++;
        if (word == "-") {
            // Only notes that end exactly here grow, a whole chord together; after a rest a hold
            // lengthens nothing. "C4 - ." gives a note of 2 steps in a pattern of 3.
            for (Note& note : pattern.Notes)
                if (note.Step + note.Steps == step) ++note.Steps;
        } else if (word == "x" || word == "o") {
            pattern.Notes.push_back({.Step = step, .Volume = word == "x" ? 1 : SoftHit});
        } else if (word != ".") {
            std::istringstream chord(word);
            for (std::string name; std::getline(chord, name, '+');)
                pattern.Notes.push_back({.Step = step, .Pitch = PitchOf(name)});
        }
    }
    return pattern;
}

void AddTrack(Score& score, const NoteTrack& track, float beat) {
    const Pattern pattern = Parse(track.Notes);
    const float step = track.Step * beat;
    for (int round = 0; round < track.Repeat; ++round) {
        for (const Note& note : pattern.Notes) {
            // Rests at the end count towards a round. At tempo 120, with Step 0.5, At 0 and 8
            // steps, step 2 of the second round falls at (8 + 2) * 0.25 = 2.5 s.
            const float time = track.At * beat + static_cast<float>(round * pattern.Steps + note.Step) * step;
            // Taken by value, because the zeros are filled in for this note alone.
            for (Tone tone : track.Instrument->Tones) {
                if (tone.Pitch == 0) tone.Pitch = note.Pitch * tone.Ratio;
                if (tone.Length == 0) tone.Length = static_cast<float>(note.Steps) * step;
                score.Add(tone, time, track.Volume * note.Volume);
            }
        }
    }
}

} // namespace

REGISTER(Instrument);
REGISTER(AudioClip);
REGISTER(MixerGroup);
REGISTER_FOLDER(AudioClip, "sounds");
REGISTER_FOLDER(Instrument, "sounds/instruments");
REGISTER_FOLDER(MixerGroup, "sounds/mixer");

void NoteTrack::Validate() const {
    if (!Instrument) throw Error("a track needs an instrument");
    if (Step <= 0 || At < 0) throw Error("a track's step must be above 0, and its start not below");
    // Parsing also throws on a misspelt note, and a track of nothing but rests is refused.
    if (Parse(Notes).Notes.empty()) throw Error("a track needs notes");
}

const std::shared_ptr<const Score>& AudioClip::Composed() const {
    // Kept from the first call on, so a later change to the fields would not reach the score.
    if (_score) return _score;
    const float beat = 60 / _tempo;
    Score score{.Reverb = _reverb, .Loudness = _loudness, .LoopLength = _loop * beat};
    for (const Tone& tone : _tones) score.Add(tone, 0, 1);
    for (const NoteTrack& track : _tracks) AddTrack(score, track, beat);
    return _score = std::make_shared<const Score>(std::move(score));
}

void AudioClip::Validate() const {
    if (_tones.empty() && _tracks.empty()) throw Error("a sound needs tones or tracks");
    if (_tempo <= 0) throw Error("the tempo must be above 0");
    if (_vary < 0 || _vary > 0.5f) throw Error("vary must lie between 0 and 0.5");
    // No note fills in a zero here, as AddTrack does for instruments; noise does without a pitch.
    for (const Tone& tone : _tones)
        if (tone.Length == 0 || (tone.Pitch == 0 && tone.Wave != Wave::Noise))
            throw Error("a tone outside an instrument needs a length and a pitch");
}

} // namespace greenhold
