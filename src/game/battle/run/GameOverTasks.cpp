#include "game/battle/run/GameOverTasks.h"

#include "game/campaign/progression/MainEntryPlace.h"
#include "game/campaign/tutorials/UpgradeHeroRecord.h"
#include "game/core/startup/ScenesSwitcher.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold::battle {

void GameOverTasksDistributor::Initialize() {
    auto returnTo = [this](MainEntryPlaceType place) {
        return [this, place] {
            _entryPlaceSaver.SetEntryPlace(place);
            _scenes.FromBattleToMain();
        };
    };
    _clickActions[GameOverTaskType::AcquireCards] = returnTo(MainEntryPlaceType::TreasureShop);
    const auto toHeroes = returnTo(MainEntryPlaceType::HeroList);
    // The heroes shop's walkthrough meets the player there, and brings him back.
    _clickActions[GameOverTaskType::UpgradeHero] = [this, toHeroes] {
        UpgradeHeroRecord::MarkStarted(_saves);
        toHeroes();
    };
}

std::vector<GameOverTask> GameOverTasksDistributor::GetTasks() const {
    std::vector<GameOverTask> tasks;
    for (const GameOverTaskData& data : _tasksList.Tasks) {
        if (data.UnlockCondition && !_triggers.IsHappened(*data.UnlockCondition)) continue;
        const auto* action = _clickActions.Find(data.Type);
        tasks.push_back({data.Icon, std::string(data.DescriptionKey), action ? *action : std::function<void()>()});
    }
    return tasks;
}

REGISTER(GameOverTasksList);

} // namespace greenhold::battle
