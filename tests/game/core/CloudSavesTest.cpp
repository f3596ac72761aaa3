/*
 * Syncs a local game with a cloud slot through a games service kept in a temporary folder, and
 * checks which of the two survives. A test prepares the slot and the local files, then Start signs
 * an account in and runs the sync. The outcome is read from the names of the local files, the
 * saved playtime and the playtime of the slot. Later commits depend on how that sync ended, and a
 * change of account on who was signed in before, so the order of the Start calls is part of each
 * test.
 */
#include "game/core/saves/CloudSaves.h"

#include "engine/async/Waits.h"
#include "engine/storage/Preferences.h"
#include "game/core/saves/ISaveLoad.h"
#include "platform/DataDirectory.h"
#include "platform/LocalGamesService.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// Each value makes one step of the sync fail: signing in by an exception, opening and reading by
// an empty result.
enum class Fault { None, SignInThrows, Open, Read };

// The local service, slower and with faults to switch on.
class UnreliableGames : public LocalGamesService {
public:
    using LocalGamesService::LocalGamesService;

    Task<bool> SignIn() override {
        // Giving up a frame keeps the sync from finishing inside RunProcess, so Start can observe
        // the state before it is ready.
        co_await NextFrame();
        if (Failing == Fault::SignInThrows) throw Error("offline");
        co_return co_await LocalGamesService::SignIn();
    }
    Task<std::optional<SavedGame>> Open(std::string name) override {
        if (Failing == Fault::Open) co_return std::nullopt;
        co_return co_await LocalGamesService::Open(name);
    }
    Task<std::optional<std::string>> ReadBinaryData(SavedGame game) override {
        if (Failing == Fault::Read) co_return std::nullopt;
        co_return co_await LocalGamesService::ReadBinaryData(game);
    }

    // Read anew at each call, so a test can lift the fault once the sync is over.
    Fault Failing = Fault::None;
};

class CloudSavesTest : public EngineTest {
protected:
    // Points the global save store at the temporary folder before any test writes to it.
    CloudSavesTest() { Global<SaveStore>().Open(Folder.Path() / "saves"); }

    void Start(const std::string& account, Fault fault = Fault::None) {
        // The provider is built on the service held in Games, so it has to go before emplace
        // replaces that service.
        Cloud.reset();
        Games.emplace(Folder.Path() / "cloud", account).Failing = fault;
        Cloud.emplace(*Games).RunProcess();
        EXPECT_FALSE(Cloud->IsReady());
        Step(2);
        // A failed sync must become ready too; whether it worked is told by IsError and by what
        // commits do.
        EXPECT_TRUE(Cloud->IsReady());
    }
    // A game in which one group tells whose it is.
    void PlayLocally(int seconds, SaveGroup marked) {
        // Clears the store first, so that afterwards only Default and the marked group have files.
        // The tests mark cloud games with Pets and local ones with Tasks.
        Global<SaveStore>().ReplaceAll({});
        FileOf(SaveGroup::Default).Save(ElapsedSecondsKey, seconds);
        FileOf(marked).Save("mark", 1);
    }
    void FillSlot(const std::string& account, int seconds, const std::string& data) {
        // A second service on the same folder acts like another device that has played on this
        // account.
        LocalGamesService(Folder.Path() / "cloud", account)
            .CommitUpdate({"main_" + account, std::chrono::seconds(seconds)}, data);
    }
    void FillSlotWithGame(const std::string& account, int seconds) {
        // BuildZip packs the local store, so this overwrites the local game. A test that wants one
        // of its own must call PlayLocally after this.
        PlayLocally(seconds, SaveGroup::Pets);
        FillSlot(account, seconds, GamesServiceSavesProvider::BuildZip());
    }
    int SlotSeconds(const std::string& account) {
        LocalGamesService games(Folder.Path() / "cloud", account);
        // PlayedTime is in milliseconds. A slot that cannot be opened makes value throw, which
        // fails the test.
        return static_cast<int>(games.Open("main_" + account).Result().value().PlayedTime.count() / 1000);
    }
    static std::vector<std::string> LocalFiles() { return Global<SaveStore>().FileNames(); }

