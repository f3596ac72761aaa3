/*
 * Runs the car quest of the main settlement scene from triggers alone. The start trigger opens the
 * quest and makes it listen to the part triggers, and each of these shows the mission panel and
 * then refreshes the quest button. Progress is counted from the triggers on every call, so there
 * is no counter to keep in step. The button is the one the visitors' quests use, found through
 * `FindQuestButton`, and whoever sets it up last decides its icon, count and click.
 */
#include "game/settlement/specials/TransportQuest.h"

#include <algorithm>
#include <functional>

#include "engine/async/Waits.h"
#include "engine/scene/World.h"
#include "engine/ui/Rect.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserversUpdater.h"
#include "game/presentation/windows/AnimationEffects.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/construction/ConstructionSite.h"
#include "game/settlement/construction/CraftWindow.h"
#include "game/settlement/specials/SpecialCharacterPanels.h"
#include "game/settlement/tasks/TaskKinds.h"

namespace greenhold::settlement {
namespace {

constexpr float QuestHandDelay = 0.5f;
constexpr const char* DescriptionKey = "Quest_Car_name";

} // namespace

REGISTER(TransportQuestData);
REGISTER(TransportQuestInstaller);

// An empty list of parts is refused because progress would be 0 of 0, which `IsComplete` takes for
// a finished car. Null entries are refused because `Progress` dereferences each one.
void TransportQuestData::CheckContent() const {
    if (!Trigger) throw Error("it needs the trigger that starts the quest");
    if (!SpecialPartMissionPanelPrefab) throw Error("it needs the mission panel");
    if (BuiltPartsObservers.empty() || std::ranges::find(BuiltPartsObservers, nullptr) != BuiltPartsObservers.end())
        throw Error("it needs a trigger for every part");
}

TransportQuestSystem::TransportQuestSystem(const TransportQuestData& data, GameObserversUpdater& triggers,
                                           WindowsManager& windows, ConstructionSite& site, TaskGuide& guide)
    : _data(data), _triggers(triggers), _windows(windows), _site(site), _guide(guide) {}

void TransportQuestSystem::Initialize() {
    if (Global<World>().ActiveScene().Name() != SceneNames::Main) return;
    // A quest that started earlier isn't announced again: its remaining parts are listened to and
    // the button is restored.
    if (_triggers.IsHappened(*_data.Trigger)) {
        ListenToParts();
        UpdateButton();
    } else {
        _triggers.AddListener(*_data.Trigger, this, &TransportQuestSystem::OnStartTriggerHappened);
    }
}

// With two of five part triggers fired this gives {2, 5}.
IntRange TransportQuestSystem::Progress() const {
    const auto built = std::ranges::count_if(_data.BuiltPartsObservers,
                                             [this](const GameObserver* part) { return _triggers.IsHappened(*part); });
    return {static_cast<int>(built), static_cast<int>(_data.BuiltPartsObservers.size())};
}

bool TransportQuestSystem::IsComplete() const {
    const IntRange progress = Progress();
    return progress.Min == progress.Max;
}

void TransportQuestSystem::ListenToParts() {
    for (const GameObserver* part : _data.BuiltPartsObservers)
        if (!_triggers.IsHappened(*part))
            _triggers.AddListener(*part, this, &TransportQuestSystem::OnBuiltPartObserver);
}

Task<> TransportQuestSystem::OnStartTriggerHappened() {
    // Done before the panel is awaited, so that a part built while the panel is still showing is
    // heard.
    ListenToParts();
    co_await ShowSpecialPartMissionPanel(true);
}

Task<> TransportQuestSystem::OnBuiltPartObserver() {
    co_await ShowSpecialPartMissionPanel(false);
}

Task<> TransportQuestSystem::ShowSpecialPartMissionPanel(bool questActivated) {
    SpecialPartMissionModel model;
    model.Progress = Progress();
    model.IconType = SpecialPartType::CarFull;
    model.Description = Localize(DescriptionKey);
    model.QuestActivated = questActivated;
    // The button is refreshed after the panel has gone, so its count changes once the player has
    // seen the news. `Progress` is read again then and includes parts built in the meantime.
    co_await ShowMissionPanel(_windows, _data.SpecialPartMissionPanelPrefab, model);
    UpdateQuestButton();
}

Task<> TransportQuestSystem::UpdateButton() {
    co_await NextFrame();
    Window* mainPanel = _windows.FindWindow(WindowKey::MainPanel);
    if (!mainPanel) co_return;
    // Lets the wait below notice that the main panel has been destroyed, and end.
    const Ref<Window> panel = mainPanel;
    co_await Until([panel] { return !panel || panel->State() != WindowState::Opened; });
    UpdateQuestButton();
}

void TransportQuestSystem::UpdateQuestButton() {
    SpecialCharacterQuestButton* button = FindQuestButton(_windows);
    if (!button) return;
    // `Load` turns an icon on but none off, so one left by a visitor's quest has to be hidden
    // first.
    for (const auto& [type, icon] : button->Icons()) icon->Owner().SetActive(false);
    button->Load(SpecialPartType::CarFull, Progress());
    button->Owner().SetActive(true);
    if (auto* slide = button->Owner().Get<SlideAnimation>()) slide->ForceForward();
    // Replaces the handler that was there, including one set for the visitors' quest.
    button->SetClickHandler([this] { OnQuestButtonClicked(); });
}

void TransportQuestSystem::OnQuestButtonClicked() {
    // While the construction site is busy the click does nothing, and the build menu stays closed.
    if (!_site.IsIdle()) return;
    _windows.Open(WindowKey::CraftWindow);
    if (IsComplete()) ShowTutorialHand();
}

Task<> TransportQuestSystem::ShowTutorialHand() {
    co_await Delay(QuestHandDelay);
    // Looked up after the delay, not before, as the player may have closed the window by then. The
    // cast gives null for a missing window too.
    auto* window = dynamic_cast<CraftWindow*>(_windows.FindWindow(WindowKey::CraftWindow));
    // The hand needs a visible target, so it isn't shown while the travel button is hidden.
    if (!window || !window->TravelButton().Owner().IsActiveInHierarchy()) co_return;
    _guide.PointAtButton(window->TravelButton());
}

void TransportQuestInstaller::Install(Container& container) {
    // `std::cref` hands over a reference instead of a copy, so the asset has to outlive the
    // system. `NonLazy` creates the system even if nothing asks for it, which it needs in order to
    // hear the triggers.
    container.Bind<TransportQuestSystem>(std::cref(*_data)).NonLazy();
}

} // namespace greenhold::settlement
