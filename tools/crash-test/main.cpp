// Kills the game at random moments of play, as a flat battery or a task killer would, and checks each time that it
// starts again and has kept everything that it had written. The game is the real `playtest` process beside this
// program, playing at random on one data directory for all the rounds.
//
// With --mid-save it kills the game between the steps of its saves instead, as it plays the journeys of the features
// that pay for things and reward them, and checks each time that the files hold one save whole: all as they were
// before that save, or all as it made them, so that no price is kept without what it bought.
//
// With --in-journeys it plays the journeys of every feature that saves (all but the monkey's) and kills each at a
// random instant of its play instead, starts the game again on what was left, lets it end with a save, and starts it
// once more. Each time the files must load without one set aside, what only grows must not be below what the kill
// found, a start must pay nothing that the files do not owe, and it must add no copy of a raid under way.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/assets/Content.h"
#include "engine/base/Error.h"
#include "engine/base/Global.h"
#include "engine/storage/Json.h"
#include "engine/storage/SaveStore.h"
#include "game/offers/OfferData.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace greenhold;
using namespace std::chrono;

namespace {

constexpr std::string_view PlayedTimeKey = "elapsedseconds";
constexpr std::string_view PlayedTimeFile = "Default.es3";

struct Settings {
    int Rounds = 10;
    std::uint64_t Seed = 1;
    // The moments of the kills, in milliseconds after the start.
    int Earliest = 100;
    int Latest = 5000;
    fs::path Directory;
    bool MidSave = false;
    // With MidSave: the journeys played, and the folder that holds them.
    std::vector<std::string> Journeys{"wheel-of-fortune", "shop",          "golem",       "chests",
                                      "battle-victory",   "raid-defended", "cryo-capsule"};
    fs::path JourneysFolder = "tests/journeys";
    bool InJourneys = false;
};

// Every journey of the folder plays a feature that saves, but the monkey's random play, which the plain kills play.
std::vector<std::string> SavingJourneys(const fs::path& folder) {
    std::vector<std::string> journeys;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".play" && entry.path().stem() != "monkey")
            journeys.push_back(entry.path().stem().string());
    std::ranges::sort(journeys);
    return journeys;
}

// Every other round is played signed in, where a start may take the cloud copy over the local files; every tenth
// signs in as someone new, whose empty slot replaces the local game after keeping it aside.
enum class Account { None, Regular, Newcomer };

Account AccountOf(int round) {
    if (round % 10 == 9) return Account::Newcomer;
    return round % 2 == 1 ? Account::Regular : Account::None;
}

// The newest copy that a sync kept of the local game, or none.
std::optional<fs::path> NewestKeptGame(const fs::path& data) {
    std::optional<fs::path> newest;
    if (!fs::is_directory(data / "kept")) return newest;
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "kept"))
        if (!newest || entry.path() > *newest) newest = entry.path();
    return newest;
}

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

