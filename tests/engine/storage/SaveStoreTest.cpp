#include "engine/storage/SaveStore.h"

#include <sys/stat.h>

#include "engine/base/Time.h"
#include "engine/storage/Json.h"
#include "engine/storage/Preferences.h"
#include "platform/DataDirectory.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// Thrown where the process would have been killed.
struct Killed {};

// Works for a number of steps and then fails for good, as a full disk or a dying process does.
class FailingDisk : public FileSystem {
public:
    void Write(const Path& file, std::string_view bytes, Durability durability) override {
        const bool fails = StepsLeft == 0 || IsFull;
        FileSystem::Write(file, fails ? bytes.substr(0, bytes.size() / 2) : bytes, durability);
        if (IsFull) throw StorageError("No space left on device");
        Spend();
    }
    void Rename(const Path& from, const Path& to) override { Spend(), FileSystem::Rename(from, to); }
    void Remove(const Path& file) override { IsFull ? FileSystem::Remove(file) : (Spend(), FileSystem::Remove(file)); }
    void SyncDirectory(const Path&) override { Spend(); }

    int StepsLeft = IntMax;
    // Then only writing fails, as on a full disk.
    bool IsFull = false;
    // The process is killed when the steps run out, in the middle of a write.
    bool Dies = false;

private:
    void Spend() {
        if (StepsLeft == 0 && Dies) throw Killed();
        if (StepsLeft == 0) throw StorageError("No space left on device");
        --StepsLeft;
    }
};

enum class Ore { Iron, Gold };
DESCRIBE_ENUM(Ore, Iron, Gold);

struct Prize {
    virtual ~Prize() = default;
    DESCRIBE(Prize, ());
};
struct CoinPrize : Prize {
    int Coins = 0;
    DESCRIBE(CoinPrize, (Prize), Coins);
};
REGISTER(CoinPrize);

struct Ledger {
    std::int64_t Big = 0;
    float Share = 0;
    DateTime Date;
    Vec3 Place;
    std::set<int> Ids;
    std::map<Ore, int> Stock;
    std::string Name;

    bool operator==(const Ledger&) const = default;
    DESCRIBE(Ledger, (), Big, Share, Date, Place, Ids, Stock, Name);
};

class SaveStoreTest : public EngineTest {
protected:
    SaveStoreTest() { Restart(); }

    void Restart() { Store.Open(Folder.Path()); }
    int Stored(std::string_view file) { return Store.File(file).Load("n", -1); }
    void Put(const std::string& file, std::string_view bytes) { FileSystem().Replace(Folder.Path() / file, bytes); }
    std::optional<std::string> OnDisk(const std::string& file) { return Disk.Read(Folder.Path() / file); }

    TemporaryDirectory Folder;
    FailingDisk& Disk = Globals::Make<FileSystem, FailingDisk>();
    SaveStore& Store = Global<SaveStore>();
};

TEST_F(SaveStoreTest, ValuesReachTheDiskAtTheEndOfTheFrameAndComeBackAsTheyWere) {
    const Ledger ledger{
        (std::int64_t{1} << 62) + 1, 0.1f, Time::UtcNow(), {1.5f, -2, 3}, {3, 1}, {{Ore::Gold, 7}}, "007 \"ñ\"\n"};
    const auto coins = std::make_shared<CoinPrize>();
    coins->Coins = 5;
    Store.File("A.es3").Save("ledger", ledger);
    Store.File("A.es3").Save("prizes", std::vector<std::shared_ptr<Prize>>{coins});
    EXPECT_FALSE(OnDisk("A.es3"));

    Step();
    Restart();
    EXPECT_EQ(Store.File("A.es3").Load<Ledger>("ledger"), ledger);
    const auto prizes = Store.File("A.es3").Load<std::vector<std::shared_ptr<Prize>>>("prizes");
    EXPECT_EQ(dynamic_cast<CoinPrize&>(*prizes.at(0)).Coins, 5);
    EXPECT_THROW(Store.File("A.es3").Load<int>("absent"), Error);
}

