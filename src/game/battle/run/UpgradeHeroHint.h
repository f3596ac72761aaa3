#pragma once

#include <optional>

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"
#include "engine/ui/Rect.h"
#include "game/campaign/tutorials/UpgradeHeroRecord.h"

namespace greenhold {
class BattleLevelsProgression;
struct TutorialsConfig;
} // namespace greenhold

namespace greenhold::battle {

class GameOverPanel;
class GameStatesManager;
class UIFactory;

// The hint of a lost battle, until the heroes shop's walkthrough is completed: a hand points at the game-over panel's
// row that leads to raising a hero, and only that row takes touches. As the battle scene ends after such a loss, the
// walkthrough is marked started, so that the settlement goes on with it. Not in the intro. Owned by the battle's
// context.
class BattleUpgradeHeroTutorial : public Service, public IInitializable, public IDisposable {
public:
    static constexpr float HandDelaySeconds = 0.33f;
    // Where the fingertip rests, as a fraction of the button's area from its bottom left.
    static constexpr Vec2 HandAt{0.72f, 0.28f};

    BattleUpgradeHeroTutorial(const TutorialsConfig& config, GameStatesManager& states, UIFactory& ui,
                              const BattleLevelsProgression& progression, ISaveLoad& saves)
        : _config(config), _states(states), _ui(ui), _progression(progression), _saves(saves) {}

    void Initialize() override;
    void Dispose() override;

    // Whether a loss of this battle has loaded the record, and what it said.
    bool IsLoaded() const { return _record.has_value(); }
    bool IsCompleted() const { return _record && _record->IsCompleted; }
    Rect* Hand() const { return _hand.Get(); }

private:
    void OnGameOver();
    Task<> Activate(Ref<GameOverPanel> panel);
    void SetStarted();

    const TutorialsConfig& _config;
    GameStatesManager& _states;
    UIFactory& _ui;
    const BattleLevelsProgression& _progression;
    ISaveLoad& _saves;
    std::optional<UpgradeHeroRecord> _record;
    Ref<Rect> _hand;
    Scope _walk{this};
};

} // namespace greenhold::battle
