/*
 * Runs the one paid offer that brings Riruded: its countdown, its popup, the HUD button that
 * reopens it and the figure standing in the settlement. The system owns the expiration time and
 * the session counter; the popup and the button read the time through it, and the save behaviour
 * hands both values in and out. Offer updates start the countdown, while lost battles, session
 * counts and a trigger put the popup in the window queue. The expiration stays set after it has
 * passed, and that is what keeps a second countdown from starting. The popup polls the time once a
 * second while it is open, whereas the button waits for the offer and expiry events.
 */
#include "game/settlement/traders/RirudedOffer.h"

#include <fmt/format.h>

#include "engine/animation/ClipPlayer.h"
#include "engine/async/Waits.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/campaign/heroes/HeroInfo.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/heroes/UpgradeHeroPanel.h"
#include "game/campaign/indicators/InWorldIndicatorsFactory.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/offers/OfferConditions.h"
#include "game/offers/OfferSystem.h"
#include "game/offers/OfferViews.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/NewFeatureUnlocked.h"

namespace greenhold::settlement::traders {
namespace {

// The expiry event can come up to about this long after the real end, since the watcher only looks
// between waits.
constexpr float MonitorSeconds = 1;
constexpr float UnlockedPopupDelay = 0.5f;
constexpr float TurnDegreesPerSecond = 90;
// Her popup's countdown turns red below this.
constexpr std::chrono::hours ShortTime{10};
// Her icon's flight into the HUD's button: the frame fades as it sets off, the stars that trail it shrink on the way,
// and once it is there the background goes and the icon pulses before the popup is gone.
constexpr float FadeSeconds = 0.3f;
constexpr float BackgroundFadeSeconds = 0.35f;
constexpr float FlightRise = 20;
constexpr float TrailStartScale = 2.2f;
constexpr float TrailEndScale = 1;
constexpr float PulseScale = 1.2f;
constexpr float FlightHold = 1;

// Multiplying by (1, 0, 1) drops the height, so (3, 4, 0) becomes (3, 0, 0). A direction that is
// straight up or down leaves nothing to look along, and the default Quat is returned instead of
// calling LookRotation on a near-zero vector.
Quat FacingAlong(Vec3 direction) {
    const Vec3 flat = direction * Vec3(1, 0, 1);
    return glm::length(flat) > 1e-4f ? LookRotation(flat) : Quat{};
}

} // namespace

REGISTER(RirudedSpecialOfferConfig);
REGISTER(RirudedOfferPopup);
REGISTER(RirudedOfferPopupButton);
REGISTER(CharacterWithOffer);

// The offer must be set because the system dereferences it without checking. The trigger may be
// left empty, and a count of 0 is allowed: its threshold is then met at the first check.
void RirudedSpecialOfferConfig::Validate() const {
    if (!TargetOffer) throw Error("her offer is needed");
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(OfferDurationHours > 0)) throw Error("the offer's countdown must last some time");
    if (LoseLevelCount < 0 || SessionEnterCount < 0) throw Error("the counts after which she comes cannot be negative");
}

RirudedSpecialOfferSystem::RirudedSpecialOfferSystem(const RirudedSpecialOfferConfig& config, OfferSystem& offers,
                                                     WindowsManager& windows, SessionTracker& sessions,
                                                     BattleLevelsProgression& progression,
                                                     GameObserversUpdater& triggers)
    : _config(config), _offers(offers), _windows(windows), _sessions(sessions), _progression(progression) {
    // The offer system tells of an offer also as its condition is reached: the countdown starts at that moment.
    _offers.OnOfferUpdated.Subscribe(this, [this](const OfferData& offer) {
        // Offers are told apart by address, here and in OnPurchased, so the config must point at
        // the same OfferData object that the offer system reports.
        if (&offer == _config.TargetOffer) PrepareTimerToStart();
    });
    _offers.OnOfferPurchased.Subscribe(this, &RirudedSpecialOfferSystem::OnPurchased);
    _sessions.CounterChanged.Subscribe(this, [this] { OnSessionCounted(); });
    // A trigger that has already happened gets no listener, so this popup is not queued again on
    // later launches.
    if (const GameObserver* unlocked = _config.RirudedUnlockedObserver; unlocked && !triggers.IsHappened(*unlocked))
        triggers.AddListener(
            *unlocked, this,
            [this] {
                // The true sets AnimatedClosing, which PlayOut looks for. The other openings in
                // this code pass no such content and close in the ordinary way.
                _windows.ScheduleOpen(WindowKey::RirudedOfferPopup, std::make_shared<RirudedOfferPopupContent>(true),
                                      0);
            },
            -1000);
}

