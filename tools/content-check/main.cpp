#include <filesystem>

#include "engine/Engine.h"
#include "engine/assets/Content.h"
#include "engine/assets/IdleReport.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"
#include "platform/SvgRasteriser.h"

using namespace greenhold;

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : Content::DefaultFolder();
    if (argc > 2 || !std::filesystem::is_directory(folder)) {
        fmt::print(stderr,
                   "usage: content-check [DIR]\nLoads and cross-checks all content in that folder, and names what "
                   "nothing reaches.\n");
        return 2;
    }

    std::vector<std::string> faults;
    Scope logging;
    Engine engine({.ContentFolder = std::filesystem::canonical(folder)});
    Globals::Make<ISvgRasteriser, SvgRasteriser>();
    Global<Log>().Written.Subscribe(&logging, [&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) faults.push_back(text);
    });
    for (std::string& fault : Global<Content>().CheckAll()) faults.push_back(std::move(fault));
    for (std::string& fault : Global<Content>().CheckNeeds()) faults.push_back(std::move(fault));
    // The waiting list is kept with the architecture, beside the content.
    const std::filesystem::path architecture = folder / "../docs/architecture.md";
    const std::string page = Global<FileSystem>().Read(architecture).value_or("");
    for (std::string& fault : ReportIdle(Global<Content>(), page, "docs/architecture.md"))
        faults.push_back(std::move(fault));

    for (const std::string& fault : faults) fmt::print("{}\n", fault);
    if (faults.empty()) fmt::print("{} assets, no faults\n", Global<Content>().List("").size());
    return faults.empty() ? 0 : 1;
}
