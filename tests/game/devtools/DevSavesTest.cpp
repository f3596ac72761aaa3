/*
 * Sends saves to a local HTTP service and back through DevSavesAPI, and checks that a failed or
 * refused transfer leaves them as they were. DevSaves runs a SavesService over one temporary
 * directory and opens the save store in another, while HostileService returns whatever status and
 * body the test sets. Requests are tasks that need real time, so Await sleeps and steps the engine
 * until they are done. Results are checked on the disk and in the log as well as in what the calls
 * return.
 */
#include <httplib.h>

#include <filesystem>
#include <thread>

#include "engine/storage/Preferences.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/Zip.h"
#include "game/devtools/saves/DevSavesApi.h"
#include "platform/DataDirectory.h"
#include "platform/LocalHttpClient.h"
#include "platform/SavesService.h"
#include "support/EngineTest.h"

namespace greenhold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// A machine's saves, and the developers' service beside it.
class DevSaves : public EngineTest {
protected:
    DevSaves() {
        Globals::Make<IHttpClient, LocalHttpClient>();
        Global<SaveStore>().Open(_machine.Path() / "saves");
        Global<Preferences>().Open(_machine.Path() / "preferences.json");
        // Port 0 lets the system pick a free one; Start returns the number, and Api builds the
        // address from it.
        _port = _service.Start("127.0.0.1", 0);
    }

    DevSavesAPI Api() const { return DevSavesAPI(fmt::format("http://127.0.0.1:{}/", _port)); }
    fs::path Saves() const { return _machine.Path() / "saves"; }
    fs::path Stored() const { return _stored.Path(); }

    // Writes two files, Storages.es3 and the default save file, which are the two the upload test
    // expects in its archive. The flush puts them on the disk, where the API and CapsOnDisk look
    // for them.
    static void SaveCaps(int caps) {
        Global<SaveStore>().File("Storages.es3").Save("Caps", caps);
        DefaultSaveFile().Save("ElapsedSeconds", 10);
        ASSERT_TRUE(Global<SaveStore>().Flush());
    }
    static int CapsOnDisk() {
        // A new store holds nothing in memory, so it has to read the files themselves. The
        // fallback of -1 is a value no test saves, so a lost file can't pass for a saved count.
        SaveStore store;
        store.Open(Global<SaveStore>().Directory());
        return store.File("Storages.es3").Load<int>("Caps", -1);
    }

