#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <sstream>

#include "engine/assets/Content.h"
#include "engine/storage/Json.h"
#include "engine/storage/SaveStore.h"
#include "game/campaign/progression/BattleLevelsProgression.h"
#include "game/core/saves/ISaveLoad.h"
#include "game/core/saves/SavingNotice.h"
#include "game/economy/supplies/Storages.h"
#include "game/settlement/construction/Buildings.h"
#include "game/settlement/golem/GolemConstructor.h"
#include "game/settlement/production/ManufactoryBuilding.h"
#include "game/settlement/upgrades/SurvivorsUpgrades.h"
#include "platform/DataDirectory.h"
#include "support/GameTest.h"

namespace greenhold {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every number in the tree, however deep, made into the given one.
Value WithNumbers(Value value, double number) {
    if (value.IsNumber()) return number;
    if (value.IsList())
        for (Value& item : value.Items()) item = WithNumbers(std::move(item), number);
    if (value.IsMap())
        for (Value::Entry& entry : value.Entries()) entry.Item = WithNumbers(std::move(entry.Item), number);
    return value;
}

// Each value at the top of the file made into one of another kind.
Value WithWrongTypes(Value value) {
    for (Value::Entry& entry : value.Entries())
        entry.Item = entry.Item.IsNumber() ? Value("seven")
                     : entry.Item.IsText() ? Value(7)
                     // A flag becomes a list, as a value of another kind must.
                     : entry.Item.IsList() || entry.Item.IsMap() ? Value(true)
                                                                 : Value::List();
    return value;
}

constexpr std::string_view Restored = "restored from its last good copy";

struct Damage {
    std::string Name;
    std::function<std::string(const std::string&)> Spoil;
    // What the log says of the file afterwards.
    std::string Said;
    // Puts something else than a file in its place, if not null.
    std::function<void(const fs::path&)> Replace = nullptr;
};

// A case is named by its damage.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.Name;
}

std::string ManyKeys(std::size_t count) {
    std::string json = "{";
    for (std::size_t i = 0; i < count; ++i) json += fmt::format("\"k{}\": {},", i, i);
    json.back() = '}';
    return json;
}

const std::vector<Damage> Damages{
    {"truncated", [](const std::string& json) { return json.substr(0, json.size() / 2); }, std::string(Restored)},
    {"empty", [](const std::string&) { return std::string(); }, std::string(Restored)},
    {"garbage", [](const std::string&) { return std::string("\x7f\x45\x4c\x46\x02\xff{{[", 10); },
     std::string(Restored)},
    {"wrong types", [](const std::string& json) { return ToJson(WithWrongTypes(ParseJson(json))); }, "is ignored"},
    {"absurd numbers", [](const std::string& json) { return ToJson(WithNumbers(ParseJson(json), 1e300)); }, ""},
    {"negative numbers", [](const std::string& json) { return ToJson(WithNumbers(ParseJson(json), -1e12)); }, ""},
    // A count or an index just below zero, which reads as a number of its type.
    {"minus one", [](const std::string& json) { return ToJson(WithNumbers(ParseJson(json), -1)); }, ""},
    // What a hostile hand or a broken tool may leave: the start must neither hang nor run out of memory.
    {"too large", [](const std::string&) { return fmt::format("{{\"a\": \"{}\"}}", std::string(9 << 20, 'a')); },
     std::string(Restored)},
    {"too many keys", [](const std::string&) { return ManyKeys(SaveStore::MaxValuesPerFile + 1); },
     std::string(Restored)},
    {"a pipe", nullptr, std::string(Restored), [](const fs::path& file) { mkfifo(file.c_str(), 0644); }},
    {"a link to an endless device", nullptr, std::string(Restored),
     [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }},
    {"a link to nothing", nullptr, std::string(Restored),
     [](const fs::path& file) { fs::create_symlink(file.string() + ".gone", file); }},
    {"damaged where a directory holds its set-aside name", nullptr, std::string(Restored),
     [](const fs::path& file) {
         fs::create_directory(file.string() + ".damaged");
         WriteFile(file, "{\"half");
     }},
};

