#pragma once

#include <chrono>
#include <optional>

#include "engine/animation/Clip.h"
#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Curve.h"
#include "engine/base/Event.h"
#include "engine/base/Scope.h"
#include "engine/base/Time.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Rect.h"
#include "game/campaign/heroes/IRirudedSpecialSystem.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/presentation/camera/TapInteractions.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class BattleLevelsProgression;
class Button;
class CanvasGroup;
class ClipPlayer;
class GameObserver;
class GameObserversUpdater;
class HeroesInfoCollection;
class HeroesStorage;
class HeroSkillDescriptionView;
class InWorldIndicator;
class InWorldIndicatorsFactory;
class OfferButton;
struct OfferData;
class OfferSystem;
class ParticleImage;
class SessionTracker;
class Text;
class WindowsManager;
} // namespace greenhold

// Riruded, who walks with the traders but is not one of them: she joins the squad only through a paid offer, which
// runs one countdown per save from the moment it is first on sale.
namespace greenhold::settlement::traders {

struct RirudedSpecialOfferConfig : Asset {
    // When it fires, her popup waits in the queue once, to close by flying into its button.
    GameObserver* RirudedUnlockedObserver = nullptr;
    OfferData* TargetOffer = nullptr;
    float OfferDurationHours = 10;
    // Lost battles, and launches, after which her popup is pushed while her offer is on sale.
    int LoseLevelCount = 0;
    int SessionEnterCount = 0;

    void Validate() const;
    DESCRIBE(RirudedSpecialOfferConfig, (Asset), RirudedUnlockedObserver, TargetOffer, OfferDurationHours,
             LoseLevelCount, SessionEnterCount);
};

struct RirudedOfferPopupContent : WindowContent {
    explicit RirudedOfferPopupContent(bool animatedClosing) : AnimatedClosing(animatedClosing) {}
    bool AnimatedClosing = false;
};

// When her popup comes, her countdown (on the device's local clock) and what follows her purchase. Owned by the
// settlement's context.
class RirudedSpecialOfferSystem : public Service, public IRirudedSpecialSystem, public IInitializable {
public:
    RirudedSpecialOfferSystem(const RirudedSpecialOfferConfig& config, OfferSystem& offers, WindowsManager& windows,
                              SessionTracker& sessions, BattleLevelsProgression& progression,
                              GameObserversUpdater& triggers);

    void Initialize() override;

    bool CanShowCard() const override;
    void RedirectShopCard() override;
    bool IsTimerActive() const override;

    std::chrono::milliseconds GetRemainingTime() const;
    void StartTimer(std::chrono::milliseconds duration);
    void PrepareTimerToStart();
    void ShowOfferPopupIfAllowed();
    void ShowNewFeaturePanel();

    std::optional<DateTime> GetTimerExpirationTime() const { return _timerExpirationTime; }
    // A countdown still running is watched from here on, as one started now would be.
    void SetTimerExpirationTime(DateTime expiration);
    int GetSessionCounter() const { return _sessionEnterCounter; }
    void SetSessionCounter(int counter) { _sessionEnterCounter = counter; }

    const OfferData& TargetOffer() const { return *_config.TargetOffer; }

    // Once, as a watched countdown ends.
    Event<> OnTimerExpired;

private:
    void WatchTimer();
    Task<> MonitorTimer();
    Task<> CheckLostBattles();
    Task<> OnSessionCounted();
    void OnPurchased(const OfferData& offer, bool isRestore);
    Task<> ShowUnlockedAfterPurchase();

    const RirudedSpecialOfferConfig& _config;
    OfferSystem& _offers;
    WindowsManager& _windows;
    SessionTracker& _sessions;
    BattleLevelsProgression& _progression;
    std::optional<DateTime> _timerExpirationTime;
    int _sessionEnterCounter = 0;
    Scope _monitor{this};
};

class RirudedSpecialOfferSystemSaveBehaviour : public Service, public ISaveBehaviour {
public:
    static constexpr const char* TimerExpirationKey = "riruded_offer_timer_expiration";
    static constexpr const char* SessionCounterKey = "riruded_offer_session_counter";

    RirudedSpecialOfferSystemSaveBehaviour(RirudedSpecialOfferSystem& system, ISaveLoad& saves)
        : _system(system), _saves(saves) {}
    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    RirudedSpecialOfferSystem& _system;
    ISaveLoad& _saves;
};

// Her offer's window: her skill, its countdown and its buy button. Its countdown shows whenever time remains, and once
// it runs out the popup closes. Opened to close with animation, it sends her icon flying into the HUD's button.
class RirudedOfferPopup : public Window {
public:
    static constexpr Colour ShortTimeColour{1, 0, 0, 1};

