#include "game/core/localization/LocalizationLoader.h"

#include "engine/base/Global.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"

namespace greenhold {

REGISTER(LocalizationLoader);

Task<std::optional<std::string>> LocalizationLoader::DownloadFile(IFetcher* fetcher, std::string sheet) {
    const std::string request = "export?format=csv&gid=" + sheet;
    const std::string address = fmt::format("{}/spreadsheets/d/{}/{}", _serviceAddress, _document, request);
    Log::Info("{}", address);
    const IFetcher::Response response = co_await fetcher->Get(address);
    if (response.Result == IFetcher::Outcome::Success) co_return response.Text;
    Log::Error("{}: {}Error: {}", request, response.Result == IFetcher::Outcome::HttpError ? "HTTP " : "",
               response.Text);
    co_return std::nullopt;
}

Task<std::vector<std::optional<std::string>>> LocalizationLoader::DownloadAllSheetsAsync(IFetcher* fetcher) {
    std::vector<Task<std::optional<std::string>>> downloads;
    for (const std::string& sheet : _sheets) downloads.push_back(DownloadFile(fetcher, sheet));
    std::vector<std::optional<std::string>> texts;
    for (const auto& download : downloads) texts.push_back(co_await download);
    co_return texts;
}

Task<bool> LocalizationLoader::DownloadAndSaveAllSheetsAsync(IFetcher* fetcher, std::filesystem::path folder) {
    const auto texts = co_await DownloadAllSheetsAsync(fetcher);
    bool gotAll = true;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i])
            Global<FileSystem>().Replace(folder / (_sheets[i] + ".csv"), *texts[i]);
        else
            gotAll = false;
    }
    co_return gotAll;
}

void LocalizationLoader::Validate() const {
    for (const std::string& sheet : _sheets)
        if (!IsBareFileName(sheet)) throw Error("'{}' cannot name a sheet's file", sheet);
}

} // namespace greenhold