// A save of several files: A and B change, C is deleted. Whether the disk fails or the process is killed at any step,
// the next start finds the files of one moment, before the save or after it.
TEST_F(SaveStoreTest, AFailureOrAKillAtAnyStepLeavesTheFilesOfOneSave) {
    for (const bool dies : {false, true}) {
        int steps = 0;
        for (bool saved = false; !saved; ++steps) {
            SCOPED_TRACE(testing::Message() << (dies ? "killed" : "failed") << " at step " << steps);
            Restart();
            for (const auto* name : {"A.es3", "B.es3", "C.es3"}) Store.File(name).Save("n", 1);
            ASSERT_TRUE(Store.Flush());
            Store.File("A.es3").Save("n", 2);
            Store.File("B.es3").Save("n", 2);
            Store.File("C.es3").Delete();
            Disk.StepsLeft = steps;
            Disk.Dies = dies;
            try {
                saved = Store.Flush();
                EXPECT_EQ(TakeErrors().size(), saved ? 0u : 1u);
            } catch (const Killed&) {
                TakeErrors();
            }

            Disk.StepsLeft = IntMax;
            Restart();
            const std::vector found{Stored("A.es3"), Stored("B.es3"), Stored("C.es3")};
            using testing::AnyOf;
            EXPECT_THAT(found, AnyOf(ElementsAre(1, 1, 1), ElementsAre(2, 2, -1)));
            const bool ranOutOfRoom = steps < 2;
            if (ranOutOfRoom) EXPECT_THAT(found, ElementsAre(1, 1, 1));
            if (saved) EXPECT_THAT(found, ElementsAre(2, 2, -1));
            EXPECT_TRUE(Store.Flush());
            EXPECT_FALSE(OnDisk(std::string(SaveStore::JournalName)));
        }
        EXPECT_GT(steps, 7);
    }
    EXPECT_THAT(Logged, testing::Not(testing::Contains(HasSubstr("damaged"))));
}

// A save that was decided but could not be put in place, on a disk that turned read-only, is what the next start reads;
// it is put in place once the disk allows it.
TEST_F(SaveStoreTest, ASaveThatCannotBeFinishedIsReadAsItWasDecided) {
    for (const auto* name : {"A.es3", "B.es3"}) Store.File(name).Save("n", 1);
    Store.Flush();
    for (const auto* name : {"A.es3", "B.es3"}) Store.File(name).Save("n", 2);
    // Killed after the journal is in place: the temporary files and the journal, then the rename of A.
    Disk.StepsLeft = 5;
    Disk.Dies = true;
    EXPECT_THROW(Store.Flush(), Killed);

    Disk.Dies = false;
    Disk.StepsLeft = 0;
    Restart();
    EXPECT_EQ(Stored("A.es3"), 2);
    EXPECT_EQ(Stored("B.es3"), 2);
    EXPECT_THAT(Store.FileNames(), ElementsAre("A.es3", "B.es3"));
    EXPECT_FALSE(Store.Flush());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("not yet all in place")));

    Disk.StepsLeft = IntMax;
    EXPECT_TRUE(Store.Flush());
    EXPECT_FALSE(OnDisk(std::string(SaveStore::JournalName)));
    EXPECT_THAT(OnDisk("B.es3").value(), HasSubstr("2"));
}

// The folders of earlier versions hold no journal; one that was only being written, or one spoilt by hand, changes
// nothing, and one that names a file outside the folder is not followed.
TEST_F(SaveStoreTest, AJournalThatIsIncompleteOrDamagedIsPassedOver) {
    const std::string journal(SaveStore::JournalName);
    const std::pair<std::string, std::string> journals[] = {
        {"", ""},
        {journal + ".tmp", R"({"files": [{"name": "A.es3", "hash": "0)"},
        {journal, R"({"files": [{"name": "A.es3"}]})"},
        {journal, R"({"files": [{"name": "../A.es3", "deleted": true}]})"},
    };
    for (const auto& [name, bytes] : journals) {
        SCOPED_TRACE(name + bytes);
        fs::remove_all(Folder.Path());
        Put("A.es3", R"({"n": 1})");
        Put("A.es3.tmp", R"({"n": 2})");
        Put("B.es3", R"({"n": 1})");
        if (!name.empty()) Put(name, bytes);
        Restart();
        EXPECT_EQ(Stored("A.es3"), 1);
        EXPECT_EQ(Stored("B.es3"), 1);
        if (name == journal) EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("does not read")));
        EXPECT_FALSE(OnDisk(journal));
    }
}

