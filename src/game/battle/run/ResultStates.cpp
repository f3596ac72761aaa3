/*
 * Handles the end of a battle, won or lost: pays the reward, shows the result panel, offers a
 * multiplier on the currencies and leaves the scene. The plain amount is paid and saved on entry,
 * so the multiplier later adds only the difference. Both result states drive their panel through a
 * MultipliedReward, which lets the bonus be paid once, and both go home through LeaveBattle behind
 * a flag of their own. A win may pass through the chest state first, which reads what the victory
 * left in the tracker and finishes with the action it was given.
 */
#include "game/battle/run/ResultStates.h"

#include "engine/async/Waits.h"
#include "engine/scene/World.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/run/BattleRewards.h"
#include "game/battle/run/GameOverTasks.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/RunStates.h"
#include "game/battle/squad/HeroStatisticHandler.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/SquadStates.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/CampaignEvents.h"
#include "game/campaign/IconsStorage.h"
#include "game/campaign/chests/ChestRewardsDistributor.h"
#include "game/campaign/chests/ChestRewardsTracker.h"
#include "game/campaign/chests/OpenChestSequence.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/ads/Ads.h"
#include "game/core/ads/AdsButton.h"
#include "game/core/saves/CloudSaves.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/economy/supplies/Storages.h"

namespace greenhold::battle {
namespace {

// The state leaves this long after the multiplied reward was paid, when the last icons have landed.
constexpr float LeaveAfterReward = 3.75f;

std::vector<SpriteTextPair> AsPairs(const std::vector<CurrencyRewardInfo>& rewards) {
    std::vector<SpriteTextPair> pairs;
    for (const CurrencyRewardInfo& each : rewards) pairs.push_back({each.Icon, each.Text});
    return pairs;
}

} // namespace

// When the ad is shown, its callback changes the scene, so the early return keeps the scene from
// being switched a second time. The callback holds the switcher by reference, which therefore has
// to outlive the ad.
void LeaveBattle(ScenesSwitcher& scenes, Ads& ads, Scope* owner, bool introFinished) {
    if (ads.TryShowInterstitial(owner, InterstitialAdsPlacement::BattleFinish,
                                [&scenes] { scenes.FromBattleToMain(); }))
        return;
    if (introFinished)
        scenes.FromBattleToMain();
    else
        scenes.FromBattleToIntroMap();
}

// Pays nothing itself. When the reward is not free and no ad is ready, the press has no effect:
// the needle keeps moving and the screen stays open to touches.
void MultipliedReward::Start(bool isFree) {
    if (isFree || (_screen.IsAdReady && _screen.IsAdReady())) Hold();
}

// Can run twice for one press, from Start and again when the ad begins. It does not mark the
// reward as granted, so a failed ad can still undo it.
void MultipliedReward::Hold() {
    if (_granted) return;
    if (_screen.Arc) _screen.Arc->Stop();
    if (_screen.SetLocked) _screen.SetLocked(true);
}

// An answer that comes after the payment is ignored; otherwise a late failure would unlock the
// screen and set the needle moving again. A failure before it gives the player another try.
void MultipliedReward::OnAdResult(bool success, const std::function<void(float)>& grant) {
    if (_granted) return;
    if (success) return Grant(grant);
    if (_screen.SetLocked) _screen.SetLocked(false);
    if (_screen.Arc) _screen.Arc->Resume();
}

void MultipliedReward::TakeFree(const std::function<void(float)>& grant) {
    Start(true);
    Grant(grant);
}

void MultipliedReward::Grant(const std::function<void(float)>& grant) {
    // The flag is set before anything else happens, so a second call, even one made from within
    // `grant`, returns without paying.
    if (std::exchange(_granted, true)) return;
    // A token or a free first time answers inside the click, before the button's own press is heard.
    if (_screen.Arc) _screen.Arc->Stop();
    if (_screen.SetLocked) _screen.SetLocked(true);
    // The multiplier is read after the needle has stopped, so the payment matches what the player
    // sees. A screen without an arc pays at 1, which adds nothing to the plain amount.
    grant(_screen.Arc ? _screen.Arc->Multiplier() : 1);
}

// Rewards that are not currencies are left out. A count of 25 at 1.5 is 37.5 and shows as x37, the
// same rounding that GrantMultiplied uses for the payment.
std::vector<CurrencyRewardInfo> VictoryState::Multiplied(const LevelReward& reward, const IconsStorage& icons,
                                                         float m) {
    std::vector<CurrencyRewardInfo> shown;
    for (const auto& [type, count] : reward.Rewards)
        if (IsCurrency(type))
            shown.push_back({type, icons[type], fmt::format("x{}", FloorToInt(static_cast<float>(count) * m))});
    return shown;
}

void VictoryState::Enter(GameState*) {
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateFinishBattleEventData(_progression, true));
    // Next moves the progression on further down, while the multiplier and the chest button are
    // answered later, so the won level is remembered here for them. The analytics event above is
    // also sent before that move.
    _wonLevel = _progression.CurrentLevelIndex();
    const LevelReward reward = _rewards.GetReward(_wonLevel);
    // The panel is filled before Next, so its location check still refers to the battle just won.
    ShowPanel(reward);
    if (_progression.IntroFinished()) {
        for (const auto& [type, count] : reward.Rewards)
            if (IsCurrency(type)) _storages[type].PutImmediately(type, count);
        _currencies.Save();
    }
    if (HeroesSquad* squad = _heroes ? _heroes->Squad() : nullptr) squad->StateMachine().RunVictory();
    if (_camera) _camera->ClearFollowTarget(BattleCameraType::Gameplay);
    // From here on the progression points past the won level, so the comparison with 3 below tests
    // the index after the advance and not _wonLevel.
    _progression.Next();
    // TakeChest repeats this condition, so the chest state is entered only for a chest stored
    // here. A Common chest is neither stored nor opened. Change both places together.
    if (reward.HasChestReward && reward.Chest != HeroRarity::Common)
        _tracker.FillRewards(reward.Chest, _chests.GetRewards(reward.Chest), _chests.GetAdditionalReward(reward.Chest),
                             _progression.CurrentLevelIndex() == 3);
    // Saves are pushed once the payment, the new level and the chest are all recorded, and the
    // cloud commit follows, so neither one captures a half-finished victory.
    _saves.PushSaves();
    if (_cloud) _cloud->CommitImmediate(_saves.Load(ElapsedSecondsKey, 0, SaveGroup::Default));
}

