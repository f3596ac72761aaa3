#include <signal.h>

#include "app/playtest/Playtest.h"
#include "engine/storage/Json.h"
#include "engine/storage/SaveStore.h"

using namespace greenhold;

namespace {

// Counts the steps of the saves of several files and, at the one asked for, dies as a killed game would, leaving the
// crash test what the files of that save must be: all as they were, or all as the save makes them.
class SaveKiller {
public:
    SaveKiller(std::optional<int> killAt, std::filesystem::path momentFile)
        : _killAt(killAt), _momentFile(std::move(momentFile)) {}

    // Each launch of the game has a store of its own.
    void Watch() {
        Global<SaveStore>().BeforeSaveStep = [this](int step, std::span<const SavedFile> files) {
            if (files.size() > 1) BeforeStep(step, files);
        };
    }

    int Steps() const { return _steps; }

private:
    void BeforeStep(int step, std::span<const SavedFile> files) {
        const std::filesystem::path& directory = Global<SaveStore>().Directory();
        if (step == 0) {
            _before = Value::Map();
            for (const SavedFile& file : files) {
                const std::optional<std::string> bytes = Global<FileSystem>().Read(directory / file.Name);
                _before.Set(file.Name, bytes ? Value(*bytes) : Value());
            }
        }
        const int counted = _steps++;
        if (!_killAt || counted < *_killAt) return;
        Value after = Value::Map();
        for (const SavedFile& file : files) after.Set(file.Name, file.Bytes ? Value(*file.Bytes) : Value());
        Value moment = Value::Map();
        moment.Set("step", step);
        moment.Set("before", std::move(_before));
        moment.Set("after", std::move(after));
        Global<FileSystem>().Replace(_momentFile, ToJson(moment));
        raise(SIGKILL);
    }

    std::optional<int> _killAt;
    std::filesystem::path _momentFile;
    int _steps = 0;
    Value _before;
};

} // namespace

int main(int argc, char** argv) {
    PlaytestOptions options;
    if (const auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    try {
        const script::Script script = script::ReadScript(options.Script);
        script::Playtest playtest(options);
        std::optional<SaveKiller> killer;
        if (!options.MomentFile.empty()) {
            killer.emplace(options.KillAtSaveStep, options.MomentFile);
            playtest.WhenLaunched([&] { killer->Watch(); });
        }
        playtest.Play(script);
        const std::string figures = playtest.Game().Figures().ToJson();
        playtest.Finish();
        if (options.Stats) fmt::print("{}\n", figures);
        if (killer) fmt::print("The saves of several files took {} steps\n", killer->Steps());
        return 0;
    } catch (const script::ScriptError& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
