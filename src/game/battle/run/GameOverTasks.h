#pragma once

#include <vector>

#include "engine/base/OrderedMap.h"
#include "engine/di/Lifecycle.h"
#include "game/battle/ui/Panels.h"
#include "game/campaign/IconsStorage.h"
#include "game/core/localization/LocalizationStrings.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/triggers/GameObserver.h"

namespace greenhold {
class GameObserver;
class MainEntryPlaceSaver;
class ScenesSwitcher;
} // namespace greenhold

namespace greenhold::battle {

struct GameOverTaskData {
    GameOverTaskType Type = GameOverTaskType::UpgradeHero;
    Sprite* Icon = nullptr;
    TextKey DescriptionKey;
    // None: always shown.
    GameObserver* UnlockCondition = nullptr;

    DESCRIBE(GameOverTaskData, (), Type, Icon, DescriptionKey, UnlockCondition);
};

// The hints of the game-over screen, in the order shown.
struct GameOverTasksList : Asset {
    std::vector<GameOverTaskData> Tasks;

    // The hint of a loss points at the first row, which must be there after every loss.
    void Validate() const;

    DESCRIBE(GameOverTasksList, (Asset), Tasks);
};

// Picks the hints that the player has unlocked, each with its way back into the settlement. Owned by the battle's
// context.
class GameOverTasksDistributor : public Service, public IInitializable {
public:
    GameOverTasksDistributor(const GameOverTasksList& list, MainEntryPlaceSaver& entryPlace, IObserversState& triggers,
                             ScenesSwitcher& scenes)
        : _tasksList(list), _entryPlaceSaver(entryPlace), _triggers(triggers), _scenes(scenes) {}

    void Initialize() override;
    // A new list on each call.
    std::vector<GameOverTask> GetTasks() const;

private:
    const GameOverTasksList& _tasksList;
    MainEntryPlaceSaver& _entryPlaceSaver;
    IObserversState& _triggers;
    ScenesSwitcher& _scenes;
    OrderedMap<GameOverTaskType, std::function<void()>> _clickActions;
};

} // namespace greenhold::battle