void VictoryState::ShowPanel(const LevelReward& reward) {
    // Indices start at 0 and the shown number at 1. In the first location indices 0 to 2, shown as
    // levels 1 to 3, are free; index 3 needs an ad.
    LoadVictoryPanelModel model{.LevelNumber = _wonLevel + 1,
                                .IsRewardFree = _wonLevel < 3 && _progression.CurrentLocationIndex() == 0};
    if (_statistics) model.HeroResultStatistics = _statistics->GetStatistic();
    if (_progression.IntroFinished()) {
        model.FooterType = GameResultFooterType::Common;
        model.CommonRewards = AsPairs(Multiplied(reward, _icons, 1));
        if (reward.HasChestReward) {
            model.FooterType = GameResultFooterType::Rare;
            model.ChestReward = reward.Chest;
        }
        // A part and a chest can both be set. Either one turns the footer to Rare, and a Rare
        // footer gets no multiplier below.
        if (reward.Part) {
            model.FooterType = GameResultFooterType::Rare;
            model.SpecialReward = reward.Part;
        }
    }
    model.BackToBaseAction = [this] { Leave(); };
    // Rare is tested first, so a chest or a part wins over a free multiplier. In the last branch
    // the press only holds the screen; the payment waits for the ad's result.
    if (model.FooterType == GameResultFooterType::Rare)
        model.GetRewardAction = [this] { TakeChest(); };
    else if (model.IsRewardFree)
        model.GetRewardAction = [this] { _offer.TakeFree([this](float m) { GrantMultiplied(m); }); };
    else
        model.GetRewardAction = [this] { _offer.Start(false); };

    _panel = &_ui.GetOrCreateItem<VictoryPanel>();
    _panel->Load(model);
    if (model.FooterType == GameResultFooterType::Common) {
        VictoryPanel* panel = _panel;
        _offer.Attach({.Arc = &panel->RewardsMultiplier(),
                       .SetLocked = [panel](bool locked) { locked ? panel->Lock() : panel->Unlock(); },
                       .IsAdReady = [panel] { return panel->GetRewardButton().IsReady(); }});
        if (!model.IsRewardFree) {
            // The button shows its ad before its press reaches this state, when no ad is ready any more.
            panel->GetRewardButton().AdsStarted.Subscribe(this, [this] { _offer.Hold(); });
            panel->GetRewardButton().AdsResult.Subscribe(
                this, [this](bool success) { _offer.OnAdResult(success, [this](float m) { GrantMultiplied(m); }); });
        }
        // The reward is captured by value because the ticks go on after Enter, and the local it
        // came from, are gone.
        panel->RewardsMultiplier().Ticked.Subscribe(
            this, [this, reward](float m) { _panel->UpdateRewards(Multiplied(reward, _icons, m)); });
    }
    _panel->Animate();
}

