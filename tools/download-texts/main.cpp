// Downloads the sheets named in "settings/text-sheets" into the content's "texts" folder.

#include <httplib.h>

#include "engine/Engine.h"
#include "engine/assets/Content.h"
#include "engine/base/Log.h"
#include "game/core/localization/LocalizationLoader.h"
#include "game/core/localization/TextFile.h"

namespace greenhold {
namespace {

// Blocks, since the tool has nothing else to do meanwhile.
class HttpFetcher : public IFetcher, public Scope {
public:
    Task<Response> Get(std::string address) override {
        const std::size_t pathStart = address.find('/', address.find("://") + 3);
        httplib::Client client(address.substr(0, pathStart));
        client.set_follow_location(true);
        const httplib::Result result = client.Get(address.substr(pathStart));
        if (!result) co_return Response{Outcome::ConnectionError, httplib::to_string(result.error())};
        if (result->status != 200) co_return Response{Outcome::HttpError, std::to_string(result->status)};
        co_return Response{Outcome::Success, result->body};
    }
};

bool DownloadTexts(const std::filesystem::path& content) {
    const Engine engine(EngineSettings{content});
    HttpFetcher fetcher;
    auto& loader = Content::Load<LocalizationLoader>("settings/text-sheets");
    return loader.DownloadAndSaveAllSheetsAsync(fetcher, content / TextFile::Folder).Result();
}

} // namespace
} // namespace greenhold

int main(int argc, char** argv) {
    using namespace greenhold;
    try {
        return DownloadTexts(argc > 1 ? argv[1] : Content::DefaultFolder()) ? 0 : 1;
    } catch (const std::exception& error) {
        Log::Print(LogLevel::Error, error.what());
        return 1;
    }
}
