/*
 * Leads the player through placing one hero in the squad and then pressing start. The manager
 * decides whether a tutorial may begin, and SelectHeroTutorial takes the first config entry whose
 * condition holds and runs it as a coroutine. The coroutine and LateTick share the hand and its
 * target: the coroutine sets what to point at, and LateTick keeps the hand there. The panel can
 * vanish during any wait, so references are checked again after each one. Touches are steered by
 * canvas groups, which block the panel while chosen children opt out.
 */
#include "game/battle/lineup/BattleTutorials.h"

#include <algorithm>

#include "engine/async/Waits.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/lineup/SquadBuildingPanel.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/Conditions.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/tutorials/TutorialsConfig.h"

namespace greenhold::battle {

REGISTER(BattleTutorialsConfig);

namespace {

// With this many heroes selected, SelectHero has to take one out before the guided hero fits.
constexpr int SquadSize = 5;
constexpr float RevealSeconds = 0.3f;
// Of a card's height, from its middle.
constexpr float PortraitRise = 0.2f;

// Passing false makes the object, and whatever lies under it, let touches through, unless a
// child's own group ignores its parents.
CanvasGroup& AddLock(Object& object, bool blocksRaycasts) {
    auto& group = object.Add<CanvasGroup>();
    group.BlocksRaycasts = blocksRaycasts;
    return group;
}

} // namespace

void BattleTutorialsConfig::Validate() const {
    for (const Item& item : SelectHeroItems) {
        // TryGetTutorialInfo calls the condition without a null check, so a missing one has to be
        // caught here.
        if (!item.Condition) throw Error("every selectHeroItems entry needs a condition");
        // Only her trial card can stand in for a locked hero's.
        if (item.Info.ActivateIfLocked && item.Info.Name != HeroName::Riruded)
            throw Error("an entry with activateIfLocked must name Riruded, not {}", item.Info.Name);
        if (item.Info.Name == HeroName::Default) throw Error("every selectHeroItems entry needs a hero's name");
    }
}

SelectHeroTutorial::SelectHeroTutorial(UIFactory& ui, const TutorialsConfig& config,
                                       const BattleTutorialsConfig& battleConfig,
                                       const BattleLevelsProgression& progression, SquadBuilder& builder)
    : _uiFactory(ui),
      _config(config),
      _battleConfig(battleConfig),
      _levelsProgression(progression),
      _builder(builder) {}

// The config's order is the priority: the first entry whose condition holds wins, even if later
// ones hold too. The result points into the config's list, or is null when nothing applies.
const SelectHeroTutorialItemInfo* SelectHeroTutorial::TryGetTutorialInfo() const {
    const auto holds = [](const BattleTutorialsConfig::Item& item) { return item.Condition->IsTrue(); };
    const auto found = std::ranges::find_if(_battleConfig.SelectHeroItems, holds);
    return found == _battleConfig.SelectHeroItems.end() ? nullptr : &found->Info;
}

bool SelectHeroTutorial::HasActiveTutorial() const {
    return _levelsProgression.IntroFinished() && TryGetTutorialInfo();
}

// Calling this again while a tutorial runs does nothing, since Run raises the flag before its
// first wait.
void SelectHeroTutorial::TryStart() {
    if (_isTutorialActive || !_levelsProgression.IntroFinished()) return;
    if (const SelectHeroTutorialItemInfo* info = TryGetTutorialInfo()) Run(info);
}

// The item is read again after waits, so the config entry it points to must outlive the whole run.
Task<> SelectHeroTutorial::Run(const SelectHeroTutorialItemInfo* item) {
    const SelectHeroTutorialItemInfo& info = *item;
    _isTutorialActive = true;
    SquadBuildingPanel& panel = _uiFactory.GetOrCreateItem<SquadBuildingPanel>();
    _panel = panel;
    if (!panel.GetHeroCard(info.Name)) {
        // Nothing has been locked or shown yet, so ending here only has to lower the flag.
        if (!info.ActivateIfLocked) {
            StopTutorial();
            co_return;
        }
        // Naming the hero outright matches info.Name, because Validate allows activateIfLocked for
        // her alone. The trial card gets the builder's click handler, so that a tap on it is
        // handled by the builder.
        panel.AddCardToTop(_builder.CreateModel(HeroName::Riruded, TrialLevel),
                           [this](HeroBuildingCard& card) { _builder.CardClickHandler(card); });
    }
    Object& startButton = panel.StartButton().Owner();
    // Start cannot be pressed until the hero is placed; the same group is fetched again below to
    // open it.
    AddLock(startButton, false);
    _cardsToTrack.clear();
    for (const auto& [hero, card] : panel.Cards())
        if (card && !card->IsSelected()) _cardsToTrack.emplace_back(card);
    _builder.SetAllHeroesDeselectLocked(true);
    // Blocks the whole panel. The hero's card, and later the start button, get through by ignoring
    // their parents' groups.
    if (!info.CanSelectOtherCards) AddLock(panel.Owner(), false);

    // Whatever ends the squad building (a start, the way home) takes the panel and all that the tutorial put on it.
    const auto panelGone = [this] { return !_panel || _panel->Owner().IsDoomed(); };
    co_await Delay(HandDelaySeconds);
    // The panel may have gone during the delay, and the plain reference to it is used again just
    // below.
    if (panelGone()) co_return StopTutorial();
    // As a child of the panel, the hand goes away with it.
    Rect& hand = Instantiate(_config.HandPrefab, &panel.Owner());
    // The finger lies over what it points at, and must not take the touch meant for it.
    AddLock(hand.Owner(), false);
    _hand = hand;

    co_await SelectHero(item).Completes();
    if (panelGone()) co_return StopTutorial();

    for (const Ref<HeroBuildingCard>& card : _cardsToTrack)
        if (card) AddLock(card->Owner(), false);
    const Ref<Object> start = startButton;
    // The target is set only once the move is over: LateTick puts the hand on its target on every
    // call and would cut the glide short. The button is held by a Ref because it may be gone by
    // then.
    Tween::Move(this, hand.Owner(), start->Position(), HandMoveSeconds).OnComplete([this, start] {
        if (start) _handTarget = HandTarget{start};
    });
    auto& startLock = start->Require<CanvasGroup>();
    startLock.BlocksRaycasts = true;
    // Needed only when the panel itself is blocked, as its group would otherwise still keep
    // touches from the button.
    if (!info.CanSelectOtherCards) startLock.IgnoreParentGroups = true;

    // Ends when the panel is hidden as well as when it is destroyed. StopTutorial copes with a
    // hand that went with it.
    co_await While([this] { return _panel && _panel->Owner().IsActiveInHierarchy(); });
    _handTarget.reset();
    StopTutorial();
}

// Completes once the hero's card is selected, and at once if it already is. It also completes when
// the card is missing or disappears, so the caller has to check the panel before going on.
Task<> SelectHeroTutorial::SelectHero(const SelectHeroTutorialItemInfo* item) {
    const SelectHeroTutorialItemInfo& info = *item;
    HeroBuildingCard* found = _panel->GetHeroCard(info.Name);
    if (!found) co_return;
    const Ref<HeroBuildingCard> card = *found;
    CanvasGroup& lock = card->Owner().Add<CanvasGroup>();
    if (!card->IsSelected()) {
        if (_builder.SelectedHeroesCount() >= SquadSize) {
            // Makes room in a full squad by taking out the hero with the lowest level, if the
            // builder names one.
            if (const std::optional<HeroName> lowest = _builder.GetLowestLevelHero()) _builder.DeselectHero(*lowest);
            co_await EndOfFrame();
            if (!card) co_return;
        }
        card->Deselect();
        // Lets this one card be tapped while the rest of the panel stays blocked.
        lock.IgnoreParentGroups = true;
        // The locked list cannot be scrolled by hand, so a card further down is brought up to where it can be tapped.
        if (auto* list = card->Owner().GetInParents<ScrollView>()) list->Reveal(Rect::Of(card->Owner()), RevealSeconds);
        // The fingertip on her portrait leaves her level in sight.
        Object& face = card->Owner();
        // The point is taken through the card's transform so that its scale counts: a card 200
        // high at scale 1.5 gives 40 up in its own space and 60 in the world. Kept as an offset,
        // it still fits after the list scrolls.
        const Vec3 offset = face.TransformPoint(Vec3(0, Rect::Of(face).Size().y * PortraitRise, 0)) - face.Position();
        _handTarget = HandTarget{face, offset};
        // A destroyed card also ends the wait, which could otherwise go on forever.
        co_await Until([card] { return !card || card->IsSelected(); });
        _handTarget.reset();
        if (!card) co_return;
    }
    // Placed, she stays: her card no longer takes her off again.
    lock.BlocksRaycasts = false;
}

// The hand is placed anew on each call and not just once, because the card it points at moves
// while the list scrolls. A target that no longer exists is dropped, and the hand stays where it
// was.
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
        if (last)
            if (auto* group = last->Owner().Get<CanvasGroup>()) Destroy(*group);
        _cardsToTrack.pop_back();
    }
}