// The game's save files as its next start finds them: a save that a kill stopped half way, after its journal was in
// place, is finished first, on a copy, so that the files checked are those that the start goes on from.
std::map<std::string, Value> ReadSavesAsFound(const fs::path& directory) {
    if (!fs::exists(directory / SaveStore::JournalName)) return ReadSaves(directory);
    const fs::path copy = fs::path(directory) += ".finished";
    fs::remove_all(copy);
    fs::copy(directory, copy, fs::copy_options::recursive);
    {
        const Globals run;
        Global<SaveStore>().Open(copy);
    }
    std::map<std::string, Value> saves = ReadSaves(copy);
    fs::remove_all(copy);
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

// Whether a file's keys that are in both copies changed: the start played on from what the kill left, and a key that
// went with it went as its state moved on (the supplies of a site whose last delivery was on its way become its work).
// A start that kept nothing but took an older copy is caught by the played time instead.
bool MovedOn(const Value& written, const Value& kept) {
    return std::ranges::any_of(written.Entries(), [&](const Value::Entry& entry) {
        const Value* now = kept.Find(entry.Key);
        return now && !(*now == entry.Item);
    });
}

// One kill and one start after it. Throws `Error` with what went wrong.
void PlayRound(const Settings& settings, const fs::path& playtest, int round, int killAfter) {
    const fs::path& work = settings.Directory;
    const fs::path data = work / "data";
    const std::string seed = std::to_string(settings.Seed + round);
    std::vector<std::string> signIn;
    const Account account = AccountOf(round);
    if (account == Account::Regular) signIn = {"--account", "crash"};
    if (account == Account::Newcomer) signIn = {"--account", fmt::format("newcomer-{}", round)};

    std::vector<std::string> playing{(work / "play.play").string(), "--data-dir", data.string(), "--seed", seed};
    // The newcomer comes only to the start after the kill.
    if (account == Account::Regular) playing.insert(playing.end(), signIn.begin(), signIn.end());
    Game played(playtest, playing, work / "played.log");
    std::this_thread::sleep_for(milliseconds(killAfter));
    if (!played.Kill()) throw Error("the game ended by itself before the kill; see played.log");

    const std::map<std::string, Value> written = ReadSavesAsFound(data / "saves");
    std::vector<std::string> starting{(work / "start.play").string(), "--data-dir", data.string(), "--seed", seed};
    starting.insert(starting.end(), signIn.begin(), signIn.end());
    Game started(playtest, starting, work / "started.log");
    if (started.Wait() != 0) throw Error("the game did not start again; see started.log");
    const std::string log = ReadFile(work / "started.log");
    for (const std::string_view complaint : {"damaged", "good copy"})
        if (log.find(complaint) != std::string::npos) throw Error("the game found a damaged file; see started.log");

    // A newcomer's empty slot starts a new game, but the one before must be kept aside whole.
    std::map<std::string, Value> kept = ReadSaves(data / "saves");
    if (account == Account::Newcomer) {
        const std::optional<fs::path> copy = NewestKeptGame(data);
        if (!written.empty() && !copy) throw Error("the account change kept no copy of the game");
        if (copy) kept = ReadSaves(*copy);
        // The next rounds go on with the game that was played.
        if (copy) {
            fs::remove_all(data / "saves");
            fs::copy(*copy, data / "saves");
        }
        // And as someone who never signed in, so that the next regular round signs in as on a first start.
        fs::remove(data / "preferences.json");
        fs::remove(data / "preferences.json.bak");
    }
    for (const auto& [name, values] : written) {
        const auto file = kept.find(name);
        if (file == kept.end()) throw Error("{} is lost", name);
        for (const Value::Entry& entry : values.Entries())
            if (!file->second.Find(entry.Key) && !MovedOn(values, file->second))
                throw Error("{} lost its key '{}'", name, entry.Key);
    }
    if (PlayedTime(kept) < PlayedTime(written))
        throw Error("the played time went back from {} s to {} s", PlayedTime(written), PlayedTime(kept));
}

// What the game left before it killed itself in the middle of a save: the files of that save as they were before it,
// and as it makes them (null for a file that is not there).
struct Moment {
    int Step = 0;
    Value Before;
    Value After;
};

// The files named by the moment, as the next start reads them: the store, opened on them, first finishes or forgets
// the save that was stopped. Throws `Error` unless they are all of one save.
void CheckOneSave(const Moment& moment, const fs::path& saves) {
    const Globals run;
    Global<SaveStore>().Open(saves);
    bool isBefore = true;
    bool isAfter = true;
    std::vector<std::string> old;
    std::vector<std::string> made;
    for (const Value::Entry& entry : moment.Before.Entries()) {
        const fs::path file = saves / entry.Key;
        const std::optional<std::string> now = fs::exists(file) ? std::optional(ReadFile(file)) : std::nullopt;
        const auto holds = [&](const Value* wanted) {
            return wanted && (wanted->IsNull() ? !now : now && *now == wanted->AsText());
        };
        const bool wasBefore = holds(&entry.Item);
        const bool wasAfter = holds(moment.After.Find(entry.Key));
        isBefore &= wasBefore;
        isAfter &= wasAfter;
        if (wasBefore && !wasAfter) old.push_back(entry.Key);
        if (wasAfter && !wasBefore) made.push_back(entry.Key);
    }
    if (!isBefore && !isAfter)
        throw Error("killed at step {} of a save, the files are of two saves: {} as before it, {} as it made them",
                    moment.Step, fmt::join(old, ", "), fmt::join(made, ", "));
}

struct Journey {
    std::string Name;
    fs::path Script;
};

// The playtest's arguments for playing a journey on the data directory, with its saves watched.
std::vector<std::string> JourneyArguments(const Settings& settings, const Journey& journey, const fs::path& moment) {
    const fs::path& work = settings.Directory;
    return {journey.Script.string(),
            "--data-dir",
            (work / "data").string(),
            "--seed",
            std::to_string(settings.Seed),
            "--shots",
            (work / "shots").string(),
            "--moment-file",
            moment.string()};
}

// The steps of the saves of several files that the journey makes when it is not killed.
int CountSaveSteps(const Settings& settings, const fs::path& playtest, const Journey& journey) {
    const fs::path& work = settings.Directory;
    fs::remove_all(work / "data");
    Game played(playtest, JourneyArguments(settings, journey, work / "moment.json"), work / "played.log");
    if (played.Wait() != 0) throw Error("the journey {} fails by itself; see played.log", journey.Name);
    const std::string log = ReadFile(work / "played.log");
    constexpr std::string_view Told = "The saves of several files took ";
    const std::size_t at = log.rfind(Told);
    if (at == std::string::npos) throw Error("the journey {} told no steps; see played.log", journey.Name);
    return std::stoi(log.substr(at + Told.size()));
}

// The journey killed before one step of its saves, checked, and started again. False when it ended before that step.
bool PlayMidSaveRound(const Settings& settings, const fs::path& playtest, const Journey& journey, int killAt) {
    const fs::path& work = settings.Directory;
    const fs::path data = work / "data";
    const fs::path momentFile = work / "moment.json";
    fs::remove_all(data);
    fs::remove(momentFile);
    std::vector<std::string> arguments = JourneyArguments(settings, journey, momentFile);
    arguments.insert(arguments.end(), {"--kill-at-save-step", std::to_string(killAt)});
    Game played(playtest, arguments, work / "played.log");
    const int exit = played.Wait();
    if (!fs::exists(momentFile)) {
        if (exit == 0) return false;
        throw Error("the game failed before the kill; see played.log");
    }
    const Value told = ParseJson(ReadFile(momentFile));
    CheckOneSave({static_cast<int>(told.Find("step")->AsInteger()), *told.Find("before"), *told.Find("after")},
                 data / "saves");

    Game started(playtest, {(work / "start.play").string(), "--data-dir", data.string()}, work / "started.log");
    if (started.Wait() != 0) throw Error("the game did not start again; see started.log");
    const std::string log = ReadFile(work / "started.log");
    for (const std::string_view complaint : {"damaged", "good copy"})
        if (log.find(complaint) != std::string::npos) throw Error("the game found a damaged file; see started.log");
    return true;
}

// Each journey is played once whole to count the steps of its saves, and then killed at as many of them as there are
// rounds, picked at random.
int RunMidSave(const Settings& settings, const fs::path& playtest) {
    WriteScript(settings.Directory / "start.play", "wait 2\n");
    std::mt19937_64 picks(settings.Seed);
    int failed = 0;
    int kills = 0;
    for (const std::string& name : settings.Journeys) {
        const Journey journey{name, settings.JourneysFolder / (name + ".play")};
        const auto fault = [&](std::string_view what) {
            fmt::print("{}: {}\n", name, what);
            std::fflush(stdout);
            ++failed;
            const fs::path failure = settings.Directory / fmt::format("failed-{}-{}", name, failed);
            if (fs::exists(settings.Directory / "data")) fs::rename(settings.Directory / "data", failure);
            fs::create_directories(failure);
            for (const char* kept : {"played.log", "started.log", "moment.json"})
                if (fs::exists(settings.Directory / kept)) fs::rename(settings.Directory / kept, failure / kept);
        };
        int steps = 0;
        try {
            steps = CountSaveSteps(settings, playtest, journey);
        } catch (const std::exception& error) {
            fault(error.what());
            continue;
        }
        std::uniform_int_distribution<int> step(0, std::max(0, steps - 1));
        int killed = 0;
        for (int round = 0; round < settings.Rounds && steps > 0; ++round) {
            const int killAt = step(picks);
            try {
                killed += PlayMidSaveRound(settings, playtest, journey, killAt);
            } catch (const std::exception& error) {
                fault(fmt::format("killed before step {} of {}: {}", killAt, steps, error.what()));
            }
        }
        kills += killed;
        fmt::print("{}: {} steps of saves of several files, killed at {}\n", name, steps, killed);
        std::fflush(stdout);
    }
    if (failed > 0) fmt::print("The failed rounds and their logs are in {}\n", settings.Directory.string());
    fmt::print("{} kills in the middle of a save, {} failed\n", kills, failed);
    return failed;
}

using Saves = std::map<std::string, Value>;

const Value* Find(const Saves& saves, std::string_view file, std::initializer_list<std::string_view> path) {
    const auto found = saves.find(std::string(file));
    if (found == saves.end()) return nullptr;
    const Value* value = &found->second;
    for (const std::string_view key : path)
        if (!value->IsMap() || !(value = value->Find(key))) return nullptr;
    return value;
}

std::optional<double> NumberAt(const Saves& saves, std::string_view file,
                               std::initializer_list<std::string_view> path) {
    const Value* value = Find(saves, file, path);
    return value && value->IsNumber() ? std::optional(value->AsNumber()) : std::nullopt;
}

double CountAt(const Saves& saves, std::string_view file, std::initializer_list<std::string_view> path) {
    return NumberAt(saves, file, path).value_or(0);
}

// What only grows. `InLocation` for what a completed location starts anew.
struct Growing {
    std::string_view What;
    std::function<double(const Saves&)> Count;
    bool InLocation = false;
};

const std::vector<Growing>& GrowingCounts() {
    static const std::vector<Growing> counts{
        {"completed locations", [](const Saves& s) { return CountAt(s, "SaveFile.es3", {"completed_levels"}); }},
        {"completed raids", [](const Saves& s) { return CountAt(s, "Default.es3", {"CompletedRaidsCount"}); }},
        {"rewarded levels", [](const Saves& s) { return CountAt(s, "Default.es3", {"lastRewardedLevel"}); }},
        {"spins of the wheel", [](const Saves& s) { return CountAt(s, "Default.es3", {"wof_spin_count"}); }},
        {"heroes owned",
         [](const Saves& s) {
             const Value* items = Find(s, "SaveFile.es3", {"HeroesStorageData", "items"});
             return items && items->IsMap() ? static_cast<double>(items->Entries().size()) : 0;
         }},
        {"the campaign's level",
         [](const Saves& s) { return CountAt(s, "SaveFile.es3", {"BattleLevelProgressionData", "currentLevelIndex"}); },
         true},
        {"buildings built",
         [](const Saves& s) {
             const Value* estates = Find(s, "Estates.es3", {});
             double built = 0;
             if (estates)
                 for (const Value::Entry& entry : estates->Entries())
                     built += entry.Item.GetKind() == Value::Kind::Bool && entry.Item.AsBool();
             return built;
         },
         true},
        {"the golem's parts", [](const Saves& s) { return CountAt(s, "Pets.es3", {"golem_idx"}) + 1; }, true},
    };
    return counts;
}

// Throws when something that only grows is lower in `later` than in `earlier`.
void CheckGrown(const Saves& earlier, const Saves& later, std::string_view when) {
    const bool sameLocation =
        CountAt(later, "SaveFile.es3", {"completed_levels"}) == CountAt(earlier, "SaveFile.es3", {"completed_levels"});
    for (const Growing& growing : GrowingCounts())
        if ((sameLocation || !growing.InLocation) && growing.Count(later) < growing.Count(earlier))
            throw Error("{}, {} went down from {} to {}", when, growing.What, growing.Count(earlier),
                        growing.Count(later));
}

// What prices are paid in and rewards pay: a start adds none of it but what the files owe.
constexpr std::string_view Currencies[] = {"Caps", "Gems", "DevoCrystal", "Tickets"};

double Stored(const Saves& saves, std::string_view supply) {
    return CountAt(saves, "Storages.es3", {supply});
}

// The box of the prizes, the store's among them, as `Boxes` names each of its supplies, followed by the supply.
constexpr std::string_view PrizesBox = "extraSupplies_MiniGamesReward ";

// The boxes of supplies waiting in the settlement, by their key and supply.
std::map<std::string, double> Boxes(const Saves& saves) {
    std::map<std::string, double> boxes;
    const Value* spots = Find(saves, "Spots.es3", {});
    if (!spots) return boxes;
    for (const Value::Entry& entry : spots->Entries())
        if (entry.Key.starts_with("extraSupplies_") && entry.Item.IsMap())
            for (const Value::Entry& supply : entry.Item.Entries())
                if (supply.Item.IsNumber()) boxes[entry.Key + " " + supply.Key] = supply.Item.AsNumber();
    return boxes;
}

// What the files owe in a currency, and a start pays: the wheel's last draw, and a chest's rewards not yet granted.
double Owed(const Saves& saves, std::string_view currency) {
    double owed = CountAt(saves, "Default.es3", {"wof_pending_supplies", currency});
    const std::string_view type = currency == "Caps" ? "Cap" : currency == "DevoCrystal" ? "Crystal" : "";
    const Value* chest = Find(saves, "Rewards.es3", {"BattleChestReward"});
    if (type.empty() || !chest || !chest->IsMap()) return owed;
    const auto add = [&](const Value* reward) {
        const Value* kind = reward && reward->IsMap() ? reward->Find("rewardType") : nullptr;
        const Value* value = reward && reward->IsMap() ? reward->Find("value") : nullptr;
        if (kind && kind->IsText() && kind->AsText() == type && value && value->IsNumber()) owed += value->AsNumber();
    };
    if (const Value* rewards = chest->Find("chestRewards"); rewards && rewards->IsList())
        for (const Value& reward : rewards->Items()) add(&reward);
    if (const Value* free = chest->Find("isAdditionalFree");
        free && free->GetKind() == Value::Kind::Bool && free->AsBool())
        add(chest->Find("additionalReward"));
    return owed;
}

// What a start gives for the store's sales, by supply: each product sold and not yet taken, and each purchase taken and
// not yet wholly given, whose supplies all come in its last frame. Those of the types that the store puts into the
// extra-supplies box are apart.
struct OwedByTheStore {
    std::map<std::string, double, std::less<>> Stored;
    std::map<std::string, double, std::less<>> Boxed;
};

OwedByTheStore StoreOwes(const Saves& saves) {
    std::vector<std::pair<std::string, bool>> sales;
    if (const Value* owed = Find(saves, "IAP.es3", {"iap_owed_products"}); owed && owed->IsList())
        for (const Value& product : owed->Items())
            if (product.IsText()) sales.emplace_back(product.AsText(), false);
    if (const Value* grants = Find(saves, "IAP.es3", {"iap_pending_grants"}); grants && grants->IsList())
        for (const Value& grant : grants->Items()) {
            const Value* product = grant.IsMap() ? grant.Find("productId") : nullptr;
            const Value* restore = grant.IsMap() ? grant.Find("isRestore") : nullptr;
            if (product && product->IsText())
                sales.emplace_back(product->AsText(),
                                   restore && restore->GetKind() == Value::Kind::Bool && restore->AsBool());
        }
    OwedByTheStore owes;
    if (sales.empty()) return owes;
    const Engine engine({.ContentFolder = Content::DefaultFolder()});
    const auto& offers = Content::Load<OffersSettings>("balance/offers/store/settings");
    const auto sameId = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    };
    for (const auto& [product, isRestore] : sales)
        for (const OfferData* offer : offers.Offers)
            if (offer->IAPProductData && sameId(offer->IAPProductId(), product))
                for (const OfferReward& reward : offer->Rewards)
                    if (reward.IsSupplyReward() && (!isRestore || reward.AppliesOnRestore)) {
                        const bool boxed = std::ranges::count(offers.ExtraSupplyTypesFilter, reward.SupplyType) > 0;
                        (boxed ? owes.Boxed : owes.Stored)[std::string(EnumName(reward.SupplyType))] += reward.Amount;
                    }
    return owes;
}

