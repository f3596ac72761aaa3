#pragma once

#include <deque>
#include <map>
#include <optional>

#include "engine/di/Lifecycle.h"
#include "game/battle/BattleTypes.h"
#include "game/presentation/feedback/FeedbackType.h"

namespace greenhold {
class AudioFeedbacks;
class Feedbacks;
class BattleLevelsProgression;
class LevelsRewardsDistributor;
} // namespace greenhold

namespace greenhold::battle {

class BarrelEvents;
class Enemy;
class EnemyEvents;
class GameState;
class GameStatesManager;
class GatesEvents;
class HeroesEvents;
class SquadBuilder;

// Keeps a wave of deaths from becoming a roar: one sound every 0.2 s at most, four at once at most, and a request that
// has waited 0.3 s is dropped rather than played late.
class SoundsRegulator {
public:
    explicit SoundsRegulator(AudioFeedbacks& audio) : _audioFeedbacks(audio) {}

    void Add(AudioFeedbackType type, float now) { _toPlay.emplace_back(type, now); }
    // Both once a frame, in this order.
    void HandlePlaying(float now);
    void TryPlay(float now);
    int Playing() const { return static_cast<int>(_playing.size()); }
    int Waiting() const { return static_cast<int>(_toPlay.size()); }

private:
    AudioFeedbacks& _audioFeedbacks;
    float _playDelay = 0.2f;
    int _maxActiveSounds = 4;
    float _maxSoundLifetime = 0.3f;
    std::deque<std::pair<AudioFeedbackType, float>> _toPlay;
    // By the time at which each ends.
    std::multimap<float, AudioFeedbackType> _playing;
    float _lastPlayTime = -1e9f;
};

// The death sound of an enemy of that kind and grade; none for raiders.
std::optional<AudioFeedbackType> EnemyDeathSound(EnemyVariation type, EnemyPowerType grade);

// Victory and defeat are heard and felt; opening the chest silences the battle's music. Owned by the battle's context.
class BattleStatesFeedbacks : public Service, public IInitializable {
public:
    BattleStatesFeedbacks(AudioFeedbacks& audio, Feedbacks& feedbacks, GameStatesManager& manager,
                          BattleLevelsProgression& progression, LevelsRewardsDistributor& rewards)
        : _audio(audio), _feedbacks(feedbacks), _manager(manager), _progression(progression), _rewards(rewards) {}

    void Initialize() override;

private:
    void OnStateChanged(GameState* from, GameState* to);

    AudioFeedbacks& _audio;
    Feedbacks& _feedbacks;
    GameStatesManager& _manager;
    BattleLevelsProgression& _progression;
    LevelsRewardsDistributor& _rewards;
};

class HeroesFeedbacks : public Service, public IInitializable {
public:
    HeroesFeedbacks(Feedbacks& feedbacks, AudioFeedbacks& audio, HeroesEvents& events)
        : _feedbacks(feedbacks), _audio(audio), _events(events) {}
    void Initialize() override;

private:
    Feedbacks& _feedbacks;
    AudioFeedbacks& _audio;
    HeroesEvents& _events;
};

class GatesFeedbacks : public Service, public IInitializable {
public:
    GatesFeedbacks(Feedbacks& feedbacks, AudioFeedbacks& audio, GatesEvents& events)
        : _feedbacks(feedbacks), _audio(audio), _events(events) {}
    void Initialize() override;

private:
    Feedbacks& _feedbacks;
    AudioFeedbacks& _audio;
    GatesEvents& _events;
};

class BarrelsFeedbacks : public Service, public IInitializable {
public:
    BarrelsFeedbacks(Feedbacks& feedbacks, AudioFeedbacks& audio, BarrelEvents& events)
        : _feedbacks(feedbacks), _audio(audio), _events(events) {}
    void Initialize() override;

private:
    Feedbacks& _feedbacks;
    AudioFeedbacks& _audio;
    BarrelEvents& _events;
};

class SquadBuildFeedbacks : public Service, public IInitializable {
public:
    SquadBuildFeedbacks(SquadBuilder& builder, Feedbacks& feedbacks) : _builder(builder), _feedbacks(feedbacks) {}
    void Initialize() override;

private:
    SquadBuilder& _builder;
    Feedbacks& _feedbacks;
};

class EnemiesFeedbacks : public Service, public IInitializable, public ITickable {
public:
    EnemiesFeedbacks(AudioFeedbacks& audio, EnemyEvents& events) : _events(events), _regulator(audio) {}
    void Initialize() override;
    void Tick() override;

private:
    EnemyEvents& _events;
    SoundsRegulator _regulator;
};

} // namespace greenhold::battle
