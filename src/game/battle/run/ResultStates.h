#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Template.h"
#include "game/battle/run/GameState.h"
#include "game/battle/ui/RewardsMultiplier.h"

namespace greenhold {
class Ads;
class BattleLevelsProgression;
class ChestRewardsDistributor;
class ChestRewardsTracker;
class GecLevelHolder;
class ICloudSaveService;
class IconsStorage;
class ISaveLoad;
class LevelsRewardsDistributor;
class OpenChestSequence;
class Storages;
struct LevelReward;
} // namespace greenhold

namespace greenhold::battle {

class CameraController;
class CurrencySaver;
class GameOverPanel;
class GameOverTasksDistributor;
class HeroStatisticHandler;
class HeroesFactory;
class UIFactory;
class VictoryPanel;

// What a result screen needs to go home: the interstitial first, when one may be shown.
void LeaveBattle(ScenesSwitcher& scenes, Ads& ads, Scope* owner, bool introFinished);

// The multiplied reward of a result screen. It is paid at most once; once it is, the needle stops, the screen takes no
// more touches and the battle is left a single time, however the button was answered (ad, token or a free first time).
class MultipliedReward : public Scope {
public:
    struct Screen {
        RewardsMultiplierArc* Arc = nullptr;
        std::function<void(bool)> SetLocked;
        // Whether the ad button can show an ad now.
        std::function<bool()> IsAdReady;
    };

    void Attach(Screen screen) { _screen = std::move(screen); }
    // The button was pressed: stop and lock while an ad may play, or at once when the reward is free.
    void Start(bool isFree);
    // An ad has begun: the needle stays where it was pressed.
    void Hold();
    // The ad's answer; on success, `grant` pays at the multiplier under the needle.
    void OnAdResult(bool success, const std::function<void(float)>& grant);
    // The free path: stops, locks and pays.
    void TakeFree(const std::function<void(float)>& grant);
    bool IsGranted() const { return _granted; }

private:
    void Grant(const std::function<void(float)>& grant);

    Screen _screen;
    bool _granted = false;
};

// The won battle: pays, advances the campaign, keeps the chest, saves everything, and offers the multiplier.
class VictoryState : public GameState {
public:
    VictoryState(UIFactory& ui, BattleLevelsProgression& progression, LevelsRewardsDistributor& rewards,
                 ChestRewardsDistributor& chests, ChestRewardsTracker& tracker, IconsStorage& icons, Storages& storages,
                 Ads& ads, ISaveLoad& saves, CurrencySaver& currencies, HeroStatisticHandler* statistics,
                 HeroesFactory* heroes, CameraController* camera, ICloudSaveService* cloud)
        : _ui(ui),
          _progression(progression),
          _rewards(rewards),
          _chests(chests),
          _tracker(tracker),
          _icons(icons),
          _storages(storages),
          _ads(ads),
          _saves(saves),
          _currencies(currencies),
          _statistics(statistics),
          _heroes(heroes),
          _camera(camera),
          _cloud(cloud) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    void Tick() override;
    void FixedTick() override;

    // The currencies of the won level at a multiplier, rounded down, as the screen shows them.
    static std::vector<CurrencyRewardInfo> Multiplied(const LevelReward& reward, const IconsStorage& icons, float m);

private:
    void ShowPanel(const LevelReward& reward);
    void GrantMultiplied(float multiplier);
    void TakeChest();
    void Leave();

    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    LevelsRewardsDistributor& _rewards;
    ChestRewardsDistributor& _chests;
    ChestRewardsTracker& _tracker;
    IconsStorage& _icons;
    Storages& _storages;
    Ads& _ads;
    ISaveLoad& _saves;
    CurrencySaver& _currencies;
    HeroStatisticHandler* _statistics;
    HeroesFactory* _heroes;
    CameraController* _camera;
    ICloudSaveService* _cloud;

    int _wonLevel = 0;
    VictoryPanel* _panel = nullptr;
    MultipliedReward _offer;
    bool _isLeaving = false;
};

// The chest won, opened in the battle scene before the way home.
class OpenChestState : public GameState {
public:
    OpenChestState(TemplateOf<OpenChestSequence> sequence, ChestRewardsDistributor& chests,
                   ChestRewardsTracker& tracker, GecLevelHolder& gecLevel, CameraController* camera)
        : _sequenceTemplate(sequence), _chests(chests), _tracker(tracker), _gecLevel(gecLevel), _camera(camera) {}

    void SetFinishAction(std::function<void()> action) { _finishAction = std::move(action); }
    void Enter(GameState* from) override;
    void Exit(GameState*) override {}

private:
    TemplateOf<OpenChestSequence> _sequenceTemplate;
    ChestRewardsDistributor& _chests;
    ChestRewardsTracker& _tracker;
    GecLevelHolder& _gecLevel;
    CameraController* _camera;
    std::function<void()> _finishAction;
};

// The lost battle: a share of the currencies, the hints, the multiplier, and the loss counted.
class GameOverState : public GameState {
public:
    GameOverState(UIFactory& ui, BattleLevelsProgression& progression, GameOverTasksDistributor& tasks,
                  IconsStorage& icons, Storages& storages, LevelsRewardsDistributor& rewards, Ads& ads,
                  CurrencySaver& currencies)
        : _ui(ui),
          _progression(progression),
          _tasks(tasks),
          _icons(icons),
          _storages(storages),
          _rewards(rewards),
          _ads(ads),
          _currencies(currencies) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;

    // ⌈g × count⌉ of each currency that has a share g.
    static std::vector<std::pair<SupplyType, int>> ConsolationAmounts(const LevelReward& reward,
                                                                      const OrderedMap<SupplyType, float>& shares);
    // As shown at a multiplier m: ⌈m × ⌈g × count⌉⌉.
    static std::vector<CurrencyRewardInfo> Consolation(const LevelReward& reward,
                                                       const OrderedMap<SupplyType, float>& shares,
                                                       const IconsStorage& icons, float m = 1);

private:
    void ShowPanel(const LevelReward& reward);
    void GrantMultiplied(float multiplier);
    void Leave();

    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    GameOverTasksDistributor& _tasks;
    IconsStorage& _icons;
    Storages& _storages;
    LevelsRewardsDistributor& _rewards;
    Ads& _ads;
    CurrencySaver& _currencies;

    GameOverPanel* _panel = nullptr;
    MultipliedReward _offer;
    bool _isLeaving = false;
};

} // namespace greenhold::battle