// The plain amount was paid in Enter, so only the rest is added: 25 at 1.5 pays 37 - 25 = 12, and
// the panel shows the full x37. A multiplier of 1 adds 0; one below 1 would give a negative
// amount.
void VictoryState::GrantMultiplied(float multiplier) {
    const LevelReward reward = _rewards.GetReward(_wonLevel);
    for (const auto& [type, count] : reward.Rewards)
        if (IsCurrency(type)) _storages[type].PutImmediately(type, FloorToInt(count * multiplier) - count);
    _currencies.Save();
    _panel->UpdateRewardsAnimated(Multiplied(reward, _icons, multiplier));
    AfterReal(this, LeaveAfterReward, [this] { Leave(); });
}

void VictoryState::TakeChest() {
    const LevelReward reward = _rewards.GetReward(_wonLevel);
    if (reward.HasChestReward && reward.Chest != HeroRarity::Common) {
        // The action is set before the chest is requested, because OpenChestState copies it into
        // the opening as it enters.
        Manager->GetState<OpenChestState>().SetFinishAction([this] { Leave(); });
        Manager->OpenChest();
        return;
    }
    // Reached for a part without a chest, or for a Common chest. There is nothing to open, so the
    // panel is locked against further presses and the battle is left.
    _panel->Lock();
    Leave();
}

// The back button, the delay after the bonus and the end of the chest can each call this. The
// first call wins, so the ad and the scene change are not requested twice.
void VictoryState::Leave() {
    if (std::exchange(_isLeaving, true)) return;
    LeaveBattle(*Scenes, _ads, this, _progression.IntroFinished());
}

// The squad keeps being updated while the result is on screen, so the victory state started in
// Enter can play out.
void VictoryState::Tick() {
    TickSquad(_heroes);
}

void VictoryState::FixedTick() {
    FixedTickSquad(_heroes);
}

// The panel is deactivated, not destroyed, so its events could otherwise still call into this
// state. Unsubscribing is done for each event, even where the free or Rare path never subscribed.
void VictoryState::Exit(GameState*) {
    if (!_panel) return;
    if (_panel->Owner().IsActive()) {
        _panel->GetRewardButton().AdsResult.Unsubscribe(this);
        _panel->GetRewardButton().AdsStarted.Unsubscribe(this);
        _panel->RewardsMultiplier().Ticked.Unsubscribe(this);
    }
    _panel->Owner().SetActive(false);
}

void OpenChestState::Enter(GameState*) {
    if (_camera) _camera->Owner().SetActive(false);
    OpenChestSequence& sequence = Instantiate(_sequenceTemplate);
    ChestOpening opening{.Tracker = &_tracker, .GecLevel = _gecLevel.Level(), .Finished = _finishAction};
    // The contents are rebuilt from what the tracker saved and not drawn anew, so they are the
    // ones fixed at the victory. Without saved data the sequence gets only the tracker, the level
    // and the finish action.
    if (_tracker.SaveData) {
        opening.Rarity = _tracker.SaveData->ChestRarity;
        for (const SimpleChestReward& saved : _tracker.SaveData->ChestRewards)
            opening.Rewards.push_back(_chests.CreateFromSimple(saved));
        if (_tracker.SaveData->AdditionalReward)
            opening.Additional = _chests.CreateFromSimple(*_tracker.SaveData->AdditionalReward);
    }
    sequence.AddAudioListener();
    sequence.Load(std::move(opening));
}

// Types without a share are left out, as are rewards that are not currencies. A count of 25 with a
// share of 0.5 is 12.5 and gives 13, so a positive share of a positive count never rounds down to
// nothing.
std::vector<std::pair<SupplyType, int>> GameOverState::ConsolationAmounts(const LevelReward& reward,
                                                                          const OrderedMap<SupplyType, float>& shares) {
    std::vector<std::pair<SupplyType, int>> amounts;
    for (const auto& [type, count] : reward.Rewards)
        if (const float* share = shares.Find(type); share && IsCurrency(type))
            amounts.emplace_back(type, CeilToInt(*share * static_cast<float>(count)));
    return amounts;
}

// The multiplier works on the amount already rounded: a base of 13 at 1.5 is 19.5 and shows x20.
// Rounding once from 25 × 0.5 × 1.5 = 18.75 would show x19 and disagree with the payment.
std::vector<CurrencyRewardInfo> GameOverState::Consolation(const LevelReward& reward,
                                                           const OrderedMap<SupplyType, float>& shares,
                                                           const IconsStorage& icons, float m) {
    std::vector<CurrencyRewardInfo> shown;
    for (const auto& [type, base] : ConsolationAmounts(reward, shares))
        shown.push_back({type, icons[type], fmt::format("x{}", CeilToInt(static_cast<float>(base) * m))});
    return shown;
}