// Throws unless `later`, read after a start from `earlier`, pays nothing beyond what `earlier` owed.
void CheckPaidOnce(const Saves& earlier, const Saves& later, std::string_view when) {
    const OwedByTheStore store = StoreOwes(earlier);
    const auto of = [](const auto& owed, std::string_view supply) {
        const auto found = owed.find(supply);
        return found == owed.end() ? 0.0 : found->second;
    };
    // Battle rewards waiting to be given are paid by the start that finds them.
    const Value* battleRewards = Find(earlier, "SaveFile.es3", {"BattleRewards"});
    if (!battleRewards || !battleRewards->IsList() || battleRewards->Items().empty())
        for (const std::string_view currency : Currencies) {
            const double owed = Owed(earlier, currency) + of(store.Stored, currency);
            if (Stored(later, currency) > Stored(earlier, currency) + owed)
                throw Error("{}, {} went from {} to {}, and only {} was owed", when, currency,
                            Stored(earlier, currency), Stored(later, currency), owed);
        }
    // The levels' supplies are put in the boxes only for levels not yet rewarded, and the store's in the prizes' box
    // only for what it still owes.
    if (CountAt(later, "Default.es3", {"lastRewardedLevel"}) ==
        CountAt(earlier, "Default.es3", {"lastRewardedLevel"})) {
        const std::map<std::string, double> before = Boxes(earlier);
        for (const auto& [box, count] : Boxes(later)) {
            const auto was = before.find(box);
            const double had = was == before.end() ? 0 : was->second;
            const std::string_view prizes = PrizesBox;
            const double owed =
                box.starts_with(prizes) ? of(store.Boxed, std::string_view(box).substr(prizes.size())) : 0;
            if (count > had + owed)
                throw Error("{}, the box {} went from {} to {} with no level to reward and only {} owed by the store",
                            when, box, had, count, owed);
        }
    }
}

