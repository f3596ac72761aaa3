/*
 * Carries the three switches between the save and the running game, each being on when nothing was
 * saved.
 */
#include "game/presentation/feedback/FeedbackSaves.h"

#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold {
namespace {

constexpr std::string_view MusicKey = "music_enabled";
constexpr std::string_view SoundKey = "sound_enabled";
constexpr std::string_view HapticKey = "haptic_enabled";

} // namespace

LoadingResultType FeedbackSaves::Load() {
    // The save holds "enabled" and the getter tells "muted", so equal values mean that they
    // disagree: saved true and muted true calls for a switch.
    if (_saveLoad.Load(MusicKey, true, SaveGroup::Default) == _feedbacks.IsMusicMuted()) _feedbacks.SwitchMusic();
    if (_saveLoad.Load(SoundKey, true, SaveGroup::Default) == _feedbacks.IsSoundMuted()) _feedbacks.SwitchSound();
    VibrationsController::SetEnabled(_saveLoad.Load(HapticKey, true, SaveGroup::Default));
    return LoadingResultType::OK;
}

void FeedbackSaves::OnAppSave() {
    // Asked for instead of the live state, which a hush may have silenced.
    const Feedbacks::Switches choice = _feedbacks.PlayersChoice();
    _saveLoad.Save(MusicKey, choice.Music, SaveGroup::Default);
    _saveLoad.Save(SoundKey, choice.Sound, SaveGroup::Default);
    _saveLoad.Save(HapticKey, choice.Haptic, SaveGroup::Default);
}

} // namespace greenhold
