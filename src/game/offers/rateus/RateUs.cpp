/*
 * Asks the player for a rating, either when a configured trigger fires or at certain campaign
 * levels, and stops for good after a good one. RateUsSystem decides when to ask and schedules the
 * popup; RateUsPopup collects the stars and, on a good rating, sets the system's block flag.
 * RateUsSaves restores that flag on load and writes it again with the app's saves. The skipped
 * first check and the last level checked live in RateUsSession, which outlasts a single
 * RateUsSystem.
 */
#include "game/offers/rateus/RateUs.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/ui/Button.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/analytics/CustomEvents.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/WindowsManager.h"

namespace greenhold {

REGISTER(RateUsSettings);
REGISTER(RateUsPopup);

void OpenUrl(const std::string& url) {
    Log::Info("Open {}", url);
}

RateUsSystem::RateUsSystem(const RateUsSettings& settings, RateUsSession& session, GameObserversUpdater& triggers,
                           WindowsManager& windows, BattleLevelsProgression& progression, ISaveLoad& saves)
    : _settings(settings),
      _session(session),
      _triggers(triggers),
      _windows(windows),
      _progression(progression),
      _saves(saves) {
    // For scripts: the ask as a level or a trigger brings it.
    AddCheat(this, "rate-us-ask", [this] { ShowPopupIfAllowed(); });
}

void RateUsSystem::Initialize() {
    // Empty entries are skipped, and a trigger that has already happened gets no listener, so it
    // does not ask again when the settlement is next entered.
    for (const GameObserver* observer : _settings.RateObservers)
        if (observer && !_triggers.IsHappened(*observer))
            _triggers.AddListener(*observer, this, [this] { ShowPopupIfAllowed(); });
    // The level is checked on start as well, which is also where the run's first check is used up.
    CheckLevelCompleted(_progression.CurrentLevelIndex());
}

void RateUsSystem::CheckLevelCompleted(int level) {
    // The first settlement of a run never asks.
    if (std::exchange(_session.SkipFirstCheck, false)) return;
    if (_blockFutureTriggers || level == _session.LastLevelChecked) return;
    _session.LastLevelChecked = level;
    // Level 72 gives 20 % 20 = 0 and asks; 60 gives 8 and does not. The lower bound is needed
    // because level 32 gives -20 % 20, which is 0 too.
    if (level >= FirstAskLevel && (level - FirstAskLevel) % AskLevelStep == 0) ShowPopupIfAllowed();
}

// Changes the flag and saves it in the same call. Loading goes through RestoreBlockFutureTriggers
// instead, which sets the flag without writing it back.
void RateUsSystem::SetBlockFutureTriggers(bool block) {
    _blockFutureTriggers = block;
    _saves.Save(BlockFutureTriggersKey, block, SaveGroup::Default);
}

Task<> RateUsSystem::ShowPopupIfAllowed() {
    // Triggers and the cheat come here without passing CheckLevelCompleted, so the block has to be
    // tested here too.
    if (_blockFutureTriggers) co_return;
    co_await Until([this] { return _windows.IsAnyWindowOpened(WindowLayer::Default); });
    _windows.ScheduleOpen(WindowKey::RateUsPopup);
}

LoadingResultType RateUsSaves::Load() {
    // With no saved value the flag keeps its default of false, and the asks go on.
    if (const auto block = _saves.TryLoad<bool>(RateUsSystem::BlockFutureTriggersKey, SaveGroup::Default))
        _system.RestoreBlockFutureTriggers(*block);
    return LoadingResultType::OK;
}

void RateUsSaves::OnAppSave() {
    _saves.Save(RateUsSystem::BlockFutureTriggersKey, _system.BlockFutureTriggers(), SaveGroup::Default);
}

void RateUsPopup::CheckContent() const {
    Window::CheckContent();
    // OnStarClicked walks the foregrounds and uses the same index for the backgrounds, and the
    // buttons pass their position as the rating, so the three lists must match in length. Feedback
    // toggles may be missing; the feedback button then stays disabled.
    if (_starButtons.empty() || _starButtons.size() != _starForegrounds.size() ||
        _starForegrounds.size() != _starBackgrounds.size())
        throw Error("the rate-us popup needs as many star buttons, foregrounds and backgrounds");
    if (!_starPanel || !_feedbackPanel || !_submitButton || !_feedbackSubmitButton)
        throw Error("the rate-us popup needs its two panels and their submit buttons");
}

void RateUsPopup::OnCreate() {
    for (int i = 0; i < static_cast<int>(_starButtons.size()); ++i)
        _starButtons[i]->Clicked.Subscribe(this, [this, i] { OnStarClicked(i + 1); });
    _submitButton->Clicked.Subscribe(this, &RateUsPopup::OnSubmit);
    _feedbackSubmitButton->Clicked.Subscribe(this, &RateUsPopup::OnFeedbackSend);
    for (const Ref<Toggle>& toggle : _feedbackToggles)
        toggle->Changed.Subscribe(this, [this] { OnFeedbackToggleChanged(); });
}

// Puts the popup back to its starting state before each showing, since stars, ticks and the open
// panel may remain from the last one.
void RateUsPopup::BeforeAnimationPlay() {
    OnStarClicked(0);
    _starPanel->SetActive(true);
    for (const Ref<Toggle>& toggle : _feedbackToggles) toggle->SetOnSilently(false);
    // The toggles were reset silently, so their rows and the submit button are brought up to date
    // by this one call.
    OnFeedbackToggleChanged();
    _feedbackPanel->SetActive(false);
}

void RateUsPopup::AfterAnimationPlay() {
    CustomEvents::SendEvent({"rate_us_popup", {{"type", "open"}}});
}

// Shows the foreground of the first count stars and the background of the rest: 3 of 5 lights
// indices 0 to 2 and leaves 3 and 4 dark. Zero clears all of them and disables the submit button,
// so no rating can be sent without a star.
void RateUsPopup::OnStarClicked(int count) {
    _starCount = count;
    for (int i = 0; i < static_cast<int>(_starForegrounds.size()); ++i) {
        _starForegrounds[i]->Owner().SetActive(i < count);
        _starBackgrounds[i]->Owner().SetActive(i >= count);
    }
    _submitButton->Interactable = count > 0;
}

void RateUsPopup::OnSubmit() {
    const bool isGood = _starCount >= RedirectThreshold;
    CustomEvents::SendEvent({"rate_us_result", {{"success", isGood ? "true" : "false"}}});
    // Three stars or fewer keep the popup open and swap its panels. The block is not set on this
    // path, so later triggers and levels may ask again.
    if (!isGood) {
        _starPanel->SetActive(false);
        _feedbackPanel->SetActive(true);
        return;
    }
    _system->SetBlockFutureTriggers(true);
    OpenUrl(_system->Settings().AndroidUrl);
    TryClose();
}

void RateUsPopup::OnFeedbackToggleChanged() {
    bool anyOn = false;
    for (const Ref<Toggle>& toggle : _feedbackToggles) {
        const bool on = toggle->IsOn();
        // Counted before the row is looked up, so a ticked toggle without a parent still enables
        // the submit button, although there is nothing to recolour.
        anyOn = anyOn || on;
        // A box sits in its row, with the row's label and background.
        Object* row = toggle->Owner().Parent();
        if (!row) continue;
        if (Text* label = row->GetInChildren<Text>())
            label->SetColour(on ? _selectedTextColour : _deselectedTextColour);
        if (auto* background = row->Get<Graphic>())
            background->SetColour(on ? _selectedBackgroundColour : _deselectedBackgroundColour);
    }
    _feedbackSubmitButton->Interactable = anyOn;
}

void RateUsPopup::OnFeedbackSend() {
    // What was ticked goes nowhere; the asks go on.
    TryClose();
}

// Binds the asks and their saves.
class RateUsInstaller : public Installer {
public:
    void Validate() const {
        if (!_settings) throw Error("settings are needed");
    }

private:
    // Dereferences _settings, which is why Validate refuses a missing one. RateUsSession is not
    // bound here: it belongs to the project context, so its memory carries over from one
    // settlement to the next.
    void Install(Container& container) override {
        container.BindInstance(*_settings);
        container.Bind<RateUsSystem>().NonLazy();
        container.Bind<RateUsSaves>();
    }

    RateUsSettings* _settings = nullptr;

    DESCRIBE(RateUsInstaller, (Installer), _settings);
};

REGISTER(RateUsInstaller);

} // namespace greenhold