// The raids under way, counted by the time each was scheduled for (several may share one, as the cheats bring them).
std::map<double, int> RaidsUnderWay(const Saves& saves) {
    std::map<double, int> scheduled;
    const Value* raids = Find(saves, "Enemies.es3", {"activeRaids"});
    if (!raids || !raids->IsList()) return scheduled;
    for (const Value& raid : raids->Items())
        if (const Value* time = raid.IsMap() ? raid.Find("scheduledTime") : nullptr; time && time->IsNumber())
            if (time->AsNumber() >= 0) ++scheduled[time->AsNumber()];
    return scheduled;
}

// Throws when a start made a raid under way twice: it may start one that was due, never add a copy of one.
void CheckOneRaidEach(const Saves& earlier, const Saves& later, std::string_view when) {
    const std::map<double, int> before = RaidsUnderWay(earlier);
    for (const auto& [time, count] : RaidsUnderWay(later)) {
        const auto was = before.find(time);
        const int had = was == before.end() ? 0 : was->second;
        if (count > std::max(1, had))
            throw Error("{}, the raid scheduled for {} s is under way {} times, {} before it", when, time, count, had);
    }
}

// A start on the data directory that plays a moment and ends with a save. Throws unless it starts cleanly.
Saves StartAgain(const Settings& settings, const fs::path& playtest, const fs::path& log) {
    const fs::path& work = settings.Directory;
    const fs::path data = work / "data";
    Game started(playtest, {(work / "start.play").string(), "--data-dir", data.string()}, log);
    if (started.Wait() != 0) throw Error("the game did not start again; see {}", log.filename().string());
    const std::string said = ReadFile(log);
    for (const std::string_view complaint : {"damaged", "good copy", "is left out", "is ignored"})
        if (said.find(complaint) != std::string::npos)
            throw Error("the game found a damaged file ('{}'); see {}", complaint, log.filename().string());
    if (fs::is_directory(data / "saves"))
        for (const fs::directory_entry& entry : fs::directory_iterator(data / "saves"))
            for (const std::string_view aside : {".damaged", ".bak.kept"})
                if (entry.path().filename().string().find(aside) != std::string::npos)
                    throw Error("{} was set aside", entry.path().filename().string());
    return ReadSaves(data / "saves");
}

