#include <filesystem>

#include "app/playtest/Playtest.h"
#include "app/playtest/Script.h"
#include "engine/Engine.h"
#include "engine/assets/Content.h"
#include "engine/assets/IdleReport.h"
#include "engine/base/Log.h"
#include "engine/di/Context.h"
#include "engine/scene/World.h"
#include "engine/storage/FileSystem.h"
#include "game/settlement/construction/BuildingMover.h"
#include "game/settlement/construction/Buildings.h"
#include "platform/SvgRasteriser.h"

using namespace greenhold;

namespace {

// Every asset loads and checks itself, everything that the game needs is reached, and the waiting list holds.
std::vector<std::string> CheckAssets(const std::filesystem::path& folder) {
    std::vector<std::string> faults;
    Scope logging;
    Engine engine({.ContentFolder = folder});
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
    if (faults.empty()) fmt::print("{} assets, no faults\n", Global<Content>().List("").size());
    return faults;
}

// Each place of each settlement's town is one that its building may be moved to: on the ground for building, clear
// of the trees, rocks and buildings of the land. The gate and the bridge stand across a way, and so outside it.
std::vector<std::string> CheckBuildingPlaces(const std::filesystem::path& folder) {
    using namespace settlement;
    std::vector<std::string> faults;
    int tried = 0;
    for (const std::string scene : {"Main", "Level_2"}) {
        PlaytestOptions options;
        options.ContentFolder = folder;
        options.Scene = scene;
        options.SkipIntro = true;
        options.Quiet = true;
        script::Playtest playtest(options);
        playtest.Play(script::ParseScript("until scene " + scene + " within 60\n wait 0.5", "content-check"));
        Container& container = Context::Of(Global<World>().ActiveScene().Root())->GetContainer();
        BuildingMover& mover = container.Resolve<BuildingMover>();
        for (const Ref<BuildingPlace>& place : container.Resolve<Buildings>().BuildingPlaces()) {
            if (place->Group() == EstateGroup::GATE || place->Group() == EstateGroup::BRIGE) continue;
            mover.StartMovingUnconstructed(*place->Target, nullptr);
            ++tried;
            if (const auto fault = mover.PositionFault())
                faults.push_back(fmt::format("templates/construction/town: the place {} of scenes/{}: {}",
                                             place->Owner().Name(), scene, *fault));
            mover.Discard();
            playtest.Play(script::ParseScript("wait 0.1", "content-check"));
        }
    }
    if (faults.empty()) fmt::print("{} building places of two settlements, each clear on its ground\n", tried);
    return faults;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = argc > 1 ? argv[1] : Content::DefaultFolder();
    if (argc > 2 || !std::filesystem::is_directory(folder)) {
        fmt::print(stderr,
                   "usage: content-check [DIR]\nLoads and cross-checks all content in that folder, names what "
                   "nothing reaches, and tries every building place of the settlements.\n");
        return 2;
    }
    const std::filesystem::path canonical = std::filesystem::canonical(folder);
    std::vector<std::string> faults = CheckAssets(canonical);
    // The places are tried only on content that loads.
    if (faults.empty()) faults = CheckBuildingPlaces(canonical);
    for (const std::string& fault : faults) fmt::print("{}\n", fault);
    return faults.empty() ? 0 : 1;
}
