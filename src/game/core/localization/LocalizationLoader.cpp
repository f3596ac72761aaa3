/*
 * Downloads each configured sheet as comma-separated text and puts it in place of the matching
 * file in a folder, provided that it passes a check against that file. The downloads are gathered
 * first, in the order of `_sheets`, and saving relies on that order to pair each text with its
 * file name. A failed download travels as an empty optional and a refused text as an `Error`.
 * Saving turns both into a result of false and goes on with the next sheet.
 */
#include "game/core/localization/LocalizationLoader.h"

#include <set>

#include "engine/base/Global.h"
#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/storage/Csv.h"
#include "engine/storage/FileSystem.h"
#include "game/core/localization/TextTable.h"

namespace greenhold {

NEEDS_CONTENT("settings/text-sheets");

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
    // Every download is created before the first is awaited, so that one need not wait for
    // another. Awaiting them in the same order keeps `texts[i]` the text of `_sheets[i]`,
    // whichever arrives first.
    for (const std::string& sheet : _sheets) downloads.push_back(DownloadFile(fetcher, sheet));
    std::vector<std::optional<std::string>> texts;
    for (const auto& download : downloads) texts.push_back(co_await download);
    co_return texts;
}

Task<bool> LocalizationLoader::DownloadAndSaveAllSheetsAsync(IFetcher* fetcher, std::filesystem::path folder) {
    const auto texts = co_await DownloadAllSheetsAsync(fetcher);
    bool gotAll = true;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i]) {
            gotAll = false;
            continue;
        }
        const std::filesystem::path file = folder / (_sheets[i] + ".csv");
        try {
            CheckReplacement(file, *texts[i]);
            Global<FileSystem>().Replace(file, *texts[i]);
        } catch (const Error& error) {
            // The errors of `CheckReplacement` are worded to complete this sentence, as in "kept
            // as it was, as the download is empty".
            Log::Error("{}: kept as it was, as the download {}", file.filename().string(), error.what());
            gotAll = false;
        }
    }
    co_return gotAll;
}

void LocalizationLoader::CheckReplacement(const std::filesystem::path& file, std::string_view text) {
    if (text.size() > MostBytes) throw Error("is over {} bytes", MostBytes);
    if (text.find('\0') != text.npos || !IsUtf8(text)) throw Error("is not text");
    // Reads the new and the old text by the same rules. As the results are sets, moved rows or
    // columns make no difference to the comparison.
    const auto keysAndLanguages = [](std::string_view csv, const std::string& name) {
        const std::vector<CsvRecord> records = ParseCsv(csv, name);
        if (records.empty()) throw Error("is empty");
        TextTable table;
        // Throws at a row whose cells do not match the header, so the key column below is within
        // every row.
        table.Add(records);
        // Languages are counted only from rows, so a sheet with nothing but its header ends here
        // too.
        if (table.Languages().empty()) throw Error("has no column for a language");
        std::set<std::string> keys;
        for (auto record = records.begin() + 1; record != records.end(); ++record)
            keys.emplace(Trim(record->Cells[TextTable::KeyColumn(records.front())]));
        return std::pair(keys, std::set<std::string>(table.Languages().begin(), table.Languages().end()));
    };

    std::pair<std::set<std::string>, std::set<std::string>> fresh;
    try {
        fresh = keysAndLanguages(text, "it");
    } catch (const DataError& error) {
        throw Error("is no sheet of texts: {}", error.what());
    }
    // A sheet may grow, but one that lost keys or languages is more likely cut short or another document.
    const std::optional<std::string> old = Global<FileSystem>().Read(file);
    // A sheet's first download has nothing to be compared with.
    if (!old) return;
    const auto [oldKeys, oldLanguages] = keysAndLanguages(*old, file.filename().string());
    // With the old keys a and b, a download with a, b and c passes, while one with a and c is
    // refused for b. A renamed key therefore counts as a lost one.
    for (const std::string& key : oldKeys)
        if (!fresh.first.contains(key)) throw Error("has no row for '{}'", key);
    for (const std::string& language : oldLanguages)
        if (!fresh.second.contains(language)) throw Error("has no column for {}", language);
}

void LocalizationLoader::Validate() const {
    // The names become files in the target folder, so none may carry a path of its own.
    for (const std::string& sheet : _sheets)
        if (!IsBareFileName(sheet)) throw Error("'{}' cannot name a sheet's file", sheet);
}

} // namespace greenhold
