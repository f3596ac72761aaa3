#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Clip.h"
#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Event.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/LocationCompleter.h"
#include "game/economy/supplies/SupplyType.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/settlement/actors/NavAgent.h"
#include "game/settlement/hud/InGameNotifications.h"

namespace greenhold {
class ClipPlayer;
class GameObserver;
class GameObserversUpdater;
class HeroesStorage;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class ISaveLoad;
class LevelEstates;
class ParticleSystem;
class Player;
class ScenesSwitcher;
class Storages;
class WindowsManager;
struct AdsAccessConfig;
} // namespace greenhold

// The traders who walk into the settlement with goods to give for an ad. Not the road's special characters, whose
// quests are in `settlement/specials`.
namespace greenhold::settlement::traders {

enum class SpecialCharacterName { Paul = 0, Chack = 1, Treshy = 2, Piter = 3, Clint = 4 };
DESCRIBE_ENUM(SpecialCharacterName, Paul, Chack, Treshy, Piter, Clint);

// One of the goods a trader may bring, with the trigger that must have fired for it; none, always.
struct SpecialCharacterRewardInfo {
    SupplyType RewardType = SupplyType::Undefined;
    Sprite* RewardIcon = nullptr;
    // The picture that the goods fly from.
    Sprite* RewardSourceIcon = nullptr;
    GameObserver* Condition = nullptr;

    DESCRIBE(SpecialCharacterRewardInfo, (), RewardType, RewardIcon, RewardSourceIcon, Condition);
};

// What a trader offers in one location: its title as written (a name), its line, its portrait and its goods in order.
struct SpecialCharacterRewardData : Asset {
    std::string Title;
    TextKey DescriptionKey;
    Sprite* CharacterIcon = nullptr;
    std::vector<SpecialCharacterRewardInfo> Rewards;

    void Validate() const;
    DESCRIBE(SpecialCharacterRewardData, (Asset), Title, DescriptionKey, CharacterIcon, Rewards);
};

struct SpecialCharactersDistributorConfig : Asset {
    // Seconds from one trader's going to the next one's coming.
    float SpawnInterval = 120;
    // Seconds that a trader stands and offers.
    float WaitDuration = 40;
    AdsAccessConfig* ClaimAdsConfig = nullptr;

    void Validate() const;
    DESCRIBE(SpecialCharactersDistributorConfig, (Asset), SpawnInterval, WaitDuration, ClaimAdsConfig);
};

// The goods' amounts, from the storages, the heroes and the player. Owned by the settlement's context.
class SpecialCharacterRewardCount : public Service {
public:
    SpecialCharacterRewardCount(Storages& storages, HeroesStorage& heroes, Player& player)
        : _storages(storages), _heroes(heroes), _player(player) {}

    int GetRewardValue(SupplyType type) const;
    // Twice the storage's capacity.
    int GetSimpleSupplyReward(SupplyType type) const;
    int GetTotalHeroesLevels() const;

private:
    Storages& _storages;
    HeroesStorage& _heroes;
    Player& _player;
    float _upgradedSuppyMultiplier = 0.25f;
};

// A trader's figure standing about the map while it does not visit.
class SpecialCharacterIdleMapBehaviour : public Component {
public:
    void TurnOn();
    void TurnOff();

private:
    void OnEnable() override;
    void OnDisable() override;

    ClipTransition _idleClip;
    Ref<ClipPlayer> _player;
    std::vector<Ref<Object>> _turnOffObjects;

    DESCRIBE(SpecialCharacterIdleMapBehaviour, (Component), _idleClip, _player, _turnOffObjects);
};

// A visiting trader: walks to where it offers, sets down its stall if it has one, turns to the camera and can be
// tapped while it offers, and walks off with its goods or without them. `Arrived` is raised at the end of each walk.
class SpecialCharacterPromoter : public Component {
public:
    enum class State { None = 0, MoveToPropose = 1, Propose = 2, RotateToDetach = 3, MoveAway = 4 };

    void Inject(InWorldIndicatorsFactory& indicators) { _factory = &indicators; }
    void CheckContent() const override;

    void MoveToPropose(const Object& target);
    void MoveAway(const Object& target);
    void FreeResources();
    bool IsEmpty() const { return _isEmpty; }
    State CurrentState() const { return _state; }
    void TurnOnReaction();
    void TurnOffReaction();

    Event<> Arrived;

private:
    void OnUpdate() override;
    const ClipTransition& Walking() const { return _isEmpty ? _emptyWalking : _walking; }
    INavAgent& Agent() const { return Owner().Require<INavAgent>(); }
    Task<> TurnBackAndLeave(Vec3 target);
    void TurnToCamera();

    Ref<Object> _toDetach;
    Ref<Object> _resources;
    Ref<Object> _proposeIdleEffect;
    Ref<ClipPlayer> _player;
    ClipTransition _proposeIdle;
    ClipTransition _emptyWalking;
    ClipTransition _walking;
    Vec3 _attentionIndicatorOffset{0, 3, 0};

    InWorldIndicatorsFactory* _factory = nullptr;
    Ref<InWorldIndicator> _indicator;
    Move _moving;
    State _state = State::None;
    Ref<Object> _detachParent;
    Quat _detachRotation{};
    bool _isEmpty = false;

