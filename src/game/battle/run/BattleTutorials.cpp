/*
 * Runs the guided lessons of squad building as coroutines that point a hand at one control after
 * another and hold back touches elsewhere. BattleTutorialsManager picks the lesson, the hero one
 * before the helper one, and starts it. The hero lesson locks touches with canvas groups and moves
 * its hand in LateTick through a shared target; the helper lesson locks them through the pointer
 * system under its own scope. The panel can go during any wait, so both check it again after each
 * one before they touch its controls.
 */
#include "game/battle/run/BattleTutorials.h"
#include "game/battle/run/UpgradeHeroHint.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/lineup/SquadBuildingPanel.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/OpeningStates.h"
#include "game/battle/run/rewarded/GameplayRewarded.h"
#include "game/battle/run/rewarded/GameplayRewardedButton.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/Conditions.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/tutorials/TutorialsConfig.h"

namespace greenhold::battle {

REGISTER(BattleTutorialsConfig);

namespace {

constexpr int SquadSize = 5;
constexpr float RevealSeconds = 0.3f;
// Of a card's height, from its middle.
constexpr float PortraitRise = 0.2f;

// With blocksRaycasts false the object and its children let touches pass through, unless a child's
// own group ignores its parents.
CanvasGroup& AddLock(Object& object, bool blocksRaycasts) {
    auto& group = object.Add<CanvasGroup>();
    group.BlocksRaycasts = blocksRaycasts;
    return group;
}

} // namespace

void BattleTutorialsConfig::Validate() const {
    for (const Item& item : SelectHeroItems) {
        if (!item.Condition) throw Error("every selectHeroItems entry needs a condition");
        // Only her trial card can stand in for a locked hero's.
        if (item.Info.ActivateIfLocked && item.Info.Name != HeroName::Riruded)
            throw Error("an entry with activateIfLocked must name Riruded, not {}", item.Info.Name);
        if (item.Info.Name == HeroName::Default) throw Error("every selectHeroItems entry needs a hero's name");
    }
}

SelectHeroTutorial::SelectHeroTutorial(UIFactory& ui, const TutorialsConfig& config,
                                       const BattleTutorialsConfig& battleConfig,
                                       const BattleLevelsProgression& progression, SquadBuilder& builder,
                                       ConditionsState& conditions)
    : _uiFactory(ui),
      _config(config),
      _battleConfig(battleConfig),
      _levelsProgression(progression),
      _builder(builder),
      _conditions(conditions) {}

// The order of the entries is their priority. The pointer leads into the configuration's list, and
// null means that no condition holds now.
const SelectHeroTutorialItemInfo* SelectHeroTutorial::TryGetTutorialInfo() const {
    const auto holds = [this](const BattleTutorialsConfig::Item& item) { return _conditions.IsTrue(*item.Condition); };
    const auto found = std::ranges::find_if(_battleConfig.SelectHeroItems, holds);
    return found == _battleConfig.SelectHeroItems.end() ? nullptr : &found->Info;
}

// Tells whether a lesson is due, not whether it runs: it stays true during the lesson for as long
// as the condition holds.
bool SelectHeroTutorial::HasActiveTutorial() const {
    return _levelsProgression.IntroFinished() && TryGetTutorialInfo();
}

void SelectHeroTutorial::TryStart() {
    if (_isTutorialActive || !_levelsProgression.IntroFinished()) return;
    if (const SelectHeroTutorialItemInfo* info = TryGetTutorialInfo()) Run(info);
}

Task<> SelectHeroTutorial::Run(const SelectHeroTutorialItemInfo* item) {
    const SelectHeroTutorialItemInfo& info = *item;
    // Raised before the first wait, so that a second TryStart cannot begin another walk beside
    // this one.
    _isTutorialActive = true;
    SquadBuildingPanel& panel = _uiFactory.GetOrCreateItem<SquadBuildingPanel>();
    _panel = panel;
    if (!panel.GetHeroCard(info.Name)) {
        if (!info.ActivateIfLocked) {
            StopTutorial();
            co_return;
        }
        // Validate lets only Riruded's entry ask for a locked hero, so the trial card can name her
        // outright. SelectHero later finds the card by the same name.
        panel.AddCardToTop(_builder.CreateModel(HeroName::Riruded, TrialLevel),
                           [this](HeroBuildingCard& card) { _builder.CardClickHandler(card); });
    }
    Object& startButton = panel.StartButton().Owner();
    // The start button gets its own group here, which the code after the hero's choice requires
    // and opens again.
    AddLock(startButton, false);
    _cardsToTrack.clear();
    for (const auto& [hero, card] : panel.Cards())
        if (card && !card->IsSelected()) _cardsToTrack.emplace_back(card);
    _builder.SetAllHeroesDeselectLocked(true);
    // This closes the whole panel. The wanted card and later the start button get through by
    // ignoring their parents' groups.
    if (!info.CanSelectOtherCards) AddLock(panel.Owner(), false);

    // Whatever ends the squad building (a start, the way home) takes the panel and all that the tutorial put on it.
    const auto panelGone = [this] { return !_panel || _panel->Owner().IsDoomed(); };
    co_await Delay(HandDelaySeconds);
    if (panelGone()) co_return StopTutorial();
    Rect& hand = Instantiate(_config.HandPrefab, &panel.Owner());
    // The finger lies over what it points at, and must not take the touch meant for it.
    AddLock(hand.Owner(), false);
    _hand = hand;

    co_await SelectHero(item).Completes();
    if (panelGone()) co_return StopTutorial();

    for (const Ref<HeroBuildingCard>& card : _cardsToTrack)
        if (card) AddLock(card->Owner(), false);
    const Ref<Object> start = startButton;
    // SelectHero has cleared the hand's target by now; otherwise LateTick would pull the hand back
    // to the card during the move. Once the move ends, the start button becomes the target, so the
    // hand stays on it even if the layout shifts.
    Tween::Move(this, hand.Owner(), start->Position(), HandMoveSeconds).OnComplete([this, start] {
        if (start) _handTarget = HandTarget{start};
    });
    auto& startLock = start->Require<CanvasGroup>();
    startLock.BlocksRaycasts = true;
    // Without a lock on the panel there is nothing to ignore, so the button's own group is enough.
    if (!info.CanSelectOtherCards) startLock.IgnoreParentGroups = true;

    // Pressing start is not watched for directly: the lesson lasts until the panel is destroyed or
    // hidden, whatever the cause.
    co_await While([this] { return _panel && _panel->Owner().IsActiveInHierarchy(); });
    _handTarget.reset();
    StopTutorial();
}

Task<> SelectHeroTutorial::SelectHero(const SelectHeroTutorialItemInfo* item) {
    const SelectHeroTutorialItemInfo& info = *item;
    // Looked up anew, since the delay before this call gave the panel time to change. Without a
    // card the caller goes straight on to the start button.
    HeroBuildingCard* found = _panel->GetHeroCard(info.Name);
    if (!found) co_return;
    const Ref<HeroBuildingCard> card = *found;
    CanvasGroup& lock = card->Owner().Add<CanvasGroup>();
    if (!card->IsSelected()) {
        // A full squad would leave no place for her. With 5 heroes placed, the one of the lowest
        // level is taken off and 4 remain.
        if (_builder.SelectedHeroesCount() >= SquadSize) {
            if (const std::optional<HeroName> lowest = _builder.GetLowestLevelHero()) _builder.DeselectHero(*lowest);
            co_await EndOfFrame();
            // The card may have been destroyed during the wait, which the Ref shows by turning
            // null.
            if (!card) co_return;
        }
        card->Deselect();
        lock.IgnoreParentGroups = true;
        // The locked list cannot be scrolled by hand, so a card further down is brought up to where it can be tapped.
        if (auto* list = card->Owner().GetInParents<ScrollView>()) list->Reveal(Rect::Of(card->Owner()), RevealSeconds);
        // The fingertip on her portrait leaves her level in sight.
        Object& face = card->Owner();
        // TransformPoint brings in the card's scale and rotation. For a card 200 high the local
        // point is 40 up; at a scale of 0.5 the offset is 20.
        const Vec3 offset = face.TransformPoint(Vec3(0, Rect::Of(face).Size().y * PortraitRise, 0)) - face.Position();
        // LateTick adds the offset to the card's position on each pass, so the hand keeps to the
        // card while the list scrolls.
        _handTarget = HandTarget{face, offset};
        // A destroyed card ends the wait too; otherwise the lesson would hang here for good.
        co_await Until([card] { return !card || card->IsSelected(); });
        _handTarget.reset();
        if (!card) co_return;
    }
    // Placed, she stays: her card no longer takes her off again.
    lock.BlocksRaycasts = false;
}

// Has the last word on the hand's position while a target is set. Code that moves the hand by a
// tween must clear the target first.
void SelectHeroTutorial::LateTick() {
    if (_hand && _handTarget) {
        if (_handTarget->Target)
            _hand->Owner().SetPosition(_handTarget->Target->Position() + _handTarget->Offset);
        else
            _handTarget.reset();
    }
    // Unplaced cards behind the last placed one are let go of.
    while (!_cardsToTrack.empty()) {
        const Ref<HeroBuildingCard>& last = _cardsToTrack.back();
        if (last && last->IsSelected()) break;
        // A card already gone took its group with it, so it is only dropped from the list.
        if (last)
            if (auto* group = last->Owner().Get<CanvasGroup>()) Destroy(*group);
        _cardsToTrack.pop_back();
    }
}

// Does nothing when no lesson runs, so it may be called twice. The hand may not exist yet if the
// walk ended during the first delay.
void SelectHeroTutorial::StopTutorial() {
    if (!_isTutorialActive) return;
    _isTutorialActive = false;
    if (_hand) Destroy(_hand->Owner());
    _hand = {};
    _handTarget.reset();
    _cardsToTrack.clear();
}

void SelectRewardedItemTutorial::Activate(const std::string& itemId) {
    // Ends an earlier walk before the new one starts under the same scope, so that two walks never
    // share the hand and the lock.
    _walk.CancelWork();
    Run(itemId).Within(&_walk);
}

// The id is taken by value: the coroutine outlives the caller's string, and findItem reads it
// after the waits.
Task<> SelectRewardedItemTutorial::Run(std::string itemId) {
    _isRunning = true;
    SquadBuildingPanel& panel = _uiFactory.GetOrCreateItem<SquadBuildingPanel>();
    RewardedItemsButtonsView& view = _uiFactory.GetOrCreateItem<RewardedItemsButtonsView>();
    _panel = panel;
    _view = view;
    // The helpers' row is filled as this frame's squad building goes on.
    co_await EndOfFrame();
    const auto panelGone = [this] { return !_panel || _panel->Owner().IsDoomed(); };
    const auto findItem = [this, &itemId] { return _view ? _view->GetItem(itemId) : nullptr; };
    // A level that shows no button for the helper has nothing to teach.
    if (panelGone() || !findItem()) co_return Finish();
    // Until the hand comes, nothing of the panel takes a touch.
    Global<PointerSystem>().LockTouches(_walk, {findItem()->Owner()});
    co_await Delay(HandDelaySeconds);
    // Fetched again, because the button may have gone during the delay.
    GameplayRewardedButton* item = findItem();
    if (panelGone() || !item) co_return Finish();

    Rect& hand = Instantiate(_config.HandPrefab, panel.Owner().Parent());
    // The finger lies over what it points at, and must not take the touch meant for it.
    AddLock(hand.Owner(), false);
    _hand = hand;
    // The button may say where the finger rests and how the hand lies, so that its caption stays in sight.
    const Object& button = item->GetButton().Owner();
    const Object* rest = button.Find(HandPointName);
    // With no such child the finger rests at the button's own position and the hand keeps the
    // prefab's rotation.
    hand.Owner().SetPosition((rest ? *rest : button).Position());
    if (rest) hand.Owner().SetRotation(rest->Rotation());
    co_await PointAt(item->GetButton()).Completes();
    if (panelGone() || !_hand) co_return Finish();

    const Ref<Button> start = panel.StartButton();
    Tween::Move(&_walk, _hand->Owner(), start->Owner().Position(), HandMoveSeconds);
    // Undoes the turn taken from the hand point, so that the hand reaches the start button with no
    // local rotation.
    Tween::LocalRotate(&_walk, _hand->Owner(), Quat{}, HandMoveSeconds);
    // The wait begins while the hand is still on its way, so a press during the move counts.
    co_await PointAt(start).Completes();
    Finish();
}

// With nobody placed and 8 cards on the panel this gives 9 targets; after the first hero is
// placed, the start button alone.
std::vector<Ref<Object>> SelectRewardedItemTutorial::StartTargets(Object& start) const {
    std::vector<Ref<Object>> targets{start};
    // A start with nobody placed goes nowhere, so an empty squad may still be filled.
    if (_builder && _builder->SelectedHeroesCount() == 0 && _panel)
        for (const auto& [hero, card] : _panel->Cards())
            if (card) targets.emplace_back(card->Owner());
    return targets;
}

Task<> SelectRewardedItemTutorial::PointAt(Ref<Button> button) {
    // Shared, because the subscription belongs to the walk's scope and can outlive this
    // coroutine's frame.
    auto clicked = std::make_shared<bool>(false);
    const bool isStart = _panel && button == &_panel->StartButton();
    button->Clicked.Subscribe(&_walk, [this, clicked, isStart] {
        *clicked = true;
        // The start button is the next target from this very touch on.
        if (!isStart && _panel) Global<PointerSystem>().LockTouches(_walk, StartTargets(_panel->StartButton().Owner()));
    });
    auto targets = std::make_shared<std::vector<Ref<Object>>>();
    const auto lock = [this, button, isStart, targets] {
        std::vector<Ref<Object>> now =
            isStart ? StartTargets(button->Owner()) : std::vector<Ref<Object>>{button->Owner()};
        // The wait below calls this on each check, so the lock is renewed just when the targets
        // differ from the last ones.
        if (now == *targets) return;
        *targets = now;
        Global<PointerSystem>().LockTouches(_walk, std::move(now));
    };
    lock();
    co_await Until([this, button, clicked, lock] {
        // The button and panel are tested before lock runs, as lock dereferences the button. A
        // vanished button ends the wait just as a press does.
        if (!button || *clicked || !_panel || _panel->Owner().IsDoomed()) return true;
        // Placing or removing a hero changes the start targets, so they are worked out again while
        // waiting.
        lock();
        return false;
    });
}

// Each way out of Run after the lock ends here, including those before a hand exists. The unlock
// must name the same scope that locked.
void SelectRewardedItemTutorial::Finish() {
    _isRunning = false;
    Global<PointerSystem>().Unlock(_walk);
    if (_hand) Destroy(_hand->Owner());
    _hand = {};
}

bool SelectRewardedItemsTutorialsRunner::IsSquadBuilding() const {
    const GameState* current = _statesManager ? _statesManager->CurrentState() : nullptr;
    // Compares the exact type: a state derived from SquadBuildingState would not count.
    return current && typeid(*current) == typeid(SquadBuildingState);
}

bool SelectRewardedItemsTutorialsRunner::HasActiveTutorial() const {
    if (!IsSquadBuilding()) return false;
    return std::ranges::any_of(_config.Tutorials, [this](const GameplayRewardedItemTutorialData& each) {
        return _conditions.IsTrue(*each.StartCondition);
    });
}

void SelectRewardedItemsTutorialsRunner::TryStartTutorial() {
    if (_isTutorialActive || !IsSquadBuilding()) return;
    const auto found = std::ranges::find_if(_config.Tutorials, [this](const GameplayRewardedItemTutorialData& each) {
        return _conditions.IsTrue(*each.StartCondition);
    });
    // The flag is raised only after a match, so a call that finds no entry leaves a later one free
    // to try.
    if (found == _config.Tutorials.end()) return;
    _isTutorialActive = true;
    _tutorial.Activate(found->Item->Id());
}

void BattleTutorialsManager::TryStartTutorials() {
    if (_isAnyTutorialActive) return;
    if (_levelsProgression.IntroFinished() && _selectHeroTutorial.HasActiveTutorial()) {
        // The mark and the kind are set before the lesson starts, so CanStartTutorial already
        // answers for it while it is being set up.
        _isAnyTutorialActive = true;
        _currentActiveTutorial = PreBattleTutorialType::SelectHero;
        _selectHeroTutorial.TryStart();
    } else if (_selectRewardedItemsTutorialsRunner && _selectRewardedItemsTutorialsRunner->HasActiveTutorial()) {
        _isAnyTutorialActive = true;
        _currentActiveTutorial = PreBattleTutorialType::SelectRewardedItems;
        _selectRewardedItemsTutorialsRunner->TryStartTutorial();
    }
}

bool BattleTutorialsManager::CanStartTutorial(PreBattleTutorialType type) const {
    // Once a lesson is chosen, other kinds are refused, while its own kind goes on to the checks
    // below.
    if (_isAnyTutorialActive && _currentActiveTutorial != type) return false;
    switch (type) {
        case PreBattleTutorialType::SelectHero: return true;
        // The hero lesson goes first: while it is due, the helper's is held back even if neither
        // has started.
        case PreBattleTutorialType::SelectRewardedItems: return !_selectHeroTutorial.HasActiveTutorial();
        default: return false;
    }
}

namespace {

// The guided squad buildings and what they read.
class BattleTutorialInstaller : public Installer {
public:
    // Install dereferences both pointers, so a missing asset has to be reported here by name.
    void Validate() const {
        if (!_tutorialsConfig || !_battleTutorialsConfig)
            throw Error("tutorialsConfig and battleTutorialsConfig are needed");
    }

private:
    void Install(Container& container) override {
        container.BindInstance(*_tutorialsConfig);
        container.BindInstance(*_battleTutorialsConfig);
        container.Bind<SelectHeroTutorial>();
        container.Bind<SelectRewardedItemTutorial>();
        container.Bind<SelectRewardedItemsTutorialsRunner>();
        container.Bind<BattleTutorialsManager>();
        container.Bind<BattleUpgradeHeroTutorial>();
    }

    TutorialsConfig* _tutorialsConfig = nullptr;
    BattleTutorialsConfig* _battleTutorialsConfig = nullptr;

    DESCRIBE(BattleTutorialInstaller, (Installer), _tutorialsConfig, _battleTutorialsConfig);
};

REGISTER(BattleTutorialInstaller);

} // namespace
} // namespace greenhold::battle