    // Members are destroyed in reverse order: the provider first, then the service it uses, then
    // the folder.
    TemporaryDirectory Folder;
    std::optional<UnreliableGames> Games;
    std::optional<GamesServiceSavesProvider> Cloud;
};

// On a tie the local files may hold what was written after the copy in the same second: they win.
TEST_F(CloudSavesTest, TheLongerGameWinsAndATieKeepsTheLocalFiles) {
    // 299 loses to the cloud's 300, so its Pets file arrives. 300 and 301 keep Tasks, and the
    // winner's time is also what the slot holds afterwards.
    for (const int local : {299, 300, 301}) {
        SCOPED_TRACE(local);
        FillSlotWithGame("ann", 300);
        PlayLocally(local, SaveGroup::Tasks);
        Start("ann");
        EXPECT_THAT(LocalFiles(), ElementsAre("Default.es3", local >= 300 ? "Tasks.es3" : "Pets.es3"));
        EXPECT_EQ(SavedPlaytime(), std::max(local, 300));
        EXPECT_EQ(SlotSeconds("ann"), std::max(local, 300));
    }
}

TEST_F(CloudSavesTest, CommitsAreThrottledUnlessImmediate) {
    Start("ann");
    Cloud->Commit(1);
    // The second commit comes 19 s after the first and is dropped. The third comes at 20.1 s and
    // goes through, while CommitImmediate does not wait at all.
    Play(19);
    Cloud->Commit(2);
    EXPECT_EQ(SlotSeconds("ann"), 1);
    Play(1.1f);
    Cloud->Commit(3);
    EXPECT_EQ(SlotSeconds("ann"), 3);
    Cloud->CommitImmediate(4);
    EXPECT_EQ(SlotSeconds("ann"), 4);
}

TEST_F(CloudSavesTest, AFailedSyncKeepsTheLocalGameAndBlocksCommits) {
    // The empty account name fails without any fault set. A failed read is not reported as an
    // error, yet it has to block commits like the others.
    const std::tuple<const char*, Fault, bool> cases[] = {{"", Fault::None, true},
                                                          {"ann", Fault::SignInThrows, true},
                                                          {"ann", Fault::Open, true},
                                                          {"ann", Fault::Read, false}};
    FillSlotWithGame("ann", 300);
    // Shorter than the cloud game on purpose: a sync that went through would replace 10 by 300,
    // and a commit that slipped through would put 10 in the slot.
    PlayLocally(10, SaveGroup::Tasks);
    for (const auto& [account, fault, isError] : cases) {
        Start(account, fault);
        EXPECT_EQ(Cloud->IsError(), isError);
        // With the service working again, a refused commit can only come from the provider
        // remembering the failed sync.
        Games->Failing = Fault::None;
        Cloud->CommitImmediate(10);
        EXPECT_EQ(SavedPlaytime(), 10);
        EXPECT_EQ(SlotSeconds("ann"), 300);
    }
}

