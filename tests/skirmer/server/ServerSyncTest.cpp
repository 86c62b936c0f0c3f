// The data synchronisation against the development data server on
// 127.0.0.1: the eight-hour rule, download order, bad answers, the fallback
// chain of Open and the task lock.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameStorage.h"
#include "SyncDataServer.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"

using namespace Skirmer;

namespace {

int64_t s_now = 0;
int64_t FakeClock() { return s_now; }

const char* const REMOTE_DIR = "/grimskirmer/sync_data_twk/doruvori/";

std::string Config(int value)
{
    return "<registry><node name=\"/configuration\"><key name=\"offer-discount\" type=\"int\">" +
           std::to_string(value) + "</key></node></registry>";
}

void WaitUntil(const std::function<bool()>& done)
{
    // Bounded by the test's time-out, never by a guess at the machine's speed.
    while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

class ServerSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_serverDir = m_storage.DataPath("../../../server");
        TestSupport::MakeDirs(m_serverDir);
        m_server.reset(new SyncServer::SyncDataServer(m_serverDir));
        ASSERT_TRUE(m_server->Start());
        s_now = 1700000000;
        Sync().SetClock(&FakeClock);
        Sync().SetServerHost(m_server->GetHost());
    }
    void TearDown() override
    {
        ServerSync::DeleteInstance();
        m_server->Stop();
    }

    ServerSync& Sync() { return *ServerSync::Instance(); }
    void Serve(const std::string& name, const std::string& plain)
    {
        TestSupport::WriteFileText(m_serverDir + "/" + name, SkirmerTest::Encipher(plain, CipherKeys::SYNC_KEY));
    }
    void AddConfigurationTask()
    {
        Sync().AddTask("ConfigurationSync", "save/conf.dat", (std::string(REMOTE_DIR) + "conf.dat").c_str(),
                       "data/configuration.xml");
    }
    std::string Saved(const std::string& name) { return TestSupport::ReadFileText(m_storage.SavePath(name)); }
    std::string Plain(const std::string& name) { return SkirmerTest::Decipher(Saved(name), CipherKeys::SYNC_KEY); }
    std::string ReadTask(const std::string& task)
    {
        Zelk::SmartPtr<Zelk::File> stream = Sync().Open(task);
        std::string text;
        if (stream) {
            text.resize(stream->Length());
            if (!text.empty()) stream->ReadExact(&text[0], static_cast<uint32_t>(text.size()));
        }
        Sync().Close(task, stream);
        return text;
    }
    void RunSync()
    {
        Sync().Start();
        WaitUntil([this] { return !Sync().IsRunning(); });
        Sync().Join();
    }

    SkirmerTest::GameStorage m_storage;
    std::string m_serverDir;
    std::unique_ptr<SyncServer::SyncDataServer> m_server;
};

TEST_F(ServerSyncTest, DownloadsOnlyWhenTheLastDecisionIsOverEightHoursOld)
{
    AddConfigurationTask();
    Serve("conf.dat", Config(1));
    struct Case {
        int64_t age; // -1: no time stamp
        bool downloads;
    } cases[] = {{-1, true}, {28800, false}, {28801, true}, {0, false}};
    size_t requests = 0;
    for (const Case& c : cases) {
        if (c.age >= 0) Zelk::g_registry->SetInt(ServerSync::LAST_SYNC_TIME_KEY, static_cast<int32_t>(s_now - c.age));
        RunSync();
        if (c.downloads) ++requests;
        EXPECT_EQ(m_server->GetRequestCount(), requests) << "age " << c.age;
        if (c.downloads) {
            EXPECT_EQ(Zelk::g_registry->GetIntValue(ServerSync::LAST_SYNC_TIME_KEY), s_now) << "age " << c.age;
        }
    }
    EXPECT_EQ(Plain("conf.dat"), Config(1));
}

