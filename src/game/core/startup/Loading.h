#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/async/Task.h"
#include "engine/di/Lifecycle.h"

namespace greenhold {

class ISaveLoad;

// Runs the project context and opens the loading scene, which takes it from there.
// The application calls it once, when the stores are open and the outside services are made.
void StartGame();

// What the command line asks of the start-up. Reached as `Global<StartupOptions>()`.
struct StartupOptions {
    // Empty leaves the choice to the game.
    std::string FirstScene;
    // A new game begins as if the comics and the intro had been played: the triggers of the intro count as fired.
    bool SkipIntro = false;
    // The developers' exchange of saves, in place of the content's address when not empty.
    std::string SavesService;
};

class PrivacyState;
class ScenesSwitcher;

// Knows how far the story has come, and so where the game begins. Without one it begins in the settlement.
class ILoadingSceneFinder {
public:
    virtual ~ILoadingSceneFinder() = default;
    virtual std::string Find() const = 0;
};

// The window that the settlement opens when the player comes back to it, which a new start forgets.
class IMainEntryPlace {
public:
    virtual ~IMainEntryPlace() = default;
    virtual void Clear() = 0;
};

// Remembers the UTC date on which the game was first started. Owned by the project context.
class ApproximateDayHolder : public Service {
public:
    void Initialize(ISaveLoad& saves);
    // Whole days since then; 0 on the first, and before the start-up has read it.
    int Get() const;

private:
    std::optional<std::chrono::sys_days> _startGameDate;
};

// Sends the game to its first scene once the start-up steps are over. Owned by the loading context.
class Loading : public Service, public IInitializable {
public:
    Loading(ScenesSwitcher& scenes, ILoadingSceneFinder* sceneFinder, IMainEntryPlace* entryPlace, ISaveLoad& saves,
            ApproximateDayHolder& days, PrivacyState& privacy);

    void Initialize() override;

private:
    Task<> LoadFirstScene();
    std::string FirstScene() const;

    ScenesSwitcher& _scenes;
    ILoadingSceneFinder* _sceneFinder;
    IMainEntryPlace* _entryPlace;
    ISaveLoad& _saves;
    ApproximateDayHolder& _days;
    PrivacyState& _privacy;
};

} // namespace greenhold
