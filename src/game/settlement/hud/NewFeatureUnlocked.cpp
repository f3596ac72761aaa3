/*
 * Presents a newly opened feature: waits for the popup layer to be free, opens a popup with the
 * feature's picture, and on dismissal flies that picture onto its button of the main panel. The
 * service side listens to the config's triggers and runs Show as a listener, so a trigger's later
 * listeners are held until the popup has gone. The popup side gets the feature's type through its
 * window content, resets itself before it appears, and closes itself at the end of Close. The two
 * sides share no state but the config. Show learns of the end by asking the windows manager
 * whether the popup is still open or opening.
 */
#include "game/settlement/hud/NewFeatureUnlocked.h"

#include <algorithm>
#include <stdexcept>

#include "engine/async/Waits.h"
#include "engine/di/Context.h"
#include "engine/particles/ParticleImage.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/hud/MainPanel.h"

namespace greenhold::settlement {
namespace {

// Close fades the background to 0, so Reset has to put this value back before the next showing.
constexpr float BackgroundAlpha = 0.85f;
// How far the flight bows up at its middle, in the canvas's units.
constexpr float ArcHeight = 240;
// Seconds between the start of the icon's pulse and the closing. The pulse runs twice
// _featureScaleAnimationDuration, 0.5 s by default, and has to fit in here to be seen whole.
constexpr float CloseWait = 1;

class NewFeatureUnlockedInstaller : public Installer {
public:
    void Validate() const {
        if (!_config) throw Error("'config' is missing");
    }

private:
    void Install(Container& container) override {
        // Bound as an instance too because the popup's Inject asks for the config; the service
        // gets it as an explicit argument.
        container.BindInstance(*_config);
        container.Bind<NewFeatureUnlocked>(std::cref(*_config));
    }

    const NewFeatureUnlockedConfig* _config = nullptr;

