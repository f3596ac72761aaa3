/*
 * Mirrors the local save files in a cloud slot named after the signed-in user. One sync at
 * start-up signs in, compares the user with the last one remembered, and either lets the longer
 * played copy win or, for a changed account, replaces the local game with the cloud's. Commits
 * upload a zip of the save files, but only once that sync has set `_slotCheckedAndLinked`, so a
 * slot whose content could not be examined is not overwritten. Archives from the cloud and from
 * developers pass the same check before they replace anything.
 */
#include "game/core/saves/CloudSaves.h"

#include "engine/async/Waits.h"
#include "engine/base/Log.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Zip.h"
#include "game/core/saves/IGamesService.h"
#include "game/core/saves/ISaveLoad.h"

namespace greenhold {
namespace {

constexpr double SecondsBetweenCommits = 20;

const char* StatusOf(bool succeeded) {
    return succeeded ? "Success" : "Failed";
}

// A game has always counted its seconds; an archive without them, or with them as anything but a number, holds none.
void RequireGame(std::span<const NamedBytes> files) {
    // The clock is read from the file of group `Default`, under the key that `SavedPlaytime` uses.
    // A count of 0 passes, while -1 or the text "90" is refused. Malformed JSON ends in the same
    // `StorageError`, so callers see one kind of refusal.
    const auto clock = std::ranges::find(files, FileNameOf(SaveGroup::Default), &NamedBytes::Name);
    try {
        if (clock != files.end()) {
            const Value values = ParseJson(clock->Bytes, SaveStore::MaxValuesPerFile);
            const Value* seconds = values.IsMap() ? values.Find(ElapsedSecondsKey) : nullptr;
            if (seconds && seconds->GetKind() == Value::Kind::Integer && seconds->AsInteger() >= 0) return;
        }
    } catch (const DataError&) { // NOLINT(bugprone-empty-catch): refused below like any other archive without a game
    }
    throw StorageError("the archive holds no game");
}

// The local game is copied aside first, so that no sync can lose it for good.
void ReplaceLocalSaves(std::span<const NamedBytes> files) {
    SaveStore& store = Global<SaveStore>();
    store.ReplaceAll(files, GamesServiceSavesProvider::KeptGamesFolder());
    // A failed write has to throw: the sync methods would otherwise mark the slot as linked and
    // allow commits.
    if (!store.Flush()) throw StorageError("the save files could not be written");
}

void RememberUser(const std::string& user) {
    // Flushed at once, as the next start decides by this id whether the account has changed.
    Global<Preferences>().SetString(GamesServiceSavesProvider::LastUserKey, user);
    Global<Preferences>().Flush();
}

std::filesystem::path DeveloperZipPath() {
    return Global<SaveStore>().Directory() / "build.zip";
}

} // namespace

GamesServiceSavesProvider::GamesServiceSavesProvider(IGamesService& games) : _games(games) {}

void GamesServiceSavesProvider::RunProcess() {
    Log::Info("[GamesSignIn] Init");
    // The flag is set before the sync begins, so a repeated call starts no second one.
    if (!std::exchange(_isStarted, true)) Sync();
}

Task<> GamesServiceSavesProvider::Sync() {
    _isError = !co_await SignIn();
    if (!_isError) {
        const std::string user = _games.UserId();
        const std::string lastUser = Global<Preferences>().GetString(LastUserKey);
        // User "42" gets the slot "main_42", which keeps accounts on one device apart.
        _currentSlot = "main_" + user;
        // With no user remembered, the local game is treated as this user's own and may be
        // uploaded. If "A" is remembered and "B" signs in, the local game is A's and must not
        // reach B's slot.
        if (lastUser.empty() || lastUser == user) {
            RememberUser(user);
            co_await SyncSameAccount(lastUser.empty());
        } else {
            co_await SyncChangedAccount();
            // Until then the local files are still the last player's, and the next start must not take them for this
            // one's.
            if (_slotCheckedAndLinked) RememberUser(user);
        }
    }
    // Also reached after a failed sign-in or a slot that would not open, so that start-up can go
    // on with the local saves.
    _isReady = true;
}

Task<bool> GamesServiceSavesProvider::SignIn() {
    Log::Info("[GamesSignIn] Pre auth");
    try {
        const Task<bool> request = _games.SignIn();
        Log::Info("[GamesSignIn] Auth");
        const bool signedIn = co_await request;
        Log::Info("[GamesSignIn] Authentication Status: {}", StatusOf(signedIn));
        if (!signedIn) Log::Info("[GamesSignIn] Auth failed → continue with local saves");
        co_return signedIn;
    } catch (const std::exception& error) {
        // An exception counts as a refused sign-in, which `Sync` turns into `_isError`.
        Log::Warning("[GamesSignIn] Auth exception: {}", error.what());
        co_return false;
    }
}

Task<> GamesServiceSavesProvider::SyncSameAccount(bool firstLink) {
    try {
        const std::optional<SavedGame> game = co_await _games.Open(_currentSlot);
        if (!game) {
            _isError = true;
            co_return;
        }
        const std::optional<std::string> data = co_await _games.ReadBinaryData(*game);
        if (!data) {
            Log::Warning("[GamesSlot] ReadBinaryData failed, using local saves");
            co_return;
        }

        // Cut down to whole seconds to match the local count: 90,999 ms becomes 90 and ties with a
        // local 90.
        const auto cloud = std::chrono::duration_cast<std::chrono::seconds>(game->PlayedTime).count();
        const int local = SavedPlaytime();
        // On a tie the local files are the newer: the cloud copy was made from them, and they may have been written
        // since within the same second.
        if (cloud < local || (cloud == local && !data->empty())) {
            Log::Info("[GamesSlot] Keeping local ({}s) > cloud ({}s)", local, cloud);
            // Must come before `CommitImmediate`, because `Commit` skips an unlinked slot.
            _slotCheckedAndLinked = true;
            CommitImmediate(local);
        } else if (!data->empty()) {
            Log::Info("[GamesSlot] Applying cloud ({}s) ≥ local ({}s)", cloud, local);
            // Throws for an archive without a game; the handler below then leaves the slot
            // unlinked and the local files as they were.
            UnpackZip(*data);
        } else if (local > 0 && firstLink) {
            Log::Info("[GamesSlot] First link & cloud empty → upload local to cloud");
            _slotCheckedAndLinked = true;
            CommitImmediate(local);
        } else {
            Log::Info("[GamesSlot] No cloud data, using local saves only");
        }
        _slotCheckedAndLinked = true;
    } catch (const std::exception& error) {
        Log::Error("[GamesSlot] The cloud copy cannot be used: {}", error.what());
        // Takes back a link made earlier in the block, so that later commits are skipped.
        _slotCheckedAndLinked = false;
        _isError = true;
    }
}

Task<> GamesServiceSavesProvider::SyncChangedAccount() {
    try {
        const std::optional<SavedGame> game = co_await _games.Open(_currentSlot);
        if (!game) {
            Log::Warning("[GamesSlot] Open failed (account changed): {}. Continue local, commits blocked.",
                         StatusOf(false));
            co_return;
        }
        const std::optional<std::string> data = co_await _games.ReadBinaryData(*game);
        if (!data) {
            Log::Warning("[GamesSlot] ReadBinaryData failed on account change. Continue local, commits blocked.");
            co_return;
        }

        if (data->empty()) {
            Log::Info("[GamesSlot] Account changed: cloud EMPTY → reset local to zero.");
            // Calls the replacement directly, since `UnpackZip` would refuse a set of files that
            // holds no game. The last player's files are still kept aside.
            ReplaceLocalSaves({});
            Log::Info("[GamesSlot] Local save files deleted and reset to zero");
        } else {
            UnpackZip(*data);
        }
        // Reached only when the replacement succeeded. Otherwise `Sync` does not remember the new
        // user, and the next start takes this path again.
        _slotCheckedAndLinked = true;
    } catch (const std::exception& error) {
        Log::Error("[GamesSlot] The cloud copy cannot be used: {}", error.what());
    }
}

// A call during the hold is dropped, not postponed: after a commit at second 0, one at second 12
// does nothing. A call skipped for want of a link starts no hold, so the first one after linking
// can go at once.
void GamesServiceSavesProvider::Commit(int playtime) {
    if (_isCommitHeld) return;
    if (!_games.IsAuthenticated() || !_slotCheckedAndLinked) {
        Log::Info("[GamesSlot] Skip commit: not authenticated or slot not linked yet");
        return;
    }
    _isCommitHeld = true;
    After(&_commitHold, SecondsBetweenCommits, [this] { _isCommitHeld = false; });
    Log::Info("[GamesSlot] Commit in process");
    Upload(playtime);
}

void GamesServiceSavesProvider::CommitImmediate(int playtime) {
    // The old timer has to go as well as the flag. After commits at seconds 0 and 15, it would end
    // the second hold at 20 instead of 35.
    _commitHold.CancelWork();
    _isCommitHeld = false;
    Commit(playtime);
}

Task<> GamesServiceSavesProvider::Upload(int playtime) {
    std::optional<SavedGame> game = co_await _games.Open(_currentSlot);
    if (!game) co_return;
    game->PlayedTime = std::chrono::seconds(playtime);
    // The archive is built once the slot is open, so it holds the save files as they are then.
    const bool committed = co_await _games.CommitUpdate(*game, BuildZip());
    Log::Info("[GamesSlot] Save status {}", StatusOf(committed));
}

// Packs the file of each group and the ungrouped one, under the names the store knows them by, so
// that `UnpackZip` can put them back unchanged.
std::string GamesServiceSavesProvider::BuildZip() {
    std::vector<std::string> names;
    for (const SaveGroup group : EnumValues<SaveGroup>) names.push_back(FileNameOf(group));
    names.emplace_back(SaveStore::DefaultFileName);
    return PackZip(Global<SaveStore>().Export(names));
}

void GamesServiceSavesProvider::UnpackZip(std::string_view archive) {
    const std::vector<NamedBytes> files = ReadZip(archive);
    // Checked before the store is touched, as the replacement deletes files that the archive
    // lacks.
    RequireGame(files);
    ReplaceLocalSaves(files);
}

std::filesystem::path GamesServiceSavesProvider::KeptGamesFolder() {
    // Lies beside the save directory, not in it: "x/saves" gives "x/kept".
    return Global<SaveStore>().Directory().parent_path() / "kept";
}

void GamesServiceSavesProvider::WriteDeveloperZip() {
    Global<FileSystem>().Replace(DeveloperZipPath(), BuildZip());
}

void GamesServiceSavesProvider::UnpackDeveloperZip() {
    UnpackZip(Global<FileSystem>().Read(DeveloperZipPath()).value_or(""));
}

void DummyCloudSavesProvider::RunProcess() {
    Log::Info("[DummyCloud] RunProcess — simmulation");
    // Nothing to wait for, so start-up passes this step at once.
    _isReady = true;
}

void DummyCloudSavesProvider::Commit(int playtime) {
    Log::Info("[DummyCloud] Commit — playtime={}s", playtime);
}

void DummyCloudSavesProvider::CommitImmediate(int playtime) {
    Log::Info("[DummyCloud] CommitImmediate — playtime={}s", playtime);
}

} // namespace greenhold