void GameOverState::Enter(GameState*) {
    CustomEvents::SendEvent(BattleAnalyticEventsCreator::CreateFinishBattleEventData(_progression, false));
    const LevelReward reward = _rewards.GetReward(_progression.CurrentLevelIndex());
    for (const auto& [type, amount] : ConsolationAmounts(reward, _rewards.GameOverRewardsMultipliers()))
        _storages[type].PutImmediately(type, amount);
    _currencies.Save();
    ShowPanel(reward);
    _progression.IncrementLoseCount();
}

void GameOverState::ShowPanel(const LevelReward& reward) {
    // During the intro a simple panel offers a restart of the active scene instead of the
    // multiplier. _panel stays null on this path, which is why Exit tests it.
    if (!_progression.IntroFinished()) {
        GameOverPanel& panel = _ui.CreateSimpleGameOverPanel();
        panel.Load([] {}, [this] { Scenes->StartOver(Global<World>().ActiveScene().Name()); });
        panel.Animate();
        return;
    }
    const auto& shares = _rewards.GameOverRewardsMultipliers();
    GameOverPanelModel model{
        .Level = _progression.CurrentLevelIndex() + 1,
        .Tasks = _tasks.GetTasks(),
        .Rewards = AsPairs(Consolation(reward, shares, _icons)),
        .IsRewardFree = _progression.CurrentLevelIndex() < 3 && _progression.CurrentLocationIndex() == 0};
    model.BackToBaseAction = [this] { Leave(); };
    // One callback serves both the free press and the ad's result, so the two paths pay in the
    // same way.
    auto grant = [this](float m) { GrantMultiplied(m); };
    if (model.IsRewardFree)
        model.GetRewardAction = [this, grant] { _offer.TakeFree(grant); };
    else
        model.GetRewardAction = [this] { _offer.Start(false); };

    _panel = &_ui.GetOrCreateItem<GameOverPanel>();
    _panel->Load(model);
    GameOverPanel* panel = _panel;
    // The arc is a pointer here and may be null. The offer then pays at 1, and the tick
    // subscription below is skipped.
    _offer.Attach({.Arc = panel->RewardsMultiplier(),
                   .SetLocked = [panel](bool locked) { locked ? panel->Lock() : panel->Unlock(); },
                   .IsAdReady = [panel] { return panel->GetRewardButton().IsReady(); }});
    if (!model.IsRewardFree) {
        panel->GetRewardButton().AdsStarted.Subscribe(this, [this] { _offer.Hold(); });
        panel->GetRewardButton().AdsResult.Subscribe(
            this, [this, grant](bool success) { _offer.OnAdResult(success, grant); });
    }
    if (RewardsMultiplierArc* arc = panel->RewardsMultiplier())
        arc->Ticked.Subscribe(this, [this, reward](float m) {
            _panel->UpdateRewards(Consolation(reward, _rewards.GameOverRewardsMultipliers(), _icons, m));
        });
    _panel->Animate();
}

// A loss does not advance the progression, so the current index is still the lost level. With a
// base of 13 at 1.5 the extra is 20 - 13 = 7, on top of the 13 paid in Enter.
void GameOverState::GrantMultiplied(float multiplier) {
    const LevelReward reward = _rewards.GetReward(_progression.CurrentLevelIndex());
    const auto& shares = _rewards.GameOverRewardsMultipliers();
    if (_progression.IntroFinished()) {
        for (const auto& [type, base] : ConsolationAmounts(reward, shares))
            _storages[type].PutImmediately(type, CeilToInt(multiplier * static_cast<float>(base)) - base);
        _currencies.Save();
    }
    _panel->AnimateRewards(Consolation(reward, shares, _icons, multiplier));
    AfterReal(this, LeaveAfterReward, [this] { Leave(); });
}

// Called by the back button and by the delay after the bonus, whichever comes first; the later
// call does nothing.
void GameOverState::Leave() {
    if (std::exchange(_isLeaving, true)) return;
    LeaveBattle(*Scenes, _ads, this, _progression.IntroFinished());
}

void GameOverState::Exit(GameState*) {
    if (!_panel) return;
    _panel->GetRewardButton().AdsResult.Unsubscribe(this);
    _panel->GetRewardButton().AdsStarted.Unsubscribe(this);
    if (RewardsMultiplierArc* arc = _panel->RewardsMultiplier()) arc->Ticked.Unsubscribe(this);
}

} // namespace greenhold::battle
