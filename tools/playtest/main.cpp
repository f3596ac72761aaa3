#include <fstream>
#include <sstream>

#include "app/playtest/Playtest.h"

using namespace greenhold;

namespace {

// The words of the script's "# options: ..." lines, which the command line then overrides.
std::vector<std::string> OptionsOf(const std::filesystem::path& script) {
    std::vector<std::string> words;
    std::ifstream file(script);
    constexpr std::string_view Head = "# options: ";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(Head)) continue;
        std::istringstream stream(line.substr(Head.size()));
        for (std::string word; stream >> word;) words.push_back(word);
    }
    return words;
}

} // namespace

int main(int argc, char** argv) {
    PlaytestOptions options;
    if (const auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    if (std::vector<std::string> words = OptionsOf(options.Script); !words.empty()) {
        const std::string script = options.Script.string();
        std::vector<const char*> inScript{argv[0], script.c_str()};
        for (const std::string& word : words) inScript.push_back(word.c_str());
        options = {};
        if (const auto exitCode = ParseCommandLine(static_cast<int>(inScript.size()), inScript.data(), options))
            return *exitCode;
        if (const auto exitCode = ParseCommandLine(argc, argv, options)) return *exitCode;
    }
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