// Covers an offer that is already on sale at start-up, for which no update may come. If a saved
// expiration is already in place, the first call leaves it alone.
void RirudedSpecialOfferSystem::Initialize() {
    PrepareTimerToStart();
    CheckLostBattles();
}

bool RirudedSpecialOfferSystem::CanShowCard() const {
    return _offers.IsOfferAvailable(*_config.TargetOffer);
}

// The shop is closed first, also when it is still opening, so that the popup does not share the
// screen with it.
void RirudedSpecialOfferSystem::RedirectShopCard() {
    if (Window* shop = _windows.FindWindow(WindowKey::HeroesShop);
        shop && _windows.IsWindowOpenedOrOpening(shop->Key()))
        _windows.Close(*shop);
    _windows.Open(WindowKey::RirudedOfferPopup);
}

bool RirudedSpecialOfferSystem::IsTimerActive() const {
    return _timerExpirationTime && *_timerExpirationTime > Time::LocalNow();
}

// Less than a full second counts as nothing left: 1000 ms is returned as it is, 999 ms as zero.
// IsTimerActive compares the exact time, so it can still be true during that last fraction.
std::chrono::milliseconds RirudedSpecialOfferSystem::GetRemainingTime() const {
    if (!_timerExpirationTime) return {};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*_timerExpirationTime - Time::LocalNow());
    return left >= std::chrono::seconds(1) ? left : std::chrono::milliseconds{};
}

void RirudedSpecialOfferSystem::StartTimer(std::chrono::milliseconds duration) {
    _timerExpirationTime = Time::LocalNow() + duration;
    WatchTimer();
}

// Takes any time, also one already past. Such a time is kept but not watched, so it raises no
// expiry event, yet it still stops PrepareTimerToStart from beginning again.
void RirudedSpecialOfferSystem::SetTimerExpirationTime(DateTime expiration) {
    _timerExpirationTime = expiration;
    WatchTimer();
}

// The earlier watcher is cancelled first, so that replacing the time leaves one loop running and
// the expiry is not raised twice.
void RirudedSpecialOfferSystem::WatchTimer() {
    _monitor.CancelWork();
    if (IsTimerActive()) MonitorTimer().Within(&_monitor);
}

// The time is read afresh on each round rather than slept through in one wait, so a change of the
// device's clock is noticed within about a second.
Task<> RirudedSpecialOfferSystem::MonitorTimer() {
    while (IsTimerActive()) co_await RealDelay(MonitorSeconds);
    OnTimerExpired.Raise();
}

// Safe to call repeatedly: it acts only while the offer is available and no expiration was ever
// set. Fractions of an hour survive the conversion, so 10 hours give 36,000,000 ms and 0.5 give
// 1,800,000 ms.
void RirudedSpecialOfferSystem::PrepareTimerToStart() {
    if (CanShowCard() && !_timerExpirationTime)
        StartTimer(std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::duration<float, std::ratio<3600>>(_config.OfferDurationHours)));
}

// Runs once per Initialize. The wait comes before the test, so the count and the offer's
// availability are judged when a window of the default layer is open, not at start-up.
Task<> RirudedSpecialOfferSystem::CheckLostBattles() {
    co_await Until([this] { return _windows.IsAnyWindowOpened(WindowLayer::Default); });
    if (_progression.LoseCount() >= _config.LoseLevelCount && CanShowCard()) {
        ShowOfferPopupIfAllowed();
        // Cleared only once the threshold is met with the offer available; otherwise the losses
        // stay counted for a later launch.
        _progression.ResetLoseCount();
    }
}

// The count rises before the wait, so it is kept even if no window opens. With SessionEnterCount
// at 3 and a saved counter of 2, this session makes 3, the popup is asked for and the counter
// returns to 0.
Task<> RirudedSpecialOfferSystem::OnSessionCounted() {
    ++_sessionEnterCounter;
    co_await Until([this] { return _windows.IsAnyWindowOpened(WindowLayer::Default); });
    if (_sessionEnterCounter >= _config.SessionEnterCount && CanShowCard()) {
        ShowOfferPopupIfAllowed();
        _sessionEnterCounter = 0;
    }
}