    template <class T>
    T Await(Task<T> task) {
        // Each round gives other threads two real milliseconds and then runs a frame. After 600
        // rounds, at least 1.2 seconds, the test fails instead of waiting for ever.
        for (int frame = 0; frame < 600 && !task.IsDone(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
        EXPECT_TRUE(task.IsDone());
        return task.Result();
    }
    void Await(Task<> task) {
        for (int frame = 0; frame < 600 && !task.IsDone(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
        EXPECT_TRUE(task.IsDone());
    }

    void StopService() { _service.Stop(); }

private:
    TemporaryDirectory _machine;
    TemporaryDirectory _stored;
    // Takes the path of _stored, so it has to be declared after it: members are built in this
    // order and destroyed in reverse, which ends the service before its directory.
    SavesService _service{_stored.Path()};
    int _port = 0;
};

// A fake service that answers every request with what the test wants.
class HostileService {
public:
    HostileService() {
        // The handler runs on a server thread and shares Status, Body and Asked with the test
        // without a lock, so the test touches them only between requests it has awaited.
        _server.Get(R"(/saves/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            Asked.push_back(request.path +
                            (request.has_param("fileName") ? "?" + request.get_param_value("fileName") : ""));
            response.status = Status;
            response.set_content(Body, "application/octet-stream");
        });
        // Binding before the thread starts makes the port known at once. The wait for is_running
        // then keeps the first request, and the destructor's stop, from coming before the server
        // listens.
        _port = _server.bind_to_any_port("127.0.0.1");
        _serving = std::thread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HostileService() {
        // Stopping the server makes listen_after_bind return, so that join can finish. Destroying
        // a thread that is still joinable would end the program.
        _server.stop();
        _serving.join();
    }
    DevSavesAPI Api() const { return DevSavesAPI(fmt::format("http://127.0.0.1:{}/", _port)); }

    int Status = 200;
    std::string Body;
    std::vector<std::string> Asked;

private:
    httplib::Server _server;
    std::thread _serving;
    int _port = 0;
};

TEST_F(DevSaves, AnArchiveIsNamedAfterTheTesterAndTheServicesTime) {
    using namespace std::chrono;
    const DateTime newYearsEve = sys_days(2026y / December / 31) + 23h + 30min;
    // The name's clock runs three hours ahead of the time given: 23:30 on 31 December becomes
    // 02:30 on 1 January, so the date rolls over too. With no ID set there is neither a prefix nor
    // a bar.
    EXPECT_EQ(DevSavesAPI::GetZipFileName(newYearsEve), "01-01_02-30-00.zip");
    DevSavesAPI::SetID("anna");
    EXPECT_EQ(DevSavesAPI::GetZipFileName(newYearsEve), "anna|01-01_02-30-00.zip");
    EXPECT_EQ(DevSavesAPI::GetZipFileName(sys_days(2026y / March / 5) + 9h + 7min + 2s), "anna|03-05_12-07-02.zip");
}

// What goes up comes down as the same game, and takes the place of all that was there.
TEST_F(DevSaves, AnUploadedGameComesBackInPlaceOfTheSaves) {
    DevSavesAPI::SetID("anna");
    SaveCaps(500);
    // Neither this file, which lacks the .es3 ending, nor the save in the subdirectory may go into
    // the archive, and both must be gone after the download.
    Global<FileSystem>().Write(Saves() / "notes.txt", "not a save", FileSystem::Durability::Synced);
    fs::create_directories(Saves() / "sub");
    Global<FileSystem>().Write(Saves() / "sub" / "Deep.es3", "{}", FileSystem::Durability::Synced);
    DevSavesAPI api = Api();
    Await(api.PackAndUploadFile());
    EXPECT_THAT(Logged, testing::Contains("File uploaded successfully."));

    const std::optional<std::vector<std::string>> names = Await(api.FetchFileList());
    ASSERT_TRUE(names);
    ASSERT_EQ(names->size(), 2); // and the empty piece after the last ";"
    EXPECT_TRUE(names->front().starts_with("anna|"));
    // Read straight from the service's directory, so that the check is of the archive as it was
    // stored, before any unpacking.
    const std::vector<NamedBytes> sent = ReadZip(*Global<FileSystem>().Read(Stored() / names->front()));
    std::vector<std::string> sentNames;
    for (const NamedBytes& file : sent) sentNames.push_back(file.Name);
    EXPECT_THAT(sentNames, ElementsAre("SaveFile.es3", "Storages.es3"));

    // The saves now differ in several ways that the download has to undo: a changed value, an
    // additional save file and an additional directory.
    SaveCaps(7);
    Global<SaveStore>().File("Extra.es3").Save("x", 1);
    Global<SaveStore>().Flush();
    fs::create_directories(Saves() / "razed ederuvar");
    EXPECT_TRUE(Await(api.DownloadFileAndUnpack(names->front())));
    EXPECT_EQ(CapsOnDisk(), 500);
    // Files ending in .bak are left out of the comparison. The names are sorted because
    // directory_iterator gives them in no fixed order.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Saves()))
        if (!entry.path().filename().string().ends_with(".bak")) left.push_back(entry.path().filename().string());
    std::ranges::sort(left);
    EXPECT_THAT(left, ElementsAre("SaveFile.es3", "Storages.es3"));
}

TEST_F(DevSaves, TheToggleListsOnlyTheTestersOwn) {
    for (const std::string name : {"anna|01-01_00-00-00.zip", "bo|01-01_00-00-00.zip", "01-02_00-00-00.zip"})
        Global<FileSystem>().Write(Stored() / name, "x", FileSystem::Durability::Synced);
    DevSavesAPI api = Api();
    DevSavesAPI::SetID("anna");
    // Three archives and the empty piece after the last separator make four.
    EXPECT_EQ(Await(api.FetchFileList()).value_or(Names{}).size(), 4);
    DevSavesAPI::SetSelf(true);
    EXPECT_THAT(Await(api.FetchFileList()).value_or(Names{}), ElementsAre("anna|01-01_00-00-00.zip", ""));
    // The toggle is still on, but an empty ID leaves no owner to filter by, so the whole list
    // comes back.
    DevSavesAPI::SetID("");
    EXPECT_EQ(Await(api.FetchFileList()).value_or(Names{}).size(), 4);
}

// With no service there, each step says so and the saves stay as they were.
TEST_F(DevSaves, WithoutTheServiceNothingChanges) {
    SaveCaps(500);
    StopService();
    DevSavesAPI api = Api();
    EXPECT_FALSE(Await(api.FetchFileList()));
    Await(api.PackAndUploadFile());
    EXPECT_FALSE(Await(api.DownloadFileAndUnpack("anna|01-01_00-00-00.zip")));
    // The upload's task carries no result, so its line in the log is the only sign that it failed.
    // The errors come in the order of the three calls.
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 3);
    EXPECT_THAT(errors[0], HasSubstr("Error fetching file list: "));
    EXPECT_THAT(errors[1], HasSubstr("Failed to upload file. Error: "));
    EXPECT_THAT(errors[2], HasSubstr("Error downloading file: "));
    EXPECT_EQ(CapsOnDisk(), 500);
}

// Names that the service gives, and the entries of its archives, never lead out of the saves; nor does anything but
// a whole set of save files replace them.
TEST_F(DevSaves, WhatAHostileServiceSaysChangesNothing) {
    SaveCaps(500);
    HostileService hostile;
    DevSavesAPI api = hostile.Api();

    // The first four names hold a slash or a backslash or are the parent directory itself, and are
    // dropped. The last one stays, with the empty piece after the final semicolon.
    hostile.Body = "../x.zip;a/b.zip;..;a\\b.zip;anna|01-01_00-00-00.zip;";
    EXPECT_THAT(Await(api.FetchFileList()).value_or(Names{}), ElementsAre("anna|01-01_00-00-00.zip", ""));

    for (const std::string name : {"../x", "a/b", "..", "a\\b"}) {
        EXPECT_FALSE(Await(api.DownloadFileAndUnpack(name))) << name;
    }
    // The one request is the listing above.
    EXPECT_EQ(hostile.Asked.size(), 1) << "a refused name is never asked for";
    EXPECT_EQ(TakeErrors().size(), 4);

    // Each row is a reply and a part of the one error it must cause. The rows get further into the
    // download each time: a bad status, an empty body, bytes that are no archive, entries with a
    // path or another ending, and last a properly named save whose content can't be read.
    const struct {
        int Status;
        std::string Body;
        std::string Said;
    } replies[] = {
        {500, "<html>Internal error</html>", "Error downloading file: HTTP/1.1 500"},
        {200, "", "Downloaded zip file not found."},
        {200, "<html>not an archive</html>", "Error extracting zip file: "},
        {200, PackZip(std::vector<NamedBytes>{{"../Storages.es3", "{}"}}), "which is no save file"},
        {200, PackZip(std::vector<NamedBytes>{{"sub/Storages.es3", "{}"}}), "which is no save file"},
        {200, PackZip(std::vector<NamedBytes>{{"run.sh", "rm -rf /"}}), "which is no save file"},
        {200, PackZip(std::vector<NamedBytes>{{"Storages.es3", "garbage"}}), "Error extracting zip file: "},
    };
    for (const auto& [status, body, said] : replies) {
        SCOPED_TRACE(said);
        hostile.Status = status;
        hostile.Body = body;
        EXPECT_FALSE(Await(api.DownloadFileAndUnpack("anna|01-01_00-00-00.zip")));
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(said)));
        EXPECT_EQ(CapsOnDisk(), 500);
    }
    // This is where the "../Storages.es3" entry would land if its name were simply joined to the
    // path of the saves.
    EXPECT_FALSE(fs::exists(Saves().parent_path() / "Storages.es3"));
    EXPECT_FALSE(fs::exists(Saves() / "run.sh"));
}

} // namespace
} // namespace greenhold
