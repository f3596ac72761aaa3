/*
 * Decides which of the squad's guns are heard and spaces out their shots. Refresh picks the
 * voices; TryAddToQueue and the loop methods ignore a unit that is not among them. Single shots
 * wait in one shared queue, from which TryPlaySound takes at most one per SoundDelay, while a
 * looping gun bypasses the queue and is switched through its own AudioState. SetCurrentLevel has
 * to come before Refresh, since the level decides whether default units may fill free places.
 */
#include "game/battle/combat/ShootingAudio.h"

#include "engine/base/Time.h"

namespace greenhold::battle {

namespace {

void PlayOn(AudioSource& source, const AudioClip* clip, bool loop, float volume) {
    source.Clip = clip;
    source.Loop = loop;
    source.Volume = volume;
    source.Play();
}

} // namespace

void ShootingAudioHandler::SetCurrentLevel(int locationIndex, int levelIndex) {
    _locationIndex = locationIndex;
    _currentLevelIndex = levelIndex;
}

bool ShootingAudioHandler::IsVoice(const IShootingVoice& unit) const {
    return std::ranges::any_of(_heroes, [&](const Ref<IShootingVoice>& voice) { return voice.Get() == &unit; });
}

void ShootingAudioHandler::Refresh(const std::vector<IShootingVoice*>& units) {
    // Remembered before the list is cleared, since a loop runs until it is stopped and its unit
    // may lose its place below.
    std::vector<Ref<IShootingVoice>> looping;
    for (const Ref<IShootingVoice>& voice : _heroes)
        if (voice && voice->ShotSound().Loop) looping.push_back(voice);
    _heroes.clear();
    // A unit can qualify in more than one pass, but takes only one place.
    const auto add = [&](IShootingVoice* unit) {
        if (!IsVoice(*unit)) _heroes.emplace_back(unit);
    };
    // These are taken whatever the count; VoiceCount limits the later passes, so two upgraded
    // units leave one place.
    for (IShootingVoice* unit : units)
        if (unit && unit->IsUpgradeComplete()) add(unit);
    for (IShootingVoice* unit : units)
        if (unit && unit->IsNamedHero() && std::ssize(_heroes) < VoiceCount) add(unit);
    if (CanAddDefaultSoldier())
        for (IShootingVoice* unit : units)
            if (unit && std::ssize(_heroes) < VoiceCount) add(unit);
    for (const Ref<IShootingVoice>& voice : looping) {
        if (!voice || IsVoice(*voice)) continue;
        if (AudioSource* source = voice->ShotSource()) source->Stop();
        // Leaving Loop lets TryPlayLoopSound start this gun again if it is chosen later.
        voice->AudioState = HeroShootingAudioState::Finishing;
    }
    // A unit that is no longer heard leaves the queue too.
    std::erase_if(_playQueue, [&](const Ref<IShootingVoice>& unit) { return !unit || !IsVoice(*unit); });
}

void ShootingAudioHandler::TryAddToQueue(IShootingVoice& unit) {
    if (IsVoice(unit) && !unit.ShotSound().Loop) _playQueue.emplace_back(&unit);
}

void ShootingAudioHandler::TryPlaySound() {
    // A unit that died or left since it fired is skipped.
    while (!_playQueue.empty() && !_playQueue.front()) _playQueue.pop_front();
    if (_playQueue.empty() || Time::Now() - _lastShotTime < SoundDelay) return;
    IShootingVoice& unit = *_playQueue.front();
    _playQueue.pop_front();
    // Set before the source is checked, so a unit without a usable one spends its turn instead of
    // holding up the queue.
    _lastShotTime = Time::Now();
    AudioSource* source = unit.ShotSource();
    if (!source || !source->IsActiveAndEnabled()) return;
    const ShootingAudioClipInfo& sound = unit.ShotSound();
    source->Volume = sound.Volume;
    source->PlayOneShot(sound.Clip, 1);
}

void ShootingAudioHandler::TryPlayLoopSound(IShootingVoice& unit) {
    const ShootingAudioClipInfo& sound = unit.ShotSound();
    if (!IsVoice(unit) || !sound.Loop || unit.AudioState == HeroShootingAudioState::Loop) return;
    // Further calls while the gun fires now return early and do not restart the clip.
    unit.AudioState = HeroShootingAudioState::Loop;
    if (AudioSource* source = unit.ShotSource()) PlayOn(*source, sound.Clip, true, sound.Volume);
}

void ShootingAudioHandler::TryDeactivateLoopSound(IShootingVoice& unit) {
    const ShootingAudioClipInfo& sound = unit.ShotSound();
    if (!IsVoice(unit) || !sound.Loop || unit.AudioState != HeroShootingAudioState::Loop) return;
    unit.AudioState = HeroShootingAudioState::Finishing;
    if (AudioSource* source = unit.ShotSource()) PlayOn(*source, sound.FinishClip, false, sound.Volume);
}

void ShootingAudioHandler::TryDeactivateLoopSounds() {
    for (const Ref<IShootingVoice>& voice : std::vector(_heroes))
        if (voice) TryDeactivateLoopSound(*voice);
}

} // namespace greenhold::battle
