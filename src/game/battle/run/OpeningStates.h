#pragma once

#include "game/battle/run/GameState.h"

namespace greenhold {
class AudioFeedbacks;
class BattleLevelsProgression;
class HeroesStorage;
class IconsStorage;
class LevelsRewardsDistributor;
} // namespace greenhold

namespace greenhold::battle {

class BattleButtonsConfig;
class BridgeRoadGenerator;
class BattleBackgroundsSwitcher;
class CameraController;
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

// The start of a battle of the intro, which has no squad to build.
class MenuState : public GameState {
public:
    MenuState(UIFactory& ui, BattleLevelsProgression& progression) : _ui(ui), _progression(progression) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;

private:
    UIFactory& _ui;
    BattleLevelsProgression& _progression;
};

// The player places heroes into the squad.
class SquadBuildingState : public GameState {
public:
    SquadBuildingState(UIFactory& ui, BattleLevelsProgression& progression, const IconsStorage& icons,
                       const LevelsRewardsDistributor& rewards, const BattleButtonsConfig& buttons,
                       SquadBuilder* builder, CameraController* camera, SpecialCharactersIcons* specialCharacters,
                       BattleBackgroundsSwitcher* backgrounds)
        : _ui(ui),
          _progression(progression),
          _icons(icons),
          _rewards(rewards),
          _buttons(buttons),
          _builder(builder),
          _camera(camera),
          _specialCharacters(specialCharacters),
          _backgrounds(backgrounds) {}

    void Enter(GameState* from) override;
    void Exit(GameState* to) override;

private:
    UIFactory& _ui;
    BattleLevelsProgression& _progression;
    const IconsStorage& _icons;
    const LevelsRewardsDistributor& _rewards;
    const BattleButtonsConfig& _buttons;
    SquadBuilder* _builder;
    CameraController* _camera;
    SpecialCharactersIcons* _specialCharacters;
    BattleBackgroundsSwitcher* _backgrounds;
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
