#pragma once

#include <list>
#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/triggers/GameObserver.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {
class Button;
class CanvasGroup;
class ParticleImage;
class GameObserversUpdater;
class Panel;
class Rect;
class Text;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class MainPanel;

// The features that a popup presents as they first open. Only those built into the settlement have a trigger.
enum class NewFeatureType {
    Tasks = 0,
    Shop = 1,
    Heroes = 2,
    Fight = 3,
    Upgrades = 4,
    CarSpine = 5,
    CarWheel = 6,
    CarEngine = 7,
    CarBase = 8,
    CarNukeEngine = 9,
    CarCraneAndRam = 10,
    RirudedHero = 11,
    PiggyBank = 12,
    DailyPasses = 13,
    RirudedOfferOpening = 14
};
DESCRIBE_ENUM(NewFeatureType, Tasks, Shop, Heroes, Fight, Upgrades, CarSpine, CarWheel, CarEngine, CarBase,
              CarNukeEngine, CarCraneAndRam, RirudedHero, PiggyBank, DailyPasses, RirudedOfferOpening);

// The parts of the vehicle, which are shown with a name and a description of their own.
bool IsCarPart(NewFeatureType type);

struct CarLocalizationMap {
    TextKey LocNameKey;
    TextKey LocDescriptionKey;

    DESCRIBE(CarLocalizationMap, (), LocNameKey, LocDescriptionKey);
};

class NewFeatureUnlockedConfig : public Asset {
public:
    OrderedMap<NewFeatureType, GameObserver*> Items;
    OrderedMap<NewFeatureType, CarLocalizationMap> CarLocalizationMaps;
    OrderedMap<NewFeatureType, TextKey> FeatureLocalizationMaps;
    TextKey FeatureTitleLocKey;
    TextKey FeatureDescriptionKey;
    TextKey CarDescriptionKey;
    // The line beside the pointing hand as a feature's picture lands on its button; one without lands with none.
    OrderedMap<NewFeatureType, TextKey> LandingNotes;

    DESCRIBE(NewFeatureUnlockedConfig, (Asset), Items, CarLocalizationMaps, FeatureLocalizationMaps, FeatureTitleLocKey,
             FeatureDescriptionKey, CarDescriptionKey, LandingNotes);
};

struct NewFeatureUnlockedPopupContent : WindowContent {
    explicit NewFeatureUnlockedPopupContent(NewFeatureType type) : Type(type) {}
    NewFeatureType Type;
};

// Opens the popup of each feature as its trigger fires; the trigger's later listeners wait until it has closed.
// Owned by the settlement context.
class NewFeatureUnlocked : public Service, public IInitializable {
public:
    static constexpr int ListenerOrder = -1000;

    NewFeatureUnlocked(const NewFeatureUnlockedConfig& config, GameObserversUpdater& triggers, WindowsManager& windows)
        : _config(config), _triggers(triggers), _windows(windows) {}

    void Initialize() override;
    // Ends when the popup is neither open nor opening. It waits for any other popup to close, and features of triggers
    // fired apart wait their turn, in order.
    Task<> Show(NewFeatureType type);
    // A popup is open or opening, or a feature has opened and its popup waits its turn, though its trigger's listeners
    // have not yet been called.
    bool IsPresenting() const;
    // Fires the triggers of the features that have opened since their last check, so that they are presented before a
    // feature asked for after them.
    void CheckTriggers();

private:
    void OnHappened(const GameObserver& trigger);

    const NewFeatureUnlockedConfig& _config;
    GameObserversUpdater& _triggers;
    WindowsManager& _windows;
    // The popups that wait, first in first out; each leaves it as its showing ends, however that ends.
    std::list<int> _waiting;
    int _nextTurn = 0;
    // The features fired and not yet presented.
    std::vector<NewFeatureType> _pending;
};

// A feature that has just opened: its name and picture, which fly onto its button of the main panel as the popup is
// dismissed.
class NewFeatureUnlockedPopup : public Window {
public:
    void Inject(MainPanel& mainPanel, const NewFeatureUnlockedConfig& config);
    void CheckContent() const override;

    // Bound to the dismissal; a second one while it hides does nothing.
    void PlayHide();

private:
    void OnCreate() override;
    void BeforeAnimationPlay() override;
    void Reset();
    void ShowFeature(NewFeatureType type);
    Rect& TargetOf(NewFeatureType type) const;
    void ParkTrail();
    Task<> Close();
    void ShowLanding(const Rect& target);
    Task<> FlyToTarget(Ref<Rect> icon, Ref<Rect> target);

    Ref<Rect> _title;
    Ref<Rect> _body;
    Ref<Rect> _bodyGlow;
    Ref<CanvasGroup> _footer;
    Ref<CanvasGroup> _sparks;
    Ref<CanvasGroup> _carNameContainer;
    Ref<Panel> _background;
    Ref<Text> _titleText;
    Ref<Text> _featureName;
    Ref<Text> _titleDescriptionText;
    Ref<Text> _carTitle;
    Ref<Text> _carDescription;
    Ref<Button> _dismissButton;
    OrderedMap<NewFeatureType, Ref<Rect>> _features;
    // Trails the icon in its flight; it waits in the popup between flights.
    Ref<ParticleImage> _starsTrailParticle;
    // The hand and its line that wait on the button while the picture flies there, for a feature with a landing note.
    Ref<CanvasGroup> _landing;
    Ref<Text> _landingNote;
    float _titleShowDuration = 0.25f;
    float _bodyShowDuration = 0.5f;
    float _footerShowDuration = 0.5f;
    float _sparksShowDuration = 2;
    float _titleHideDuration = 0.25f;
    float _bodyGlowHideDuration = 0.2f;
    float _footerHideDuration = 0.2f;
    float _sparksHideDuration = 0.2f;
    float _moveToTargetDuration = 1;
    float _backgroundFadeDuration = 0.3f;
    float _featureScaleAnimationDuration = 0.25f;

    struct InitialState {
        Vec2 Position;
        Vec2 Size;
        Vec3 Scale;
    };
    MainPanel* _mainPanel = nullptr;
    const NewFeatureUnlockedConfig* _config = nullptr;
    OrderedMap<NewFeatureType, InitialState> _featureStates;
    Ref<Rect> _currentFeature;
    NewFeatureType _currentType = NewFeatureType::Tasks;
    bool _isHiding = false;
    Scope _showing{this};

    DESCRIBE(NewFeatureUnlockedPopup, (Window), _title, _body, _bodyGlow, _footer, _sparks, _carNameContainer,
             _background, _titleText, _featureName, _titleDescriptionText, _carTitle, _carDescription, _dismissButton,
             _features, _starsTrailParticle, _landing, _landingNote, _titleShowDuration, _bodyShowDuration,
             _footerShowDuration, _sparksShowDuration, _titleHideDuration, _bodyGlowHideDuration, _footerHideDuration,
             _sparksHideDuration, _moveToTargetDuration, _backgroundFadeDuration, _featureScaleAnimationDuration);
};

} // namespace greenhold::settlement