// Several paths end here, so the flag turns a second call into nothing. The canvas groups on the
// panel are left in place and go when the panel does.
void SelectHeroTutorial::StopTutorial() {
    if (!_isTutorialActive) return;
    _isTutorialActive = false;
    // The hand may already have been destroyed along with the panel, its parent.
    if (_hand) Destroy(_hand->Owner());
    _hand = {};
    _handTarget.reset();
    _cardsToTrack.clear();
}

void BattleTutorialsManager::TryStartTutorials() {
    if (_isAnyTutorialActive) return;
    if (_levelsProgression.IntroFinished() && _selectHeroTutorial.HasActiveTutorial()) {
        // Both are set before the start, so CanStartTutorial already turns other types away while
        // this one begins.
        _isAnyTutorialActive = true;
        _currentActiveTutorial = PreBattleTutorialType::SelectHero;
        _selectHeroTutorial.TryStart();
    }
}

// A running tutorial admits only its own type. Otherwise the rewarded items give way for as long
// as a hero selection is due, and types not listed are refused.
bool BattleTutorialsManager::CanStartTutorial(PreBattleTutorialType type) const {
    if (_isAnyTutorialActive && _currentActiveTutorial != type) return false;
    switch (type) {
        case PreBattleTutorialType::SelectHero: return true;
        case PreBattleTutorialType::SelectRewardedItems: return !_selectHeroTutorial.HasActiveTutorial();
        default: return false;
    }
}

namespace {

// The guided squad buildings and what they read.
class BattleTutorialInstaller : public Installer {
public:
    void Validate() const {
        if (!_tutorialsConfig || !_battleTutorialsConfig)
            throw Error("tutorialsConfig and battleTutorialsConfig are needed");
    }

private:
    // Dereferences both configs, so it relies on what Validate checks. They are bound as instances
    // because SelectHeroTutorial takes them in its constructor.
    void Install(Container& container) override {
        container.BindInstance(*_tutorialsConfig);
        container.BindInstance(*_battleTutorialsConfig);
        container.Bind<SelectHeroTutorial>();
        container.Bind<BattleTutorialsManager>();
    }

    TutorialsConfig* _tutorialsConfig = nullptr;
    BattleTutorialsConfig* _battleTutorialsConfig = nullptr;

    DESCRIBE(BattleTutorialInstaller, (Installer), _tutorialsConfig, _battleTutorialsConfig);
};

REGISTER(BattleTutorialInstaller);

} // namespace
} // namespace greenhold::battle
