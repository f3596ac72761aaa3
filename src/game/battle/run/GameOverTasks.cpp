/*
 * Turns the authored hints into the rows of the loss screen. Initialize ties task types to click
 * actions, and GetTasks drops the locked hints and copies the matching action into each remaining
 * row, so Initialize has to run first.
 */
#include "game/battle/run/GameOverTasks.h"

#include "game/campaign/progression/MainEntryPlace.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold::battle {

void GameOverTasksDistributor::Initialize() {
    auto returnTo = [this](MainEntryPlaceType place) {
        // The place is captured by value, since the parameter is gone by the time of the click. It
        // is saved before the scene switch begins.
        return [this, place] {
            _entryPlaceSaver.SetEntryPlace(place);
            _scenes.FromBattleToMain();
        };
    };
    _clickActions[GameOverTaskType::AcquireCards] = returnTo(MainEntryPlaceType::TreasureShop);
    // The heroes shop's walkthrough meets the player there, once the hint of the loss has marked it started.
    _clickActions[GameOverTaskType::UpgradeHero] = returnTo(MainEntryPlaceType::HeroList);
}

std::vector<GameOverTask> GameOverTasksDistributor::GetTasks() const {
    std::vector<GameOverTask> tasks;
    for (const GameOverTaskData& data : _tasksList.Tasks) {
        if (data.UnlockCondition && !_triggers.IsHappened(*data.UnlockCondition)) continue;
        // A type without an action still gives a row, with an empty function that must be tested
        // before it is called.
        const auto* action = _clickActions.Find(data.Type);
        tasks.push_back({data.Icon, std::string(data.DescriptionKey), action ? *action : std::function<void()>()});
    }
    return tasks;
}

void GameOverTasksList::Validate() const {
    if (Tasks.empty() || Tasks.front().Type != GameOverTaskType::UpgradeHero || Tasks.front().UnlockCondition)
        throw Error("the first task must be UpgradeHero without an unlockCondition: the hint of a loss points there");
}

REGISTER(GameOverTasksList);

} // namespace greenhold::battle
