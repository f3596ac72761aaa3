/*
 * Checks that sounds and vibrations are played, limited, stopped and switched off as they should
 * be, and that the player's switches survive saving. The fixture joins Feedbacks to a real save
 * store and notes each vibration of the haptic motor in Felt, while sounds are judged by the audio
 * sources that are playing. The last test does the same for the music switch through a restart of
 * the whole game.
 */
#include "game/presentation/feedback/Feedbacks.h"

#include "engine/render/Camera.h"
#include "game/core/saves/FileSaveLoad.h"
#include "game/core/utility/SoundPoolItem.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "game/presentation/feedback/FeedbackSaves.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class FeedbacksTest : public EngineTest {
protected:
    FeedbacksTest() {
        Global<HapticMotor>().Played.Subscribe(&Own, [this](HapticPresetType preset) { Felt.push_back(preset); });
        // Lets 0.2 seconds pass, which is longer than the 0.15 that separates two vibrations in
        // the first test.
        Play(0.2f);
    }

    static std::vector<AudioSource*> Playing() {
        auto sources = FindComponents<AudioSource>();
        std::erase_if(sources, [](const AudioSource* source) { return !source->IsPlaying(); });
        return sources;
    }

    // Saves first and reads the keys back in the order music, sound, haptic, so a test sees what
    // was stored and not what is in memory.
    std::vector<bool> Saved() {
        Saves.OnAppSave();
        std::vector<bool> switches;
        for (const char* key : {"music_enabled", "sound_enabled", "haptic_enabled"})
            switches.push_back(SaveLoad.Load<bool>(key, SaveGroup::Default));
        return switches;
    }

    std::vector<HapticPresetType> Felt;
    // Members are built in the order of declaration. Feedback needs Vibrations, and Saves needs
    // both Feedback and SaveLoad, so this order must stay.
    AndroidVibrations Vibrations;
    Feedbacks Feedback{Content::Load<FeedbacksList>("balance/feedback/FeedbacksList"), Vibrations, nullptr};
    FileSaveLoad SaveLoad{nullptr};
    FeedbackSaves Saves{Feedback, SaveLoad};
};

TEST_F(FeedbacksTest, EveryPlayIsHeardButVibrationsKeepTheirDistance) {
    Feedback.Play(FeedbackType::TaskReward);
    Play(0.05f);
    // Comes 0.05 seconds after the first, so it is heard but not felt. The click at 0.15 seconds
    // is far enough away to vibrate again.
    Feedback.Play(FeedbackType::RaidStarted);
    EXPECT_THAT(Playing(), SizeIs(2));
    Play(0.1f);
    Feedback.Play(FeedbackType::Click);
    EXPECT_THAT(Felt, ElementsAre(HapticPresetType::Success, HapticPresetType::Selection));
}

TEST_F(FeedbacksTest, APositionalPlayVibratesOnlyInView) {
    // From 20 up and 20 back, tilted down by 45 degrees, the camera looks straight at the origin.
    // A point 90 to the side is out of view, while {1, 0, 1} is close to the middle.
    Spawn("{Camera: {isMain: true}, at: [0, 20, -20], turn: [45, 0, 0]}");
    Feedback.PlayAtPosition(FeedbackType::TreeFalling, {90, 0, 0});
    EXPECT_THAT(Felt, IsEmpty());
    const AudioSource& source = *Playing().at(0);
    EXPECT_EQ(source.Owner().Position(), Vec3(90, 0, 0));
    EXPECT_EQ(source.SpatialBlend, 1);
    EXPECT_EQ(source.MaxDistance, 40);

    Feedback.PlayAtPosition(FeedbackType::TreeFalling, {1, 0, 1});
    EXPECT_THAT(Felt, SizeIs(1));
}