TEST_F(SaveStoreTest, AFailedWriteIsLoggedOnceAndTriedAgain) {
    Disk.StepsLeft = 0;
    Store.File("A.es3").Save("n", 1);
    Play(3);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No space")));

    Disk.StepsLeft = IntMax;
    Play(1.1f);
    Restart();
    EXPECT_EQ(Stored("A.es3"), 1);
}

TEST_F(SaveStoreTest, ADamagedFileIsSetAsideAndItsLastGoodCopyUsed) {
    Store.File("A.es3").Save("n", 4);
    Store.Flush();
    const std::vector<std::string> damage{"{\"n\": 4", "", "\xff\xfe garbage", "[1]", std::string(100000, '[')};
    for (std::size_t i = 0; i < damage.size(); ++i) {
        Put("A.es3", damage[i]);
        Restart();
        EXPECT_EQ(Stored("A.es3"), 4);
        Store.Flush();
        EXPECT_EQ(OnDisk(i == 0 ? "A.es3.damaged" : fmt::format("A.es3.damaged-{}", i + 1)), damage[i]);
        EXPECT_THAT(OnDisk("A.es3").value(), HasSubstr("4"));
    }
}

TEST_F(SaveStoreTest, AFailureWhileRecoveringLosesNeitherTheDamagedFileNorTheGoodCopy) {
    Store.File("A.es3").Save("n", 4);
    Store.Flush();
    Put("A.es3", "junk");
    for (int steps = 0; steps < 10; ++steps) {
        Restart();
        EXPECT_EQ(Stored("A.es3"), 4) << steps;
        Disk.StepsLeft = steps;
        Store.Flush();
        EXPECT_TRUE(OnDisk("A.es3") == "junk" || OnDisk("A.es3.damaged") == "junk") << steps;
    }
    TakeErrors();
}

TEST_F(SaveStoreTest, AFileDeletedByHandIsNotBroughtBackFromItsCopy) {
    Store.File("A.es3").Save("n", 4);
    Store.Flush();
    Disk.Remove(Folder.Path() / "A.es3");
    Restart();
    EXPECT_EQ(Stored("A.es3"), -1);
}

