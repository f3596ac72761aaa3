#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async/Task.h"
#include "game/core/startup/ILoadingModificator.h"

namespace greenhold {

class IGamesService;

// Keeps a copy of the save files away from the device. As a start-up step it brings the two in line.
class ICloudSaveService : public ILoadingModificator {
public:
    // Uploads the save files, unless that was done within the last 20 seconds. `playtime` is in seconds.
    virtual void Commit(int playtime) = 0;
    virtual void CommitImmediate(int playtime) = 0;
};

// Mirrors the save files in the signed-in player's slot; the copy that was played longer wins. Without a slot the game
// plays on its local saves. Owned by the project context.
class GamesServiceSavesProvider : public Service, public ICloudSaveService {
public:
    static constexpr std::string_view LastUserKey = "LastCloudUser";

    explicit GamesServiceSavesProvider(IGamesService& games);

    void RunProcess() override;
    bool IsReady() const override { return _isReady; }
    bool IsError() const override { return _isError; }
    void Commit(int playtime) override;
    void CommitImmediate(int playtime) override;

    static std::string BuildZip();
    // Afterwards the save files are exactly the archive's, and the ones before are kept in `KeptGamesFolder()`. A
    // broken archive, or one that holds no game, throws and changes nothing.
    static void UnpackZip(std::string_view archive);
    // Where a local game goes before a sync replaces it: a dated folder for each, the newest few.
    static std::filesystem::path KeptGamesFolder();
    // The same through "build.zip" among the save files, for moving a game between developers' machines.
    static void WriteDeveloperZip();
    static void UnpackDeveloperZip();

private:
    Task<> Sync();
    Task<bool> SignIn();
    Task<> SyncSameAccount(bool firstLink);
    Task<> SyncChangedAccount();
    Task<> Upload(int playtime);

    IGamesService& _games;
    std::string _currentSlot;
    // Between one commit and the next that may go.
    bool _isCommitHeld = false;
    Scope _commitHold{this};
    bool _isStarted = false;
    bool _isReady = false;
    bool _isError = false;
    bool _slotCheckedAndLinked = false;
};

// Stands in for the cloud where a context should have none, and only logs.
class DummyCloudSavesProvider : public Service, public ICloudSaveService {
public:
    void RunProcess() override;
    bool IsReady() const override { return _isReady; }
    bool IsError() const override { return false; }
    void Commit(int playtime) override;
    void CommitImmediate(int playtime) override;

private:
    bool _isReady = false;
};

} // namespace greenhold
