// Downloads the sheets named in "settings/text-sheets" into the content's "texts" folder.

#include "engine/Engine.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "game/core/localization/LocalizationLoader.h"
#include "game/core/localization/TextFile.h"
#include "platform/HttpFetcher.h"

namespace greenhold {
namespace {

bool DownloadTexts(const std::filesystem::path& content) {
    // Made before the load below and kept to the end of the function, so content is looked up
    // under the given folder.
    const Engine engine(EngineSettings{content});
    HttpFetcher fetcher(LocalizationLoader::MostBytes);
    auto& loader = Content::Load<LocalizationLoader>("settings/text-sheets");
    // The result is taken here, while the fetcher, a local passed by address, is still alive.
    return loader.DownloadAndSaveAllSheetsAsync(&fetcher, content / TextFile::Folder).Result();
}

} // namespace
} // namespace greenhold

int main(int argc, char** argv) {
    using namespace greenhold;
    try {
        // A false result and a thrown error both give exit code 1.
        return DownloadTexts(argc > 1 ? argv[1] : Content::DefaultFolder()) ? 0 : 1;
    } catch (const std::exception& error) {
        Log::Print(LogLevel::Error, error.what());
        return 1;
    }
}
