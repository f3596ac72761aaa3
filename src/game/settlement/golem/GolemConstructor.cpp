/*
 * Builds the golem part by part as ads are watched, or all at once for gems, and switches it on as
 * a hero. `_assembledIndex` counts parts across locations, with -1 for none, while the ad goals
 * and the golem's own parts are numbered within one location; the offset functions convert between
 * the two. Loading hands the saved state to `Restore`, and `SetUp` then rebuilds the platform, the
 * hero, the marker and the notification. Later progress raises `StateChanged`, which makes the
 * saves behaviour write the index and the active flag.
 */
#include "game/settlement/golem/GolemConstructor.h"

#include <fmt/format.h>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/core/ads/AdsCounter.h"
#include "game/core/saves/SavesDispatcher.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/supplies/Storages.h"
#include "game/presentation/camera/CameraController.h"
#include "game/presentation/widgets/UIToggler.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/golem/GolemOffer.h"
#include "game/settlement/golem/GolemPlatform.h"
#include "game/settlement/logistics/StoragesPanel.h"
#include "game/settlement/survivors/LocationSurvivors.h"

namespace greenhold::settlement {
namespace {

constexpr std::string_view IndexKey = "golem_idx";
constexpr std::string_view ActiveKey = "golem_active";
constexpr std::string_view FirstLocation = "Main";
constexpr float LookSeconds = 0.6f;
constexpr float InstancePollSeconds = 0.3f;
constexpr float PartSwapSeconds = 0.3f;
constexpr float HudHideDelay = 0.5f;
// Over the platform, in metres.
const Vec3 AdsMarkerOffset{0, 6, 0};

} // namespace

REGISTER(GolemSettings);

void GolemSettings::Validate() const {
    if (AdsForParts.empty()) throw Error("adsForParts needs a goal for each part");
    if (!RobotData) throw Error("it needs the robotData that the golem becomes");
    if (GemPrice <= 0) throw Error("gemPrice must be above 0");
    // Equal neighbours are allowed: goals of 3, 3, 5 pass, and 3, 5, 4 throw.
    for (std::size_t i = 1; i < AdsForParts.size(); ++i)
        if (AdsForParts[i] < AdsForParts[i - 1]) throw Error("adsForParts must not fall, as each goal counts all ads");
}

GolemConstructor::GolemConstructor(const GolemSettings& settings, AdsCounter& adsCounter, GolemPlatform& platform,
                                   CameraController& camera, LocationSurvivors& survivors, WindowsManager& windows,
                                   InWorldIndicatorsFactory& indicators, InGameNotifications& notifications,
                                   UIToggler& uiToggler, ScenesSwitcher& scenes)
    : _settings(settings),
      _adsCounter(adsCounter),
      _platform(platform),
      _camera(camera),
      _survivors(survivors),
      _windows(windows),
      _indicators(indicators),
      _notifications(notifications),
      _uiToggler(uiToggler),
      _scenes(scenes) {
    _adsCounter.Changed.Subscribe(this, &GolemConstructor::ShowNotification);
    _notifications.Notifications.SubscribeRemove(this, &GolemConstructor::OnRemovedNotification);
}

// The saves may load before or after the services have initialised: whichever comes last sets the golem up.
void GolemConstructor::Initialize() {
    _isInitialized = true;
    if (_isRestored) SetUp();
}

void GolemConstructor::SetUp() {
    // The parts of earlier locations count as on.
    _assembledIndex = std::max(_assembledIndex, GetAssembledIndexOffsetForThisLocation() - 1);
    // The hero is brought out before the marker is made, and its parts are put on later, when its
    // model has been found.
    if (_isActive) WaitForGolemInstance(&SetActive());
    UpdateTooltip();
    ShowNotification();
    if (_assembledIndex != -1) SetAssembledIndex(_assembledIndex);
}

void GolemConstructor::Dispose() {
    _adsCounter.Changed.Unsubscribe(this);
    _notifications.Notifications.UnsubscribeRemove(this);
    StateChanged.Clear();
}

int GolemConstructor::GolemLevel() const {
    return _assembledIndex == -1 ? 0 : _assembledIndex / PARTS_PER_LEVEL;
}

int GolemConstructor::GetMaxGolemLevelForThisLocation() const {
    // The location named by `FirstLocation` builds level 0, and any other scene builds level 1.
    // The part offset is therefore either 0 or `PARTS_PER_LEVEL`.
    return _platform.Owner().GetScene().Name() == FirstLocation ? 0 : 1;
}

int GolemConstructor::GetAssembledIndexOffsetForThisLocation() const {
    return GetMaxGolemLevelForThisLocation() * PARTS_PER_LEVEL;
}

int GolemConstructor::CurrentLocationAssembledIndex() const {
    return _assembledIndex - GetAssembledIndexOffsetForThisLocation();
}

bool GolemConstructor::IsAllPartsInstalled() const {
    // The index starts at 0, so 1 is added to compare it with a count: with five goals, index 4
    // gives 5 and is complete.
    return CurrentLocationAssembledIndex() + 1 >= static_cast<int>(_settings.AdsForParts.size());
}

bool GolemConstructor::IsLastGolemLevelForThisLocation() const {
    return GolemLevel() >= GetMaxGolemLevelForThisLocation();
}

bool GolemConstructor::CanAssembleNext() const {
    const int next = CurrentLocationAssembledIndex() + 1;
    // The bounds come first, as `next` indexes the goals. Once all parts are on, it equals their
    // number and there is nothing left to assemble.
    if (next < 0 || next >= static_cast<int>(_settings.AdsForParts.size())) return false;
    return _adsCounter.Count() >= _adsCounter.RawCountToCountWithZeroOffset(_settings.AdsForParts[next]);
}

void GolemConstructor::Restore(int assembledIndex, bool isActive) {
    // The last part of the last level at most, so that a damaged number cannot reach past every location.
    _assembledIndex = std::clamp(assembledIndex, -1, LastPartIndex);
    _isActive = isActive;
    _isRestored = true;
    if (_isInitialized) SetUp();
}

void GolemConstructor::AssembleNext() {
    if (!CanAssembleNext()) return;
    ++_assembledIndex;
    // An active golem wears the part itself, numbered within the location; the platform takes the
    // number across locations. If the model has not been found yet, a later location catches up
    // when it is, since the index is read after that wait.
    if (_isActive) {
        LookAtGolem(LookSeconds);
        if (_instance) _instance->ReplacePart(CurrentLocationAssembledIndex());
    } else {
        _platform.SetPart(_assembledIndex, false);
        _camera.LookAt(_platform.Owner().Position(), LookSeconds);
    }
    UpdateTooltip();
    StateChanged.Raise();
}

Task<> GolemConstructor::TurnOn() {
    if (_isActive || !IsAllPartsInstalled()) co_return;
    // `SetActive` sets the flag before the first wait, so a second call made meanwhile returns at
    // the top.
    Survivor* soul = &SetActive();
    // The hero's body in the scene may appear some time after the hero is spawned, and it cannot
    // be placed before then.
    co_await Until([this, soul] { return _survivors.SurvivorObjects.Contains(soul); });
    const Ref<InGameSurvivor> survivor = *_survivors.SurvivorObjects.Find(soul);
    if (!survivor) co_return;
    Object& body = survivor->Owner();
    body.SetPosition(_platform.Owner().Position());
    body.SetRotation(_platform.Owner().Rotation());
    StateChanged.Raise();
    // The body stays hidden while the golem window is open, so the golem is first seen once the
    // window has closed.
    ShowWhenWindowCloses(&body);
    if (_adsInWorldIndicator) _indicators.Remove(_adsInWorldIndicator, true);
    _adsInWorldIndicator = nullptr;
    if (_currentNotification) _notifications.RemoveAllWithType(InGameNotificationType::GolemConstructor);
    _instance = co_await FindInstance(soul);
    // Switched on in a later location, it wears this location's parts at once.
    ReplaceLocationParts(CurrentLocationAssembledIndex());
}

Survivor& GolemConstructor::SetActive() {
    _isActive = true;
    // The whole platform goes when this location has nothing left to build. Otherwise just its
    // parts are turned off, and it stays as the anchor for the marker and the notification.
    if (IsLastGolemLevelForThisLocation() && IsAllPartsInstalled())
        _platform.Owner().SetActive(false);
    else
        _platform.TurnOffParts();
    return _survivors.SpawnHero(*_settings.RobotData);
}

Task<> GolemConstructor::ShowWhenWindowCloses(Ref<Object> body) {
    body->SetActive(false);
    co_await Until([this] { return !_windows.IsWindowOpenedOrOpening(WindowKey::GolemWindow); });
    // The body may have been destroyed during the wait, so the reference is checked again.
    if (body) body->SetActive(true);
}

Task<Golem*> GolemConstructor::FindInstance(Survivor* soul) {
    co_await Until([this, soul] { return _survivors.SurvivorObjects.Contains(soul); });
    const Ref<InGameSurvivor> survivor = *_survivors.SurvivorObjects.Find(soul);
    // This is stored before the model is found, so that `LookAtGolem` can already aim at the body.
    _instanceBody = survivor ? Ref<Object>(&survivor->Owner()) : Ref<Object>{};
    // Its own skin, which holds the golem's model, comes after the body.
    while (_instanceBody) {
        // Inactive children are searched too, because `TurnOn` keeps the body hidden while its
        // window is open. The loop ends with null if the body is destroyed.
        if (Golem* golem = _instanceBody->GetInChildren<Golem>(Inactive::Include)) co_return golem;
        co_await Delay(InstancePollSeconds);
    }
    co_return nullptr;
}

Task<> GolemConstructor::WaitForGolemInstance(Survivor* soul) {
    _instance = co_await FindInstance(soul);
    if (GetMaxGolemLevelForThisLocation() == 1) ReplaceLocationParts(CurrentLocationAssembledIndex());
}

void GolemConstructor::ReplaceLocationParts(int upTo) {
    if (!_instance || GetMaxGolemLevelForThisLocation() == 0) return;
    // `upTo` is inclusive and counted within the location: 2 replaces parts 0, 1 and 2, and -1
    // replaces none.
    for (int i = 0; i <= upTo; ++i) _instance->ReplacePart(i);
}

void GolemConstructor::SetAssembledIndex(int index) {
    // The parts of earlier locations count as on but do not stand here: this location's parts are built in their
    // places, on the bare frame.
    const int offset = GetAssembledIndexOffsetForThisLocation();
    // With an index of offset + 1, the parts below the offset are hidden, and the parts at offset
    // and offset + 1 are set.
    for (int i = 0; i < offset; ++i) _platform.HidePart(i);
    for (int i = offset; i <= index; ++i) _platform.SetPart(i, true);
    _assembledIndex = index;
}

void GolemConstructor::SetAssembledIndexFinal() {
    _assembledIndex = GetAssembledIndexOffsetForThisLocation() + static_cast<int>(_settings.AdsForParts.size()) - 1;
    // The listeners write the new index right here, before any part is shown, and `TryBuy` depends
    // on that.
    StateChanged.Raise();
}

Task<> GolemConstructor::BuildAllPartsWithAnimations() {
    const int offset = GetAssembledIndexOffsetForThisLocation();
    const int count = static_cast<int>(_settings.AdsForParts.size());
    // The full index is set ahead of the animation, so a write during the build, which each raised
    // `StateChanged` causes, stores the finished golem and not a part of it.
    _assembledIndex = offset + count - 1;
    co_await BeginBuildSequence();
    for (int i = 0; i < count; ++i) {
        // This is asked again for each part, as the golem's model may be found while the build is
        // under way.
        if (_isActive && _instance) {
            _instance->ReplacePart(i);
            co_await Delay(PartSwapSeconds);
        } else {
            co_await _platform.SetPart(offset + i, false);
        }
        StateChanged.Raise();
    }
    EndBuildSequence();
}

Task<> GolemConstructor::BeginBuildSequence() {
    // The modal window is closed first, and the rest of the interface is hidden after half a
    // second. `EndBuildSequence` has to follow, as it brings the interface back and unlocks the
    // camera.
    if (Window* top = _windows.GetTopWindowOnLayer(WindowLayer::ModalWindow)) _windows.Close(*top);
    co_await Delay(HudHideDelay);
    _uiToggler.Toggle(false);
    LookAtGolem(LookSeconds);
    _camera.IsHardLocked = true;
}

void GolemConstructor::EndBuildSequence() {
    _uiToggler.Toggle(true);
    if (Window* top = _windows.FindWindow(WindowKey::TopPanel))
        if (auto* panel = top->Owner().GetInChildren<StoragesPanel>()) panel->ForceUpdateAll();
    _camera.IsHardLocked = false;
    // The marker's goal is met, and it goes.
    UpdateTooltip();
    ShowNotification();
}

void GolemConstructor::LookAtGolem(float seconds) {
    // A body that is missing or hidden, as behind the open golem window, gives way to the
    // platform's position.
    const Object* target = _instanceBody && _instanceBody->IsActiveInHierarchy() ? _instanceBody.Get() : nullptr;
    _camera.LookAt(target ? target->Position() : _platform.Owner().Position(), seconds);
}

void GolemConstructor::UpdateTooltip() {
    // The old marker is removed before any return below, so there is at most one, and it shows the
    // goal of the next part.
    if (_adsInWorldIndicator) _indicators.Remove(_adsInWorldIndicator, true);
    _adsInWorldIndicator = nullptr;
    if (_isActive && IsAllPartsInstalled()) return;
    const int next = CurrentLocationAssembledIndex() + 1;
    if (next < 0 || next >= static_cast<int>(_settings.AdsForParts.size())) return;
    _adsInWorldIndicator = &_indicators.Create(_platform.Owner(), AdsMarkerOffset, _settings.AdsForParts[next], true);
}

void GolemConstructor::ShowNotification() {
    // The counter calls this at each change; while one notification stands, no second is added.
    if (_currentNotification) return;
    const bool canAssemble = CanAssembleNext();
    const bool isFirstLocation = _scenes.CompletedLevels() <= 0;
    // In the first location a complete golem is announced for as long as it is off, because it can
    // be switched on. In the other cases the notification means that the next part has been
    // earned.
    const bool notify = isFirstLocation && IsAllPartsInstalled() ? !_isActive || canAssemble : canAssemble;
    if (!notify) return;
    _currentNotification = _notifications.AddNotification(InGameNotificationType::GolemConstructor, _platform.Owner());
}

void GolemConstructor::OnRemovedNotification(const InGameNotifications::Entry& removed) {
    // Clearing the pointer lets `ShowNotification` add a new one later. The entries are matched by
    // the address of their data, so removing some other notification changes nothing here.
    if (_currentNotification && &removed->Data == &_currentNotification->Data) _currentNotification = nullptr;
}

Refusal GolemShop::WhyNot() const {
    // This comes before the price, so that a complete golem is never refused for want of gems.
    if (_constructor.IsAllPartsInstalled()) return Refusal::NothingToBuy;
    return _storages[SupplyType::Gems].Count() < Price() ? Refusal::TooFewGems : Refusal::None;
}

Refusal GolemShop::TryBuy() {
    // The check is repeated here, so gems are taken only if the price is covered and a part is
    // missing.
    if (const Refusal refusal = WhyNot(); refusal != Refusal::None) return refusal;
    Storage& gems = _storages[SupplyType::Gems];
    gems.Remove(Price());
    // The price and the parts go to disk together, so that a game that ends now loses neither.
    _saves.Save(EnumName(SupplyType::Gems), gems.CountWithIncoming(), SaveGroup::Storages);
    // This raises `StateChanged`, and `Write` records the new index. It must come before
    // `PushSaves`, or the pushed data would hold the lower gem count without the parts.
    _constructor.SetAssembledIndexFinal();
    _saves.PushSaves();
    // The build is not awaited: the purchase is already stored, and the caller gets its answer
    // while the parts are still going on.
    _constructor.BuildAllPartsWithAnimations();
    return Refusal::None;
}

LoadingResultType GolemSavesBehaviour::Load() {
    // A part's index only grows, and each part is paid as it is built: one past the last is read as the whole golem
    // rather than as none, which would take away parts the player paid for. It is still told, and the file set aside.
    const int saved = _saveLoad.Load(IndexKey, -1, SaveGroup::Pets);
    if (saved < -1 || saved > GolemConstructor::LastPartIndex)
        _saveLoad.LeaveOut(IndexKey,
                           fmt::format("a part's index of {} (read as {})", saved,
                                       std::clamp(saved, -1, GolemConstructor::LastPartIndex)),
                           SaveGroup::Pets);
    // The raw number is passed on, as `Restore` clamps it to the same range as the message above.
    _constructor.Restore(saved, _saveLoad.Load(ActiveKey, false, SaveGroup::Pets));
    // Subscribing after `Restore` keeps the loading itself from being written back as progress.
    _constructor.StateChanged.Subscribe(this, &GolemSavesBehaviour::Write);
    return LoadingResultType::OK;
}

void GolemSavesBehaviour::Write() {
    _saveLoad.Save(IndexKey, _constructor.AssembledIndex(), SaveGroup::Pets);
    _saveLoad.Save(ActiveKey, _constructor.IsActive(), SaveGroup::Pets);
}

void GolemSavesBehaviour::PerformLocationComplete() {
    // A golem that is complete but was never switched on is saved as active when the location
    // ends, so the next load restores it as active and `SetUp` brings it out. An unfinished one
    // keeps its state.
    if (!_constructor.IsAllPartsInstalled() || _constructor.IsActive()) return;
    _constructor.MarkActive();
    _saveLoad.Save(ActiveKey, true, SaveGroup::Pets);
}

// The golem: its rules and saves, on the platform that the scene names.
class GolemFeatureInstaller : public Installer {
public:
    void Validate() const {
        // `Install` dereferences both, so they must be set before it runs.
        if (!_golemSettings || !_platform) throw Error("it needs golemSettings and the scene's platform");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_golemSettings);
        container.BindInstance(*_platform);
        container.Bind<GolemConstructor>().WithOrder(GolemConstructor::Order);
        // `SetUp` may spawn the hero through `LocationSurvivors`, which therefore has to be
        // initialised first.
        container.BindInitializationAfter<GolemConstructor, LocationSurvivors>();
        container.Bind<GolemSavesBehaviour>();
        container.Bind<GolemShop>();
        container.Bind<GolemOffer>(_golemSettings->Offer);
        BindSavesExecutionOrder<GolemSavesBehaviour>(container, GolemSavesBehaviour::SaveOrder);
    }

    GolemSettings* _golemSettings = nullptr;
    Ref<GolemPlatform> _platform;

    DESCRIBE(GolemFeatureInstaller, (Installer), _golemSettings, _platform);
};

REGISTER(GolemFeatureInstaller);

} // namespace greenhold::settlement
