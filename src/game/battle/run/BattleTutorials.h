#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold {
class BattleLevelsProgression;
class Condition;
class ConditionsState;
struct TutorialsConfig;
} // namespace greenhold

namespace greenhold::battle {

class GameStatesManager;
class HeroBuildingCard;
class RewardedItemsButtonsView;
class SquadBuilder;
struct GameplayRewardedItemsConfig;
class SquadBuildingPanel;
class UIFactory;

// The guided squad buildings, of which one at most runs in a battle.
enum class PreBattleTutorialType { None, SelectHero, SelectRewardedItems };
DESCRIBE_ENUM(PreBattleTutorialType, None, SelectHero, SelectRewardedItems);

// The hero whom a guided squad building asks for.
struct SelectHeroTutorialItemInfo {
    HeroName Name = HeroName::Default;
    // Asks for her even while she is locked, on a trial card of her own at the top.
    bool ActivateIfLocked = false;
    // The other cards may still be tapped while the hand points at the wanted one.
    bool CanSelectOtherCards = false;

    DESCRIBE(SelectHeroTutorialItemInfo, (), Name, ActivateIfLocked, CanSelectOtherCards);
};

// Which hero the squad building asks for where: the first item whose condition holds.
struct BattleTutorialsConfig : Asset {
    struct Item {
        greenhold::Condition* Condition = nullptr;
        SelectHeroTutorialItemInfo Info;

        DESCRIBE(Item, (), Condition, Info);
    };

    std::vector<Item> SelectHeroItems;

    void Validate() const;

    DESCRIBE(BattleTutorialsConfig, (Asset), SelectHeroItems);
};

// Leads the player to put one hero into the squad and then to press start: a hand points at her card, then at the
// start button, and only those take touches while it does. The touches are locked by canvas groups that stay until
// the panel goes with the squad building; the figures placed before cannot be tapped away for the rest of the stage.
// Owned by the battle's context.
class SelectHeroTutorial : public Service, public ILateTickable {
public:
    static constexpr int TrialLevel = 10;
    static constexpr float HandDelaySeconds = 0.5f;
    static constexpr float HandMoveSeconds = 0.5f;

    SelectHeroTutorial(UIFactory& ui, const TutorialsConfig& config, const BattleTutorialsConfig& battleConfig,
                       const BattleLevelsProgression& progression, SquadBuilder& builder, ConditionsState& conditions);

    bool HasActiveTutorial() const;
    void TryStart();
    bool IsTutorialActive() const { return _isTutorialActive; }
    // The hand goes; the locks stay with the panel.
    void StopTutorial();
    // The hand follows its target, and the cards passed over lose their lock.
    void LateTick() override;

    Rect* Hand() const { return _hand.Get(); }

private:
    struct HandTarget {
        Ref<Object> Target;
        Vec3 Offset{0};
    };

    const SelectHeroTutorialItemInfo* TryGetTutorialInfo() const;
    // The item is the configuration's, which outlives the scene.
    Task<> Run(const SelectHeroTutorialItemInfo* item);
    Task<> SelectHero(const SelectHeroTutorialItemInfo* item);

    UIFactory& _uiFactory;
    const TutorialsConfig& _config;
    const BattleTutorialsConfig& _battleConfig;
    const BattleLevelsProgression& _levelsProgression;
    SquadBuilder& _builder;
    ConditionsState& _conditions;
    Ref<SquadBuildingPanel> _panel;
    Ref<Rect> _hand;
    std::optional<HandTarget> _handTarget;
    std::vector<Ref<HeroBuildingCard>> _cardsToTrack;
    bool _isTutorialActive = false;
};

// Leads the player to a rewarded helper on the squad-building screen: a hand points at its button, then at the start
// button, and only the one it points at takes touches. It steps aside, unlocked, when the level shows no such button.
// Owned by the battle's context.
class SelectRewardedItemTutorial : public Service {
public:
    static constexpr float HandDelaySeconds = 0.5f;
    static constexpr float HandMoveSeconds = 0.5f;
    // The child of a helper's button where the finger rests, turned as the hand should lie.
    static constexpr std::string_view HandPointName = "HandPoint";

    SelectRewardedItemTutorial(UIFactory& ui, const TutorialsConfig& config, SquadBuilder* builder)
        : _uiFactory(ui), _config(config), _builder(builder) {}

    void Activate(const std::string& itemId);
    // Whether its lock is on, and so the player kept to its target.
    bool IsRunning() const { return _isRunning; }
    Rect* Hand() const { return _hand.Get(); }

private:
    Task<> Run(std::string itemId);
    // Points at the button and waits for its press, or for the button to go.
    Task<> PointAt(Ref<Button> button);
    // The controls that take touches while the hand is on the start button.
    std::vector<Ref<Object>> StartTargets(Object& start) const;
    void Finish();

    UIFactory& _uiFactory;
    const TutorialsConfig& _config;
    SquadBuilder* _builder;
    Ref<SquadBuildingPanel> _panel;
    Ref<RewardedItemsButtonsView> _view;
    Ref<Rect> _hand;
    bool _isRunning = false;
    Scope _walk{this};
};

// Starts the rewarded helper's lesson of the first entry whose condition holds, once a squad building. Owned by the
// battle's context.
class SelectRewardedItemsTutorialsRunner : public Service {
public:
    SelectRewardedItemsTutorialsRunner(const GameplayRewardedItemsConfig& config,
                                       const BattleLevelsProgression& progression, SelectRewardedItemTutorial& tutorial,
                                       ConditionsState& conditions)
        : _config(config), _levelsProgression(progression), _tutorial(tutorial), _conditions(conditions) {}
    void Inject(GameStatesManager& states) { _statesManager = &states; }

    bool HasActiveTutorial() const;
    void TryStartTutorial();
    bool IsTutorialActive() const { return _isTutorialActive; }
    void StopTutorial() { _isTutorialActive = false; }

private:
    bool IsSquadBuilding() const;

    const GameplayRewardedItemsConfig& _config;
    GameStatesManager* _statesManager = nullptr;
    const BattleLevelsProgression& _levelsProgression;
    SelectRewardedItemTutorial& _tutorial;
    ConditionsState& _conditions;
    bool _isTutorialActive = false;
};

// Chooses the one guided squad building of a stage, once the builder has laid out its panel. Its mark stays for the
// rest of the scene. Owned by the battle's context.
class BattleTutorialsManager : public Service {
public:
    BattleTutorialsManager(SelectHeroTutorial& selectHeroTutorial, const BattleLevelsProgression& levelsProgression,
                           SelectRewardedItemsTutorialsRunner* rewardedItemsTutorials)
        : _selectHeroTutorial(selectHeroTutorial),
          _levelsProgression(levelsProgression),
          _selectRewardedItemsTutorialsRunner(rewardedItemsTutorials) {}

    void TryStartTutorials();
    // Whether a guided building of that kind may show its controls.
    bool CanStartTutorial(PreBattleTutorialType type) const;
    bool IsAnyTutorialActive() const { return _isAnyTutorialActive; }
    PreBattleTutorialType CurrentActiveTutorial() const { return _currentActiveTutorial; }

private:
    SelectHeroTutorial& _selectHeroTutorial;
    const BattleLevelsProgression& _levelsProgression;
    SelectRewardedItemsTutorialsRunner* _selectRewardedItemsTutorialsRunner;
    bool _isAnyTutorialActive = false;
    PreBattleTutorialType _currentActiveTutorial = PreBattleTutorialType::None;
};

} // namespace greenhold::battle