// The spare of a damaged file may hold what the damage cost, whatever is wrong with it too: it is kept aside, and the
// game is told that the file started empty.
TEST_F(SaveStoreTest, ADamagedFileWhoseSpareIsDamagedTooKeepsTheSpareAside) {
    std::vector<std::string> told;
    Store.FileStartsEmpty.Subscribe(&Store, [&](const std::string& name) { told.push_back(name); });
    Put("A.es3", "junk");
    Put("A.es3.bak", R"({"n": 4)");
    Restart();
    EXPECT_EQ(Stored("A.es3"), -1);
    EXPECT_THAT(told, ElementsAre("A.es3"));
    EXPECT_THAT(Store.EmptiedFiles(), ElementsAre("A.es3"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no good copy")));
    EXPECT_TRUE(Store.Flush());
    Store.File("A.es3").Save("n", 5);
    Store.File("B.es3").Save("n", 5);
    EXPECT_TRUE(Store.Flush());
    EXPECT_EQ(OnDisk("A.es3.damaged"), "junk");
    EXPECT_EQ(OnDisk("A.es3.bak.kept"), R"({"n": 4)");
    EXPECT_THAT(OnDisk("A.es3.bak").value(), HasSubstr("5"));
}

TEST_F(SaveStoreTest, AValueOfTheWrongTypeIsLoggedAndReadsAsAbsent) {
    Put("A.es3", R"({"n": "four", "ledger": {"big": 9, "ids": 3}, "fine": 1})");
    SaveFile& file = Store.File("A.es3");
    EXPECT_EQ(Stored("A.es3"), -1);
    EXPECT_FALSE(file.HasKey("n"));
    Ledger ledger;
    file.LoadInto("ledger", ledger);
    EXPECT_EQ(ledger.Big, 0);
    EXPECT_EQ(file.Load<int>("fine"), 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("'n'"), HasSubstr("'ledger'")));

    file.Save("n", 5);
    EXPECT_EQ(Stored("A.es3"), 5);
}

// Whatever takes a save's place, the start neither hangs nor runs out of memory: it is set aside like a damaged file,
// and the game goes on from the last good copy.
TEST_F(SaveStoreTest, AnythingButABoundedRegularFileIsSetAsideAndItsLastGoodCopyUsed) {
    const auto path = [&](std::string_view name) { return Folder.Path() / name; };
    std::string manyKeys = "{";
    for (std::size_t i = 0; i <= SaveStore::MaxValuesPerFile; ++i) manyKeys += fmt::format("\"k{}\": 1,", i);
    manyKeys.back() = '}';
    const std::pair<const char*, std::function<void()>> places[] = {
        {"a pipe", [&] { ASSERT_EQ(mkfifo(path("A.es3").c_str(), 0644), 0); }},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", path("A.es3")); }},
        {"a link to nothing", [&] { fs::create_symlink(path("gone"), path("A.es3")); }},
        {"a directory", [&] { fs::create_directory(path("A.es3")); }},
        {"a file too large",
         [&] {
             Put("A.es3", fmt::format("{{\"n\": 4, \"pad\": \"{}\"}}", std::string(SaveStore::MaxFileBytes, 'x')));
         }},
        {"a file of too many values", [&] { Put("A.es3", manyKeys); }},
    };
    for (const auto& [place, make] : places) {
        SCOPED_TRACE(place);
        fs::remove_all(Folder.Path());
        fs::create_directories(Folder.Path());
        Restart();
        Store.File("A.es3").Save("n", 4);
        Store.Flush();
        fs::remove(path("A.es3"));
        make();
        Restart();
        EXPECT_EQ(Stored("A.es3"), 4);
        EXPECT_TRUE(Store.Flush());
        EXPECT_TRUE(fs::exists(fs::symlink_status(path("A.es3.damaged"))));
        EXPECT_THAT(OnDisk("A.es3").value(), HasSubstr("4"));
    }
}

TEST(JsonTest, ManyKeysTakeTimeInProportionToTheirNumber) {
    std::string text = "{";
    for (int i = 0; i < 200'000; ++i) text += fmt::format("\"key{}\": {},", i, i);
    text.back() = '}';
    const auto start = std::chrono::steady_clock::now();
    const Value values = ParseJson(text);
    // The square of their number would take minutes; even under the sanitizers this takes well under a second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(values.Entries().size(), 200'000u);
    EXPECT_EQ(ParseJson(R"({"a": 1, "b": 2, "a": 3})"), ParseJson(R"({"a": 3, "b": 2})"));
    EXPECT_THROW(ParseJson("[1, 2, 3]", 3), DataError);
}

// As many keys as a file may hold are read one by one, changed and written back in their order, as a start does with
// them; a copy and a map whose entries were changed in place find their keys as they are.
TEST_F(SaveStoreTest, AFileOfManyKeysIsReadAndWrittenInTheOrderOfItsKeys) {
    constexpr int Keys = 195'000;
    std::string text = "{";
    for (int i = Keys; i > 0; --i) text += fmt::format("\"k{}\": {},", i, i);
    text.back() = '}';
    Put("A.es3", text);
    SaveFile& file = Store.File("A.es3");
    std::int64_t sum = 0;
    for (int i = 1; i <= Keys; ++i) sum += file.Load(fmt::format("k{}", i), 0);
    EXPECT_EQ(sum, std::int64_t{Keys} * (Keys + 1) / 2);
    file.Save("k7", -7);
    file.Save("added", 1);
    file.DeleteKey("k1");
    EXPECT_FALSE(file.HasKey("k1"));
    EXPECT_TRUE(Store.Flush());

    Value written = ParseJson(OnDisk("A.es3").value());
    const std::vector<Value::Entry>& entries = written.Entries();
    ASSERT_EQ(entries.size(), std::size_t{Keys});
    EXPECT_EQ(entries.front().Key, fmt::format("k{}", Keys));
    EXPECT_EQ(entries[Keys - 7], (Value::Entry{"k7", -7}));
    EXPECT_EQ(entries.back().Key, "added");
    const Value copy = written;
    EXPECT_EQ(copy.Find("k2")->AsInteger(), 2);
    written.Entries().front().Key = "renamed";
    EXPECT_TRUE(written.Find("renamed"));
    EXPECT_FALSE(written.Find(fmt::format("k{}", Keys)));
    EXPECT_TRUE(copy.Find(fmt::format("k{}", Keys)));
}

// A file that cannot be written holds back the whole save, which may hold what it was the price of; the game says so
// while it lasts, and the save is made as soon as it can be.
TEST_F(SaveStoreTest, AFileThatCannotBeWrittenHoldsBackItsSaveAndTheFailureIsToldUntilItEnds) {
    std::vector<bool> told;
    Store.SavingFails.Subscribe(&Store, [&](bool failing) { told.push_back(failing); });
    Put("A.es3", "junk");
    fs::create_directory(Folder.Path() / "A.es3.damaged");
    // Not empty, so that clearing away a failed write cannot take it.
    fs::create_directories(Folder.Path() / "B.es3.tmp/x");
    for (const auto* name : {"A.es3", "B.es3", "C.es3"}) Store.File(name).Save("n", 1);
    EXPECT_FALSE(Store.Flush());
    EXPECT_TRUE(Store.IsFailing());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("no good copy"), HasSubstr("Saving B.es3 failed")));
    EXPECT_EQ(OnDisk("A.es3.damaged-2"), "junk");
    EXPECT_EQ(OnDisk("A.es3"), "junk");
    EXPECT_FALSE(OnDisk("C.es3"));

    Store.File("B.es3").Save("n", 2);
    Play(3);
    fs::remove_all(Folder.Path() / "B.es3.tmp");
    Play(1.1f);
    EXPECT_FALSE(Store.IsFailing());
    EXPECT_THAT(told, ElementsAre(true, false));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
    Restart();
    EXPECT_EQ(Stored("A.es3"), 1);
    EXPECT_EQ(Stored("B.es3"), 2);
    EXPECT_EQ(Stored("C.es3"), 1);
}

