/*
 * Brings up one run of the game in a fixed order and takes it down again. The constructor settles
 * the data directory, the content folder and the account before it makes the engine, then
 * registers the services that the game reaches through `Global`. `Start` enters the first scene,
 * `SetPaused` passes on real changes of state, and `Close` pauses, unloads and flushes. The disk
 * stays plugged in through all of that, and the destructor unplugs it before the members are torn
 * down.
 */
#include "app/Application.h"

#include "engine/assets/Content.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "game/core/cheats/DeveloperMode.h"
#include "game/core/saves/AppLifetime.h"
#include "game/core/startup/FaultScreen.h"
#include "game/core/startup/Loading.h"
#include "platform/LocalGamesService.h"
#include "platform/LocalServices.h"
#include "platform/SvgRasteriser.h"

namespace greenhold {

// Services save as they are torn down, which those of a killed process never do. So the disk can be unplugged.
class Application::Disk : public FileSystem {
public:
    void Write(const Path& file, std::string_view bytes, Durability durability) override {
        if (IsPlugged) FileSystem::Write(file, bytes, durability);
    }
    void Rename(const Path& from, const Path& to) override {
        if (IsPlugged) FileSystem::Rename(from, to);
    }
    void Remove(const Path& file) override {
        if (IsPlugged) FileSystem::Remove(file);
    }
    void SyncDirectory(const Path& directory) override {
        if (IsPlugged) FileSystem::SyncDirectory(directory);
    }

    // While false, the overrides above return without an effect or an error, so a caller goes on
    // as if its bytes were written.
    bool IsPlugged = true;
};

Application::Application(const Options& options, Surroundings surroundings)
    : _data(options.DataDirectory.empty() ? DataDirectory::OfUser() : options.DataDirectory) {
    const std::filesystem::path content =
        options.ContentFolder.empty() ? Content::DefaultFolder() : options.ContentFolder;
    if (!std::filesystem::is_directory(content / "scenes")) {
        throw Error("The game's content is not in {}. Name its folder with --content.", content.string());
    }
    if (!options.Account.empty() && !LocalGamesService::CanHoldAccount(options.Account))
        throw Error("The account name is too long to name a cloud slot. Choose a shorter one with --account.");
    _engine.emplace(EngineSettings{content, surroundings.Seed, std::move(surroundings.Clock)});
    // `_logging` is declared before `_engine`, so it is destroyed after it, and messages logged
    // while the engine goes down can still arrive.
    Global<Log>().Written.Subscribe(&_logging, std::move(surroundings.OnLog));
    Global<Screen>().Size = surroundings.ScreenSize;
    Global<Input>();
    ProvideLocalServices(std::move(surroundings.Locale));

    _disk = &Globals::Make<FileSystem, Disk>();
    Global<SaveStore>().Open(_data.Root() / "saves");
    Global<Preferences>().Open(_data.Root() / "preferences.json");
    IsCheats::Check();
    Global<StartupOptions>().SavesService = options.SavesService;
    Globals::Make<ISvgRasteriser, SvgRasteriser>();
    Globals::Make<IGamesService, LocalGamesService>(_data.Root() / "cloud", options.Account);
}

Application::~Application() {
    _disk->IsPlugged = false;
}

void Application::Start(const std::string& scene) {
    if (!scene.empty() && !Global<Content>().Exists("scenes/" + scene)) throw Error("There is no scene '{}'", scene);

    Global<StartupOptions>().FirstScene = scene;
    // A failure during the start ends on the fault screen and does not leave `Start`. An unknown
    // scene name does leave it, as the exception thrown above.
    try {
        StartGame();
    } catch (const std::exception& error) {
        ShowFaultScreen(error.what());
    }
}

void Application::SetPaused(bool paused) {
    // The window's loop calls this each frame, so a call that changes nothing has to end here.
    if (std::exchange(_paused, paused) == paused) return;
    if (paused) Global<Input>().Cancel();
    Global<AppLifetime>().OnApplicationPause(paused);
}

bool Application::WantsToQuit() const {
    return Global<AppLifetime>().IsQuitting();
}

void Application::Close() {
    SetPaused(true);
    Global<World>().UnloadAllNow();
    // Flushed in a statement of its own, and tested last below, so that a failure of one store
    // does not keep the other from being flushed.
    const bool saved = Global<SaveStore>().Flush();
    if (!Global<Preferences>().Flush() || !saved)
        throw Error("The last save failed, so the progress since the last good one is not kept; see the log for why.");
}

} // namespace greenhold
