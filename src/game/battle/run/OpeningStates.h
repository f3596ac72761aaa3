#pragma once

#include "engine/async/Task.h"
#include "game/battle/run/GameState.h"
#include "game/campaign/heroes/HeroName.h"

namespace greenhold {
class AudioFeedbacks;
class BattleLevelsProgression;
class BattleMissions;
class DialogueProgression;
struct BattleDialoguePanel;
struct DialoguePhrasesSequence;
class HeroesInfoCollection;
class HeroesStorage;
class IconsStorage;
class LevelsRewardsDistributor;
struct TutorialsConfig;
} // namespace greenhold

namespace greenhold::battle {

class BattleButtonsConfig;
class BridgeRoadGenerator;
class BattleBackgroundsSwitcher;
class BattleTutorialsManager;
class CameraController;
class GameplayRewardedDistributor;
class HeroesFactory;
class SpecialCharactersIcons;
class SquadBuilder;
class UIFactory;
struct BattleLevelInfo;

// The level being played, or an empty one where the campaign's record is not a battle level.
const BattleLevelInfo& CurrentBattleLevel(const BattleLevelsProgression& progression);

// The scene's first frame: the interface's root, the music, the squad and the road.
class BootstrapState : public GameState {
public:
    BootstrapState(UIFactory& ui, BattleLevelsProgression& progression, HeroesFactory* heroes, CameraController* camera,
                   BridgeRoadGenerator* road, AudioFeedbacks* audio)
        : _ui(ui), _progression(progression), _heroes(heroes), _camera(camera), _road(road), _audio(audio) {}

    void Initialize(GameStatesManager& manager) override;
    void Enter(GameState* from) override;
    void Exit(GameState* to) override;

private:
    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    HeroesFactory* _heroes;
    CameraController* _camera;
    BridgeRoadGenerator* _road;
    AudioFeedbacks* _audio;
};

// The start of a battle of the intro, which has no squad to build: the level's own hero and its default units stand
// ready, and the start button is all there is.
class MenuState : public GameState {
public:
    MenuState(UIFactory& ui, BattleLevelsProgression& progression, HeroesFactory* heroes,
              const HeroesInfoCollection* heroesInfo, const HeroesStorage* heroesStorage,
              const TutorialsConfig* tutorials)
        : _ui(ui),
          _progression(progression),
          _heroes(heroes),
          _heroesInfo(heroesInfo),
          _heroesStorage(heroesStorage),
          _tutorials(tutorials) {}

    // The level of the opening on which a hand shows the start button.
    static constexpr int HandLevelIndex = 2;

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;
    // The level's own hero, or a default unit, with the first hero's power, and the level's further default units.
    void CreateInitialHeroes();

private:
    float GetBattlePower(HeroName name) const;

    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    HeroesFactory* _heroes;
    const HeroesInfoCollection* _heroesInfo;
    const HeroesStorage* _heroesStorage;
    const TutorialsConfig* _tutorials;
};

// The player places heroes into the squad.
class SquadBuildingState : public GameState {
public:
    SquadBuildingState(UIFactory& ui, BattleLevelsProgression& progression, const IconsStorage& icons,
                       const LevelsRewardsDistributor& rewards, const BattleButtonsConfig& buttons,
                       SquadBuilder* builder, CameraController* camera, SpecialCharactersIcons* specialCharacters,
                       BattleBackgroundsSwitcher* backgrounds, DialogueProgression* dialogues,
                       const BattleDialoguePanel* dialoguePanel, BattleTutorialsManager* tutorials,
                       GameplayRewardedDistributor* rewarded, BattleMissions* missions)
        : _ui(ui),
          _progression(progression),
          _icons(icons),
          _rewards(rewards),
          _buttons(buttons),
          _builder(builder),
          _camera(camera),
          _specialCharacters(specialCharacters),
          _backgrounds(backgrounds),
          _dialogues(dialogues),
          _dialoguePanel(dialoguePanel),
          _tutorials(tutorials),
          _rewarded(rewarded),
          _missions(missions) {}

    // A chat of the story that is due comes first; the squad is built once it has closed.
    void Enter(GameState* from) override;
    void Exit(GameState* to) override;

private:
    Task<> PlayDialogue(const DialoguePhrasesSequence* dialogue);
    void AfterDialogue();

    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    const IconsStorage& _icons;
    const LevelsRewardsDistributor& _rewards;
    const BattleButtonsConfig& _buttons;
    SquadBuilder* _builder;
    CameraController* _camera;
    SpecialCharactersIcons* _specialCharacters;
    BattleBackgroundsSwitcher* _backgrounds;
    DialogueProgression* _dialogues;
    const BattleDialoguePanel* _dialoguePanel;
    BattleTutorialsManager* _tutorials;
    GameplayRewardedDistributor* _rewarded;
    BattleMissions* _missions;
};

// The start banner, and a breath before the run.
class PreGameplayState : public GameState {
public:
    PreGameplayState(UIFactory& ui, BattleLevelsProgression& progression) : _ui(ui), _progression(progression) {}

    void Enter(GameState* from) override;
    void Exit(GameState*) override {}

private:
    UIFactory& _ui;
    BattleLevelsProgression& _progression;
};

} // namespace greenhold::battle