void RirudedSpecialOfferSystem::ShowOfferPopupIfAllowed() {
    // Nor again while it shows: the player would close it only to meet it once more.
    if (CanShowCard() && !_windows.IsWindowScheduled(WindowKey::RirudedOfferPopup) &&
        !_windows.IsWindowOpenedOrOpening(WindowKey::RirudedOfferPopup))
        _windows.ScheduleOpen(WindowKey::RirudedOfferPopup, nullptr, 0);
}

// A restored purchase gives no announcement, as the player did not just buy her.
void RirudedSpecialOfferSystem::OnPurchased(const OfferData& offer, bool isRestore) {
    if (isRestore || &offer != _config.TargetOffer) return;
    ShowUnlockedAfterPurchase();
}

// Closes whichever window is on top of the popup layer, then waits in real time, so a paused or
// slowed game does not hold the announcement back.
Task<> RirudedSpecialOfferSystem::ShowUnlockedAfterPurchase() {
    if (Window* top = _windows.GetTopWindowOnLayer(WindowLayer::Popup)) _windows.Close(*top);
    co_await RealDelay(UnlockedPopupDelay);
    ShowNewFeaturePanel();
}

void RirudedSpecialOfferSystem::ShowNewFeaturePanel() {
    _windows.Open(WindowKey::NewFeatureUnlockedPopup,
                  std::make_shared<NewFeatureUnlockedPopupContent>(NewFeatureType::RirudedHero));
}

// A missing value leaves the system as it was and is not an error, so a fresh save also returns
// OK. The counter is accepted only from 0 to IntMax.
LoadingResultType RirudedSpecialOfferSystemSaveBehaviour::Load() {
    if (auto expiration = _saves.TryLoad<DateTime>(TimerExpirationKey, SaveGroup::Default))
        _system.SetTimerExpirationTime(*expiration);
    if (auto counter = _saves.TryLoadWithin(SessionCounterKey, 0, IntMax, SaveGroup::Default))
        _system.SetSessionCounter(*counter);
    return LoadingResultType::OK;
}

void RirudedSpecialOfferSystemSaveBehaviour::OnAppSave() {
    const auto expiration = _system.GetTimerExpirationTime();
    if (!expiration) return;
    _saves.Save(TimerExpirationKey, *expiration, SaveGroup::Default);
    _saves.Save(SessionCounterKey, _system.GetSessionCounter(), SaveGroup::Default);
}

void RirudedOfferPopup::Inject(RirudedSpecialOfferSystem& system, WindowsManager& windows,
                               const HeroesInfoCollection& heroes) {
    _system = &system;
    _windows = &windows;
    _heroes = &heroes;
}

// The entries of _fadeGroups are not required here, which is why each use of them tests for null.
void RirudedOfferPopup::CheckContent() const {
    Window::CheckContent();
    if (!_timerTMP || !_timerRoot || !_offerButton) throw Error("her popup needs its countdown and its buy button");
    if (!_skillInfoButton || !_tintButton || !_skillDescriptionView)
        throw Error("her popup needs her skill's description, the button that shows it and the tint that hides it");
    if (!_icon || !_starsTrailParticle || !_backgroundFadeGroup)
        throw Error("her popup needs her icon, its stars trail and its background's group to fly into its button");
}

std::string RirudedOfferPopup::FormatRemaining(std::chrono::milliseconds remaining) {
    if (remaining <= std::chrono::milliseconds::zero()) return "00:00:00";
    // Each part is cut down, not rounded, and padded to two digits: 32,707,900 ms reads "09h 05m
    // 07s".
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(remaining).count() % 24;
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(remaining).count() % 60;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining).count() % 60;
    return fmt::format("{:02}h {:02}m {:02}s", hours, minutes, seconds);
}

void RirudedOfferPopup::OnCreate() {
    // The description and the tint go on and off together, since the tint is the button that hides
    // the description again.
    const auto showSkill = [this](bool shown) {
        _skillDescriptionView->Owner().SetActive(shown);
        _tintButton->Owner().SetActive(shown);
    };
    _skillInfoButton->Clicked.Subscribe(this, [showSkill] { showSkill(true); });
    _tintButton->Clicked.Subscribe(this, [showSkill] { showSkill(false); });
    showSkill(false);
}

