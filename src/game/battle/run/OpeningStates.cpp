/*
 * Takes a battle from scene setup to the start of the run through a chain of states, each of which
 * asks the shared manager for the next. Setup makes the interface root, the squad and the road,
 * then goes to the squad building, or to the menu while the intro is unfinished. Both of those
 * lead through PreGame to the short state that calls StartGame. The campaign progression, shared
 * by them all, picks the branches and the level data. Collaborators held as pointers are tested
 * before use, so a step is skipped when its collaborator is absent.
 */
#include "game/battle/run/OpeningStates.h"

#include "engine/async/Waits.h"
#include "engine/base/Time.h"
#include "game/battle/levels/BattleBackgroundsSwitcher.h"
#include "game/battle/levels/CameraController.h"
#include "game/battle/lineup/LevelsProgressBar.h"
#include "game/battle/lineup/SquadBuilder.h"
#include "game/battle/lineup/SquadBuildingHud.h"
#include "game/battle/road/BattleLevelInfo.h"
#include "game/battle/road/BridgeRoadGenerator.h"
#include "game/battle/run/BattleTutorials.h"
#include "game/battle/run/GameStatesManager.h"
#include "game/battle/run/rewarded/GameplayRewarded.h"
#include "game/battle/squad/Hero.h"
#include "game/battle/squad/HeroesFactory.h"
#include "game/battle/squad/HeroesSquad.h"
#include "game/battle/squad/SquadPower.h"
#include "game/battle/ui/Panels.h"
#include "game/battle/ui/UIFactory.h"
#include "game/campaign/heroes/BattlePower.h"
#include "game/campaign/heroes/HeroesStorage.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/campaign/tutorials/TutorialsConfig.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/presentation/feedback/AudioFeedbacks.h"
#include "game/story/BattleDialogues.h"