TEST_F(ServerSyncTest, DownloadOrderIsTheOrderOfTaskNames)
{
    struct Task {
        const char* name;
        const char* local;
        const char* remote;
        const char* fallback;
    } tasks[] = {
        // Registered in the game's order, which is not the name order.
        {DataConstants::APP_VERSION_SYNC_TASK, DataConstants::APP_VERSION_DOWNLOAD_FILE,
         DataConstants::APP_VERSION_REMOTE_FILE, DataConstants::APP_VERSION_DOWNLOAD_FILE},
        {DataConstants::PLAYER_WEAPONS_DATA_SYNC_TASK, DataConstants::PLAYER_WEAPONS_DATA_DOWNLOAD_FILE,
         DataConstants::PLAYER_WEAPONS_DATA_REMOTE_FILE, DataConstants::PLAYER_WEAPONS_DATA_XML},
        {DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, DataConstants::PLAYER_RANKS_DATA_DOWNLOAD_FILE,
         DataConstants::PLAYER_RANKS_DATA_REMOTE_FILE, DataConstants::PLAYER_RANKS_DATA_XML},
        {DataConstants::ENTITY_DB_DATA_SYNC_TASK, DataConstants::ENTITY_DB_DATA_DOWNLOAD_FILE,
         DataConstants::ENTITY_DB_DATA_REMOTE_FILE, DataConstants::ENTITY_DB_DATA_SCRIPT},
        {DataConstants::STORE_CASH_DATA_SYNC_TASK, DataConstants::STORE_CASH_DATA_DOWNLOAD_FILE,
         DataConstants::STORE_CASH_DATA_REMOTE_FILE, DataConstants::STORE_CASH_DATA_XML},
        {DataConstants::CONFIGURATION_DATA_SYNC_TASK, DataConstants::CONFIGURATION_DATA_DOWNLOAD_FILE,
         DataConstants::CONFIGURATION_DATA_REMOTE_FILE, DataConstants::CONFIGURATION_DATA_XML},
    };
    for (const Task& t : tasks) Sync().AddTask(t.name, t.local, t.remote, t.fallback);
    // A second task of a known name is dropped.
    Sync().AddTask(DataConstants::APP_VERSION_SYNC_TASK, "save/other.dat", "/other.dat", "");
    RunSync();
    std::vector<std::string> expected = {
        DataConstants::APP_VERSION_REMOTE_FILE,   DataConstants::STORE_CASH_DATA_REMOTE_FILE,
        DataConstants::CONFIGURATION_DATA_REMOTE_FILE, DataConstants::ENTITY_DB_DATA_REMOTE_FILE,
        DataConstants::PLAYER_WEAPONS_DATA_REMOTE_FILE, DataConstants::PLAYER_RANKS_DATA_REMOTE_FILE,
    };
    EXPECT_EQ(m_server->GetRequests(), expected);
}

TEST_F(ServerSyncTest, FailedAnswersLeaveTheCopyAndItsBackupAlone)
{
    struct Case {
        const char* what;
        SyncServer::SyncDataServer::Fault fault;
        bool removeFile;
    } cases[] = {
        {"error page", {404, -1}, false},
        {"server error", {500, -1}, false},
        {"missing file", {}, true},
        {"truncated body", {0, 20}, false},
    };
    AddConfigurationTask();
    Serve("conf.dat", Config(1));
    RunSync();
    Serve("conf.dat", Config(2));
    s_now += 28801;
    RunSync();
    ASSERT_EQ(Plain("conf.dat"), Config(2));
    ASSERT_EQ(Plain("conf.dat.bkp"), Config(1));
    const std::string local = Saved("conf.dat");
    const std::string backup = Saved("conf.dat.bkp");

    Serve("conf.dat", Config(3));
    for (const Case& c : cases) {
        m_server->ClearFaults();
        m_server->SetFault("conf.dat", c.fault);
        if (c.removeFile) std::remove((m_serverDir + "/conf.dat").c_str());
        s_now += 28801;
        RunSync();
        EXPECT_EQ(Saved("conf.dat"), local) << c.what;
        EXPECT_EQ(Saved("conf.dat.bkp"), backup) << c.what;
        EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2)) << c.what;
    }
}

