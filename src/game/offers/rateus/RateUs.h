#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Colour.h"
#include "engine/async/Task.h"
#include "engine/base/Scope.h"
#include "engine/di/Lifecycle.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/presentation/windows/Window.h"

namespace greenhold {

class BattleLevelsProgression;
class Button;
class GameObserver;
class GameObserversUpdater;
class Image;
class Text;
class Toggle;
class WindowsManager;

// When the player is asked for a rating, and the store page that a good one opens.
struct RateUsSettings : Asset {
    std::string AndroidUrl;
    std::string IOSUrl;
    // Each asks once as it fires.
    std::vector<GameObserver*> RateObservers;

    DESCRIBE(RateUsSettings, (Asset), AndroidUrl, IOSUrl, RateObservers);
};

// What the asks remember for the run: the first settlement of a run never asks, and a level index asks once. Owned by
// the project context.
struct RateUsSession : Service {
    int LastLevelChecked = -1;
    bool SkipFirstCheck = true;
};

// Asks for a rating as its triggers fire and at the campaign's level indices 52, 72, 92 and every 20 further, until a
// rating of four or five stars has been given. Owned by the settlement's context.
class RateUsSystem : public Service, public IInitializable {
public:
    static constexpr int FirstAskLevel = 52;
    static constexpr int AskLevelStep = 20;
    static constexpr const char* BlockFutureTriggersKey = "rate_us_block_future_triggers";

    RateUsSystem(const RateUsSettings& settings, RateUsSession& session, GameObserversUpdater& triggers,
                 WindowsManager& windows, BattleLevelsProgression& progression, ISaveLoad& saves);

    void Initialize() override;
    void CheckLevelCompleted(int level);
    const RateUsSettings& Settings() const { return _settings; }

    bool BlockFutureTriggers() const { return _blockFutureTriggers; }
    // Written at once: a good rating is never asked for again.
    void SetBlockFutureTriggers(bool block);
    void RestoreBlockFutureTriggers(bool block) { _blockFutureTriggers = block; }

private:
    Task<> ShowPopupIfAllowed();

    const RateUsSettings& _settings;
    RateUsSession& _session;
    GameObserversUpdater& _triggers;
    WindowsManager& _windows;
    BattleLevelsProgression& _progression;
    ISaveLoad& _saves;
    bool _blockFutureTriggers = false;
};

class RateUsSaves : public Service, public ISaveBehaviour {
public:
    RateUsSaves(RateUsSystem& system, ISaveLoad& saves) : _system(system), _saves(saves) {}

    LoadingResultType Load() override;
    void OnAppSave() override;

private:
    RateUsSystem& _system;
    ISaveLoad& _saves;
};

// Opens a web address; this build has no browser to hand it to, so it is logged.
void OpenUrl(const std::string& url);

// Five stars; four or five open the store page and end the asks, fewer ask what went wrong with a few boxes to tick.
class RateUsPopup : public Window {
public:
    static constexpr int RedirectThreshold = 4;

    void Inject(RateUsSystem& system) { _system = &system; }
    void CheckContent() const override;

    int StarCount() const { return _starCount; }

private:
    void OnCreate() override;
    void BeforeAnimationPlay() override;
    void AfterAnimationPlay() override;

    void OnStarClicked(int count);
    void OnSubmit();
    void OnFeedbackToggleChanged();
    void OnFeedbackSend();

    std::vector<Ref<Button>> _starButtons;
    std::vector<Ref<Image>> _starForegrounds;
    std::vector<Ref<Image>> _starBackgrounds;
    Ref<Object> _starPanel;
    Ref<Object> _feedbackPanel;
    Ref<Button> _submitButton;
    Ref<Button> _feedbackSubmitButton;
    std::vector<Ref<Toggle>> _feedbackToggles;
    Colour _selectedTextColour = Colour::White();
    Colour _deselectedTextColour = Colour::White();
    Colour _selectedBackgroundColour = Colour::White();
    Colour _deselectedBackgroundColour = Colour::White();

    RateUsSystem* _system = nullptr;
    int _starCount = 0;

    DESCRIBE(RateUsPopup, (Window), _starButtons, _starForegrounds, _starBackgrounds, _starPanel, _feedbackPanel,
             _submitButton, _feedbackSubmitButton, _feedbackToggles, _selectedTextColour, _deselectedTextColour,
             _selectedBackgroundColour, _deselectedBackgroundColour);
};

} // namespace greenhold
