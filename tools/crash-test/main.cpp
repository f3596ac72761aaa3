// Kills the game at random moments of play, as a flat battery or a task killer would, and checks each time that it
// starts again and has kept everything that it had written. The game is the real `playtest` process beside this
// program, playing at random on one data directory for all the rounds.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "engine/base/Error.h"
#include "engine/storage/Json.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace greenhold;
using namespace std::chrono;

namespace {

constexpr std::string_view PlayedTimeKey = "gametimeelapsed";
constexpr std::string_view PlayedTimeFile = "Default.es3";

struct Settings {
    int Rounds = 10;
    std::uint64_t Seed = 1;
    // The moments of the kills, in milliseconds after the start.
    int Earliest = 100;
    int Latest = 5000;
    fs::path Directory;
};

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The game's save files as they are on the disk. Throws `Error` for one that does not read as a save file.
std::map<std::string, Value> ReadSaves(const fs::path& directory) {
    std::map<std::string, Value> saves;
    if (!fs::is_directory(directory)) return saves;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const fs::path& file = entry.path();
        if (file.extension() != ".es3") continue;
        try {
            Value values = ParseJson(ReadFile(file));
            if (!values.IsMap()) throw Error("not a map of keys");
            saves.emplace(file.filename().string(), std::move(values));
        } catch (const std::exception& error) {
            throw Error("{} does not read: {}", file.filename().string(), error.what());
        }
    }
    return saves;
}

double PlayedTime(const std::map<std::string, Value>& saves) {
    const auto file = saves.find(std::string(PlayedTimeFile));
    const Value* seconds = file == saves.end() ? nullptr : file->second.Find(PlayedTimeKey);
    return seconds && seconds->IsNumber() ? seconds->AsNumber() : 0;
}

// The game, started as a process of its own with its log in a file.
class Game {
public:
    Game(const fs::path& playtest, const std::vector<std::string>& arguments, const fs::path& log) {
        std::vector<char*> argv{const_cast<char*>(playtest.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        const int failed = posix_spawn(&_pid, playtest.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed) throw Error("{} cannot be started: {}", playtest.string(), std::strerror(failed));
    }

    // Whether it was still running.
    bool Kill() {
        const bool running = waitpid(_pid, &_status, WNOHANG) == 0;
        if (running) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &_status, 0);
        }
        return running;
    }

    // Its exit code, or -1 when it did not exit by itself.
    int Wait() {
        waitpid(_pid, &_status, 0);
        return WIFEXITED(_status) ? WEXITSTATUS(_status) : -1;
    }

private:
    pid_t _pid = 0;
    int _status = 0;
};

void WriteScript(const fs::path& file, std::string_view lines) {
    std::ofstream(file) << lines;
}

// One kill and one start after it. Throws `Error` with what went wrong.
void PlayRound(const Settings& settings, const fs::path& playtest, int round, int killAfter) {
    const fs::path& work = settings.Directory;
    const fs::path data = work / "data";
    const std::string seed = std::to_string(settings.Seed + round);

    Game played(playtest, {(work / "play.play").string(), "--data-dir", data.string(), "--seed", seed},
                work / "played.log");
    std::this_thread::sleep_for(milliseconds(killAfter));
    if (!played.Kill()) throw Error("the game ended by itself before the kill; see played.log");

    const std::map<std::string, Value> written = ReadSaves(data / "saves");
    Game started(playtest, {(work / "start.play").string(), "--data-dir", data.string(), "--seed", seed},
                 work / "started.log");
    if (started.Wait() != 0) throw Error("the game did not start again; see started.log");
    const std::string log = ReadFile(work / "started.log");
    for (const std::string_view complaint : {"damaged", "good copy"})
        if (log.find(complaint) != std::string::npos) throw Error("the game found a damaged file; see started.log");

    const std::map<std::string, Value> kept = ReadSaves(data / "saves");
    for (const auto& [name, values] : written) {
        const auto file = kept.find(name);
        if (file == kept.end()) throw Error("{} is lost", name);
        for (const Value::Entry& entry : values.Entries())
            if (!file->second.Find(entry.Key)) throw Error("{} lost its key '{}'", name, entry.Key);
    }
    if (PlayedTime(kept) < PlayedTime(written))
        throw Error("the played time went back from {} s to {} s", PlayedTime(written), PlayedTime(kept));
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    CLI::App program("Kills the game at random moments and checks that it starts again with all that it had written.");
    program.add_option("--rounds", settings.Rounds, "How many kills")->option_text("N");
    program.add_option("--seed", settings.Seed, "Picks the moments and the play")->option_text("N");
    program.add_option("--earliest", settings.Earliest, "The earliest kill, in ms after the start")->option_text("MS");
    program.add_option("--latest", settings.Latest, "The latest kill, in ms after the start")->option_text("MS");
    program.add_option("--keep", settings.Directory, "Play in this directory and keep it")->option_text("DIR");
    CLI11_PARSE(program, argc, argv);

    const bool keep = !settings.Directory.empty();
    if (!keep) settings.Directory = fs::temp_directory_path() / fmt::format("crash-test-{}", getpid());
    fs::remove_all(settings.Directory);
    fs::create_directories(settings.Directory);
    // Random play until the kill, and after it only the start.
    WriteScript(settings.Directory / "play.play", "skip-intro\nuntil scene Main within 120\nmonkey 100000\n");
    WriteScript(settings.Directory / "start.play", "skip-intro\nuntil scene Main within 120\nwait 1\n");

    const fs::path playtest = fs::read_symlink("/proc/self/exe").parent_path() / "playtest";
    std::mt19937_64 moments(settings.Seed);
    std::uniform_int_distribution<int> moment(settings.Earliest, std::max(settings.Earliest, settings.Latest));
    int failed = 0;
    for (int round = 0; round < settings.Rounds; ++round) {
        const int killAfter = moment(moments);
        try {
            PlayRound(settings, playtest, round, killAfter);
        } catch (const std::exception& error) {
            fmt::print("round {}, killed after {} ms: {}\n", round + 1, killAfter, error.what());
            std::fflush(stdout);
            ++failed;
            // The next rounds go on from a new game, so that one fault is not counted again.
            const fs::path failure = settings.Directory / fmt::format("failed-{}", round + 1);
            fs::rename(settings.Directory / "data", failure);
            for (const char* log : {"played.log", "started.log"})
                if (fs::exists(settings.Directory / log)) fs::rename(settings.Directory / log, failure / log);
        }
    }
    if (failed > 0) fmt::print("The failed rounds and their logs are in {}\n", settings.Directory.string());
    fmt::print("{} passed, {} failed\n", settings.Rounds - failed, failed);
    if (!keep && failed == 0) fs::remove_all(settings.Directory);
    return failed == 0 ? 0 : 1;
}