    DESCRIBE(NewFeatureUnlockedInstaller, (Installer), _config);
};

REGISTER(NewFeatureUnlockedInstaller);

} // namespace

REGISTER(NewFeatureUnlockedConfig);
REGISTER(NewFeatureUnlockedPopup);

bool IsCarPart(NewFeatureType type) {
    using enum NewFeatureType;
    return type == CarBase || type == CarEngine || type == CarSpine || type == CarWheel || type == CarNukeEngine ||
           type == CarCraneAndRam;
}

void NewFeatureUnlocked::Initialize() {
    for (const auto& [type, trigger] : _config.Items) {
        // A trigger that has already happened gets no listener, so its feature is not presented
        // again. A feature with no trigger in the config can still be presented by calling Show.
        if (!trigger || _triggers.IsHappened(*trigger)) continue;
        _triggers.AddListener(*trigger, this, [this, type] { return Show(type); }, ListenerOrder);
    }
    // This marks the features as pending as soon as a trigger fires, which lets IsPresenting
    // answer true before Show has taken its turn.
    _triggers.Happened.Subscribe(this, &NewFeatureUnlocked::OnHappened);
}

void NewFeatureUnlocked::OnHappened(const GameObserver& trigger) {
    // Features may share a trigger, so the search goes on after a match and queues each one found.
    for (const auto& [type, each] : _config.Items)
        if (each == &trigger) _pending.push_back(type);
}

bool NewFeatureUnlocked::IsPresenting() const {
    return !_pending.empty() || !_waiting.empty() ||
           _windows.IsWindowOpenedOrOpening(WindowKey::NewFeatureUnlockedPopup);
}

void NewFeatureUnlocked::CheckTriggers() {
    for (const auto& [type, trigger] : _config.Items)
        if (trigger) _triggers.Check(*trigger);
}

Task<> NewFeatureUnlocked::Show(NewFeatureType type) {
    const auto isShowing = [this] { return _windows.IsWindowOpenedOrOpening(WindowKey::NewFeatureUnlockedPopup); };
    // Leaves the queue in its destructor, so a showing that is cancelled or throws cannot block
    // those behind it. It removes by id and not from the front, since a turn may end while others
    // are still ahead of it. One pending entry of the type goes with it; a Show called without a
    // trigger may have none.
    struct Turn {
        std::list<int>& Waiting;
        std::vector<NewFeatureType>& Pending;
        NewFeatureType Type;
        int Id;
        ~Turn() {
            Waiting.remove(Id);
            if (const auto found = std::ranges::find(Pending, Type); found != Pending.end()) Pending.erase(found);
        }
    };
    // With turns 0 and 1 waiting, turn 1 goes on once 0 has left the list and no popup is open.
    // The pending entry stays until the showing ends, so IsPresenting has no gap between the
    // trigger and the popup.
    const Turn turn{_waiting, _pending, type, _nextTurn++};
    _waiting.push_back(turn.Id);
    // A popup of another feature would be closed by this one: it waits as well.
    co_await Until(
        [this, &turn] { return _waiting.front() == turn.Id && !_windows.IsAnyWindowOpened(WindowLayer::Popup); });
    _windows.Open(WindowKey::NewFeatureUnlockedPopup, std::make_shared<NewFeatureUnlockedPopupContent>(type));
    co_await Until([isShowing] { return !isShowing(); });
}

void NewFeatureUnlockedPopup::Inject(MainPanel& mainPanel, const NewFeatureUnlockedConfig& config) {
    _mainPanel = &mainPanel;
    _config = &config;
}

void NewFeatureUnlockedPopup::CheckContent() const {
    Window::CheckContent();
    if (!_title || !_body || !_bodyGlow || !_footer || !_sparks || !_carNameContainer || !_background || !_titleText ||
        !_featureName || !_titleDescriptionText || !_carTitle || !_carDescription || !_dismissButton ||
        !_starsTrailParticle || !_landing || !_landingNote)
        throw Error(
            "The popup needs its title, body, bodyGlow, footer, sparks, carNameContainer, background, texts, "
            "dismissButton, starsTrailParticle, landing and landingNote");
}

void NewFeatureUnlockedPopup::OnCreate() {
    _dismissButton->Clicked.Subscribe(this, &NewFeatureUnlockedPopup::PlayHide);
    // The places are recorded before any flight, because FlyToTarget overwrites the icon's
    // position and size. Reset restores from this record.
    for (const auto& [type, icon] : _features) {
        _featureStates[type] = {icon->AnchoredPosition(), icon->Size(), icon->Owner().LocalScale()};
        icon->Owner().SetActive(false);
    }
}

// Reset has to come first: it puts back the icon of the previous showing, which ShowFeature is
// about to replace as the current one. Without content of the expected type the popup is left in
// its reset state.
void NewFeatureUnlockedPopup::BeforeAnimationPlay() {
    Reset();
    if (const auto* content = Content<NewFeatureUnlockedPopupContent>()) ShowFeature(content->Type);
}

void NewFeatureUnlockedPopup::Reset() {
    // Tweens still running from an earlier showing would go on writing over the values set below.
    _showing.CancelWork();
    _title->Owner().SetLocalScale(Vec3(0));
    _body->Owner().SetLocalScale(Vec3(0));
    _footer->Alpha = 0;
    _carNameContainer->Alpha = 0;
    _sparks->Alpha = 0;
    _landing->Owner().SetActive(false);
    _bodyGlow->Owner().SetLocalScale(Vec3(1));
    _background->SetAlpha(BackgroundAlpha);
    // A closing that was cut short may have left the trail as a child of the icon, which is
    // deactivated below.
    ParkTrail();
    // Null until a first feature has been shown. The type and the icon are set together in
    // ShowFeature, so the type finds the icon's own record.
    if (_currentFeature) {
        const InitialState& state = _featureStates.At(_currentType);
        _currentFeature->SetAnchoredPosition(state.Position);
        _currentFeature->SetSize(state.Size);
        _currentFeature->Owner().SetLocalScale(state.Scale);
        _currentFeature->Owner().SetActive(false);
    }
    // Cleared here and nowhere else, so clicks after the closing has begun do nothing until the
    // popup is opened again.
    _isHiding = false;
}

void NewFeatureUnlockedPopup::ShowFeature(NewFeatureType type) {
    _currentType = type;
    // An entry in the car map decides the layout: with one, the car's name and description are
    // filled and the feature name is emptied; without one, it is the reverse. Texts that don't
    // apply are set to empty since the previous feature's would otherwise remain.
    const CarLocalizationMap* car = _config->CarLocalizationMaps.Find(type);
    const TextKey* name = _config->FeatureLocalizationMaps.Find(type);
    _titleText->SetText(Localize(_config->FeatureTitleLocKey.Key));
    _titleDescriptionText->SetText(Localize(car ? _config->CarDescriptionKey.Key : _config->FeatureDescriptionKey.Key));
    _carTitle->SetText(car ? Localize(car->LocNameKey.Key) : "");
    _carDescription->SetText(car ? Localize(car->LocDescriptionKey.Key) : "");
    _featureName->SetText(!car && name ? Localize(name->Key) : "");
    // A type without its picture is a fault of the content, which the check of its config names.
    _currentFeature = _features.At(type);
    _currentFeature->Owner().SetActive(true);
    // Its button comes with it, so that the flight ends where the button stays.
    TargetOf(type).Owner().SetActive(true);

    const bool isCar = car != nullptr;
    // The steps run one after another, by default 0.25 + 0.5 + 0.5 + 2 = 3.25 s. They belong to
    // _showing and not to the popup itself, so that Close can cancel them without touching its own
    // tweens.
    Tween::Sequence(&_showing)
        .Append(Tween::Scale(&_showing, &_title->Owner(), 1.f, _titleShowDuration).Ease(Ease::InOutSine))
        .Append(Tween::Scale(&_showing, &_body->Owner(), 1.f, _bodyShowDuration).Ease(Ease::InOutSine))
        .Append(Tween::To(&_showing, isCar ? _carNameContainer : _footer, &CanvasGroup::Alpha, 1.f, _footerShowDuration)
                    .Ease(Ease::InOutSine))
        .Append(Tween::To(&_showing, _sparks, &CanvasGroup::Alpha, 1.f, _sparksShowDuration).Ease(Ease::InOutSine));
}

void NewFeatureUnlockedPopup::ParkTrail() {
    Object& trail = _starsTrailParticle->Owner();
    trail.SetParent(&Owner());
    trail.SetSiblingIndex(0);
    trail.SetActive(false);
}

Rect& NewFeatureUnlockedPopup::TargetOf(NewFeatureType type) const {
    using enum NewFeatureType;
    // The car parts share the craft button, so they are settled before the switch, which has no
    // cases for them.
    if (IsCarPart(type)) return _mainPanel->CraftButton();
    switch (type) {
        case Tasks: return _mainPanel->TasksButton();
        case Shop: return _mainPanel->TreasuresShopButton();
        case Heroes: return _mainPanel->HeroesShopButton();
        case Fight: return _mainPanel->BattleMapButton();
        case Upgrades: return _mainPanel->UpgradeButton();
        case PiggyBank: return _mainPanel->PiggyBankButton();
        case DailyPasses: return _mainPanel->DailyPassesButton();
        case RirudedHero: return _mainPanel->HeroesShopButton();
        default: throw std::out_of_range("type");
    }
}

void NewFeatureUnlockedPopup::PlayHide() {
    // Without a current feature there is no icon to fly, and Close would dereference null.
    if (_isHiding || !_currentFeature) return;
    _isHiding = true;
    Close().Within(WhileActive());
}

// Runs the dismissal in order: title, then footer, sparks and glow together, then the flight, the
// background's fade and the pulse. With the default durations that is 0.25 + 0.2 + 1 + 0.3 + 1 =
// 2.75 s until the window closes.
Task<> NewFeatureUnlockedPopup::Close() {
    _showing.CancelWork();
    // The dismissal may come while the popup is still growing; the title and body jump to full
    // size so that the hiding starts from a known state.
    _title->Owner().SetLocalScale(Vec3(1));
    _body->Owner().SetLocalScale(Vec3(1));
    const bool isCar = IsCarPart(_currentType) && _config->CarLocalizationMaps.Contains(_currentType);
    Tween::To(this, isCar ? _carNameContainer : _footer, &CanvasGroup::Alpha, 0.f, _footerHideDuration)
        .Delay(_titleHideDuration)
        .Ease(Ease::InOutSine);
    Tween::To(this, _sparks, &CanvasGroup::Alpha, 0.f, _sparksHideDuration)
        .Delay(_titleHideDuration)
        .Ease(Ease::InOutSine);
    Tween::Scale(this, &_bodyGlow->Owner(), 0.f, _bodyGlowHideDuration).Delay(_titleHideDuration).Ease(Ease::InOutSine);
    co_await Tween::Scale(this, &_title->Owner(), 0.f, _titleHideDuration).Ease(Ease::InOutSine);
    // The three tweens above were started with a delay equal to the title's, so they begin about
    // when it ends. Waiting for the longest lets all of them finish before the icon takes off.
    co_await Delay(std::max({_footerHideDuration, _sparksHideDuration, _bodyGlowHideDuration}));
    // The stars trail the icon in its flight.
    Object& trail = _starsTrailParticle->Owner();
    trail.SetParent(&_currentFeature->Owner());
    trail.SetSiblingIndex(0);
    trail.SetLocalPosition(Vec3(0));
    trail.SetActive(true);
    _starsTrailParticle->Play();
    Rect& target = TargetOf(_currentType);
    ShowLanding(target);
    co_await FlyToTarget(_currentFeature, &target);
    _starsTrailParticle->Stop();
    co_await Tween::To(this, Ref<Graphic>(_background.Get()), &Graphic::Alpha, &Graphic::SetAlpha, 0.f,
                       _backgroundFadeDuration);
    Tween::Scale(this, &_currentFeature->Owner(), 1.2f, _featureScaleAnimationDuration)
        .Ease(Ease::InOutQuad)
        .Loops(2, Loop::Yoyo);
    co_await Delay(CloseWait);
    // The trail goes back to the popup before the window closes, so it isn't left hanging on an
    // icon that Reset will deactivate.
    ParkTrail();
    TryClose();
}

// The hand points at the button from the start of the flight, so that its line is read before the popup goes.
void NewFeatureUnlockedPopup::ShowLanding(const Rect& target) {
    const TextKey* note = _config->LandingNotes.Find(_currentType);
    // Reset has already hidden the hand, so a feature without a note needs nothing more.
    if (!note) return;
    _landingNote->SetText(Localize(note->Key));
    _landing->Owner().SetPosition(target.Owner().Position());
    // Made transparent before it is activated, so it doesn't flash at its old alpha. It is fully
    // visible halfway through the flight.
    _landing->Alpha = 0;
    _landing->Owner().SetActive(true);
    Tween::To(this, _landing, &CanvasGroup::Alpha, 1.f, _moveToTargetDuration / 2).Ease(Ease::InOutSine);
}

Task<> NewFeatureUnlockedPopup::FlyToTarget(Ref<Rect> icon, Ref<Rect> target) {
    // Both ends are read once, in world space because icon and button have different parents. A
    // button that moves during the flight is not followed.
    const Vec3 start = icon->Owner().Position();
    const Vec3 end = target->Owner().Position();
    const Vec2 fromSize = icon->Size();
    const Vec3 canvasScale = icon->Owner().Parent()->WorldScale();
    // The target's size is turned into world units and then into those of the icon's parent. A
    // button 100 wide at world scale 0.02, under a parent scale of 0.01, gives 200.
    const Vec2 toSize = target->Size() * Vec2(target->Owner().WorldScale()) / Vec2(canvasScale);
    // The arc is of the canvas's units, as the sizes are.
    const float arcHeight = ArcHeight * canvasScale.y;
    co_await Tween::Between(
        this, 0.f, 1.f, _moveToTargetDuration, [icon, start, end, fromSize, toSize, arcHeight](float t) {
            // The icon may be destroyed while the tween still runs.
            if (!icon) return;
            const float clamped = Clamp01(t);
            // A parabola that is 0 at both ends and full at the middle: at t = 0.25 it gives 0.75
            // of the height, 180 of the 240 units.
            const float arc = 4 * clamped * (1 - clamped) * arcHeight;
            icon->Owner().SetPosition(start + (end - start) * clamped + Vec3(0, arc, 0));
            // Quadratic ease in and out for the size alone: 0.25 gives 0.125, 0.5 gives 0.5 and
            // 0.75 gives 0.875. The position follows t directly.
            const float eased = clamped < 0.5f ? 2 * clamped * clamped : 1 - 2 * (1 - clamped) * (1 - clamped);
            icon->SetSize(fromSize + (toSize - fromSize) * eased);
        });
}

} // namespace greenhold::settlement