TEST_F(ServerSyncTest, OpenFallsBackFromTheCopyToTheBackupToTheBuiltInFile)
{
    AddConfigurationTask();
    Sync().AddTask(DataConstants::APP_VERSION_SYNC_TASK, "save/version.dat", "/version.dat", "save/version.dat");
    const std::string builtIn = TestSupport::ReadFileText(m_storage.DataPath("data/configuration.xml"));

    EXPECT_EQ(ReadTask("ConfigurationSync"), builtIn);
    EXPECT_FALSE(Sync().Open(DataConstants::APP_VERSION_SYNC_TASK).Get());
    Zelk::SmartPtr<Zelk::File> none;
    Sync().Close(DataConstants::APP_VERSION_SYNC_TASK, none);
    EXPECT_FALSE(Sync().Open("NoSuchTask").Get());

    TestSupport::WriteFileText(m_storage.SavePath("conf.dat.bkp"), SkirmerTest::Encipher(Config(1), CipherKeys::SYNC_KEY));
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(1));
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat"), SkirmerTest::Encipher(Config(2), CipherKeys::SYNC_KEY));
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2));
    // A copy that does not decipher is passed over.
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat"), "<html>404</html>");
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(1));
}

// A downloaded copy is on trial from its first use until a level ends or
// the run ends in order. A start that finds it still on trial (the program
// died with it) sets it aside with one line and reads the next copy; a copy
// that served, or the same bytes under the backup's name, is trusted; a new
// download in its place goes on trial again.
TEST_F(ServerSyncTest, ACopyTheProgramDiedWithIsSetAsideAtTheNextStart)
{
    std::vector<std::string> lines;
    static std::vector<std::string>* s_lines = nullptr;
    s_lines = &lines;
    const ServerSync::LogFn previous = ServerSync::s_log;
    ServerSync::s_log = [](const char* line) { s_lines->push_back(line); };
    const std::string builtIn = TestSupport::ReadFileText(m_storage.DataPath("data/configuration.xml"));
    // A new run: a fresh synchronisation with its tasks, checked at start.
    auto start = [this] {
        ServerSync::DeleteInstance();
        AddConfigurationTask();
        Sync().SetAsideUnfinishedTrials();
    };
    auto write = [this](const std::string& name, int value) {
        TestSupport::WriteFileText(m_storage.SavePath(name), SkirmerTest::Encipher(Config(value), CipherKeys::SYNC_KEY));
    };

    write("conf.dat", 1);
    start();
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(1));
    EXPECT_NE(Saved("synctrial.dat").find("trial "), std::string::npos);
    // The run dies: the next start sets the copy aside and reads the built-in file.
    start();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "save/conf.dat set aside as save/conf.dat.bad: the game stopped while it was in use for the first time");
    EXPECT_EQ(Plain("conf.dat.bad"), Config(1));
    EXPECT_EQ(ReadTask("ConfigurationSync"), builtIn);

    // A copy that served a level stays in use, run after run.
    lines.clear();
    write("conf.dat", 2);
    start();
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2));
    Sync().EndTrials();
    start();
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2));
    start();
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2));
    EXPECT_TRUE(lines.empty());
    // Its bytes under the backup's name need no trial either.
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat.bkp"), Saved("conf.dat"));
    std::remove(m_storage.SavePath("conf.dat").c_str());
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2));
    start();
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2));
    EXPECT_TRUE(lines.empty());

    // A new download in the same place is on trial again; a crash before it
    // was read costs nothing.
    write("conf.dat", 3);
    start();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(3));
    write("conf.dat", 4); // downloaded while the run went on, never read
    start();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(4));
    start();
    EXPECT_EQ(lines.size(), 1u);
    // The served backup takes over, and the first copy set aside is kept
    // beside the second.
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(2));
    EXPECT_EQ(Plain("conf.dat.bad"), Config(1));
    EXPECT_EQ(Plain("conf.dat.bad.1"), Config(4));
    ServerSync::s_log = previous;
}

