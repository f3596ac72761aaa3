/*
 * Plays tones into a loopback device and measures the samples that it hands back. The fixture
 * connects the device to the engine's Audio, so its tests change volumes, groups and positions and
 * compare the peaks of the two channels. The buffer test has no engine: it opens voices on a
 * device of its own and asks which scores are still held. Both wait for synthesis before they
 * listen.
 */
#include "platform/OpenAlDevice.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

class LoopbackTest : public EngineTest {
protected:
    void SetUp() override {
        auto device = OpenAlDevice::OpenLoopback();
        ASSERT_TRUE(device);
        // Taken before the move below, after which `device` is empty; Audio is handed the
        // ownership and the fixture only looks on.
        _device = device.get();
        Global<Audio>().Connect(std::move(device));
        Spawn("AudioListener: {}");
    }

    Object& Hum(int spatialBlend) {
        return Spawn(
            fmt::format("AudioSource: {{clip: {{tones: [{{pitch: 440, length: 1, fade: 0}}]}}, loop: true, "
                        "playOnEnable: true, group: sounds/mixer/effects, spatialBlend: {}}}",
                        spatialBlend));
    }

    // The peaks of the left and the right channel.
    Vec2 Hear() {
        _device->WaitForSynthesis();
        Step();
        _device->Listen(0.1f); // a change of gain is faded in
        // Only this second tenth of a second is measured; the first is thrown away.
        const std::vector<float> samples = _device->Listen(0.1f);
        Vec2 peaks(0);
        // The samples are interleaved, left at even and right at odd places. The absolute value
        // lets a negative swing count as a peak too.
        for (std::size_t i = 0; i < samples.size(); ++i) peaks[i % 2] = std::max(peaks[i % 2], std::abs(samples[i]));
        return peaks;
    }

private:
    OpenAlDevice* _device = nullptr;
};

TEST_F(LoopbackTest, ASoundIsHeardUntilItsGroupOrEverythingIsMuted) {
    Object& hum = Hum(0);
    const float full = Hear().x;
    EXPECT_GT(full, 0.1f);

    Global<Audio>().SetParameter("Music Volume", Audio::SilentDecibels);
    EXPECT_NEAR(Hear().x, full, 0.01f);
    Global<Audio>().SetParameter("SFX Volume", Audio::SilentDecibels);
    EXPECT_EQ(Hear(), Vec2(0));
    Global<Audio>().SetParameter("SFX Volume", -6);
    // A gain of -6 dB is 10^(-6/20), about 0.501, hence half the peak.
    EXPECT_NEAR(Hear().x, full / 2, 0.01f);
    Global<Audio>().GlobalVolume = 0;
    EXPECT_EQ(Hear(), Vec2(0));

    Global<Audio>().GlobalVolume = 1;
    hum.SetActive(false);
    EXPECT_EQ(Hear(), Vec2(0));
}

TEST_F(LoopbackTest, APositionalSoundComesFromItsSideAndFadesWithDistance) {
    Object& hum = Hum(1);
    const Vec2 here = Hear();
    hum.SetPosition({20, 0, 0});
    const Vec2 aside = Hear();
    EXPECT_LT(aside.y, here.y * 0.7f);
    EXPECT_GT(aside.y, aside.x * 2);
    hum.SetPosition({0, 0, 41});
    EXPECT_EQ(Hear(), Vec2(0));
}

std::shared_ptr<const Score> Tone(float pitch, float seconds) {
    auto score = std::make_shared<Score>();
    score->Add({.Pitch = pitch, .Length = seconds, .Fade = 0}, 0, 1);
    return score;
}

TEST(SoundBufferTest, PastItsBoundTheDeviceLetsGoOfTheLongestSilentAndKeepsWhatSounds) {
    const auto lasting = Tone(110, 2);
    const auto shorts = {Tone(220, 1), Tone(330, 1), Tone(440, 1), Tone(550, 1), Tone(660, 1)};
    // The bytes of one second of 16-bit samples in one channel. The bound below is two and a half
    // such seconds, so the two-second tone and a single short one already exceed it.
    const std::size_t second = SampleRate * sizeof(std::int16_t);
    auto device = OpenAlDevice::OpenLoopback(2 * second + second / 2);
    ASSERT_TRUE(device);
    const auto play = [&](const std::shared_ptr<const Score>& score, bool loop) {
        std::unique_ptr<Voice> voice = device->Open(score);
        device->WaitForSynthesis();
        // A caller that drops the returned voice destroys it at once. The effects below therefore
        // fall silent as soon as they are played, while `music` is kept and sounds on.
        voice->Update({.Loop = loop});
        return voice;
    };

    const std::unique_ptr<Voice> music = play(lasting, true);
    for (const auto& effect : shorts) play(effect, false);
    EXPECT_TRUE(device->Holds(lasting)) << "it sounds still";
    EXPECT_TRUE(device->Holds(*std::prev(shorts.end())));
    EXPECT_FALSE(device->Holds(*shorts.begin()));
    // What sounds may exceed the bound: two seconds of music and the last effect make three, and a
    // quarter of a second is left as slack.
    EXPECT_LE(device->SampleBytes(), 3 * second + second / 4);
    EXPECT_GT(std::ranges::max(device->Listen(0.1f)), 0.1f);

    play(*shorts.begin(), false);
    EXPECT_TRUE(device->Holds(*shorts.begin())) << "made again when played again";
}

} // namespace
} // namespace greenhold
