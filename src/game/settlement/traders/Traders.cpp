/*
 * Runs the traders' visits from a queue, one visit at a time. `Start` builds the queue and
 * launches `SpawnRoutine`, which spawns the trader in front; the promoter then walks in and raises
 * `Arrived`, which starts the stay. The end of the stay or a claimed reward leads to `SendBack`,
 * and the second `Arrived` leads to `Vanish`, which launches the next `SpawnRoutine`.
 * `_activeInfo` holds the current visit and is empty between visits. The goods on offer are chosen
 * and counted when the popup asks for its content, not when the trader is spawned.
 */
#include "game/settlement/traders/Traders.h"

#include <algorithm>

#include "engine/animation/ClipPlayer.h"
#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/di/Context.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/player/Player.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/economy/estates/LevelEstates.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/traders/TraderPopup.h"

namespace greenhold::settlement::traders {
namespace {

constexpr float TraderTurnDegreesPerSecond = 90;
constexpr float TraderTurnBackSeconds = 0.25f;
constexpr float TraderStartDelay = 1;
constexpr float TraderFirstSpawnDelay = 1;

std::string TraderLower(std::string_view text) {
    std::string lower(text);
    // `std::tolower` is undefined for negative values, which a plain `char` may hold, hence the
    // cast to unsigned first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

template <class List>
const auto& TraderPick(RandomStream& stream, const List& list) {
    // The list must not be empty, since an element is read whatever its size. `Spawn` checks the
    // routes, and `CheckContent` the spawn points of each route.
    return list[stream.Range(0, static_cast<int>(list.size()))];
}

Quat TraderFacing(Vec3 from, Vec3 towards) {
    // Height is dropped so that the figure stays upright when the other point lies higher or
    // lower. Points less than 0.0001 apart on the ground give no direction to look in, so the
    // default rotation is returned.
    const Vec3 flat = (towards - from) * Vec3(1, 0, 1);
    return glm::length(flat) > 1e-4f ? LookRotation(flat) : Quat{};
}

} // namespace

REGISTER(SpecialCharacterRewardData);
REGISTER(SpecialCharactersDistributorConfig);
REGISTER(SpecialCharacterIdleMapBehaviour);
REGISTER(SpecialCharacterPromoter);
REGISTER(SpecialResourceProposalContentProvider);
REGISTER(SpecialCharactersMapSpots);

void SpecialCharacterRewardData::Validate() const {
    if (Rewards.empty()) throw Error("a proposal needs its goods");
    if (!CharacterIcon) throw Error("a proposal needs the trader's portrait");
}

void SpecialCharactersDistributorConfig::Validate() const {
    // An interval of 0 is allowed and brings the next trader without a pause; a stay of 0 is not.
    if (SpawnInterval < 0 || WaitDuration <= 0) throw Error("spawnInterval must not be below 0, waitDuration above");
    if (!ClaimAdsConfig) throw Error("claimAdsConfig is needed");
}

// Planks and bricks are counted from the wood and rock storages, not from their own. With a wood
// capacity of 25, wood gives 50 and planks 0.25 * 50 = 12.5, cut to 12. Heroes with 12 levels in
// all give 12000 caps, and a player of level 7 gets 700 gems. A type not listed gives 0.
int SpecialCharacterRewardCount::GetRewardValue(SupplyType type) const {
    switch (type) {
        case SupplyType::Wood:
        case SupplyType::Rocks:
        case SupplyType::Iron: return GetSimpleSupplyReward(type);
        case SupplyType::WoodPlanks:
            return static_cast<int>(_upgradedSuppyMultiplier *
                                    static_cast<float>(GetSimpleSupplyReward(SupplyType::Wood)));
        case SupplyType::Bricks:
            return static_cast<int>(_upgradedSuppyMultiplier *
                                    static_cast<float>(GetSimpleSupplyReward(SupplyType::Rocks)));
        // Multiplied in 64 bits and then clamped: from 2147484 levels on, the product would no
        // longer fit an `int`.
        case SupplyType::Caps: return SaturateToInt(std::int64_t{GetTotalHeroesLevels()} * 1000);
        case SupplyType::Gems: return SaturateToInt(std::int64_t{_player.Level()} * 100);
        case SupplyType::DevoCrystal: return GetTotalHeroesLevels();
        default: return 0;
    }
}

// The first storage of the type decides. Without one the result is 0, and so is that of the planks
// or bricks derived from it.
int SpecialCharacterRewardCount::GetSimpleSupplyReward(SupplyType type) const {
    for (const Storage* storage : _storages)
        if (storage->Type() == type) return SaturateToInt(std::int64_t{storage->Capacity()} * 2);
    return 0;
}

// Only unlocked heroes count, so with none unlocked both the caps and the crystals come to 0.
int SpecialCharacterRewardCount::GetTotalHeroesLevels() const {
    int sum = 0;
    for (const auto& [name, info] : _heroes.AllUnlockedHeroes()) sum += info->Level;
    return sum;
}

void SpecialCharacterIdleMapBehaviour::OnEnable() {
    if (_player && _idleClip) _player->Play(_idleClip);
}

void SpecialCharacterIdleMapBehaviour::OnDisable() {
    if (_player) _player->Stop();
}

void SpecialCharacterIdleMapBehaviour::TurnOn() {
    for (const Ref<Object>& each : _turnOffObjects) each->SetActive(true);
}

// `Spawn` hides the standing figure while its walking counterpart is out, and `Vanish` shows it
// again with `TurnOn`. Only the listed objects are switched, not the owner as such.
void SpecialCharacterIdleMapBehaviour::TurnOff() {
    for (const Ref<Object>& each : _turnOffObjects) each->SetActive(false);
}

void SpecialCharacterPromoter::CheckContent() const {
    if (!_player || !_proposeIdle || !_walking || !_emptyWalking)
        throw Error("a trader needs its player and its three clips");
    // Both results are dropped: the calls are here to demand the components that the walk and the
    // tap switch rely on later.
    Owner().Require<INavAgent>();
    Owner().Require<ClickToOpenWindow>();
}

void SpecialCharacterPromoter::TurnOnReaction() {
    Owner().Require<ClickToOpenWindow>().SetEnabled(true);
}

void SpecialCharacterPromoter::TurnOffReaction() {
    Owner().Require<ClickToOpenWindow>().SetEnabled(false);
}

void SpecialCharacterPromoter::MoveToPropose(const Object& target) {
    TurnOffReaction();
    _state = State::MoveToPropose;
    // The target's position is read once, here. `OnUpdate` then polls the returned move to learn
    // of the arrival.
    _moving = Agent().MoveTo(target.Position());
}

// Takes back what the arrival switched on (the tap, the effect and the indicator) before the
// trader leaves. The parts it may lack are checked one by one.
void SpecialCharacterPromoter::MoveAway(const Object& target) {
    TurnOffReaction();
    if (_proposeIdleEffect) _proposeIdleEffect->SetActive(false);
    if (_indicator) _factory->Remove(std::exchange(_indicator, {}));
    Agent().CanFinalRotate = false;
    TurnBackAndLeave(target.Position());
}

Task<> SpecialCharacterPromoter::TurnBackAndLeave(Vec3 target) {
    if (_toDetach) {
        // Turned back as it stood, it picks up its stall and goes.
        co_await Tween::Rotate(this, Owner(), _detachRotation, TraderTurnBackSeconds);
        if (_detachParent) _toDetach->SetParent(_detachParent.Get());
    }
    _moving = Agent().MoveTo(target);
    // Set only once `_moving` holds the new walk. With the finished walk in still there,
    // `OnUpdate` would take the departure for completed at once.
    _state = State::MoveAway;
}

void SpecialCharacterPromoter::FreeResources() {
    // Besides choosing the empty-handed walking clip, this tells `SendBack` that the goods were
    // taken and that the popup closes by itself.
    _isEmpty = true;
    if (_resources) _resources->SetActive(false);
}

// Drives the visit by polling. While a move is unfinished only the clip is chosen: walking if the
// agent moves, idle if it is held up. Once the move is done, the state tells which walk has ended;
// after the walk in, the same call goes on to the idle clip and the turn to the camera.
void SpecialCharacterPromoter::OnUpdate() {
    if (_state == State::None) return;
    if (_moving && !_moving->IsDone()) {
        _player->Play(Agent().IsMoving() ? Walking() : _proposeIdle);
        return;
    }
    if (_state == State::MoveToPropose) {
        // The stall becomes a sibling of the trader, so turning to the camera does not swing it
        // round. Rotation and parent are stored first, as `TurnBackAndLeave` needs both to pick it
        // up again.
        if (_toDetach) {
            _detachRotation = Owner().Rotation();
            _detachParent = _toDetach->Parent();
            _toDetach->SetParent(Owner().Parent());
        }
        _state = State::Propose;
        if (_proposeIdleEffect) _proposeIdleEffect->SetActive(true);
        TurnOnReaction();
        if (_factory) _indicator = _factory->CreateSpecialCharacterAttention(Owner(), _attentionIndicatorOffset);
        Arrived.Raise();
    }
    if (_state == State::MoveAway) {
        // Cleared before the event so that the end is reported once. The distributor answers by
        // destroying this trader, so nothing here may be touched after the raise.
        _state = State::None;
        Arrived.Raise();
        return;
    }
    _player->Play(_proposeIdle);
    TurnToCamera();
}

void SpecialCharacterPromoter::TurnToCamera() {
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Quat target = TraderFacing(Owner().Position(), camera->Owner().Position());
    // At 90 degrees a second, a frame of 0.02 s turns the trader by at most 1.8 degrees, and a
    // half turn takes two seconds.
    Owner().SetRotation(RotateTowards(Owner().Rotation(), target, TraderTurnDegreesPerSecond * Time::Delta()));
}

void SpecialResourceProposalContentProvider::LoadRewardCount(const SpecialCharacterRewardData& data,
                                                             const SpecialCharacterRewardCount& count,
                                                             const GameObserversUpdater& triggers) {
    // Only addresses are kept, so all three objects must outlive this provider. Until this is
    // called, `GetContent` returns empty content, which the popup shows no goods for and pays
    // nothing on.
    _data = &data;
    _rewardCount = &count;
    _triggers = &triggers;
}

std::shared_ptr<WindowContent> SpecialResourceProposalContentProvider::GetContent() {
    auto content = std::make_shared<SpecialResourceProposalRewardPopupContent>();
    if (!_data || _data->Rewards.empty()) return content;
    // The first reward whose condition is absent or has fired wins, so the order of the list is
    // its priority. With gems behind an unfired trigger followed by unconditional wood, wood is
    // offered; once the trigger fires, the next tap offers gems. If no reward qualifies, the last
    // one stands.
    const SpecialCharacterRewardInfo* chosen = &_data->Rewards.back();
    for (const SpecialCharacterRewardInfo& reward : _data->Rewards)
        if (!reward.Condition || _triggers->IsHappened(*reward.Condition)) {
            chosen = &reward;
            break;
        }
    content->Data = _data;
    content->RewardInfo = chosen;
    content->RewardValue = _rewardCount->GetRewardValue(chosen->RewardType);
    return content;
}

void SpecialCharactersMapSpots::Inject(SpecialCharactersDistributor& distributor) {
    // The scene's component announces itself to the distributor, which has to know it before the
    // delay in `Start` runs out.
    distributor.SetMapSpots(*this);
}

void SpecialCharactersMapSpots::CheckContent() const {
    for (const SpecialSpawnPoints& route : SpawnPoints)
        if (!route.ArrivePoint || route.SpawnPoints.empty()) throw Error("each route needs an arrive point and spawns");
    // `PrepareQueue` dereferences each trigger without a check of its own and relies on this one.
    for (const SpecialSpawnerData& data : Data)
        if (!data.Trigger || !data.Template || data.RewardsData.empty())
            throw Error("{} needs a trigger, a template and a proposal", data.Name);
}

SpecialCharactersDistributor::SpecialCharactersDistributor(const SpecialCharactersDistributorConfig& config,
                                                           WindowsManager& windows, ISaveLoad& saves,
                                                           LevelEstates& estates,
                                                           SpecialCharacterRewardCount& rewardCount,
                                                           GameObserversUpdater& triggers, ScenesSwitcher& scenes,
                                                           InGameNotifications& notifications)
    : _config(config),
      _windows(windows),
      _saves(saves),
      _estates(estates),
      _rewardCount(rewardCount),
      _triggers(triggers),
      _scenes(scenes),
      _notifications(notifications) {}

void SpecialCharactersDistributor::Initialize() {
    Start();
}

Task<> SpecialCharactersDistributor::Start() {
    co_await Delay(TraderStartDelay);
    // Without spots there are no routes or traders, so no visit is ever started here.
    if (!_spots) co_return;
    // The queue has to stand before the routine that reads it. The routine runs in the scope of
    // the spots and so ends with them.
    PrepareQueue();
    SpawnRoutine().Within(_spots);
    _popup =
        dynamic_cast<SpecialResourceRewardPopup*>(_windows.FindWindow(WindowKey::SpecialResourceProposalRewardPopup));
    // Without the popup no claim is heard, and visits end by their time alone.
    if (_popup) _popup->RewardClaimed.Subscribe(this, &SpecialCharactersDistributor::OnRewardClaimed);
}

void SpecialCharactersDistributor::Clear() {
    // Visits may go on from the queue in memory; only the writing stops.
    _cleared = true;
    _saves.DeleteKey(SaveKey, SaveGroup::SpecialCharacters);
}

int SpecialCharactersDistributor::GecLevel() const {
    return _estates.GetGroupLevel(EstateGroup::GEC);
}

SpecialCharacterPromoter* SpecialCharactersDistributor::ActiveCharacter() const {
    return _activeInfo ? _activeInfo->Character.Get() : nullptr;
}

// Null means that the trader's trigger has not fired or that this map has no such trader. Entries
// are only added after `PrepareQueue` has cleared the list, so a name once found stays found.
const SpecialSpawnerData* SpecialCharactersDistributor::Available(SpecialCharacterName name) const {
    const auto found = std::ranges::find(_availableCharacters, name, &SpecialSpawnerData::Name);
    return found == _availableCharacters.end() ? nullptr : *found;
}

// Sorts the traders into those whose trigger has fired and those still waited for, then restores
// the saved queue. The sorting comes first because the saved names are checked against it: a saved
// Clint, Paul, Clint with Paul's trigger unfired becomes just Clint.
void SpecialCharactersDistributor::PrepareQueue() {
    _availableCharacters.clear();
    for (const SpecialSpawnerData& data : _spots->Data) {
        if (_triggers.IsHappened(*data.Trigger)) {
            _availableCharacters.push_back(&data);
            continue;
        }
        // The listener holds a reference into `_spots->Data`, so that vector must not be resized
        // or reordered while listeners live. The check for a known name makes a repeated firing
        // harmless, and a latecomer joins at the back of the queue.
        _triggers.AddListener(*data.Trigger, this, [this, &data] {
            if (Available(data.Name)) return;
            _availableCharacters.push_back(&data);
            if (HasAvailableReward(CurrentProposal(data)) && std::ranges::find(_toSpawn, data.Name) == _toSpawn.end()) {
                _toSpawn.push_back(data.Name);
                SaveQueue();
            }
        });
    }
    _toSpawn.clear();
    if (auto saved = _saves.TryLoad<std::vector<SpecialCharacterName>>(SaveKey, SaveGroup::SpecialCharacters))
        for (SpecialCharacterName name : *saved)
            // A trader whose trigger has not fired, or that this map lacks, or one named twice, is left out.
            if (Available(name) && std::ranges::find(_toSpawn, name) == _toSpawn.end()) _toSpawn.push_back(name);
    RefreshQueue();
}

// Acts only on an empty queue, so the turn order of a running one is kept. The refill follows the
// order in which the traders became available.
void SpecialCharactersDistributor::RefreshQueue() {
    if (!_toSpawn.empty()) return;
    for (const SpecialSpawnerData* data : _availableCharacters)
        if (HasAvailableReward(CurrentProposal(*data))) _toSpawn.push_back(data->Name);
    SaveQueue();
}

void SpecialCharactersDistributor::SaveQueue() {
    // The scene of a completed location is on its way out: its queue, and what its file held, are gone.
    if (_cleared) return;
    _saves.Save(SaveKey, _toSpawn, SaveGroup::SpecialCharacters);
}

const SpecialCharacterRewardData* SpecialCharactersDistributor::CurrentProposal(const SpecialSpawnerData& data) const {
    if (data.RewardsData.empty()) return nullptr;
    const int last = static_cast<int>(data.RewardsData.size()) - 1;
    // With three proposals, 0 completed levels gives the first, and 2 or 5 both give the third.
    // The entry itself may be null, which callers check.
    return data.RewardsData[std::clamp(_scenes.CompletedLevels(), 0, last)];
}

bool SpecialCharactersDistributor::HasAvailableReward(const SpecialCharacterRewardData* proposal) const {
    if (!proposal) return false;
    return std::ranges::any_of(proposal->Rewards, [this](const SpecialCharacterRewardInfo& reward) {
        // The same test by which `GetContent` picks a reward, so a trader queued through here has
        // at least one that qualifies at that moment.
        return !reward.Condition || _triggers.IsHappened(*reward.Condition);
    });
}

// One run brings at most one trader; `Vanish` starts the next run.
Task<> SpecialCharactersDistributor::SpawnRoutine() {
    co_await Until([this] { return !_availableCharacters.empty(); });
    // A reward's condition has no listener of its own, so the queue is tried again each second
    // until some trader has goods to offer.
    while (_toSpawn.empty()) {
        co_await Delay(1);
        RefreshQueue();
    }
    // The first trader of the scene comes after 1 second; later ones wait for the configured
    // interval, counted from the previous one's vanishing.
    co_await Delay(_started ? _config.SpawnInterval : TraderFirstSpawnDelay);
    _started = true;
    RefreshQueue();
    if (!_toSpawn.empty() && Available(_toSpawn.front())) Spawn(_toSpawn.front());
}

void SpecialCharactersDistributor::Spawn(SpecialCharacterName name) {
    const SpecialSpawnerData* data = Available(name);
    if (!data || !_spots || _spots->SpawnPoints.empty()) return;
    // The route is remembered in `_activeInfo`, and `SendBack` draws again from its points, so a
    // trader may leave by another point than it came from.
    const SpecialSpawnPoints& route = TraderPick(_routes, _spots->SpawnPoints);
    const Object& start = *TraderPick(_routes, route.SpawnPoints);
    const SpecialCharacterRewardData* proposal = CurrentProposal(*data);
    if (!proposal) return;
    const Quat facing = TraderFacing(start.Position(), route.ArrivePoint->Position());
    SpecialCharacterPromoter& character = Instantiate(data->Template, start.Position(), facing, &_spots->Owner());
    // Loaded before the walk starts, so the goods are known by the time the trader can be tapped.
    if (auto* provider = character.Owner().Get<SpecialResourceProposalContentProvider>())
        provider->LoadRewardCount(*proposal, _rewardCount, _triggers);
    _activeInfo = ActiveCharacterInfo{name, data->NotificationType, &route, character, data->MapInstance};
    if (data->MapInstance) {
        data->MapInstance->TurnOff();
        PlayHideEffect(data->MapInstance->Owner().Position());
    }
    character.Arrived.Subscribe(this, &SpecialCharactersDistributor::OnArrived);
    character.MoveToPropose(*route.ArrivePoint);
    Log::Info("{} comes to trade, visit {} of this scene", name, ++_visits);
}

void SpecialCharactersDistributor::OnArrived() {
    if (!_activeInfo || !_activeInfo->Character) return;
    SpecialCharacterPromoter& character = *_activeInfo->Character;
    // The first arrival ends the walk in; the second, the walk away.
    if (!_activeInfo->SentBack) {
        Arrived.Raise(character.Owner(), _activeInfo->NotificationType);
        if (_activeInfo->NotificationType != InGameNotificationType::Undefined)
            _activeInfo->Notification =
                _notifications.AddNotification(_activeInfo->NotificationType, character.Owner());
        // The stay is timed from the arrival, however long the walk took, and runs in `_waitToken`
        // so that `SendBack` can cut it short.
        Stay().Within(&_waitToken);
        return;
    }
    Vanish();
}

Task<> SpecialCharactersDistributor::Stay() {
    co_await Delay(_config.WaitDuration);
    if (_activeInfo) SendBack();
}

void SpecialCharactersDistributor::SendBack() {
    // Once for each visit, whether its stay ended or its goods were taken first.
    if (!_activeInfo || std::exchange(_activeInfo->SentBack, true)) return;
    _waitToken.CancelWork();
    // The trader moves to the back only now: Paul, Clint, Piter becomes Clint, Piter, Paul. As
    // `Spawn` leaves the queue alone, a visit broken off by leaving the game keeps its turn.
    if (const auto at = std::ranges::find(_toSpawn, _activeInfo->Name); at != _toSpawn.end()) {
        _toSpawn.erase(at);
        _toSpawn.push_back(_activeInfo->Name);
        SaveQueue();
    }
    if (_activeInfo->Notification) {
        _notifications.Notifications.Remove(_activeInfo->Notification);
        _activeInfo->Notification = nullptr;
    }
    WentAway.Raise();
    SpecialCharacterPromoter* character = _activeInfo->Character.Get();
    if (!character) return;
    character->MoveAway(*TraderPick(_routes, _activeInfo->Points->SpawnPoints));
    // An unclaimed offer closes with its trader. It stays open while an ad runs, so the reward can
    // still be paid, and after a claim, when the popup closes itself.
    if (!character->IsEmpty() && _popup && !_popup->IsRewardInProgress &&
        _windows.IsWindowOpenedOrOpening(WindowKey::SpecialResourceProposalRewardPopup))
        _popup->TryClose();
}

void SpecialCharactersDistributor::Vanish() {
    if (!_activeInfo) return;
    if (SpecialCharacterPromoter* character = _activeInfo->Character.Get()) {
        // The position is read for the effect before the trader is destroyed.
        PlayHideEffect(character->Owner().Position());
        Destroy(character->Owner());
    }
    if (_activeInfo->MapInstance) _activeInfo->MapInstance->TurnOn();
    Log::Info("{} has gone", _activeInfo->Name);
    // The visit is cleared before the next run begins, so `ActiveCharacter` is null during the
    // interval.
    _activeInfo.reset();
    SpawnRoutine().Within(_spots);
}

void SpecialCharactersDistributor::OnRewardClaimed(const std::string& type, int amount) {
    // Sent before the check for a trader, so a claim is counted even if its trader has already
    // gone. For `Wood` the event is named `wood_resource_reward`.
    CustomEvents::SendEvent({TraderLower(type) + "_resource_reward",
                             {{"reward_type", TraderLower(type)},
                              {"reward_count", std::to_string(amount)},
                              {"gec_level", std::to_string(GecLevel())}}});
    if (!_activeInfo || !_activeInfo->Character) return;
    // The goods go first, because `SendBack` asks `IsEmpty` and the walk away picks its clip by
    // it.
    _activeInfo->Character->FreeResources();
    SendBack();
}

void SpecialCharactersDistributor::PlayHideEffect(Vec3 at) {
    if (!_spots || !_spots->HideEffect) return;
    Object& effect = _spots->HideEffect->Owner();
    // One effect serves all the traders. It is moved over the ground but keeps the height it was
    // placed at.
    effect.SetPosition({at.x, effect.Position().y, at.z});
    _spots->HideEffect->Play();
}

// Binds the traders' comings and the amounts of their goods.
class SpecialCharactersDistributorInstaller : public Installer {
public:
    void Validate() const {
        // `Install` dereferences the config, so a missing one has to be caught here.
        if (!_config) throw Error("config is needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_config);
        container.Bind<SpecialCharacterRewardCount>();
        // `NonLazy` has the distributor built without waiting for something to request it.
        container.Bind<SpecialCharactersDistributor>().NonLazy();
    }

    SpecialCharactersDistributorConfig* _config = nullptr;

    DESCRIBE(SpecialCharactersDistributorInstaller, (Installer), _config);
};

REGISTER(SpecialCharactersDistributorInstaller);

} // namespace greenhold::settlement::traders
