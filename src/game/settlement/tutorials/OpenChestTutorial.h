#pragma once

#include <string_view>
#include <vector>

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "engine/scene/Template.h"
#include "engine/ui/Rect.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"
#include "game/settlement/tutorials/WalkLock.h"

namespace greenhold {
class ChestPresentationPopup;
struct ChestsShopPanels;
class GameObserversUpdater;
class TreasureShop;
class WindowsManager;
} // namespace greenhold

namespace greenhold::settlement {

class TutorialUI;

// What the chest lesson is made of, set in the settlement's lessons.
struct ChestLessonSettings {
    ObserverTriggerInfo Condition;
    // A hand with a note.
    TemplateOf<Rect> HandPrefab;

    DESCRIBE(ChestLessonSettings, (), Condition, HandPrefab);
};

// Where the foot of the chest lesson's note stands from the hand's fingertip, and whether its tail points down at it.
struct NotePlace {
    Vec2 At{0};
    bool HasTail = true;
};

// Leads the player from the main panel into the treasure shop, onto the free Rare chest, through taking it and
// through its opening, with a hand of its own; meanwhile only what the hand points at takes a touch, and the whole
// opening while a chest is being opened. A start that finds it unfinished begins it again from the main panel. Owned
// by the settlement's context.
class OpenChestTutorial : public Service, public IInitializable, public ILateTickable {
public:
    enum class Stage { Waiting, OpenShop, ChooseChest, TakeChest, Opening, Finished };

    static constexpr const char* Key = "OpenChestTutorial";
    static constexpr float StartDelay = 1;
    static constexpr float HandMoveSeconds = 0.5f;
    static constexpr Vec2 ButtonHandAt{32, 6};
    static constexpr NotePlace NoteAbove{{-60, 150}};
    // On the chest's picture, beside its free mark.
    static constexpr NotePlace NoteOnTheLeft{{-330, -40}};
    // Under the hand, clear of what a popup says over its button.
    static constexpr NotePlace NoteBelow{{0, -330}, false};

    OpenChestTutorial(const ChestLessonSettings& settings, ChestsShopPanels& panels, TreasureShop& shop,
                      WindowsManager& windows, GameObserversUpdater& triggers, TutorialUI& lessons, ISaveLoad& saves);

    void Initialize() override;
    // The lock gives way to a popup.
    void LateTick() override;

    // The button that opens the treasure shop, by which the lesson leads into it. Until one is given, the lesson holds
    // nothing.
    void Arm(Object& shopButton) { _shopButton = shopButton; }

    Stage CurrentStage() const { return _stage; }
    bool IsRunning() const { return _stage != Stage::Waiting && _stage != Stage::Finished && _shopButton; }
    Rect* Hand() const { return _hand.Get(); }

private:
    Task<> Run(bool delayed);
    Task<> OpenShop();
    Task<> ChooseChest();
    Task<> TakeChest(Ref<ChestPresentationPopup> shown);
    Task<> Opening();
    void Finish();

    bool IsShelfShown() const;
    // The chest that the lesson is about can be had for nothing.
    bool IsChestFree() const;
    // The hand with its note, made under `parent` at `position`.
    Rect& MakeHand(Object& parent, std::string_view noteKey, NotePlace place = NoteAbove);
    void SetNote(Rect& hand, std::string_view noteKey, NotePlace place = NoteAbove) const;
    void DropHand();

    const ChestLessonSettings& _settings;
    ChestsShopPanels& _panels;
    TreasureShop& _shop;
    WindowsManager& _windows;
    GameObserversUpdater& _triggers;
    TutorialUI& _lessons;
    ISaveLoad& _saves;

    Stage _stage = Stage::Waiting;
    Ref<Object> _shopButton;
    Ref<Rect> _hand;
    // The lock's own scope, so that it ends with the lesson.
    Scope _walk{this};
    WalkLock _lock{_walk, _windows, [this] { return _stage == Stage::OpenShop; }};
};

} // namespace greenhold::settlement
