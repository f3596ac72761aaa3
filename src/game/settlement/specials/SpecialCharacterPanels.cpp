/*
 * Plays the settlement road's special levels: the meeting with a visitor, the picking of a part,
 * and the quest button and panels that go with them. A tap enters at `PlaySpecialLevel`, which
 * checks the level, plays one of the two scenes, moves the progression on and redraws the button.
 * Both scenes hold a `Pause`, so the panel animations and waits in between run on unscaled time.
 * The mission panel and the quest button meet through `FindQuestButton`: on closing, a new quest's
 * icon flies to the matching icon of the button, so the button has to be set up before the panel
 * goes. The installer binds the visitors of the current location and checks the scene's content
 * against the campaign.
 */
#include "game/settlement/specials/SpecialCharacterPanels.h"

#include <fmt/ranges.h>

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/campaign/MainDataInstaller.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/cheats/Cheats.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/presentation/windows/WindowsManager.h"
#include "game/settlement/capsules/CryoCapsules.h"
#include "game/settlement/hud/MainPanel.h"
#include "game/settlement/specials/RoadPicks.h"
#include "game/settlement/specials/RoadSpecials.h"
#include "game/story/Dialogues.h"

namespace greenhold::settlement {
namespace {

// Height of the icon's arc above the straight line, in canvas units. `FlightCurve` peaks at 1, so
// the icon is this far up halfway through its flight.
constexpr float FlightRise = 20;
// A percentage: the trail grows or shrinks to 100 / 100 = 1 times its own size during the flight.
constexpr float TrailScale = 100;
// Real seconds that both ways of hiding wait at their end. `CommonHide` starts its tweens without
// awaiting them, so this wait gives them time to play. The default background fade of 1 second
// just fits, and a longer one needs a longer delay here.
constexpr float PanelGoneDelay = 1;
constexpr float CompletedFade = 0.35f;
constexpr float CompletedHold = 1;
constexpr Vec2 CompletedRaisedPosition{0, -255};
// Counted from the moment the completed panel is asked for, not from when it closes, so the chat
// can begin while that panel is still up.
constexpr float CompletedToChatDelay = 1;

// Holds the game still while the road's pick plays, and lets it go on however the pick ends.
struct Pause {
    // Remembers the scale it found instead of assuming 1, so a pause inside another one gives back
    // 0 and the outer one stays in force.
    Pause() : Scale(Time::Scale()) { Time::SetScale(0); }
    ~Pause() { Time::SetScale(Scale); }
    Pause(const Pause&) = delete;
    Pause& operator=(const Pause&) = delete;
    float Scale;
};

// Up from the line of travel and back, over the flight.
float FlightCurve(float t) {
    // A parabola that is 0 at both ends: t = 0.25 gives 0.75, t = 0.5 gives 1 and t = 1 gives 0
    // again, so the icon lands exactly on its target.
    return 4 * t * (1 - t);
}

} // namespace

REGISTER(SpecialCharacterQuestButton);
REGISTER(SpecialPartMissionPanel);
REGISTER(SpecialPartQuestCompletedPanel);
REGISTER(SpecialCharactersPresentation);
REGISTER(SpecialCharactersRoadInstaller);

// Turns one icon on and none off. The icons are shared between quests, so callers hide them all
// first, or the last quest's icon would stay beside the new one.
void SpecialCharacterQuestButton::Load(SpecialPartType type, IntRange progress) {
    if (const Ref<Rect>* icon = _icons.Find(type)) (*icon)->Owner().SetActive(true);
    _countText->SetText("{0}/{1}", progress.Min, progress.Max);
    // Cast to float before dividing, since 2 / 5 in integers would be 0 rather than 0.4. An empty
    // range shows an empty bar instead of dividing by zero.
    _fill->SetFill(progress.Max > 0 ? static_cast<float>(progress.Min) / static_cast<float>(progress.Max) : 0);
}

void SpecialCharacterQuestButton::SetClickHandler(std::function<void()> action) {
    // Clearing first keeps repeated calls from stacking handlers, as the button is set up again
    // after each level. An empty action leaves the button with no handler.
    _button->Clicked.Clear();
    if (action) _button->Clicked.Subscribe(this, std::move(action));
}

void SpecialPartMissionPanel::Inject(WindowsManager& windows) {
    _windows = &windows;
}

// Fills the panel and keeps a copy of the model, which `PlayIn` and `PlayOut` read later to choose
// their animations.
void SpecialPartMissionPanel::Load(const SpecialPartMissionModel& model) {
    _model = model;
    _description->SetText(model.Description);
    _starsTrail->Owner().SetActive(false);
    _questActivated->SetActive(model.QuestActivated);
    // A new quest shows its "activated" block and a part shows the progress bar, never both.
    _progressBar->Owner().SetActive(!model.QuestActivated);
    if (!model.QuestActivated) {
        _progressFill->SetFill(model.Progress.Max > 0
                                   ? static_cast<float>(model.Progress.Min) / static_cast<float>(model.Progress.Max)
                                   : 0);
        _progressText->SetText("{0}/{1}", model.Progress.Min, model.Progress.Max);
    }
    // Exactly one icon may show. If the type has none, `_targetIcon` is left unset on a fresh
    // panel, and the animations below check for that.
    for (const auto& [type, icon] : _icons) icon->Owner().SetActive(false);
    if (const Ref<Rect>* icon = _icons.Find(model.IconType)) {
        _targetIcon = *icon;
        _targetIcon->Owner().SetActive(true);
    }
    _button->Clicked.Clear();
    _button->Clicked.Subscribe(this, [this] { TryClose(); });
}

Tween SpecialPartMissionPanel::Fade(Ref<CanvasGroup> group, float to, float seconds) {
    // Unscaled because the panel is also shown under a `Pause`, where a tween on game time would
    // stand still. The other tweens of the panel are unscaled for the same reason.
    return Tween::To(this, group, &CanvasGroup::Alpha, to, seconds).Ease(Ease::Linear).Unscaled();
}

// Puts every animated piece in its hidden state first, then brings in the icon, and the line and
// texts after it. The later tweens are started and not awaited, so this task ends while they are
// still running.
Task<> SpecialPartMissionPanel::PlayIn(Scope*) {
    if (_targetIcon) _targetIcon->Owner().SetLocalScale(Vec3{0});
    _questActivatedCanvasGroup->Alpha = 0;
    _descriptionCanvasGroup->Alpha = 0;
    _carQuestDescriptionCanvasGroup->Alpha = 0;
    // The laid-out width has to be read before the line is shrunk to 0, as it is the width the
    // line grows back to.
    const float width = _lineImage->Width();
    _lineImage->SetSize({0, _lineImage->Height()});
    _progressBar->Owner().SetLocalScale(Vec3{0});

    if (_targetIcon) Tween::Scale(this, &_targetIcon->Owner(), 1.f, _iconScaleDuration).Ease(Ease::OutBack).Unscaled();
    // Half the icon's time, so the rest overlaps the end of its growth: with 0.45 seconds the line
    // starts after 0.225.
    co_await RealDelay(_iconScaleDuration / 2);

    // The callback holds its own reference and checks it on each step, so it does nothing if the
    // line is destroyed before the tween ends.
    const Ref<Rect> line = _lineImage;
    const float height = line->Height();
    Tween::Between<float>(this, 0, width, _lineImageDuration,
                          [line, height](float shown) {
                              if (line) line->SetSize({shown, height});
                          })
        .Ease(Ease::InQuad)
        .Unscaled();
    Tween::Scale(this, &_progressBar->Owner(), 1.f, _descriptionFadeDuration).Ease(Ease::InOutQuad).Unscaled();
    _descriptionCanvasGroup->Owner().SetLocalScale(Vec3{1.5f});
    Tween::Scale(this, &_descriptionCanvasGroup->Owner(), 1.f, _descriptionFadeDuration)
        .Ease(Ease::InOutQuad)
        .Unscaled();
    Fade(_descriptionCanvasGroup, 1, _descriptionFadeDuration);
    Fade(_questActivatedCanvasGroup, 1, _questActivatedFadeDuration);
    // The car's extra text belongs to its built parts, not to the start of its quest, and stays at
    // alpha 0 for the other types.
    if (!_model.QuestActivated && _model.IconType == SpecialPartType::CarFull)
        Fade(_carQuestDescriptionCanvasGroup, 1, _questActivatedFadeDuration);
}

Task<> SpecialPartMissionPanel::PlayOut(Scope*) {
    // Switched off before the first wait, so further taps don't reach the button while the panel
    // is leaving.
    _button->Interactable = false;
    co_await (_model.QuestActivated ? ActivatedHide() : NormalHide());
}

// Starts the fades shared by both ways of hiding and returns at once. The caller has to wait long
// enough for them to be seen.
void SpecialPartMissionPanel::CommonHide() {
    // A quick tap can close the panel while `PlayIn` is still fading these in. Setting them to 1
    // makes the fade out start from full in either case.
    _questActivatedCanvasGroup->Alpha = 1;
    _descriptionCanvasGroup->Alpha = 1;
    Tween::To(this, _backgroundImg, &Graphic::Alpha, &Graphic::SetAlpha, 0.f, _backgroundFadeDuration).Unscaled();
    Fade(_glowCanvasGroup, 0, _descriptionFadeDuration);
    Fade(_descriptionCanvasGroup, 0, _descriptionFadeDuration);
    Fade(_questActivatedCanvasGroup, 0, _questActivatedFadeDuration);
    if (auto* line = _lineImage->Owner().Get<Graphic>())
        Tween::To(this, Ref(line), &Graphic::Alpha, &Graphic::SetAlpha, 0.f, _lineImageDuration).Unscaled();
    Tween::Scale(this, &_progressBar->Owner(), 0.f, _descriptionFadeDuration).Ease(Ease::InOutQuad).Unscaled();
    Fade(_carQuestDescriptionCanvasGroup, 0, _questActivatedFadeDuration);
}

// For a panel that reports a part: the icon fades where it stands, together with the text.
Task<> SpecialPartMissionPanel::NormalHide() {
    CommonHide();
    if (_targetIcon)
        if (auto* icon = _targetIcon->Owner().Get<Graphic>())
            Tween::To(this, Ref(icon), &Graphic::Alpha, &Graphic::SetAlpha, 0.f, _descriptionFadeDuration).Unscaled();
    co_await RealDelay(PanelGoneDelay);
}

// For a new quest: the icon flies to the icon of the same type in the quest button, matching its
// size and pivot on the way. Without a button or without such an icon there is no flight, and just
// the common fades and the final wait remain.
Task<> SpecialPartMissionPanel::ActivatedHide() {
    CommonHide();
    SpecialCharacterQuestButton* button = _windows ? FindQuestButton(*_windows) : nullptr;
    const Ref<Rect>* destination = button ? button->Icons().Find(_model.IconType) : nullptr;
    if (_targetIcon && destination && *destination) {
        Object& trail = _starsTrail->Owner();
        // As a child of the icon the trail follows the flight by itself. Index 0 puts it before
        // the icon's other children.
        trail.SetParent(&_targetIcon->Owner(), Keep::LocalPose);
        trail.SetSiblingIndex(0);
        trail.SetActive(true);

        const Ref<Rect> icon = _targetIcon;
        const Rect& target = **destination;
        // Set before the start position is read, so that start and end are measured at the same
        // pivot and the two rects coincide on landing.
        icon->SetPivot(target.Pivot());
        const Vec3 start = icon->Owner().Position();
        // Read once, before the flight. The icon goes to where the target was at that moment, even
        // if the button moves meanwhile.
        const Vec3 end = target.Owner().Position();
        // The rise is in the canvas's units.
        const float rise = FlightRise * icon->Owner().Parent()->WorldScale().y;
        Tween::Between<Vec2>(this, icon->Size(), target.Size(), _moveToTargetDuration,
                             [icon](Vec2 size) {
                                 if (icon) icon->SetSize(size);
                             })
            .Ease(Ease::InOutQuad)
            .Unscaled();
        Tween::Scale(this, &trail, TrailScale / 100, _moveToTargetDuration).Ease(Ease::Linear).Unscaled();
        // Awaiting this tween holds back the cleanup below until the icon has landed. The size and
        // the trail's scale run beside it for the same duration.
        co_await Tween::Between<float>(this, 0, 1, _moveToTargetDuration,
                                       [icon, start, end, rise](float t) {
                                           if (!icon) return;
                                           // The straight path and the arc are added up. With a
                                           // parent scale of 2 the rise is 20 * 2 = 40 world
                                           // units, so at t = 0.5 the icon is at the midpoint, 40
                                           // higher.
                                           const Vec3 along = start + (end - start) * Clamp01(t);
                                           icon->Owner().SetPosition(along + Vec3{0, FlightCurve(t) * rise, 0});
                                       })
            .Ease(Ease::Linear)
            .Unscaled();
        trail.SetParent(&Owner(), Keep::LocalPose);
        trail.SetSiblingIndex(0);
        trail.SetActive(false);
    }
    // Comes on top of the flight: with the default durations the panel leaves 1 + 1 = 2 seconds
    // after the tap.
    co_await RealDelay(PanelGoneDelay);
}

Task<> SpecialPartQuestCompletedPanel::PlayIn(Scope*) {
    _canvasGroup->Alpha = 0;
    _panel->SetAnchoredPosition(_defPos);
    co_await Tween::To(this, _canvasGroup, &CanvasGroup::Alpha, 1.f, CompletedFade).Unscaled();
}

// Starts the hold without waiting for it, so the window counts down by itself once its opening
// animation is over.
void SpecialPartQuestCompletedPanel::AfterAnimationPlay() {
    CloseAfterHold();
}

Task<> SpecialPartQuestCompletedPanel::CloseAfterHold() {
    co_await RealDelay(CompletedHold);
    // The window may have been closed by other means during the hold, and then there is nothing
    // left to close.
    if (State() == WindowState::Opened) TryClose();
}

// Two steps in a row: the panel rises from y = -405 to -255 in 0.35 seconds, then fades for
// another 0.35, so it is gone after 0.7.
Task<> SpecialPartQuestCompletedPanel::PlayOut(Scope*) {
    const Ref<Rect> panel = _panel;
    co_await Tween::Sequence(this)
        .Append(Tween::Between<Vec2>(this, _defPos, CompletedRaisedPosition, CompletedFade,
                                     [panel](Vec2 at) {
                                         if (panel) panel->SetAnchoredPosition(at);
                                     }))
        .Append(Tween::To(this, _canvasGroup, &CanvasGroup::Alpha, 0.f, CompletedFade))
        .Unscaled();
}

// `PlayDialogue` and the panel code use these templates without a check of their own, so a missing
// one is refused here.
void SpecialCharactersPresentation::Validate() const {
    if (!MissionPanel || !QuestCompletedPanel || !DialoguePanel) throw Error("it needs its panels and its chat");
}

SpecialCharacterQuestButton* FindQuestButton(WindowsManager& windows) {
    Window* mainPanel = windows.FindWindow(WindowKey::MainPanel);
    // Inactive objects are included because the button is hidden while no quest runs. Otherwise it
    // could not be found to be shown again.
    return mainPanel ? mainPanel->Owner().GetInChildren<SpecialCharacterQuestButton>(Inactive::Include) : nullptr;
}

// Not a coroutine itself: the panel is made and loaded before the task is returned, so `source`
// and `model` aren't needed here afterwards. Loading comes before `ShowOnce` because the opening
// animation depends on the model. The main panel has to exist, since the new panel is placed
// beside it.
Task<> ShowMissionPanel(WindowsManager& windows, const TemplateOf<SpecialPartMissionPanel>& source,
                        const SpecialPartMissionModel& model) {
    Object& mainPanel = windows.GetWindow(WindowKey::MainPanel).Owner();
    auto& panel = Instantiate(source, mainPanel.Parent());
    panel.Load(model);
    return windows.ShowOnce(WindowKey::SpecialPartMissionPanel, panel);
}

SpecialCharacterQuestButtonActivator::SpecialCharacterQuestButtonActivator(
    const SpecialCharactersPresentation& presentation, SpecialCharactersDataStorage& storage,
    BattleLevelsProgression& progression, WindowsManager& windows)
    : _presentation(presentation), _storage(storage), _progression(progression), _windows(windows) {}

void SpecialCharacterQuestButtonActivator::Initialize() {
    UpdateQuestButton();
}

void SpecialCharacterQuestButtonActivator::UpdateQuestButton() {
    // The next level to play is one past the current index: index 4 means level 5.
    ShowQuestOf(_progression.CurrentLevelIndex() + 1);
}

// Draws the quest as it stands before `nextLevel`. The scenes pass a level ahead of the
// progression to show the result of the level being played.
void SpecialCharacterQuestButtonActivator::ShowQuestOf(int nextLevel) {
    SpecialCharacterQuestButton* button = FindQuestButton(_windows);
    if (!button) return;
    const auto quest = _storage.GetActiveQuestData(nextLevel);
    if (!quest) {
        // The car's quest may have the button now.
        if (_showsQuest) button->Owner().SetActive(false);
        _showsQuest = false;
        return;
    }
    // Records that this class put its quest on the button. Only then may it hide the button later,
    // as the car's quest uses the same one.
    _showsQuest = true;
    for (const auto& [type, icon] : button->Icons()) icon->Owner().SetActive(false);
    button->Owner().SetActive(true);
    button->Load(quest->IconType, quest->Progress);
    button->SetClickHandler(_click);
}

void SpecialCharacterQuestButtonActivator::SetClickHandler(std::function<void()> action) {
    // Kept as well as applied, because `ShowQuestOf` sets the handler anew each time and the
    // button may not exist yet.
    _click = std::move(action);
    if (SpecialCharacterQuestButton* button = FindQuestButton(_windows)) button->SetClickHandler(_click);
}

Task<> SpecialCharacterQuestButtonActivator::PlaySpecialLevel(int level) {
    const int current = _progression.CurrentLevelIndex() + 1;
    const SpecialCharacterData* character = _storage.GetSpecialCharacter(level);
    // Each check ends the call with no change: no visitor at this level, one that isn't held
    // there, or one that can't be placed at the current progress.
    if (!character || !_storage.HasSpecialCharacter(level) || !_storage.CanPlaceSpecial(current, level)) co_return;
    // The level that unlocks the hero is the meeting. The visitor's other levels are parts of the
    // quest.
    if (character->UnlockHeroLevel == level)
        co_await PlayHeroMet(level);
    else
        co_await PlayPartPicked(level);
    // The index is read again after the wait, so the progression moves only if it still stands at
    // this level. For level 6 that is index 5, and a level already passed doesn't advance it a
    // second time.
    if (_progression.CurrentLevelIndex() + 1 == level) _progression.Next();
    UpdateQuestButton();
}

// Plays the scene but leaves the progression alone, which is the work of `PlaySpecialLevel`.
Task<> SpecialCharacterQuestButtonActivator::PlayHeroMet(int level) {
    const SpecialCharacterData* character = _storage.GetSpecialCharacter(level);
    const auto model = _storage.GetModel(level);
    if (!character || !model) co_return;
    // Lives in the coroutine until it ends, so the game stays paused through the chat and the
    // panel, and an early return or an exception lifts the pause too.
    const Pause pause;
    co_await PlayDialogue(character->StartDialogue);
    // The new quest's icon flies into the button, which shows the quest as it stands once the level is passed.
    ShowQuestOf(level + 1);
    co_await ShowMissionPanel(_windows, _presentation.MissionPanel, *model);
}

// The panel comes before the button here, the reverse of `PlayHeroMet`: no icon flies, and the
// count goes up once the panel has announced the part.
Task<> SpecialCharacterQuestButtonActivator::PlayPartPicked(int level) {
    const SpecialCharacterData* character = _storage.GetSpecialCharacter(level);
    const auto model = _storage.GetModel(level);
    if (!character || !model) co_return;
    const Pause pause;
    co_await ShowMissionPanel(_windows, _presentation.MissionPanel, *model);
    // As the quest stands once the level is passed.
    ShowQuestOf(level + 1);
    if (!model->IsComplete()) co_return;
    Object& mainPanel = _windows.GetWindow(WindowKey::MainPanel).Owner();
    // Not awaited, so the chat doesn't wait for this panel to close. The panel closes itself after
    // its hold.
    _windows.ShowOnce(WindowKey::SpecialPartQuestCompletedPanel,
                      Instantiate(_presentation.QuestCompletedPanel, mainPanel.Parent()));
    co_await RealDelay(CompletedToChatDelay);
    co_await PlayDialogue(character->CompleteDialogue);
}

// Plays one chat in its own window and returns when it is over. A visitor without a dialogue is
// passed over at once.
Task<> SpecialCharacterQuestButtonActivator::PlayDialogue(const DialoguePhrasesSequence* dialogue) {
    if (!dialogue) co_return;
    Object& panel = Instantiate(*_presentation.DialoguePanel);
    // References rather than plain pointers, as the window can be destroyed during the wait below.
    const Ref<Window> window = &panel.Require<Window>();
    const Ref<DialogueActivator> chat = &panel.Require<DialogueActivator>();
    // Not awaited: the window is closed further down, after the chat has finished, so the chat has
    // to be set up and run while it is showing.
    _windows.ShowOnce(WindowKey::VisitorChat, *window);
    chat->SetDialogue(*dialogue);
    chat->Activate();
    // A chat that has been destroyed counts as finished. Otherwise this wait would never end and
    // the pause would stay.
    co_await Until([chat] { return !chat || chat->IsFinished(); });
    if (window) _windows.Close(*window);
}

void VisitingCharactersProgress::Clear() {
    _saves.DeleteKey(Key, SaveGroup::SpecialCharacters);
}

void SpecialCharactersRoadInstaller::Install(Container& container) {
    // Locations count from 1: with none completed this is location 1, entry 0. `VisitorsOf` limits
    // the entry, so with three collections location 5 gets entry 2, the last.
    container.BindInstance(VisitorsOf(container.Resolve<ScenesSwitcher>().CompletedLevels() + 1));
    container.BindInstance(*_presentation);
    container.Bind<SpecialCharactersDataStorage>();
    container.Bind<SpecialCharacterQuestButtonActivator>();
    container.Bind<VisitingCharactersProgress>();
    container.Bind<RoadSpecials>();
}

// `VisitorsOf` needs at least one collection, as its upper limit would be -1 for an empty list,
// and it dereferences the entry it picks.
void SpecialCharactersRoadInstaller::Validate() const {
    if (_collections.empty() || !_presentation) throw Error("it needs the visitors of each location and their panels");
    for (const SpecialCharactersDataCollection* collection : _collections)
        if (!collection) throw Error("a location's visitors are missing");
}

// Uses the location set on the scene's capsules rather than the player's progress, so each
// settlement scene is checked for its own place in the campaign.
void SpecialCharactersRoadInstaller::CheckContent() const {
    // Only a whole settlement scene holds the campaign's data beside the road's.
    const Object* scene = &Owner();
    while (scene->Parent()) scene = scene->Parent();
    const auto* campaign = scene->GetInChildren<MainDataInstaller>(Inactive::Include);
    const auto* capsules = Owner().Get<CryoCapsuleInstaller>();
    if (!campaign || !capsules) return;
    const int location = capsules->Location();
    const std::vector<BattleLevelsCollection*>& locations = campaign->Levels().Locations;
    // Checked before `locations[location - 1]` is read below: with four locations, 1 to 4 pass,
    // while 0 and 5 are refused.
    if (location < 1 || location > std::ssize(locations))
        throw Error("location {} is not one of the campaign's {}", location, locations.size());
    const std::vector<std::string> faults = RoadPickFaults({.Location = location,
                                                            .LevelsCount = locations[location - 1]->Count(),
                                                            .Rewards = campaign->Rewards().OfLocation(location - 1),
                                                            .Visitors = VisitorsOf(location),
                                                            .Capsules = capsules->Capsules()});
    // The faults are gathered first and thrown as one error, a line for each, so they can all be
    // seen in a single run.
    if (!faults.empty()) throw Error("{}", fmt::join(faults, "\n"));
}

} // namespace greenhold::settlement