TEST_F(SaveStoreTest, AFullDiskLeavesNoHalfWrittenFileBehind) {
    Store.File("A.es3").Save("n", 1);
    Disk.IsFull = true;
    EXPECT_FALSE(Store.Flush());
    TakeErrors();
    Disk.IsFull = false;
    EXPECT_FALSE(OnDisk("A.es3.tmp"));

    // Nor the files of a save held back by one that cannot be written.
    fs::create_directories(Folder.Path() / "B.es3.tmp/in-the-way");
    Store.File("B.es3").Save("n", 1);
    EXPECT_FALSE(Store.Flush());
    TakeErrors();
    EXPECT_FALSE(OnDisk("A.es3.tmp"));
}

// A game that started from nothing, its file gone, must not take the place of the copy that was left.
TEST_F(SaveStoreTest, TheLastGoodCopyIsNeverOverwrittenByAFileThatStartedFromNothing) {
    Store.File("A.es3").Save("n", 4);
    Store.Flush();
    fs::remove(Folder.Path() / "A.es3");
    Restart();
    EXPECT_EQ(Stored("A.es3"), -1);
    Store.File("A.es3").Save("n", 1);
    Store.Flush();
    Store.File("A.es3").Save("n", 2);
    Store.Flush();
    EXPECT_THAT(OnDisk("A.es3.bak.kept").value(), HasSubstr("4"));
    EXPECT_THAT(OnDisk("A.es3.bak").value(), HasSubstr("2"));
}

