/*
 * Lists, uploads and downloads archives of save files over HTTP, and puts a downloaded archive in
 * the place of the local saves. The three requests share one base address, settled on first use,
 * and the tester's ID and toggle are read from the preferences whenever they are needed. An upload
 * flushes the store, exports its files and zips them in memory. A download goes through `Unpack`,
 * which checks the entries, replaces the store's files, flushes them and then clears the folder of
 * everything else.
 */
#include "game/devtools/saves/DevSavesApi.h"

#include <filesystem>

#include <fmt/chrono.h>

#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Zip.h"
#include "game/core/saves/CloudSaves.h"
#include "game/core/startup/Loading.h"
#include "game/core/utility/Device.h"
#include "game/devtools/saves/ArchiveList.h"

namespace greenhold {

NEEDS_CONTENT("settings/DevSaves");
REGISTER(DevSavesSettings);

namespace {

constexpr auto ServiceHoursAheadOfUtc = std::chrono::hours(3);

// What the download leaves beside the archive's save files: only their spare copies, which the store keeps of its own.
void RemoveAllBut(std::span<const NamedBytes> files) {
    namespace fs = std::filesystem;
    const fs::path& directory = Global<SaveStore>().Directory();
    // The entries are gathered first and removed afterwards, because a directory iterator need not
    // give a steady view of a folder that changes under it.
    std::vector<fs::path> others;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        const bool isKept = std::ranges::any_of(
            files, [&](const NamedBytes& file) { return name == file.Name || name == file.Name + ".bak"; });
        if (!isKept) others.push_back(entry.path());
    }
    // `remove_all` takes a folder with its contents, so subfolders of the saves go too.
    for (const fs::path& other : others) fs::remove_all(other);
}

std::string ServiceAddress() {
    const std::string& asked = Global<StartupOptions>().SavesService;
    if (asked.empty()) return Content::Load<DevSavesSettings>(DevSavesSettings::AssetPath).ServiceAddress;
    // The command line may leave out the final slash, which the settings must have; it is added
    // here, since paths are appended directly.
    return asked.ends_with('/') ? asked : asked + "/";
}

} // namespace

void DevSavesSettings::Validate() const {
    if (!ServiceAddress.starts_with("http://") && !ServiceAddress.starts_with("https://"))
        throw Error("serviceAddress '{}' is no web address", ServiceAddress);
    if (!ServiceAddress.ends_with('/')) throw Error("serviceAddress '{}' must end with '/'", ServiceAddress);
}

const std::string& DevSavesAPI::ApiUrl() {
    // An address given to the constructor has already filled `_apiUrl`, so the options and
    // settings are not consulted then.
    if (_apiUrl.empty()) _apiUrl = ServiceAddress() + "saves/";
    return _apiUrl;
}

Task<std::optional<std::vector<std::string>>> DevSavesAPI::FetchFileList() {
    // With the toggle off, or with no ID set, the plain "list" is asked for; otherwise the ID
    // follows as one encoded path segment.
    const std::string id = GetSelf() ? GetID() : "";
    const std::string address = ApiUrl() + "list" + (id.empty() ? "" : "/" + PercentEncode(id));
    const HttpReply reply = co_await Outside<IHttpClient>().Get(address, MostListBytes);
    if (!reply.IsSuccess()) {
        Log::Error("Error fetching file list: {}", reply.ErrorText());
        // No value means that the request failed, which a caller can tell from a service that has
        // no archives.
        co_return std::nullopt;
    }
    co_return ReadArchiveList(reply.Body);
}

Task<> DevSavesAPI::PackAndUploadFile() {
    // The name carries the time at which the upload began, not the time at which it ended.
    const std::string name = GetZipFileName(Time::UtcNow());
    try {
        SaveStore& store = Global<SaveStore>();
        store.Flush();
        const std::vector<NamedBytes> files = store.Export(store.FileNames());
        std::string archive = PackZip(files);
        Log::Info("Archive created: {} ({} files, {} bytes)", name, files.size(), archive.size());
        const HttpReply reply = co_await Outside<IHttpClient>().Post(
            ApiUrl() + "upload", {"zipfile", name, "application/zip", std::move(archive)});
        if (reply.IsSuccess())
            Log::Info("File uploaded successfully.");
        else
            Log::Error("Failed to upload file. Error: {}", reply.ErrorText());
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Error("Error in UploadFile: {}", failure.what());
    }
}

Task<bool> DevSavesAPI::DownloadFileAndUnpack(std::string name) {
    if (!IsSafeName(name)) {
        Log::Error("Error downloading file: the name '{}' could lead out of the saves", name);
        co_return false;
    }
    // Encoding keeps the name one query value: the "|" after a tester's ID, for one, becomes
    // "%7C".
    const std::string address = ApiUrl() + "get?fileName=" + PercentEncode(name);
    Log::Info("{}", address);
    const HttpReply reply = co_await Outside<IHttpClient>().Get(address, MostArchiveBytes);
    if (!reply.IsSuccess()) {
        Log::Error("Error downloading file: {}", reply.ErrorText());
        co_return false;
    }
    if (reply.Body.empty()) {
        Log::Error("Downloaded zip file not found.");
        co_return false;
    }
    try {
        Unpack(reply.Body);
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Error("Error extracting zip file: {}", failure.what());
        co_return false;
    }
    Log::Info("File extracted successfully.");
    co_return true;
}

void DevSavesAPI::Unpack(std::string_view archive) {
    // The entry names are checked before anything is unpacked, and one entry with a folder in its
    // name or another extension refuses the whole archive.
    for (const std::string& entry : ZipEntryNames(archive))
        if (!IsBareFileName(entry) || !entry.ends_with(SaveStore::Extension))
            throw StorageError("the archive holds '{}', which is no save file", entry);
    const std::vector<NamedBytes> files = ReadZip(archive);
    // An empty set must stop here: `RemoveAllBut` with no files to keep would empty the folder.
    if (files.empty()) throw StorageError("the archive holds no save file");
    SaveStore& store = Global<SaveStore>();
    store.ReplaceAll(files, GamesServiceSavesProvider::KeptGamesFolder());
    // The old files are cleared away only once the new ones are reported written.
    if (!store.Flush()) throw StorageError("the save files could not be written");
    try {
        RemoveAllBut(files);
    } catch (const std::filesystem::filesystem_error& failure) {
        // The message goes in as an argument, so that braces in a path are not read as format
        // fields.
        throw StorageError("{}", failure.what());
    }
}

std::string DevSavesAPI::GetZipFileName(DateTime utc) {
    const std::string id = GetID();
    // Whole seconds are needed because `%S` would print the fraction of a finer time. With the ID
    // "qa7", 22:30:05 UTC on March 31 gives "qa7|04-01_01-30-05.zip".
    const auto serviceTime = std::chrono::floor<std::chrono::seconds>(utc + ServiceHoursAheadOfUtc);
    return fmt::format("{}{:%m-%d_%H-%M-%S}.zip", id.empty() ? "" : id + "|", serviceTime);
}

std::string DevSavesAPI::GetID() {
    return Global<Preferences>().GetString(IdKey);
}

void DevSavesAPI::SetID(const std::string& id) {
    Global<Preferences>().SetString(IdKey, id);
}

bool DevSavesAPI::GetSelf() {
    return Global<Preferences>().GetInt(SelfKey) == 1;
}

void DevSavesAPI::SetSelf(bool self) {
    Global<Preferences>().SetInt(SelfKey, self ? 1 : 0);
}

bool DevSavesAPI::IsSafeName(std::string_view name) {
    return IsSafeArchiveName(name);
}

} // namespace greenhold
