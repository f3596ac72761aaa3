/*
 * Checks sound by synthesising recipes into 16-bit samples and measuring them, and by running an
 * AudioSource through frames. Recipe registers a text under a fresh path and loads it as a clip;
 * Synthesize turns the composed clip into samples, whose pitch, length, peak and ends are then
 * examined. For the mix, Heard scales those samples as the group and the speakers would and passes
 * them to MeasureLoudness. The game's own sounds are loaded by folder, so a new one is held to the
 * same limits.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/Loudness.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

class AudioTest : public EngineTest {
protected:
    const AudioClip& Recipe(const std::string& yaml) {
        // The counter gives every recipe of one test its own path, so that a later text doesn't
        // stand under the name of an earlier one.
        const std::string path = fmt::format("sounds/test-{}", ++_recipes);
        Global<Content>().AddText(path, yaml);
        return Content::Load<AudioClip>(path);
    }

private:
    int _recipes = 0;
};

TEST_F(AudioTest, NotesSoundAtTheirPitchForTheirSteps) {
    // At tempo 120 a step lasts half a second and the bar line takes no time. Six steps make 3 s,
    // played twice: a second of A4, a second of rest, a second of Bb3, and again.
    const AudioClip& clip =
        Recipe("{tempo: 120, tracks: [{instrument: {tones: [{fade: 0}]}, notes: 'A4 - | . . Bb3 -', repeat: 2}]}");
    EXPECT_FLOAT_EQ(clip.Length(), 6);

    const std::vector<int16_t> samples = Synthesize(*clip.Composed());
    const double pitches[] = {440, 0, 233, 440, 0, 233};
    for (int second = 0; second < 6; ++second) {
        int waves = 0;
        // Each wave falls through zero once, so the falls within one second are its frequency.
        // Starting one sample late keeps the pair being compared inside that second.
        for (int i = second * SampleRate + 1; i < (second + 1) * SampleRate; ++i)
            waves += samples[i - 1] > 0 && samples[i] <= 0;
        EXPECT_NEAR(waves, pitches[second], 1) << "second " << second;
    }
}

TEST_F(AudioTest, BrokenRecipesAreRefused) {
    for (const char* yaml : {"reverb: 1", "tones: [{pitch: 440}]", "tones: [{pitch: 440, length: 1, slide: 0}]",
                             "tracks: [{notes: C4}]", "tracks: [{instrument: sounds/instruments/bell, notes: C4 H4}]"})
        EXPECT_THROW(Recipe(yaml), DataError) << yaml;
}

TEST_F(AudioTest, EverySoundOfTheGameIsAudibleUnclippedAndEndsWithoutAClick) {
    for (const Asset* asset : Content::LoadFolder<Asset>("sounds")) {
        // The folder holds other kinds of assets too, and the cast passes over them.
        const auto* clip = dynamic_cast<const AudioClip*>(asset);
        if (!clip) continue;
        SCOPED_TRACE(clip->Path());
        const std::vector<int16_t> samples = Synthesize(*clip->Composed());
        EXPECT_NEAR(static_cast<double>(samples.size()) / SampleRate, clip->Length(), 0.001);
        const auto [lowest, highest] = std::ranges::minmax(samples);
        // Negating the lowest sample happens in int, so even -32768 has a positive counterpart.
        EXPECT_THAT(std::max<int>(-lowest, highest), testing::AllOf(testing::Gt(3000), testing::Lt(30000)));
        // A loop runs from its last sample straight into its first, so those two must nearly meet;
        // any other sound must have died down to near 0.
        EXPECT_NEAR(samples.back(), clip->Composed()->LoopLength > 0 ? samples.front() : 0, 600);
    }
}

// A clip as it reaches the two speakers through its group: mono, in the middle, twice over when it loops.
LoudnessFigures Heard(const AudioClip& clip, const MixerGroup& group) {
    const std::vector<int16_t> samples = Synthesize(*clip.Composed());
    std::vector<float> stereo;
    for (int pass = clip.Composed()->LoopLength > 0 ? 2 : 1; pass > 0; --pass)
        for (const int16_t sample : samples) {
            // Dividing by 32768 brings a sample to the range from -1 to 1. Half the root of two,
            // about 0.707, is each speaker's share of a centred sound, so that both together carry
            // its full power. A sample of 16384 at volume 1 becomes about 0.354.
            const float heard = static_cast<float>(sample) / 32768.f * group.Volume * std::numbers::sqrt2_v<float> / 2;
            stereo.insert(stereo.end(), {heard, heard});
        }
    return MeasureLoudness(stereo, 2, SampleRate);
}

// The mix is mastered at its source: each piece of music sits near -18 LUFS, as phone games play, and the sounds of
// the interface stand at least 3 LU over it at their loudest moment.
TEST_F(AudioTest, TheMusicSitsAtItsLevelAndTheInterfacesSoundsStandOverIt) {
    const auto& music = Content::Load<MixerGroup>("sounds/mixer/music");
    const auto& effects = Content::Load<MixerGroup>("sounds/mixer/effects");
    for (const AudioClip* clip : Content::LoadFolder<AudioClip>("sounds/music"))
        EXPECT_NEAR(Heard(*clip, music).Integrated, -18, 1) << clip->Path();
    // The momentary measure looks through a window of 0.4 s, which a shorter sound can't fill, so
    // those are left out.
    for (const AudioClip* clip : Content::LoadFolder<AudioClip>("sounds/ui"))
        if (clip->Length() >= 0.4f) EXPECT_GE(Heard(*clip, effects).MomentaryMax, -15) << clip->Path();
}

TEST_F(AudioTest, ASourceKeepsTimeWithoutADevice) {
    auto& source = Spawn("AudioSource: {}").Require<AudioSource>();
    source.Clip = &Recipe("tones: [{pitch: 440, length: 1}]");
    // At double pitch the clip of 1 s is over in 0.5 s: still playing at 0.45, finished at 0.55.
    source.Pitch = 2;
    source.Play();
    Play(0.45f);
    EXPECT_TRUE(source.IsPlaying());
    Play(0.1f);
    EXPECT_FALSE(source.IsPlaying());

    source.Loop = true;
    source.Play();
    Play(2);
    EXPECT_TRUE(source.IsPlaying());
    // Even a looping source stops when its object is made inactive.
    source.Owner().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
}

} // namespace
} // namespace greenhold
