#pragma once

#include <optional>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/di/Context.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Rect.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold {
class BattleLevelsProgression;
class Condition;
struct TutorialsConfig;
} // namespace greenhold

namespace greenhold::battle {

class HeroBuildingCard;
class SquadBuilder;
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
                       const BattleLevelsProgression& progression, SquadBuilder& builder);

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
    Ref<SquadBuildingPanel> _panel;
    Ref<Rect> _hand;
    std::optional<HandTarget> _handTarget;
    std::vector<Ref<HeroBuildingCard>> _cardsToTrack;
    bool _isTutorialActive = false;
};

// Chooses the one guided squad building of a stage, once the builder has laid out its panel. Its mark stays for the
// rest of the scene. Owned by the battle's context.
class BattleTutorialsManager : public Service {
public:
    BattleTutorialsManager(SelectHeroTutorial& selectHeroTutorial, const BattleLevelsProgression& levelsProgression)
        : _selectHeroTutorial(selectHeroTutorial), _levelsProgression(levelsProgression) {}

    void TryStartTutorials();
    // Whether a guided building of that kind may show its controls.
    bool CanStartTutorial(PreBattleTutorialType type) const;
    bool IsAnyTutorialActive() const { return _isAnyTutorialActive; }
    PreBattleTutorialType CurrentActiveTutorial() const { return _currentActiveTutorial; }

private:
    SelectHeroTutorial& _selectHeroTutorial;
    const BattleLevelsProgression& _levelsProgression;
    bool _isAnyTutorialActive = false;
    PreBattleTutorialType _currentActiveTutorial = PreBattleTutorialType::None;
};

} // namespace greenhold::battle
