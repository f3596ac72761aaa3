/*
 * Answers battle events with sounds and other feedback. Most listeners subscribe in Initialize and
 * play at once when an event arrives. Enemy deaths, which can come in crowds, go through a
 * regulator instead: the event only queues a request, and Tick lets the queue start at most one
 * sound at a time, within a limit on active sounds and a delay between them.
 */
#include "game/battle/run/BattleFeedbacks.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Time.h"
#include "engine/di/Context.h"
#include "game/battle/BattleEvents.h"
#include "game/battle/enemies/Enemy.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/ResultStates.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/progression/LevelsRewards.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "game/presentation/feedback/Feedbacks.h"

namespace greenhold::battle {

// Entries are keyed by the time at which their sound ends. One call drops at most the first of
// them, so several that end together free their places over several ticks.
void SoundsRegulator::HandlePlaying(float now) {
    if (!_playing.empty() && _playing.begin()->first < now) _playing.erase(_playing.begin());
}

void SoundsRegulator::TryPlay(float now) {
    // Starts nothing while all places are taken or until more than the delay has passed since the
    // last start.
    if (_toPlay.empty() || std::ssize(_playing) >= _maxActiveSounds || !(now > _lastPlayTime + _playDelay)) return;
    const auto [type, requested] = _toPlay.front();
    _toPlay.pop_front();
    // A request that waited too long is dropped, as its sound would no longer fit the moment: with
    // a lifetime of 0.5, one made at 10 is dropped from 10.5 on. This leaves the last play time
    // alone, so the next tick can try another.
    if (now >= requested + _maxSoundLifetime) return;
    // Only a sound that yields a clip takes up a place, yet the delay starts anew either way.
    if (const AudioClip* clip = _audioFeedbacks.Play(type)) _playing.emplace(now + clip->Length(), type);
    _lastPlayTime = now;
}

// No value means that the death stays silent, as for raiders. The grade matters only for spiders
// and cockroaches.
std::optional<AudioFeedbackType> EnemyDeathSound(EnemyVariation type, EnemyPowerType grade) {
    using enum AudioFeedbackType;
    switch (type) {
        case EnemyVariation::Zombie: return ZombieDeath;
        case EnemyVariation::Spider:
        case EnemyVariation::Cockroach:
            return grade == EnemyPowerType::Boss    ? InsectBossDeath
                   : grade == EnemyPowerType::Elite ? InsectEliteDeath
                                                    : InsectDeath;
        case EnemyVariation::Raider: return std::nullopt;
    }
    return std::nullopt;
}

void BattleStatesFeedbacks::Initialize() {
    _manager.StateChanged.Subscribe(this, &BattleStatesFeedbacks::OnStateChanged);
}

void BattleStatesFeedbacks::OnStateChanged(GameState*, GameState* to) {
    // A state of another kind, or none at all, matches no cast and plays nothing.
    if (dynamic_cast<VictoryState*>(to)) {
        _feedbacks.Play(FeedbackType::BattleVictory);
        _audio.Play(AudioFeedbackType::BattleVictory);
    } else if (dynamic_cast<GameOverState*>(to)) {
        _feedbacks.Play(FeedbackType::BattleGameOver);
        // The defeat sound depends on the level's reward entry, not on which enemies are still
        // standing.
        const bool boss = _rewards.GetReward(_progression.LoopedLevelIndex()).Enemy == greenhold::EnemyPowerType::Boss;
        _audio.Play(boss ? AudioFeedbackType::BattleBossGameOver : AudioFeedbackType::BattleGameOver);
    } else if (dynamic_cast<OpenChestState*>(to)) {
        _audio.Stop(AudioFeedbackType::BattleMusic);
    }
}

void HeroesFeedbacks::Initialize() {
    _events.Upgraded.Subscribe(this, [this] {
        _feedbacks.Play(FeedbackType::HeroUpgrade);
        _audio.Play(AudioFeedbackType::HeroUpgrade);
    });
    _events.Damaged.Subscribe(this, [this] {
        _feedbacks.Play(FeedbackType::HeroTakeDamage);
        _audio.Play(AudioFeedbackType::HeroTakeDamage);
    });
}

void GatesFeedbacks::Initialize() {
    _events.Entered.Subscribe(this, [this](GateType type) {
        _feedbacks.Play(FeedbackType::EnterGates);
        // The feedback above plays for gates of either type; only the sound depends on it.
        if (type == GateType::Positive) _audio.Play(AudioFeedbackType::PositiveGatesEnter);
        if (type == GateType::Negative) _audio.Play(AudioFeedbackType::NegativeGatesEnter);
    });
}

void BarrelsFeedbacks::Initialize() {
    _events.Damaged.Subscribe(this, [this] { _audio.Play(AudioFeedbackType::BarrelHit); });
    _events.Destroyed.Subscribe(this, [this](BarrelRewardType reward) {
        _feedbacks.Play(FeedbackType::DestroyBarrel);
        _audio.Play(AudioFeedbackType::BarrelDestroy);
        // Plays on top of the barrel's own sound. A reward of another kind leaves just the sound
        // of the barrel breaking.
        if (reward == BarrelRewardType::Weapon || reward == BarrelRewardType::Hero)
            _audio.Play(AudioFeedbackType::BarrelSoldierReward);
        if (reward == BarrelRewardType::HeroUpgrade) _audio.Play(AudioFeedbackType::BarrelUpgradeReward);
    });
}

// Changes to the line-up give feedback without a sound of their own here.
void SquadBuildFeedbacks::Initialize() {
    _builder.HeroAdded.Subscribe(this, [this] { _feedbacks.Play(FeedbackType::AddHero); });
    _builder.HeroRemoved.Subscribe(this, [this] { _feedbacks.Play(FeedbackType::RemoveHero); });
}

void EnemiesFeedbacks::Initialize() {
    _events.Died.Subscribe(this, [this](Enemy& enemy) {
        // The time of death goes along with the request, so that the regulator can tell when it
        // has grown stale.
        if (const auto sound = EnemyDeathSound(enemy.Type, enemy.Grade)) _regulator.Add(*sound, Time::Now());
    });
}

void EnemiesFeedbacks::Tick() {
    // Finished sounds are cleared first, so a place they free can be used in the same tick.
    _regulator.HandlePlaying(Time::Now());
    _regulator.TryPlay(Time::Now());
}

namespace {

// The listeners that turn the battle's events into sounds and haptics. The sound and haptic services themselves come
// with the scene's input and feedback.
class BattleFeedbacksInstaller : public Installer {
    void Install(Container& container) override {
        container.Bind<EnemiesFeedbacks>();
        container.Bind<HeroesFeedbacks>();
        container.Bind<GatesFeedbacks>();
        container.Bind<BattleStatesFeedbacks>();
        container.Bind<SquadBuildFeedbacks>();
        container.Bind<BarrelsFeedbacks>();
    }

    DESCRIBE(BattleFeedbacksInstaller, (Installer));
};

REGISTER(BattleFeedbacksInstaller);

} // namespace
} // namespace greenhold::battle