// A copy that holds no game, though it is a sound archive, is as broken as one that is not.
TEST_F(CloudSavesTest, ABrokenCloudCopyLeavesTheLocalFilesUntouched) {
    const NamedBytes good{"Default.es3", R"({"elapsedseconds": 900})"};
    std::vector<NamedBytes> tooMany{good};
    for (int i = 0; i < 20'000; ++i) tooMany.push_back({fmt::format("F{}.es3", i), "{}"});
    PlayLocally(10, SaveGroup::Tasks);
    // In order: no archive at all, a cut-off file beside a good one, a name that leads out of the
    // save folder, an empty archive, a playtime that is no number, a game without its Default
    // file, and too many entries. One bad entry condemns the good file next to it.
    for (const std::string& data :
         {std::string("no zip"), PackZip(std::vector{good, {"Pets.es3", "{"}}),
          PackZip(std::vector{good, {"../preferences.json", "{}"}}), PackZip({}),
          PackZip(std::vector<NamedBytes>{{"Default.es3", R"({"elapsedseconds": "lots", "x": [1]})"}}),
          PackZip(std::vector<NamedBytes>{{"Pets.es3", R"({"mark": 1})"}}), PackZip(tooMany)}) {
        // The slot claims 900 s against 10 local ones, so the copy would win if it were accepted.
        FillSlot("ann", 900, data);
        Start("ann");
        EXPECT_TRUE(Cloud->IsError());
        // Taking the errors also clears them, so each round counts only its own.
        EXPECT_EQ(TakeErrors().size(), 1u);
        EXPECT_EQ(SavedPlaytime(), 10);
        EXPECT_THAT(LocalFiles(), ElementsAre("Default.es3", "Tasks.es3"));
    }
}

TEST_F(CloudSavesTest, AnotherAccountGetsItsOwnGameEvenAfterAFailedFirstTry) {
    FillSlotWithGame("bob", 50);
    PlayLocally(500, SaveGroup::Tasks);
    Start("ann");
    // The failed try must not make bob the owner of the local files. They are still ann's, so on
    // the next try his 50 s win, although 500 is longer.
    Start("bob", Fault::Open);
    EXPECT_EQ(SavedPlaytime(), 500);
    Start("bob");
    EXPECT_EQ(SavedPlaytime(), 50);
    EXPECT_EQ(SlotSeconds("bob"), 50);

    // Without a slot, a new account starts empty and does not inherit the game of the one before.
    // Ann's 500 s then come back from her own slot.
    Start("newcomer");
    EXPECT_THAT(LocalFiles(), testing::IsEmpty());
    Start("ann");
    EXPECT_EQ(SavedPlaytime(), 500);
}

// Before a sync replaces the local game, or resets it, a dated copy of it is kept: unsynced progress is never gone.
TEST_F(CloudSavesTest, AnAccountChangeKeepsTheLocalGameAside) {
    // Signing bob in first makes the next local game his. Its 700 s are never committed, so the
    // copy kept aside is the only one left once alice signs in.
    Start("bob");
    PlayLocally(700, SaveGroup::Tasks);
    Start("alice");
    EXPECT_THAT(LocalFiles(), testing::IsEmpty());
    const fs::path kept = GamesServiceSavesProvider::KeptGamesFolder();
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(kept)) folders.push_back(entry.path());
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_THAT(FileSystem().List(folders[0]), ElementsAre("Default.es3", "Tasks.es3"));
    EXPECT_THAT(FileSystem().Read(folders[0] / "Default.es3").value(), HasSubstr("700"));
}

TEST_F(CloudSavesTest, ANameThatCannotBeASlotSignsNoOneInAndIsNotRemembered) {
    PlayLocally(40, SaveGroup::Tasks);
    Start(std::string(300, 'x'));
    EXPECT_TRUE(Cloud->IsError());
    EXPECT_FALSE(Global<Preferences>().HasKey(GamesServiceSavesProvider::LastUserKey));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("too long")));
    // Because the refused name was not remembered, the local game still belongs to no one, and ann
    // takes it over with its 40 s.
    Start("ann");
    EXPECT_EQ(SavedPlaytime(), 40);
    EXPECT_EQ(SlotSeconds("ann"), 40);
}

TEST_F(CloudSavesTest, AnAccountNameCannotLeadOutOfTheCloudFolder) {
    PlayLocally(5, SaveGroup::Tasks);
    Start("/../../x");
    // The slashes are escaped, so the whole account name ends up in a single file name inside the
    // cloud folder.
    EXPECT_THAT(FileSystem().List(Folder.Path() / "cloud"), ElementsAre(HasSubstr("%2F")));
    // The cloud folder itself lies here, so List names files only, and an empty list means that
    // none was written outside.
    EXPECT_THAT(FileSystem().List(Folder.Path()), testing::IsEmpty());
}

} // namespace
} // namespace greenhold
