/*
 * Lays pictures of the named assets out on one PNG sheet. Run parses the options, FindAssets
 * expands the arguments into asset paths, and the number and kind of those paths decide the grid.
 * A single Studio then photographs them in order, row by row, and each picture is copied into its
 * cell. An asset that fails costs its own cell, not the sheet, but turns the exit code to 1.
 */
#include <CLI/CLI.hpp>

#include "Studio.h"
#include "engine/assets/Content.h"
#include "engine/render/Texture.h"

namespace greenhold {
namespace {

constexpr glm::ivec2 PortraitCell{540, 960};
constexpr int SheetWidth = 1600;
constexpr glm::ivec2 FilmStripCell{SheetWidth, 320};
constexpr int LargestCell = 800;

// Takes a file, a folder or an asset's path, with or without the content folder before it.
std::vector<std::string> FindAssets(const EngineSettings& settings, const std::vector<std::string>& arguments) {
    // Lives just long enough to list the content; Photograph makes engines of its own later.
    const Engine engine(settings);
    std::vector<std::string> paths;
    for (std::filesystem::path argument : arguments) {
        // What exists on disk is rewritten relative to the content folder; anything else is taken
        // to be an asset's path already.
        if (std::filesystem::exists(argument)) argument = std::filesystem::relative(argument, settings.ContentFolder);
        const std::string path = argument.replace_extension().generic_string();
        // Tried as a folder first, then as a single asset. Finding neither throws, which ends the
        // run before any picture is taken. Run relies on this: it divides by a column count that
        // comes from the number of paths, and reads the first one.
        std::vector<std::string> found = Global<Content>().List(path);
        if (found.empty() && Global<Content>().Exists(path)) found = {path};
        if (found.empty()) throw Error("there is no content at '{}'", path);
        paths.insert(paths.end(), found.begin(), found.end());
    }
    return paths;
}

bool IsWholeScreen(const std::string& path) {
    return path.starts_with("windows/") || path.starts_with("scenes/") || path.starts_with("templates/ui/");
}

int Run(int argc, char** argv) {
    std::vector<std::string> arguments;
    std::filesystem::path output;
    std::vector<int> size;
    std::vector<float> lookAt;
    EngineSettings settings{.ContentFolder = Content::DefaultFolder()};
    StudioOptions options;

    CLI::App app("Draws a contact sheet of models, templates, windows and portraits.");
    app.add_option("paths", arguments, "Content files or folders")->required();
    app.add_option("-o,--output", output, "The PNG file to write")->required();
    app.add_option("--content", settings.ContentFolder, "The content folder")->check(CLI::ExistingDirectory);
    app.add_option("--size", size, "WxH of each picture")->delimiter('x')->expected(2)->check(CLI::Range(16, 4096));
    app.add_option("--yaw", options.Yaw, "Degrees round from the front");
    app.add_option("--pitch", options.Pitch, "Degrees above the ground");
    app.add_option("--zoom", options.Zoom, "Above 1 goes closer")->check(CLI::PositiveNumber);
    app.add_option("--time", options.Seconds, "Seconds to play first")->check(CLI::Range(0.0, 600.0));
    app.add_flag("--coarse", options.Coarse, "Show the models as crowds and far things are drawn");
    app.add_flag("--fine", options.Fine, "Show the models as portraits are drawn");
    app.add_option("--actor", options.Actor, "The model that acts out clips");
    app.add_option("--tool", options.Tool, "The model in the actor's right hand");
    app.add_option("--at", lookAt, "X,Z to look at from the settlement's angle")->delimiter(',')->expected(2);
    app.add_option("--height", options.Height, "The camera's height for --at")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);
    // Left unset without --at, which is how AimCamera knows to frame the subject instead.
    if (!lookAt.empty()) options.LookAt = Vec2(lookAt[0], lookAt[1]);

    const std::vector<std::string> paths = FindAssets(settings, arguments);
    const int count = static_cast<int>(paths.size());
    // Close to a square: 5 assets have a root of about 2.24, so 3 columns of 533 pixels. A single
    // asset would get 1600 and is held to 800.
    int columns = CeilToInt(std::sqrt(static_cast<float>(count)));
    glm::ivec2 cell(std::min(SheetWidth / columns, LargestCell));
    // One whole-screen asset is enough to give the entire sheet portrait cells.
    if (options.LookAt || std::ranges::any_of(paths, IsWholeScreen)) {
        columns = std::min(count, 4);
        cell = PortraitCell;
    }
    // Judged by the first path alone, and overrides the choice above.
    if (paths.front().starts_with("animations/")) {
        columns = 1;
        cell = FilmStripCell;
    }
    // Comes last so that --size wins over the cells chosen above; the number of columns stays.
    if (!size.empty()) cell = {size[0], size[1]};

    Studio studio(settings, cell, options);
    // Rounds the rows up: 5 pictures in 3 columns give (5 + 2) / 3 = 2 rows.
    Texture sheet(columns * cell.x, (count + columns - 1) / columns * cell.y);
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        try {
            // Picture 4 of a sheet with 3 columns goes to column 1, row 1, counted from zero, and
            // is printed as row 2 column 2.
            sheet.Write(i % columns * cell.x, i / columns * cell.y, cell.x, cell.y,
                        studio.Photograph(paths[i])->Pixels());
            fmt::print("row {} column {}: {} ({} draws, {} triangles)\n", i / columns + 1, i % columns + 1, paths[i],
                       studio.LastStats().DrawCalls, studio.LastStats().Triangles);
        } catch (const std::exception& error) {
            fmt::print(stderr, "{}\n", error.what());
            ++failures;
        }
    }
    // Written even after failures, so the pictures that did succeed are kept.
    WritePng(sheet, output);
    return failures == 0 ? 0 : 1;
}

} // namespace
} // namespace greenhold

int main(int argc, char** argv) {
    try {
        // Catches what is thrown outside the loop over the pictures, such as an unknown path.
        return greenhold::Run(argc, argv);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