TEST_F(ServerSyncTest, ReaderHoldingACopyDelaysTheDownloadsWrite)
{
    AddConfigurationTask();
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat"), SkirmerTest::Encipher(Config(1), CipherKeys::SYNC_KEY));
    Serve("conf.dat", Config(2));

    Zelk::SmartPtr<Zelk::File> reading = Sync().Open("ConfigurationSync");
    ASSERT_TRUE(reading.Get());
    Sync().Start();
    WaitUntil([this] { return m_server->GetRequestCount() == 1; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(Sync().IsRunning());
    EXPECT_EQ(Plain("conf.dat"), Config(1));
    Sync().Close("ConfigurationSync", reading);

    WaitUntil([this] { return !Sync().IsRunning(); });
    EXPECT_EQ(Plain("conf.dat"), Config(2));
    EXPECT_EQ(Plain("conf.dat.bkp"), Config(1));
}

TEST_F(ServerSyncTest, StartWhileDownloadingDoesNothing)
{
    AddConfigurationTask();
    Serve("conf.dat", Config(1));
    m_server->Hold(true);
    Sync().Start();
    WaitUntil([this] { return m_server->GetRequestCount() == 1; });
    const int32_t stamp = Zelk::g_registry->GetIntValue(ServerSync::LAST_SYNC_TIME_KEY);
    s_now += 100000;
    Sync().Start();
    EXPECT_EQ(Zelk::g_registry->GetIntValue(ServerSync::LAST_SYNC_TIME_KEY), stamp);
    m_server->Hold(false);
    WaitUntil([this] { return !Sync().IsRunning(); });
    Sync().Join();
    EXPECT_EQ(m_server->GetRequestCount(), 1u);
}

TEST_F(ServerSyncTest, NoHostMeansNoTraffic)
{
    AddConfigurationTask();
    Sync().AddTask("Relative", "save/rel.dat", "/rel.dat", "");
    Sync().SetServerHost("");
    Serve("conf.dat", Config(1));
    EXPECT_FALSE(Sync().SyncAll());
    EXPECT_EQ(m_server->GetRequestCount(), 0u);
}

TEST_F(ServerSyncTest, ShutDownJoinsARunningDownload)
{
    AddConfigurationTask();
    Sync().AddTask("Second", "save/second.dat", (std::string(REMOTE_DIR) + "second.dat").c_str(), "");
    Serve("conf.dat", Config(1));
    m_server->Hold(true);
    Sync().Start();
    WaitUntil([this] { return m_server->GetRequestCount() == 1; });
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        m_server->Hold(false);
    });
    ServerSync::DeleteInstance();
    release.join();
    // The remaining task was skipped once shut-down began.
    EXPECT_EQ(m_server->GetRequestCount(), 1u);
}

TEST(ServerSyncContent, BuiltServerFilesAreReadAsTheGameReadsThem)
{
    SkirmerTest::GameStorage storage;
    SyncServer::SyncDataServer server(TARNWICK_SYNC_DATA);
    ASSERT_TRUE(server.Start());
    ServerSync& sync = *ServerSync::Instance();
    sync.SetServerHost(server.GetHost());
    sync.AddTask(DataConstants::APP_VERSION_SYNC_TASK, DataConstants::APP_VERSION_DOWNLOAD_FILE,
                 DataConstants::APP_VERSION_REMOTE_FILE, DataConstants::APP_VERSION_DOWNLOAD_FILE);
    sync.AddTask(DataConstants::CONFIGURATION_DATA_SYNC_TASK, DataConstants::CONFIGURATION_DATA_DOWNLOAD_FILE,
                 DataConstants::CONFIGURATION_DATA_REMOTE_FILE, "data/missing.xml");
    sync.AddTask(DataConstants::ENTITY_DB_DATA_SYNC_TASK, DataConstants::ENTITY_DB_DATA_DOWNLOAD_FILE,
                 DataConstants::ENTITY_DB_DATA_REMOTE_FILE, "data/missing.lua");
    sync.Start();
    WaitUntil([&sync] { return !sync.IsRunning(); });
    sync.Join();
    EXPECT_EQ(server.GetRequestCount(), 3u);

    new Io::SaveManager();
    EXPECT_TRUE(Io::SaveManager::Instance()->LoadConfiguration());
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/configuration/player-energy-restore-interval"), 600);
    EXPECT_TRUE(Io::SaveManager::Instance()->LoadAppVersion());
    EXPECT_STREQ(Zelk::g_registry->GetStringValue("/app-version/value"), "1.0.0");
    Zelk::SmartPtr<Zelk::File> script = sync.Open(DataConstants::ENTITY_DB_DATA_SYNC_TASK);
    EXPECT_TRUE(script.Get() && script->Length() > 0);
    sync.Close(DataConstants::ENTITY_DB_DATA_SYNC_TASK, script);
    Io::SaveManager::DeleteInstance();
    ServerSync::DeleteInstance();
}

} // namespace