TEST_F(FeedbacksTest, StopSparesASoundThatAnotherTypeHasTakenOver) {
    Feedback.Play(FeedbackType::Click);
    AudioSource* source = Playing().at(0);
    // Half a second lets the click end, so the next sound gets the same source. Stopping the click
    // must then leave that source to its new user.
    Play(0.5f);
    Feedback.Play(FeedbackType::WheelOfFortuneSpin);
    Feedback.Stop(FeedbackType::Click);
    EXPECT_THAT(Playing(), ElementsAre(source));
    Feedback.Stop(FeedbackType::WheelOfFortuneSpin);
    EXPECT_THAT(Playing(), IsEmpty());
}

TEST_F(FeedbacksTest, SwitchesStartOnAndFollowWhatWasSaved) {
    Saves.Load();
    EXPECT_THAT(Saved(), ElementsAre(true, true, true));

    SaveLoad.Save("music_enabled", false, SaveGroup::Default);
    SaveLoad.Save("haptic_enabled", false, SaveGroup::Default);
    Saves.Load();
    // A second load must change nothing. If loading flipped a switch instead of setting it, this
    // call would turn music and vibration on again.
    Saves.Load();
    Feedback.Play(FeedbackType::Click);
    EXPECT_THAT(Felt, IsEmpty());
    EXPECT_THAT(Saved(), ElementsAre(false, true, false));

    Feedback.SwitchMusic();
    Feedback.SwitchSound();
    Feedback.SwitchHaptic();
    EXPECT_THAT(Saved(), ElementsAre(true, false, true));
}

TEST_F(FeedbacksTest, AHushIsNeverSavedAsThePlayersChoice) {
    Saves.Load();
    Feedback.SwitchHaptic();
    Feedback.BeginHush();
    // Hushes do not add up: two beginnings are undone by the single EndHush below. Vibration stays
    // off afterwards because the player had switched it off before.
    Feedback.BeginHush();
    EXPECT_TRUE(Feedback.IsSoundMuted());
    EXPECT_THAT(Saved(), ElementsAre(true, true, false));

    Feedback.EndHush();
    EXPECT_FALSE(Feedback.IsSoundMuted());
    EXPECT_FALSE(Feedback.IsHapticEnabled());
}

TEST_F(FeedbacksTest, BattleMusicLoopsUntilStoppedOldestFirst) {
    ObjectPool pool;
    AudioFeedbacks sounds(Content::Load<AudioSettings>("balance/feedback/AudioSettings"), pool);
    for (const AudioFeedbackType type : EnumValues<AudioFeedbackType>) EXPECT_TRUE(sounds.TryGetClip(type));
    EXPECT_EQ(sounds.Play(static_cast<AudioFeedbackType>(99)), nullptr);

    const AudioClip* music = sounds.Play(AudioFeedbackType::BattleMusic);
    sounds.Play(AudioFeedbackType::BattleMusic);
    AudioSource* newer = Playing().at(1);
    sounds.Play(AudioFeedbackType::BarrelHit);
    // Waits longer than the music lasts. The two music sources are still playing because they
    // loop, while the barrel's sound has ended.
    Play(music->Length() + 1);
    EXPECT_THAT(Playing(), SizeIs(2));

    sounds.Stop(AudioFeedbackType::BattleMusic);
    EXPECT_THAT(Playing(), ElementsAre(newer));
}

using FeedbacksInGameTest = GameTest;

TEST_F(FeedbacksInGameTest, MusicThatWasSwitchedOffIsStillOffAfterARestart) {
    Enter("Main");
    EXPECT_TRUE(Global<World>().FindObject("Music")->Require<AudioSource>().IsPlaying());
    Get<Feedbacks>().SwitchMusic();

    // Nothing is saved by hand here, so the switch has to reach the save on its own before the
    // game starts again.
    Play("restart\n until scene Main");
    EXPECT_TRUE(Get<Feedbacks>().IsMusicMuted());
    EXPECT_FALSE(Get<Feedbacks>().IsSoundMuted());
}

} // namespace
} // namespace greenhold