struct Hero {
    int Level = 1;
    std::string Name;
    DESCRIBE(Hero, (), Level, Name);
};

// A save of a newer version, or with one bad record: the rest is kept, what the game does not know is written back,
// and the file as it was is set aside before the first write.
TEST_F(SaveStoreTest, OneBadRecordLosesOnlyItselfAndUnknownFieldsAreKept) {
    const std::string saved =
        R"({"heroes": {"Ann": {"level": 3, "pet": {"kind": "dog"}}, "Bob": {"level": 1e20}, "Cid": {"level": 5}},)"
        R"( "list": [{"level": 2}, {"level": "high"}, {"level": 4, "hat": 1}]})";
    Put("A.es3", saved);
    SaveFile& file = Store.File("A.es3");
    auto heroes = file.Load("heroes", std::map<std::string, Hero>());
    std::vector<std::string> names;
    for (const auto& [name, hero] : heroes) names.push_back(name);
    EXPECT_THAT(names, ElementsAre("Ann", "Cid"));
    EXPECT_EQ(heroes["Ann"].Level, 3);
    const auto list = file.Load("list", std::vector<Hero>());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Level, 4);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("'Bob'"), HasSubstr("'1'")));

    heroes["Ann"].Level = 4;
    file.Save("heroes", heroes);
    Store.Flush();
    EXPECT_EQ(OnDisk("A.es3.damaged"), saved);
    Restart();
    const Value* ann = Store.File("A.es3").Find("heroes")->Find("Ann");
    EXPECT_EQ(ann->Find("level")->AsInteger(), 4);
    EXPECT_EQ(ann->Find("pet")->Find("kind")->AsText(), "dog");
}

TEST_F(SaveStoreTest, OnlyTheNewestFewCopiesAreKept) {
    Store.File("A.es3").Save("n", 1);
    std::vector<fs::path> copies;
    for (int i = 0; i < 7; ++i) copies.push_back(Store.KeepCopy(Folder.Path() / "kept"));
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(Folder.Path() / "kept")) left.push_back(entry.path());
    std::ranges::sort(left);
    EXPECT_EQ(left, std::vector(copies.end() - SaveStore::KeptCopies, copies.end()));
    EXPECT_THAT(Disk.Read(left.back() / "A.es3").value(), HasSubstr("1"));
}

TEST_F(SaveStoreTest, PreferencesSurviveARestart) {
    Preferences& preferences = Global<Preferences>();
    preferences.Open(Folder.Path() / "preferences.json");
    preferences.SetString("Language", "Spanish");
    Step();
    preferences.Open(Folder.Path() / "preferences.json");
    EXPECT_EQ(preferences.GetString("Language"), "Spanish");
    EXPECT_THAT(Store.FileNames(), testing::IsEmpty());
}

TEST(ZipTest, ReadsBackWhatWasPackedUnderBareNames) {
    const std::string big(100000, 'x');
    const std::vector<NamedBytes> files{{"B.es3", big}, {"../../A.es3", ""}, {"dir\\C.es3", "c"}, {"..", "up"}};
    EXPECT_THAT(ReadZip(PackZip(files)),
                ElementsAre(NamedBytes{"B.es3", big}, NamedBytes{"A.es3", ""}, NamedBytes{"C.es3", "c"}));
    EXPECT_THAT(ReadZip(PackZip({})), testing::IsEmpty());
}

TEST(ZipTest, ADamagedArchiveThrowsRatherThanYieldWrongBytes) {
    const std::vector<NamedBytes> files{{"A.es3", "{\"wood\": 1234567}"}};
    const std::string archive = PackZip(files);
    for (std::size_t at = 0; at < archive.size(); ++at) {
        EXPECT_THROW(ReadZip(archive.substr(0, at)), StorageError) << at;
        std::string flipped = archive;
        flipped[at] ^= 0x55;
        try {
            EXPECT_EQ(ReadZip(flipped), files) << at;
        } catch (const StorageError&) {
            // Noticing the damage is the other good outcome.
        }
    }
}

} // namespace
} // namespace greenhold