namespace greenhold::battle {

// The cast is made on a pointer, so a record of another type gives null instead of throwing. The
// empty level is static, which keeps the returned reference valid after the call, and callers read
// its fields without a check.
const BattleLevelInfo& CurrentBattleLevel(const BattleLevelsProgression& progression) {
    static const BattleLevelInfo empty;
    const auto* level = dynamic_cast<const BattleLevelInfo*>(&progression.CurrentLevel());
    return level ? *level : empty;
}

void BootstrapState::Initialize(GameStatesManager& manager) {
    GameState::Initialize(manager);
    Time::SetScale(1);
}

void BootstrapState::Enter(GameState*) {
    _ui.CreateRoot();
    if (_audio) _audio->Play(AudioFeedbackType::BattleMusic);
    if (_progression.IntroFinished()) _progression.SaveFirstLevelStarted();
    if (_heroes) {
        // The squad has to exist before the menu state runs, because CreateInitialHeroes returns
        // without doing anything when there is none.
        HeroesSquad& squad = _heroes->CreateSquad();
        if (_camera) _camera->SetFollowTarget(BattleCameraType::Gameplay, &squad.Owner());
    }
    // Create comes before TilesContainer is asked for below, and before the squad building sets up
    // its backgrounds for this road type.
    if (_road) _road->Create(CurrentBattleLevel(_progression).RoadData);
    // The fallen stay on the road's tiles, which move under the squad in an in-place run.
    if (_heroes && _road && _road->TilesContainer()) _heroes->SetRoad(*_road->TilesContainer());
    // This state is no longer current once the request returns.
    if (_progression.IntroFinished())
        Manager->ToSquadBuilding();
    else
        Manager->ToMenu();
}

// Runs during the transition requested at the end of Enter, so the squad and the road are already
// in place.
void BootstrapState::Exit(GameState*) {
    Scenes->Hide();
}

void MenuState::Enter(GameState*) {
    if (!_progression.IntroFinished()) CreateInitialHeroes();
    MenuPanel& panel = _ui.GetOrCreateItem<MenuPanel>();
    panel.SetClickHandlers([this] { Manager->PreGame(); });
    // The hand goes with the panel.
    if (_tutorials && _progression.CurrentLevelIndex() == HandLevelIndex)
        panel.PlaceHand(Instantiate(_tutorials->HandPrefab).Owner());
}

// With an InitialHero and an AdditionalUnitsCount of 2 the squad gets the hero and two default
// units; without the hero it gets three default units. A count of zero adds nobody.
void MenuState::CreateInitialHeroes() {
    if (!_heroes || !_heroes->Squad()) return;
    const BattleLevelInfo& level = CurrentBattleLevel(_progression);
    if (level.InitialHero)
        _heroes->Create(TemplateOf<Hero>(*level.InitialHero));
    else
        _heroes->CreateDefaultUnit();
    // The power is that of Zezeziv at his stored level and grade, even when the level placed
    // another hero or a default unit.
    _heroes->Squad()->SetInitialBattlePower(GetBattlePower(HeroName::Zezeziv));
    for (int i = 0; i < level.AdditionalUnitsCount; ++i) _heroes->CreateDefaultUnit();
}

// Gives 0 when the hero data or the storage is absent, but throws when both are there and the hero
// is not unlocked.
float MenuState::GetBattlePower(HeroName name) const {
    if (!_heroesInfo || !_heroesStorage) return 0;
    // The first hero is in every save, so an intro without him is a broken save rather than a choice.
    HeroStorageInfo* const* stored = _heroesStorage->AllUnlockedHeroes().Find(name);
    if (!stored) throw Error("The intro's squad needs {}, who is not unlocked", name);
    const HeroConfig& config = *(*_heroesInfo)[name].HeroConfig;
    return BattlePowerUtility::GetBattlePower(config.Stats((*stored)->Level), config.GradeStats((*stored)->Grade))
        .BattlePower;
}

void MenuState::Exit(GameState*) {
    _ui.DestroyItem<MenuPanel>();
}

void SquadBuildingState::Enter(GameState*) {
    // The road is laid by now, so the ground under a bridge can follow it.
    if (_backgrounds) _backgrounds->Setup(CurrentBattleLevel(_progression).RoadData.Type);
    const DialoguePhrasesSequence* dialogue = _dialogues ? _dialogues->TryFindCurrent() : nullptr;
    // PlayDialogue is a coroutine that Enter does not wait for, so with a dialogue the panel is
    // made after Enter has returned. Without one, AfterDialogue runs inside Enter.
    if (dialogue && _dialoguePanel && _dialoguePanel->Template)
        PlayDialogue(dialogue);
    else
        AfterDialogue();
}

Task<> SquadBuildingState::PlayDialogue(const DialoguePhrasesSequence* dialogue) {
    DialogueActivator& made = Instantiate(_dialoguePanel->Template);
    Ref<DialogueActivator> activator = &made;
    made.SetDialogue(*dialogue);
    made.Activate();
    // The wait also ends when the activator is destroyed from elsewhere; otherwise the squad panel
    // would never appear. The dialogue is then completed all the same, and only the Destroy is
    // skipped.
    co_await Until([activator] { return !activator || activator->IsFinished(); });
    _dialogues->Complete();
    if (activator) Destroy(activator->Owner());
    AfterDialogue();
}

void SquadBuildingState::AfterDialogue() {
    SquadBuildingPanel& panel = _ui.GetOrCreateItem<SquadBuildingPanel>();
    // Missions are handed over only while no location has been completed; afterwards the bar gets
    // null in their place.
    if (_specialCharacters)
        panel.ProgressBar().FillCells(_progression.CompletedLocations() == 0 ? _missions : nullptr, _icons, _rewards,
                                      *_specialCharacters, _progression.CurrentLevelIndex(), _progression.LevelsOver());
    panel.SetEnemiesBattlePower(_progression.GetCurrentLevelBattlePowerUI());
    panel.SetLevel(_progression.CurrentLevelIndex() + 1);
    panel.SetMenuClickAction([this] { Scenes->FromBattleToMain(); });
    panel.ToggleButton(BattleButtonType::SquadBuildingBack,
                       _buttons.IsActive(_progression.CompletedLocations(), _progression.CurrentLevelIndex(),
                                         BattleButtonType::SquadBuildingBack));
    if (_builder) {
        // The builder is loaded and tied to the panel before the tutorials may start, and without
        // a builder they are not tried at all.
        _builder->Load();
        _builder->SetupPanel(panel, [this] { Manager->PreGame(); });
        if (_tutorials) _tutorials->TryStartTutorials();
    }
    if (_rewarded) _rewarded->SetupPanelButtons(_progression.CurrentLevelIndex() + 1);
    if (_camera) _camera->SwitchTo(BattleCameraType::BuildSquad);
}

// The builder was given this panel in AfterDialogue, so it is cleared while the panel still
// exists.
void SquadBuildingState::Exit(GameState*) {
    if (_builder) _builder->Clear();
    _ui.DestroyItem<SquadBuildingPanel>();
    if (_camera) _camera->SwitchTo(BattleCameraType::Gameplay);
}

// After the intro the run starts 1 second later. During the intro StartGame is called from inside
// Enter, so no code that relies on this state being current may follow it.
void PreGameplayState::Enter(GameState*) {
    _ui.CreateStartMissionView();
    if (_progression.IntroFinished())
        AfterReal(this, 1, [this] { Manager->StartGame(); });
    else
        Manager->StartGame();
}

} // namespace greenhold::battle
