#pragma once

#include <optional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Rect.h"
#include "game/campaign/tutorials/UpgradeHeroRecord.h"
#include "game/settlement/tutorials/WalkLock.h"

namespace greenhold {
class GameObserversUpdater;
class HeroesShop;
class HeroesShopPanels;
class MainEntryPlaceLauncher;
class MainEntryPlaceSaver;
class ScenesSwitcher;
class WindowsManager;
struct TutorialsConfig;
} // namespace greenhold

namespace greenhold::settlement {

class MainPanel;
class OpenChestTutorial;
class TutorialUI;
class TutorialsRunner;

// Leads the player from the main panel into the heroes shop, onto Zezeziv's card, through one level and out again,
// with a hand of its own; meanwhile only what the hand points at takes a touch. A lost battle that sent the player to
// the shop picks him up on the list and sends him back to the battle at the end. Once its trigger has fired it does
// not start again at a later start, finished or not. Owned by the settlement's context.
class UpgradeHeroTutorial : public Service, public IInitializable, public ILateTickable {
public:
    enum class Stage { Waiting, OpenShop, SelectCard, Upgrade, Exit, UpgradeNewOrExit, Finished };

    static constexpr float StartDelay = 1;
    static constexpr float HandMoveSeconds = 0.5f;
    static constexpr Vec2 ButtonHandAt{15, 15};

    UpgradeHeroTutorial(const TutorialsConfig& config, HeroesShopPanels& panels, HeroesShop& shop,
                        WindowsManager& windows, GameObserversUpdater& triggers, MainEntryPlaceSaver& entryPlace,
                        MainEntryPlaceLauncher& entryLauncher, ScenesSwitcher& scenes, OpenChestTutorial& chestLesson,
                        TutorialsRunner& lessons, TutorialUI& pointers, ISaveLoad& saves);

    void Initialize() override;
    // The hand follows its target; the lock gives way to a popup.
    void LateTick() override;

    Stage CurrentStage() const { return _stage; }
    const UpgradeHeroRecord& Record() const { return _record; }
    Rect* Hand() const { return _hand.Get(); }

private:
    Task<> Activate();
    Task<> Run(bool delayed);
    Task<> OpenShop();
    // Whether Zezeziv's card was there to be chosen.
    Task<bool> SelectCard();
    Task<> Upgrade();
    // Whether the player chose another hero to raise.
    Task<bool> UpgradeNewOrExit();
    void Finish();

    void MoveHandTo(Ref<Object> target);
    bool IsListShown() const;
    // The shop's chest lesson has been begun by its trigger and has not ended.
    bool ShopLessonDue() const;
    bool IsUpgradeShown() const;

    const TutorialsConfig& _config;
    HeroesShopPanels& _panels;
    HeroesShop& _shop;
    WindowsManager& _windows;
    GameObserversUpdater& _triggers;
    MainEntryPlaceSaver& _entryPlace;
    MainEntryPlaceLauncher& _entryLauncher;
    ScenesSwitcher& _scenes;
    OpenChestTutorial& _chestLesson;
    TutorialsRunner& _lessons;
    TutorialUI& _pointers;
    ISaveLoad& _saves;

    UpgradeHeroRecord _record;
    Stage _stage = Stage::Waiting;
    Ref<Rect> _hand;
    Ref<Object> _handTarget;
    // The lock's own scope, so that it ends with the walkthrough.
    Scope _walk{this};
    WalkLock _lock{_walk, _windows, [this] { return _stage == Stage::OpenShop; }};
};

} // namespace greenhold::settlement