    void Inject(RirudedSpecialOfferSystem& system, WindowsManager& windows, const HeroesInfoCollection& heroes);
    void CheckContent() const override;

    // Hours wrap at a day; red under ten hours.
    static std::string FormatRemaining(std::chrono::milliseconds remaining);

private:
    // Where her icon stands in the layout, restored at each opening.
    struct IconInitialState {
        Object* Parent = nullptr;
        int SiblingIndex = 0;
        Vec2 AnchoredPosition{0};
        Lengths SizeDelta;
        Vec3 LocalScale{1};
        Vec2 Pivot{0.5f};
    };

    void OnCreate() override;
    Task<> LoadResources(Scope* operation) override;
    void BeforeSetActive() override;
    void AfterAnimationPlay() override;
    Task<> PlayOut(Scope* operation) override;
    void UnloadResources() override;
    Task<> RunCountdown();
    void WriteTime(std::chrono::milliseconds remaining);
    void ResetIcon();
    void ParkTrail();
    // The HUD's button of her offer, while it shows.
    Rect* FindTarget() const;
    Task<> FlyIntoButton(Scope& scope, Rect& target);

    Ref<Text> _timerTMP;
    Ref<Object> _timerRoot;
    Ref<OfferButton> _offerButton;
    Ref<Button> _skillInfoButton;
    Ref<Button> _tintButton;
    Ref<HeroSkillDescriptionView> _skillDescriptionView;
    Ref<Rect> _icon;
    Ref<ParticleImage> _starsTrailParticle;
    std::vector<Ref<CanvasGroup>> _fadeGroups;
    Ref<CanvasGroup> _backgroundFadeGroup;
    // The rise of her flight over its straight line, along the way from 0 to 1.
    Curve _moveFeatureCurve{{0, 0}, {0.5f, 1}, {1, 0}};
    float _moveToTargetDuration = 1;
    float _featureScaleAnimationDuration = 0.25f;

    RirudedSpecialOfferSystem* _system = nullptr;
    WindowsManager* _windows = nullptr;
    const HeroesInfoCollection* _heroes = nullptr;
    IconInitialState _iconInitialState;
    bool _isHiding = false;
    Scope _countdown{this};

    DESCRIBE(RirudedOfferPopup, (Window), _timerTMP, _timerRoot, _offerButton, _skillInfoButton, _tintButton,
             _skillDescriptionView, _icon, _starsTrailParticle, _fadeGroups, _backgroundFadeGroup, _moveFeatureCurve,
             _moveToTargetDuration, _featureScaleAnimationDuration);
};

// Keeps the HUD's button of her offer shown exactly while it is on sale and its countdown runs.
class RirudedOfferPopupButton : public Component {
public:
    void Inject(OfferSystem& offers, RirudedSpecialOfferSystem& system);
    void RefreshUI();
    // What shows and hides, and what her popup's icon flies into.
    Object& Shown() const { return _target ? *_target : Owner(); }

private:
    void OnEnable() override { RefreshUI(); }

    OfferSystem* _offers = nullptr;
    RirudedSpecialOfferSystem* _system = nullptr;
    // The object shown and hidden; the component's own when unset.
    Ref<Object> _target;

    DESCRIBE(RirudedOfferPopupButton, (Component), _target);
};

// Riruded standing in the settlement with a marker over her, from her trigger until she is in the squad; a tap opens
// her offer.
class CharacterWithOffer : public TapInteractBehaviour {
public:
    void Inject(HeroesStorage& heroes, WindowsManager& windows, InWorldIndicatorsFactory& indicators,
                GameObserversUpdater& triggers);
    void CheckContent() const override;
    void Execute(Vec3 position) override;

private:
    void OnStart() override;
    void OnUpdate() override;
    Task<> Track();
    void Activate();
    void Deactivate();

    GameObserver* _showCondition = nullptr;
    Vec3 _indicatorOffset{0, 3, 0};
    Ref<Object> _container;
    ClipTransition _idleClip;
    Ref<ClipPlayer> _player;

    HeroesStorage* _heroes = nullptr;
    WindowsManager* _windows = nullptr;
    InWorldIndicatorsFactory* _indicators = nullptr;
    GameObserversUpdater* _triggers = nullptr;
    Ref<InWorldIndicator> _indicator;
    Scope _tracking{this};

    DESCRIBE(CharacterWithOffer, (TapInteractBehaviour), _showCondition, _indicatorOffset, _container, _idleClip,
             _player);
};

} // namespace greenhold::settlement::traders