class DamagedSavesTest : public GameTest {
protected:
    DamagedSavesTest() { Settings.DataDirectory = _data.Path(); }

    // Known before the game is launched, so that the files can be damaged first.
    const fs::path& Data() const { return _data.Path(); }

    // The keys of each file that the game keeps, by its path in the data directory, as they are on the disk.
    static std::map<std::string, std::vector<std::string>> KeysIn(const fs::path& data) {
        std::map<std::string, std::vector<std::string>> keys;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
            const std::string name = fs::relative(entry.path(), data).string();
            if (entry.path().extension() != SaveStore::Extension && name != "preferences.json") continue;
            const Value values = ParseJson(ReadFile(entry.path()));
            for (const Value::Entry& key : values.Entries()) keys[name].push_back(key.Key);
        }
        return keys;
    }
    std::map<std::string, std::vector<std::string>> Keys() { return KeysIn(Data()); }

    void Restore(const fs::path& from) {
        fs::remove_all(Data());
        fs::copy(from, Data(), fs::copy_options::recursive);
    }

private:
    TemporaryDirectory _data;
};

// A game that has written all its kinds of file, the keys that it left and those that a start on it keeps (which
// pays what a file still owed, and removes it): played once in a run of the tests, and shared by the cases of each way
// of damage.
struct PlayedGame {
    TemporaryDirectory Files;
    std::map<std::string, std::vector<std::string>> Written;
    std::map<std::string, std::vector<std::string>> Keys;
};

class EachFileDamaged : public DamagedSavesTest, public testing::WithParamInterface<Damage> {
protected:
    static void TearDownTestSuite() { _played.reset(); }

    const PlayedGame& Played() {
        if (!_played) {
            auto played = std::make_unique<PlayedGame>();
            PlayThreeBattlesABuildingAndTheShop();
            // Left in the background and killed, as a phone may do: a close in order would pay the chest first.
            Play("background");
            Game().Kill();
            fs::copy(Data(), played->Files.Path(), fs::copy_options::recursive);
            played->Written = KeysIn(played->Files.Path());
            // What a start on undamaged files keeps.
            Game().Launch();
            Play("until scene Main within 60\n wait 3");
            Game().Kill();
            played->Keys = Keys();
            _played = std::move(played);
        }
        return *_played;
    }

private:
    // Three battles won, the last with a chest, a building raised, the golem bought, and a chest left half opened.
    void PlayThreeBattlesABuildingAndTheShop() {
        Play(R"(until scene Main
                cheat cheap-construction
                wait 2
                tap MainPanel/BattleMapButton
                wait 1
                tap Shelter
                until visible SettingOut/Road/Picture/Hint within 10
                wait 0.5
                tap 0.5 0.5
                until scene New_Battle within 30
                tap Cards/Scroller/Content/Zezeziv
                wait 0.5
                tap SquadBuildingPanel/StartButton)");
        // The squad is kept from the first battle. A lone hero who does not steer loses the second, so the cheat wins
        // them.
        const std::string_view win = R"(wait 3
                cheat battle-victory
                until visible VictoryPanel/Body/Multiplier/Buttons/FreeButton within 180
                tap VictoryPanel/Body/Multiplier/Buttons/FreeButton
                until scene Main within 30
                wait 2)";
        const auto goBack = [this] {
            SetOutFromRoad();
            Play("wait 1");
        };
        Play(win);
        // The first victory brings the chest shop, presented by a popup, and the chest lesson.
        DismissNewFeatures();
        FollowChestWalkthrough();
        goBack();
        // The second battle opens with a chat.
        Play(
            "until visible Skip within 8\n wait 0.5\n tap Skip\n until visible SquadBuildingPanel/StartButton within "
            "5\n"
            " tap SquadBuildingPanel/StartButton");
        // Back from the second battle won, the heroes shop's walkthrough comes first.
        Play(win);
        FollowHeroesWalkthrough();
        goBack();
        Play("tap SquadBuildingPanel/StartButton");
        Play(R"(wait 3
                cheat battle-victory
                until visible VictoryPanel/Body/Chest/TakeButton within 180
                tap VictoryPanel/Body/Chest/TakeButton
                wait 3
                tap ChestOpening/Interface/Drops/SkipButton
                wait 3
                tap ChestOpening/Interface/Summary/Cards/additional-card/Buttons/FreeButton
                wait 2
                tap ChestOpening/Interface/Summary/ConfirmButton
                until scene Main within 60
                wait 2
                tap CraftButton
                wait 1.5
                tap BuildButton
                until save Estates CAMPFIRE_1 == true within 60
                wait 2)");
        // The golem bought whole for gems, and an Epic chest whose opening is under way as the game is left, so that
        // its rewards are still owed, in a file of their own.
        Play(R"(cheat add-gems
                tap MainPanel/TreasuresShopButton
                until visible ShopWindow within 3
                wait 1
                drag 0.5 0.3 0.5 0.9 0.6
                wait 1
                drag 0.5 0.3 0.5 0.9 0.6
                wait 1.5
                tap Content/Golem/BuyButton
                until hidden ShopWindow within 5
                until save Pets golem_idx == 4 within 30
                wait 2
                until visible MainPanel/TreasuresShopButton within 20
                wait 0.5
                tap MainPanel/TreasuresShopButton
                until visible ShopWindow within 3
                wait 1
                drag 0.5 0.7 0.5 0.1 0.6
                wait 1
                drag 0.5 0.7 0.5 0.1 0.6
                wait 1.5
                tap Content/EpicChest
                wait 1
                tap ShopChestPopup/BuyButton
                until save Rewards BattleChestReward/chestRarity == Epic within 5)");
    }

    static std::unique_ptr<PlayedGame> _played;
};