Task<> RirudedOfferPopup::LoadResources(Scope* operation) {
    _offerButton->SetOfferData(_system->TargetOffer());
    // Loaded at each opening, so that her words follow the language chosen since.
    _skillDescriptionView->Load(SkillDescriptionModel::Of((*_heroes)[HeroName::Riruded]));
    _timerRoot->SetActive(_system->GetRemainingTime() > std::chrono::milliseconds::zero());
    // Written before the window appears, so that the opening animation does not show an old time.
    // The ticking itself starts in AfterAnimationPlay.
    WriteTime(_system->GetRemainingTime());
    co_await Window::LoadResources(operation);
}

// Undoes what an earlier flight left behind, while the popup is still unseen: faded groups, an
// icon moved out of its frame and the hiding mark.
void RirudedOfferPopup::BeforeSetActive() {
    ResetIcon();
    _skillDescriptionView->Owner().SetActive(false);
    _tintButton->Owner().SetActive(false);
    _isHiding = false;
}

void RirudedOfferPopup::ResetIcon() {
    for (const Ref<CanvasGroup>& group : _fadeGroups)
        if (group) group->Alpha = 1;
    _backgroundFadeGroup->Alpha = 1;
    // A null Parent means that nothing has been recorded yet. The first opening records the
    // layout, and later ones write it back, so this must run before the first FlyIntoButton.
    Object& icon = _icon->Owner();
    // Her icon is where the layout put it until it has flown once.
    if (!_iconInitialState.Parent)
        _iconInitialState = {.Parent = icon.Parent(),
                             .SiblingIndex = icon.SiblingIndex(),
                             .AnchoredPosition = _icon->AnchoredPosition(),
                             .SizeDelta = _icon->GetLengths(),
                             .LocalScale = icon.LocalScale(),
                             .Pivot = _icon->Pivot()};
    const IconInitialState& state = _iconInitialState;
    // The parent is restored before the rest, because the sibling index and the anchored position
    // only have meaning within it.
    if (icon.Parent() != state.Parent) {
        _icon->MoveInto(*state.Parent);
        icon.SetSiblingIndex(state.SiblingIndex);
    }
    _icon->SetLengths(state.SizeDelta);
    _icon->SetPivot(state.Pivot);
    _icon->SetAnchoredPosition(state.AnchoredPosition);
    icon.SetLocalScale(state.LocalScale);
    ParkTrail();
}

// Takes the trail back from the icon and sets it to its large starting scale. FlyIntoButton only
// tweens the scale down to TrailEndScale, so without this the next flight would start already
// shrunk.
void RirudedOfferPopup::ParkTrail() {
    _starsTrailParticle->Stop();
    Object& trail = _starsTrailParticle->Owner();
    trail.SetParent(&Owner());
    trail.SetSiblingIndex(0);
    trail.SetLocalScale(Vec3(TrailStartScale));
    trail.SetActive(false);
}

void RirudedOfferPopup::AfterAnimationPlay() {
    // Stops a countdown left from before, so that two loops do not write to the same label.
    _countdown.CancelWork();
    const bool running = _system->GetRemainingTime() > std::chrono::milliseconds::zero();
    // Shown whenever time remains, also after an opening that found none.
    _timerRoot->SetActive(running);
    if (running) RunCountdown().Within(&_countdown);
}

// Flies only when the content asks for it, no flight has begun since the last opening and the
// HUD's button is visible. Failing any of these, the window's ordinary closing plays.
Task<> RirudedOfferPopup::PlayOut(Scope* operation) {
    const auto* content = Content<RirudedOfferPopupContent>();
    Rect* target = content && content->AnimatedClosing && !_isHiding ? FindTarget() : nullptr;
    if (!target) {
        co_await Window::PlayOut(operation);
        co_return;
    }
    _isHiding = true;
    // Stopped before the flight, or a countdown reaching zero on the way would call TryClose on a
    // popup that is already leaving.
    _countdown.CancelWork();
    co_await FlyIntoButton(*operation, *target);
}

Rect* RirudedOfferPopup::FindTarget() const {
    Window* panel = _windows->FindWindow(WindowKey::MainPanel);
    // Inactive children are searched too, so a hidden button is found and then turned down by the
    // visibility test, which sends PlayOut to the ordinary closing.
    const auto* button = panel ? panel->Owner().GetInChildren<RirudedOfferPopupButton>(Inactive::Include) : nullptr;
    if (!button || !button->Shown().IsActiveInHierarchy()) return nullptr;
    return button->Shown().Get<Rect>();
}

