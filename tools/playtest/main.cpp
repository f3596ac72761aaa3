#include "app/playtest/Playtest.h"

using namespace greenhold;

int main(int argc, char** argv) {
    PlaytestOptions options;
    if (const auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    try {
        const script::Script script = script::ReadScript(options.Script);
        script::Playtest playtest(options);
        playtest.Play(script);
        const std::string figures = playtest.Game().Figures().ToJson();
        playtest.Finish();
        if (options.Stats) fmt::print("{}\n", figures);
        return 0;
    } catch (const script::ScriptError& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