std::unique_ptr<PlayedGame> EachFileDamaged::_played;

// Any one file that the game keeps, damaged in this way, leaves a game that starts, says what it did and plays on,
// with every other file as it was. Each way is a case of its own, so that the shards of a run share them.
TEST_P(EachFileDamaged, LeavesAGameThatStartsAndSaysWhatItDid) {
    Game().Allow("[Saves]");
    const Damage& damage = GetParam();
    const PlayedGame& played = Played();
    // The case that played the game has stopped it; a later one stops the new game that its first call began.
    Game().Kill();
    // Every file that the game may keep is damaged in its turn.
    std::vector<std::string> files{"preferences.json", "saves/" + std::string(SaveStore::DefaultFileName)};
    for (const SaveGroup group : EnumValues<SaveGroup>) files.push_back("saves/" + FileNameOf(group));
    for (const std::string& file : files)
        ASSERT_TRUE(played.Written.contains(file))
            << file << " is never written; the game wrote "
            << fmt::format("{}", fmt::join(std::views::keys(played.Written), " "));

    for (const auto& [file, fileKeys] : played.Written) {
        SCOPED_TRACE(fmt::format("{} {}", file, damage.Name));
        Restore(played.Files.Path());
        if (damage.Replace) {
            fs::remove(Data() / file);
            damage.Replace(Data() / file);
        } else {
            WriteFile(Data() / file, damage.Spoil(ReadFile(played.Files.Path() / file)));
        }
        const size_t logged = Game().LogLines().size();
        Game().Launch();
        Play("until scene Main within 60\n wait 3");
        // The player is told too, of a part of the saved game that did not read, or that held what did not and was
        // set aside, in the player's words for what the file keeps.
        const std::string part = SavedPartName(file);
        EXPECT_NE(part, fs::path(file).stem().string()) << "the texts have no name for " << file;
        if (damage.Said == Restored)
            Play(
                fmt::format("expect text SavingNotice/Banner/Label \"A saved part of the game ({}) was damaged and is "
                            "restored from its last good copy.\"",
                            part));
        else if (fs::exists(Data() / (file + ".damaged")))
            Play(
                fmt::format("expect text SavingNotice/Banner/Label \"Part of the saved game ({}) could not be read "
                            "whole: what was lost starts anew.\"",
                            part));
        Game().Kill();

        const std::string name = fs::path(file).filename().string();
        const auto log = std::span(Game().LogLines()).subspan(logged);
        const auto says = std::ranges::any_of(log, [&](std::string_view line) {
            return line.find(name) != line.npos && line.find(damage.Said) != line.npos;
        });
        EXPECT_TRUE(damage.Said.empty() || says) << fmt::format("{}", fmt::join(log, "\n"));
        // A file that is restored from its copy loses nothing either.
        const auto kept = Keys();
        for (const auto& [other, otherKeys] : played.Keys)
            if (other != file || damage.Said == Restored)
                for (const std::string& key : otherKeys)
                    EXPECT_TRUE(kept.contains(other) && std::ranges::count(kept.at(other), key) > 0)
                        << other << " lost " << key;
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(DamagedSavesTest, EachFileDamaged, testing::ValuesIn(Damages),
                         [](const testing::TestParamInfo<Damage>& info) {
                             // "a link to nothing" is named ALinkToNothing.
                             std::string name;
                             bool wordStarts = true;
                             for (const char c : info.param.Name) {
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += wordStarts ? static_cast<char>(std::toupper(c)) : c;
                                 wordStarts = c == ' ';
                             }
                             return name;
                         });

struct SavedUpgradeLevel {
    int Type = 0;
    int Level = 0;

    DESCRIBE(SavedUpgradeLevel, (), Type, Level);
};

// A number that counts or indexes content, out of its range as a damaged file or a hand may leave it, is left out with
// what it stands for: the game starts, says so, sets the file aside and plays on.
TEST_F(DamagedSavesTest, ANumberOutOfItsRangeIsLeftOutAndItsFileSetAside) {
    struct Case {
        SaveGroup Group;
        std::string Key;
        int Value;
    };
    const std::vector<Case> cases{
        {SaveGroup::Default, "lastRewardedLevel", -1},
        {SaveGroup::Default, "CompletedRaidsCount", -2},
        {SaveGroup::Default, "albert_activates", -1},
        {SaveGroup::Default, "wof_spin_count", -1},
        {SaveGroup::Storages, "Caps", -500},
        {SaveGroup::Workers, "workerscount", -3},
        {SaveGroup::Tasks, "currentBlock", -1},
        {SaveGroup::Tasks, "piggyBank_progression_state", -1},
        {SaveGroup::Tasks, "piggybank_completed_task_count", -4},
    };
    Game().Allow("[Saves]");
    Enter("Main");
    auto& saves = Get<ISaveLoad>();
    for (const Case& each : cases) saves.Save(each.Key, each.Value, each.Group);
    saves.Save("extraSupplies_MiniGamesReward",
               OrderedMap<SupplyType, int>{{SupplyType::Wood, -7}, {SupplyType::Rocks, 4}}, SaveGroup::Spots);
    // The same upgrade twice, and one past its table.
    saves.Save("heroupgrades", std::vector<SavedUpgradeLevel>{{0, 3}, {0, 7}, {1, 400}, {2, 2}}, SaveGroup::Default);
    Play("wait 0.1\n kill\n until scene Main within 60\n wait 2");

    for (const Case& each : cases) {
        const std::string file = FileNameOf(each.Group);
        const auto said = std::ranges::any_of(Game().LogLines(), [&](std::string_view line) {
            return line.find(fmt::format("{}: the value of '{}' is ignored: {} is", file, each.Key, each.Value)) !=
                   line.npos;
        });
        EXPECT_TRUE(said) << each.Key;
    }
    EXPECT_EQ(Get<Storages>()[SupplyType::Caps].Count(), 0);
    const auto& table = Content::Load<settlement::HeroUpgradesTable>("balance/upgrades");
    const auto levelOf = [&](int type) {
        const auto upgrade = std::ranges::find(
            table.Upgrades, type, [](const settlement::HeroUpgrade& each) { return static_cast<int>(each.Type); });
        return Get<settlement::SurvivorsUpgrades>().GetLevel(*upgrade);
    };
    EXPECT_EQ(levelOf(0), 3) << "the first of the two is taken";
    EXPECT_EQ(levelOf(1), 0);
    EXPECT_EQ(levelOf(2), 2);
    for (const std::string_view said : {"'heroupgrades', a second level of upgrade 0 is left out",
                                        "'extraSupplies_MiniGamesReward', a box of -7 Wood is left out"})
        EXPECT_TRUE(std::ranges::any_of(Game().LogLines(), [said](std::string_view line) {
            return line.find(said) != line.npos;
        })) << said;
    // Set aside as they were, before anything was written in their place.
    Play("restart\n until scene Main within 60");
    for (const SaveGroup group :
         {SaveGroup::Default, SaveGroup::Storages, SaveGroup::Workers, SaveGroup::Tasks, SaveGroup::Spots})
        EXPECT_TRUE(fs::exists(Data() / "saves" / (FileNameOf(group) + ".damaged"))) << FileNameOf(group);
}

// The numbers inside a feature's record that index a table: one past it is left out with what it stood for, the rest of
// the record is read, the game plays on and the file is set aside. The golem's index is read as its last part, as a
// part is only ever added and paid for, but it is told and set aside all the same.
TEST_F(DamagedSavesTest, AnIndexPastItsTableIsLeftOutAndItsFileSetAside) {
    struct Case {
        std::optional<SaveGroup> Group;
        std::string Key;
        Value Saved;
        std::string Said;
    };
    const std::vector<Case> cases{
        {std::nullopt, "BattleLevelProgressionData",
         ToValue(BattleLevelProgressionData{.CurrentLevelIndex = -3, .LoseCount = 2}), "the level index -3"},
        {std::nullopt, "IntroBattleLevelsProgressionData",
         ToValue(IntroBattleLevelsProgressionData{.IsComicsCompleted = true, .DialoguesFinished = -1}),
         "the count of finished dialogues -1"},
        {SaveGroup::Estates, "sawmill_benches", ToValue(settlement::ManufactoryBuilding::PerBench{9, 1}),
         "level 9 of bench 0"},
        {SaveGroup::Estates, "sawmill_invested", ToValue(settlement::ManufactoryBuilding::PerBench{0, -5}),
         "-5 paid towards bench 1"},
        {SaveGroup::Pets, "golem_idx", Value(99), "a part's index of 99 (read as 9)"},
    };
    Game().Allow("[Saves]");
    Enter("Main");
    auto& saves = Get<ISaveLoad>();
    for (const Case& each : cases) {
        if (each.Group)
            saves.Save(each.Key, each.Saved, *each.Group);
        else
            saves.Save(each.Key, each.Saved);
    }
    Play("wait 0.1\n kill\n until scene Main within 60\n wait 2");

    for (const Case& each : cases) {
        const std::string said = fmt::format("in the value of '{}', {} is left out", each.Key, each.Said);
        EXPECT_TRUE(std::ranges::any_of(Game().LogLines(), [&](std::string_view line) {
            return line.find(said) != line.npos;
        })) << said;
    }
    const auto& campaign = Get<BattleLevelsProgression>();
    EXPECT_EQ(campaign.CurrentLevelIndex(), 0);
    EXPECT_EQ(campaign.LoseCount(), 2) << "the rest of the record is kept";
    const auto& mill = *Get<settlement::Buildings>()
                            .GetBuildingPlace(EstateGroup::SAWMILL)
                            ->Owner()
                            .GetInChildren<settlement::ManufactoryBuilding>();
    EXPECT_EQ(mill.BenchLevels()[0], 0);
    EXPECT_EQ(mill.BenchLevels()[1], 1);
    EXPECT_EQ(mill.InvestedToNextBench()[1], 0);
    EXPECT_EQ(Get<settlement::GolemConstructor>().AssembledIndex(), settlement::GolemConstructor::LastPartIndex);
    // Set aside as they were, as soon as anything is written in their place.
    Get<ISaveLoad>().Save("probe", 1);
    Get<ISaveLoad>().Save("probe", 1, SaveGroup::Pets);
    Play("restart\n until scene Main within 60");
    for (const std::string_view file : {"SaveFile.es3", "Estates.es3", "Pets.es3"})
        EXPECT_TRUE(fs::exists(Data() / "saves" / fmt::format("{}.damaged", file))) << file;
}

} // namespace
} // namespace greenhold
