#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/async/Task.h"

namespace greenhold {

// Gets a text from the network.
class IFetcher {
public:
    enum class Outcome { Success, ConnectionError, HttpError };
    struct Response {
        Outcome Result = Outcome::Success;
        // The body, or what went wrong.
        std::string Text;
    };

    virtual ~IFetcher() = default;
    virtual Task<Response> Get(std::string address) = 0;
};

// An aid for translators, which the game never calls: it downloads the sheets of a spreadsheet as text files.
// An asset, run by the "download-texts" tool.
class LocalizationLoader : public Asset {
public:
    // Nothing for a sheet that failed; the reason is logged.
    Task<std::optional<std::string>> DownloadFile(IFetcher* fetcher, std::string sheet);
    Task<std::vector<std::optional<std::string>>> DownloadAllSheetsAsync(IFetcher* fetcher);
    // A sheet that failed keeps its earlier file, and so does one whose download is no sheet of texts or lacks a key
    // or a language of that file. False if any did.
    Task<bool> DownloadAndSaveAllSheetsAsync(IFetcher* fetcher, std::filesystem::path folder);

    void Validate() const;

    // A sheet of texts is a few hundred kilobytes at most; anything far beyond is not one.
    static constexpr std::size_t MostBytes = 16 << 20;

private:
    // Throws `Error`, saying what is wrong with `text` as the next content of `file`.
    static void CheckReplacement(const std::filesystem::path& file, std::string_view text);

    std::string _serviceAddress;
    std::string _document;
    std::vector<std::string> _sheets;

    DESCRIBE(LocalizationLoader, (Asset), _serviceAddress, _document, _sheets);
};

} // namespace greenhold
