#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/base/CallbackPool.h"
#include "engine/base/OrderedMap.h"
#include "engine/scene/Template.h"
#include "game/presentation/feedback/AudioClipInfo.h"
#include "game/presentation/feedback/FeedbackType.h"
#include "game/presentation/feedback/Vibrations.h"

namespace greenhold {

class AudioListener;
class SoundPoolItem;

// What the player hears and feels of one kind of event. One of its clips is picked at random.
struct Feedback {
    HapticPresetType VibrationPresetType = HapticPresetType::None;
    // Played at a position, it is heard up to twice this far away.
    float Radius = 20;
    std::vector<AudioClipInfo> AudioInfos;

    DESCRIBE(Feedback, (), VibrationPresetType, Radius, AudioInfos);
};

struct FeedbacksList : Asset {
    void CheckContent() const override;

    const MixerGroup* SoundMixerGroup = nullptr;
    const MixerGroup* MusicMixerGroup = nullptr;
    TemplateOf<greenhold::SoundPoolItem> SoundPoolItem;
    OrderedMap<FeedbackType, Feedback> List;

    DESCRIBE(FeedbacksList, (Asset), SoundMixerGroup, MusicMixerGroup, SoundPoolItem, List);
};

// Turns game events into sounds and vibrations, and works the player's switches for music, sound and haptics.
// Owned by a scene's context; the switches themselves last the whole run.
class Feedbacks : public Service {
public:
    static constexpr const char* SoundVolumeKey = "SFX Volume";
    static constexpr const char* MusicVolumeKey = "Music Volume";

    struct Switches {
        bool Music = true;
        bool Sound = true;
        bool Haptic = true;
    };

    // Its sounds are heard from the scene's listener, if it has one.
    Feedbacks(const FeedbacksList& settings, VibrationsController& vibrations, AudioListener* listener);
    ~Feedbacks() override;

    // Both throw for a type that is not in the list.
    void Play(FeedbackType type);
    // Vibrates only when the position is in view.
    void PlayAtPosition(FeedbackType type, Vec3 position);
    void Stop(FeedbackType type);

    bool IsMusicMuted() const;
    bool IsSoundMuted() const;
    bool IsHapticEnabled() const { return VibrationsController::IsEnabled(); }
    void SwitchMusic();
    void SwitchSound();
    void SwitchHaptic() { _vibrations.SwitchHaptic(); }

    // Turns sound and haptics off for a while, as the shop does, without that becoming the player's choice.
    void BeginHush();
    void EndHush();
    Switches PlayersChoice() const;

private:
    using Sound = Ref<SoundPoolItem>;

    void Park(const Sound& sound);
    void Vibrate(HapticPresetType preset);
    void PlayAudio(FeedbackType type, const Feedback& feedback, std::optional<Vec3> position);

    const FeedbacksList& _settings;
    VibrationsController& _vibrations;
    Ref<Object> _container;
    CallbackPool<Sound> _soundPool;
    std::vector<std::pair<FeedbackType, Sound>> _activeSounds;
    // A vibration rests the motor for a moment, and those asked for meanwhile are dropped.
    bool _isVibrationResting = false;
    Scope _vibrationRest{this};
    std::optional<Switches> _beforeHush;
};

} // namespace greenhold