// How long the journey plays when it is not killed, in milliseconds.
int PlayWhole(const Settings& settings, const fs::path& playtest, const Journey& journey) {
    const fs::path& work = settings.Directory;
    fs::remove_all(work / "data");
    const auto start = steady_clock::now();
    Game played(playtest,
                {journey.Script.string(), "--data-dir", (work / "data").string(), "--seed",
                 std::to_string(settings.Seed), "--shots", (work / "shots").string()},
                work / "played.log");
    if (played.Wait() != 0) throw Error("the journey fails by itself; see played.log");
    return static_cast<int>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

// The journey killed after `killAfter` ms, started again twice, and checked. False when it ended before the kill.
bool PlayKilledJourney(const Settings& settings, const fs::path& playtest, const Journey& journey, int killAfter) {
    const fs::path& work = settings.Directory;
    const fs::path data = work / "data";
    fs::remove_all(data);
    Game played(playtest,
                {journey.Script.string(), "--data-dir", data.string(), "--seed", std::to_string(settings.Seed),
                 "--shots", (work / "shots").string()},
                work / "played.log");
    std::this_thread::sleep_for(milliseconds(killAfter));
    if (!played.Kill()) return false;

    // Kept as the kill left them, for a failed round.
    fs::remove_all(work / "killed");
    if (fs::exists(data / "saves")) fs::copy(data / "saves", work / "killed");
    const Saves written = ReadSavesAsFound(data / "saves");
    const Saves started = StartAgain(settings, playtest, work / "started.log");
    const Saves again = StartAgain(settings, playtest, work / "started-again.log");
    for (const auto& [name, values] : written)
        if (!started.contains(name)) throw Error("{} is lost", name);
    if (PlayedTime(started) < PlayedTime(written))
        throw Error("the played time went back from {} s to {} s", PlayedTime(written), PlayedTime(started));
    CheckGrown(written, started, "at the start after the kill");
    CheckGrown(started, again, "at the start after that");
    CheckPaidOnce(written, started, "at the start after the kill");
    CheckPaidOnce(started, again, "at the start after that");
    CheckOneRaidEach(written, started, "at the start after the kill");
    CheckOneRaidEach(started, again, "at the start after that");
    return true;
}

// Each journey is played once whole to time it, and then killed as many times as there are rounds, each at an instant
// drawn from the seed, the journey and the round, so that a seed and a journey give the same instants again.
int RunInJourneys(const Settings& settings, const fs::path& playtest) {
    WriteScript(settings.Directory / "start.play", "wait 2\n");
    int failed = 0;
    int kills = 0;
    int rounds = 0;
    for (const std::string& name : settings.Journeys) {
        const Journey journey{name, settings.JourneysFolder / (name + ".play")};
        const auto fault = [&](std::string_view what) {
            fmt::print("{}: {}\n  again: crash-test --in-journeys --seed {} --journeys {} --rounds {}\n", name, what,
                       settings.Seed, name, settings.Rounds);
            std::fflush(stdout);
            ++failed;
            const fs::path failure = settings.Directory / fmt::format("failed-{}-{}", name, failed);
            if (fs::exists(settings.Directory / "data")) fs::rename(settings.Directory / "data", failure);
            fs::create_directories(failure);
            for (const char* kept : {"played.log", "started.log", "started-again.log", "killed"})
                if (fs::exists(settings.Directory / kept)) fs::rename(settings.Directory / kept, failure / kept);
        };
        int whole = 0;
        try {
            whole = PlayWhole(settings, playtest, journey);
        } catch (const std::exception& error) {
            fault(error.what());
            continue;
        }
        std::seed_seq seed{settings.Seed, static_cast<std::uint64_t>(std::hash<std::string>()(name))};
        std::mt19937_64 instants(seed);
        std::uniform_int_distribution<int> instant(settings.Earliest, std::max(settings.Earliest, whole));
        int killed = 0;
        for (int round = 0; round < settings.Rounds; ++round) {
            const int killAfter = instant(instants);
            ++rounds;
            try {
                killed += PlayKilledJourney(settings, playtest, journey, killAfter);
            } catch (const std::exception& error) {
                ++killed;
                fault(fmt::format("round {}, killed after {} ms of {}: {}", round + 1, killAfter, whole, error.what()));
            }
        }
        kills += killed;
        fmt::print("{}: plays {} ms, killed {} times of {}\n", name, whole, killed, settings.Rounds);
        std::fflush(stdout);
    }
    if (failed > 0) fmt::print("The failed rounds and their logs are in {}\n", settings.Directory.string());
    fmt::print("{} journeys, {} rounds, {} kills at random instants, {} failed\n", settings.Journeys.size(), rounds,
               kills, failed);
    return failed;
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
    program.add_flag("--mid-save", settings.MidSave,
                     "Kill between the steps of the saves, as the journeys are played; --rounds kills each");
    program.add_flag("--in-journeys", settings.InJourneys,
                     "Kill at random instants as the journeys of every feature that saves are played; --rounds kills "
                     "each");
    CLI::Option* journeys =
        program.add_option("--journeys", settings.Journeys, "With --mid-save or --in-journeys, the journeys to play")
            ->option_text("NAME ...");
    program.add_option("--journeys-folder", settings.JourneysFolder, "Where the journeys are")->option_text("DIR");
    CLI11_PARSE(program, argc, argv);

    const bool keep = !settings.Directory.empty();
    if (!keep) settings.Directory = fs::temp_directory_path() / fmt::format("crash-test-{}", getpid());
    fs::remove_all(settings.Directory);
    fs::create_directories(settings.Directory);
    const fs::path playtest = fs::read_symlink("/proc/self/exe").parent_path() / "playtest";
    if (settings.MidSave || settings.InJourneys) {
        if (settings.InJourneys && journeys->count() == 0) settings.Journeys = SavingJourneys(settings.JourneysFolder);
        const int failed = settings.MidSave ? RunMidSave(settings, playtest) : RunInJourneys(settings, playtest);
        if (!keep && failed == 0) fs::remove_all(settings.Directory);
        return failed == 0 ? 0 : 1;
    }
    // Random play until the kill, and after it only the start.
    WriteScript(settings.Directory / "play.play", "skip-intro\nuntil scene Main within 120\nmonkey 100000\n");
    WriteScript(settings.Directory / "start.play", "skip-intro\nuntil scene Main within 120\nwait 1\n");
    int signedIn = 0;
    for (int round = 0; round < settings.Rounds; ++round) signedIn += AccountOf(round) != Account::None;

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
    fmt::print("{} passed, {} failed; {} of the rounds signed in\n", settings.Rounds - failed, failed, signedIn);
    if (!keep && failed == 0) fs::remove_all(settings.Directory);
    return failed == 0 ? 0 : 1;
}