// Moves the icon in world space while its size, the trail and the frame change alongside. Every
// tween is unscaled and bound to the scope passed in. What it alters is put back by ResetIcon at
// the next opening, not here.
Task<> RirudedOfferPopup::FlyIntoButton(Scope& scope, Rect& target) {
    _skillDescriptionView->Owner().SetActive(false);
    _tintButton->Owner().SetActive(false);
    const Ref<Rect> icon = _icon;
    // Out of the frame that fades, above everything else of the popup.
    icon->MoveInto(Owner());
    icon->Owner().SetSiblingIndex(IntMax);

    Object& trail = _starsTrailParticle->Owner();
    trail.SetParent(&icon->Owner());
    trail.SetSiblingIndex(0);
    // Centres the trail on its anchor in the icon and gives it no area, so that it follows the
    // icon as a point.
    if (Rect* area = trail.Get<Rect>()) {
        area->SetSize(Vec2(0));
        area->SetAnchoredPosition(Vec2(0));
    }
    trail.SetActive(true);
    _starsTrailParticle->Play();

    // The pivot is matched before the start is read, so that start and end are both taken with the
    // pivot the icon flies with.
    icon->SetPivot(target.Pivot());
    const Vec3 start = icon->Owner().Position();
    const Vec3 end = target.Owner().Position();
    const Vec3 canvasScale = Owner().WorldScale();
    // Turns the button's size into the popup's own units. A button 100 wide at world scale 0.5,
    // under a popup at 0.25, gives 100 * 0.5 / 0.25 = 200.
    const Vec2 toSize = target.Size() * Vec2(target.Owner().WorldScale()) / Vec2(canvasScale);
    // The rise is in the canvas's units, as the sizes are.
    const float rise = FlightRise * canvasScale.y;
    const Curve* curve = &_moveFeatureCurve;

    Tween::Between<Vec2>(&scope, icon->Size(), toSize, _moveToTargetDuration,
                         [icon](Vec2 size) {
                             if (icon) icon->SetSize(size);
                         })
        .Ease(Ease::InOutQuad)
        .Unscaled();
    Tween::Scale(&scope, &trail, TrailEndScale, _moveToTargetDuration).Ease(Ease::Linear).Unscaled();
    for (const Ref<CanvasGroup>& group : _fadeGroups)
        if (group) Tween::To(&scope, group, &CanvasGroup::Alpha, 0.f, FadeSeconds).Ease(Ease::Linear).Unscaled();
    // The only tween awaited in the flight. The size and trail tweens share its duration, so they
    // end with it; the frame's fade has its own, shorter than the default flight.
    co_await Tween::Between<float>(&scope, 0, 1, _moveToTargetDuration,
                                   [icon, start, end, rise, curve](float t) {
                                       if (!icon) return;
                                       // The straight way and the rise are added separately. With
                                       // the default curve, t = 0.5 gives the midpoint plus the
                                       // full rise, and t = 1 gives the end exactly.
                                       const Vec3 along = start + (end - start) * Clamp01(t);
                                       icon->Owner().SetPosition(along + Vec3(0, rise * curve->Evaluate(t), 0));
                                   })
        .Ease(Ease::Linear)
        .Unscaled();

    _starsTrailParticle->Stop();
    Tween::To(&scope, _backgroundFadeGroup, &CanvasGroup::Alpha, 0.f, BackgroundFadeSeconds)
        .Ease(Ease::Linear)
        .Unscaled();
    Tween::Scale(&scope, &icon->Owner(), PulseScale, _featureScaleAnimationDuration)
        .Ease(Ease::InOutQuad)
        .Loops(2, Loop::Yoyo)
        .Unscaled();
    // Neither the fade nor the pulse is awaited, so this hold has to outlast both. Lengthening
    // _featureScaleAnimationDuration may call for a longer FlightHold.
    co_await RealDelay(FlightHold);
}

// Writes first and waits after, so the label is right at once. At zero it writes the final text,
// asks the window to close and ends; cancelling _countdown ends it earlier.
Task<> RirudedOfferPopup::RunCountdown() {
    for (;;) {
        const auto remaining = _system->GetRemainingTime();
        WriteTime(remaining);
        if (remaining <= std::chrono::milliseconds::zero()) {
            TryClose();
            co_return;
        }
        co_await RealDelay(1);
    }
}

void RirudedOfferPopup::WriteTime(std::chrono::milliseconds remaining) {
    _timerTMP->SetText(FormatRemaining(remaining));
    // The comparison is strict: exactly 10 hours is still white, and 9 h 59 m 59 s is red.
    _timerTMP->SetColour(remaining < ShortTime ? ShortTimeColour : Colour::White());
}