    DESCRIBE(SpecialCharacterPromoter, (Component), _toDetach, _resources, _proposeIdleEffect, _player, _proposeIdle,
             _emptyWalking, _walking, _attentionIndicatorOffset);
};

class SpecialResourceProposalRewardPopupContent;

// Builds the proposal popup's content from the trader's goods as it is tapped.
class SpecialResourceProposalContentProvider : public SpecificWindowContentProvider {
public:
    void LoadRewardCount(const SpecialCharacterRewardData& data, const SpecialCharacterRewardCount& count,
                         const GameObserversUpdater& triggers);
    std::shared_ptr<WindowContent> GetContent() override;

private:
    const SpecialCharacterRewardData* _data = nullptr;
    const SpecialCharacterRewardCount* _rewardCount = nullptr;
    const GameObserversUpdater* _triggers = nullptr;

    DESCRIBE(SpecialResourceProposalContentProvider, (SpecificWindowContentProvider));
};

// Where the traders walk: the point where one stands, and the points it comes from and leaves to.
struct SpecialSpawnPoints {
    Ref<Object> ArrivePoint;
    std::vector<Ref<Object>> SpawnPoints;

    DESCRIBE(SpecialSpawnPoints, (), ArrivePoint, SpawnPoints);
};

// A trader of the map: the trigger that brings it, its walker, its figure and its proposal for each location.
struct SpecialSpawnerData {
    GameObserver* Trigger = nullptr;
    SpecialCharacterName Name = SpecialCharacterName::Paul;
    InGameNotificationType NotificationType = InGameNotificationType::Undefined;
    TemplateOf<SpecialCharacterPromoter> Template;
    Ref<SpecialCharacterIdleMapBehaviour> MapInstance;
    // One for each number of completed locations; the last stands for the later ones.
    std::vector<SpecialCharacterRewardData*> RewardsData;

    DESCRIBE(SpecialSpawnerData, (), Trigger, Name, NotificationType, Template, MapInstance, RewardsData);
};

class SpecialCharactersDistributor;

// The scene's routes and traders; it runs the traders' comings in its own scope.
class SpecialCharactersMapSpots : public Component {
public:
    void Inject(SpecialCharactersDistributor& distributor);
    void CheckContent() const override;

    Ref<ParticleSystem> HideEffect;
    std::vector<SpecialSpawnPoints> SpawnPoints;
    std::vector<SpecialSpawnerData> Data;

    DESCRIBE(SpecialCharactersMapSpots, (Component), HideEffect, SpawnPoints, Data);
};

class SpecialResourceRewardPopup;

// Sends the available traders one at a time, in a saved queue that turns: each walks in, offers its goods for
// `WaitDuration` seconds or until they are taken, and walks off; the next comes `SpawnInterval` seconds after.
// Owned by the settlement's context.
class SpecialCharactersDistributor : public Service, public IInitializable, public ILocationProgress {
public:
    // Apart from the road's visitors, whose progress has the group's other key.
    static constexpr const char* SaveKey = "TradersDistributorSpawn";

    SpecialCharactersDistributor(const SpecialCharactersDistributorConfig& config, WindowsManager& windows,
                                 ISaveLoad& saves, LevelEstates& estates, SpecialCharacterRewardCount& rewardCount,
                                 GameObserversUpdater& triggers, ScenesSwitcher& scenes,
                                 InGameNotifications& notifications);

    void Initialize() override;
    void SetMapSpots(SpecialCharactersMapSpots& spots) { _spots = &spots; }
    // Forgets the saved queue, as a location is completed; this scene writes it no more.
    void Clear() override;
    int GecLevel() const;

    const std::vector<SpecialCharacterName>& Queue() const { return _toSpawn; }
    SpecialCharacterPromoter* ActiveCharacter() const;

    Event<Object&, InGameNotificationType> Arrived;
    Event<> WentAway;

private:
    struct ActiveCharacterInfo {
        SpecialCharacterName Name{};
        InGameNotificationType NotificationType{};
        const SpecialSpawnPoints* Points = nullptr;
        Ref<SpecialCharacterPromoter> Character;
        Ref<SpecialCharacterIdleMapBehaviour> MapInstance;
        bool SentBack = false;
        InGameNotifications::Entry Notification;
    };

    Task<> Start();
    void PrepareQueue();
    void RefreshQueue();
    void SaveQueue();
    const SpecialSpawnerData* Available(SpecialCharacterName name) const;
    const SpecialCharacterRewardData* CurrentProposal(const SpecialSpawnerData& data) const;
    bool HasAvailableReward(const SpecialCharacterRewardData* proposal) const;
    Task<> SpawnRoutine();
    void Spawn(SpecialCharacterName name);
    void OnArrived();
    Task<> Stay();
    void SendBack();
    void Vanish();
    void OnRewardClaimed(const std::string& type, int amount);
    void PlayHideEffect(Vec3 at);

    const SpecialCharactersDistributorConfig& _config;
    WindowsManager& _windows;
    ISaveLoad& _saves;
    LevelEstates& _estates;
    SpecialCharacterRewardCount& _rewardCount;
    GameObserversUpdater& _triggers;
    ScenesSwitcher& _scenes;
    InGameNotifications& _notifications;
    SpecialCharactersMapSpots* _spots = nullptr;
    std::vector<const SpecialSpawnerData*> _availableCharacters;
    std::vector<SpecialCharacterName> _toSpawn;
    std::optional<ActiveCharacterInfo> _activeInfo;
    bool _started = false;
    bool _cleared = false;
    int _visits = 0;
    SpecialResourceRewardPopup* _popup = nullptr;
    Scope _waitToken{this};
    // The routes are drawn apart from the game's numbers, which they change nothing of.
    RandomStream _routes{static_cast<std::uint64_t>(Time::UtcNow().time_since_epoch().count())};
};

} // namespace greenhold::settlement::traders
