#pragma once

#include <deque>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Ref.h"
#include "game/battle/combat/Weapons.h"

namespace greenhold::battle {

enum class HeroShootingAudioState { Silent, Loop, Finishing };
DESCRIBE_ENUM(HeroShootingAudioState, Silent, Loop, Finishing)

// What the shooting sounds need of a unit that fires: a hero of the squad implements it.
class IShootingVoice {
public:
    // A named hero of the campaign, not a default unit.
    virtual bool IsNamedHero() const = 0;
    virtual bool IsUpgradeComplete() const = 0;
    virtual const ShootingAudioClipInfo& ShotSound() const = 0;
    virtual AudioSource* ShotSource() const = 0;

    HeroShootingAudioState AudioState = HeroShootingAudioState::Silent;

protected:
    ~IShootingVoice() = default;
};

// Keeps a squad of up to 14 guns from becoming a wall of noise: only a few voices are heard, their single shots at
// least 0.1 s apart, and automatic guns loop while they fire. Owned by the squad.
class ShootingAudioHandler {
public:
    static constexpr int VoiceCount = 3;
    static constexpr float SoundDelay = 0.1f;

    void SetCurrentLevel(int locationIndex, int levelIndex);
    // Chooses the voices among the squad's units, in their order.
    void Refresh(const std::vector<IShootingVoice*>& units);
    void TryAddToQueue(IShootingVoice& unit);
    // Plays one queued shot, once the last is far enough behind; called every physics step.
    void TryPlaySound();
    void TryPlayLoopSound(IShootingVoice& unit);
    void TryDeactivateLoopSound(IShootingVoice& unit);
    void TryDeactivateLoopSounds();

    bool IsVoice(const IShootingVoice& unit) const;
    int QueueLength() const { return static_cast<int>(_playQueue.size()); }
    // In the first levels any unit may be heard, so that a squad of default units is not silent.
    bool CanAddDefaultSoldier() const { return _locationIndex <= 0 && _currentLevelIndex < 5; }

private:
    std::vector<Ref<IShootingVoice>> _heroes;
    std::deque<Ref<IShootingVoice>> _playQueue;
    float _lastShotTime = -Infinity;
    int _locationIndex = 0;
    int _currentLevelIndex = 0;
};

} // namespace greenhold::battle