void RirudedOfferPopup::UnloadResources() {
    _countdown.CancelWork();
    Window::UnloadResources();
}

// The two events cover both halves of the test in RefreshUI: the offer's state and the end of the
// countdown.
void RirudedOfferPopupButton::Inject(OfferSystem& offers, RirudedSpecialOfferSystem& system) {
    _offers = &offers;
    _system = &system;
    _offers->OnOfferUpdated.Subscribe(this, [this](const OfferData& offer) {
        if (&offer == &_system->TargetOffer()) RefreshUI();
    });
    _system->OnTimerExpired.Subscribe(this, [this] { RefreshUI(); });
}

void RirudedOfferPopupButton::RefreshUI() {
    // OnEnable may call this before Inject has run, and then there is nothing to ask yet.
    if (!_offers || !_system) return;
    Object& target = _target ? *_target : Owner();
    target.SetActive(_offers->IsOfferAvailable(_system->TargetOffer()) && _system->IsTimerActive());
}

void CharacterWithOffer::Inject(HeroesStorage& heroes, WindowsManager& windows, InWorldIndicatorsFactory& indicators,
                                GameObserversUpdater& triggers) {
    _heroes = &heroes;
    _windows = &windows;
    _indicators = &indicators;
    _triggers = &triggers;
}

void CharacterWithOffer::CheckContent() const {
    TapInteractBehaviour::CheckContent();
    if (!_container) throw Error("her body is needed");
}

// Taps count only while her body shows, so the spot where she stands does nothing before her
// trigger or after she has joined.
void CharacterWithOffer::Execute(Vec3) {
    if (_container->IsActive()) _windows->Open(WindowKey::RirudedOfferPopup);
}

void CharacterWithOffer::OnStart() {
    _container->SetActive(false);
    Track().Within(&_tracking);
}

// Goes through her whole stay once: wait for the trigger if one is set, leave if she is already
// unlocked, otherwise show her until she is. The check after the wait matters, as she may be
// bought before the trigger happens.
Task<> CharacterWithOffer::Track() {
    if (_showCondition) co_await Until([this] { return _triggers->IsHappened(*_showCondition); });
    if (_heroes->IsUnlocked(HeroName::Riruded)) co_return;
    Activate();
    co_await Until([this] { return _heroes->IsUnlocked(HeroName::Riruded); });
    Deactivate();
}

void CharacterWithOffer::Activate() {
    _container->SetActive(true);
    // An older marker is removed before a new one is made, so she never carries two. The exchange
    // empties the field before Remove is called, so no reference to a removed marker stays behind.
    if (_indicator) _indicators->Remove(std::exchange(_indicator, {}));
    _indicator = _indicators->CreateSpecialCharacterAttention(Owner(), _indicatorOffset);
    if (_player) _player->Play(_idleClip);
}

void CharacterWithOffer::Deactivate() {
    _container->SetActive(false);
    if (_indicator) _indicators->Remove(std::exchange(_indicator, {}));
}

void CharacterWithOffer::OnUpdate() {
    if (!_container->IsActive()) return;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    // Facing the player: along the camera's view, reversed, and level.
    const Quat target = FacingAlong(-camera->Owner().Forward());
    // Turns at a steady rate whatever the frame rate: a 0.1 s frame allows 9 degrees, and a half
    // turn takes 2 seconds. Game time is used, so she stops turning when it stands still.
    Owner().SetRotation(RotateTowards(Owner().Rotation(), target, TurnDegreesPerSecond * Time::Delta()));
}

// Binds her offer's countdown and its saves.
class RirudedSpecialOfferSystemInstaller : public Installer {
public:
    void Validate() const {
        if (!_config) throw Error("config is needed");
    }

private:
    void Install(Container& container) override {
        // NonLazy has the system built even if nothing asks for it, since its subscriptions are
        // made in its constructor. The config is passed by reference and kept as one, so it must
        // outlive the system.
        container.Bind<RirudedSpecialOfferSystem>(std::cref(*_config)).NonLazy();
        container.Bind<RirudedSpecialOfferSystemSaveBehaviour>();
    }

    RirudedSpecialOfferConfig* _config = nullptr;

    DESCRIBE(RirudedSpecialOfferSystemInstaller, (Installer), _config);
};

REGISTER(RirudedSpecialOfferSystemInstaller);

} // namespace greenhold::settlement::traders
