#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"
#include "engine/base/Time.h"
#include "game/core/net/HttpClient.h"

namespace greenhold {

// Where the developers' exchange of saves is. Without a service of its own, a developer runs the project's
// "saves-service", which answers at the loopback address given here.
struct DevSavesSettings : Asset {
    static constexpr auto AssetPath = "settings/DevSaves";

    // Ends with "/"; the exchange is "saves/" below it.
    std::string ServiceAddress;

    void Validate() const;

    DESCRIBE(DevSavesSettings, (Asset), ServiceAddress);
};

// The exchange of save files with the developers' service: the save files go up as one archive, named after the tester
// and the time, and an archive that comes down takes the place of all of them.
class DevSavesAPI : public Scope {
public:
    static constexpr std::string_view IdKey = "DS_ID";
    static constexpr std::string_view SelfKey = "DS_Self";
    static constexpr std::size_t MostListBytes = std::size_t{1} << 20;
    static constexpr std::size_t MostArchiveBytes = std::size_t{64} << 20;

    // At the address of the command line, or else of the settings, as it is when first asked.
    DevSavesAPI() = default;
    explicit DevSavesAPI(std::string serviceAddress) : _apiUrl(std::move(serviceAddress) + "saves/") {}

    const std::string& ApiUrl();

    // The names of the archives, the tester's own only when the toggle says so; none when the service fails. A name
    // that could lead out of the saves is left out.
    Task<std::optional<std::vector<std::string>>> FetchFileList();
    // Writes every change, packs the save files and posts them. A failure is logged and changes nothing.
    Task<> PackAndUploadFile();
    // The save files become exactly those of the archive, and nothing else is left beside them. The archive is fetched
    // and read whole before anything is replaced: a failure is logged and leaves the saves as they were. True when
    // the saves were replaced.
    Task<bool> DownloadFileAndUnpack(std::string name);

    // "ID|MM-dd_HH-mm-ss.zip", at the service's time, three hours ahead of UTC; without "ID|" when no ID is set.
    static std::string GetZipFileName(DateTime utc);
    static std::string GetID();
    static void SetID(const std::string& id);
    static bool GetSelf();
    static void SetSelf(bool self);
    // As `IsSafeArchiveName`.
    static bool IsSafeName(std::string_view name);

private:
    // Throws `StorageError` for an archive that is not a whole set of save files.
    static void Unpack(std::string_view archive);

    std::string _apiUrl;
};

} // namespace greenhold
