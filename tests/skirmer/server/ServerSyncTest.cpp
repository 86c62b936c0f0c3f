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
#include "skirmer/server/SyncBounds.h"
#include "zelk/base/Crc32.h"
#include "zelk/base/Registry.h"

using namespace Skirmer;

namespace {

int64_t s_now = 0;
int64_t FakeClock() { return s_now; }

const char* const REMOTE_DIR = "/grimskirmer/sync_data_twk/doruvori/";

std::string Config(int value)
{
    return "<registry><node name=\"/configuration\"><key name=\"offer-show-limited-max\" type=\"int\">" +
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

// Every use of a downloaded copy is on trial: marked in the record from
// before Open hands it out until its Close, or until the end of the use
// scope it was read in. A start that finds a mark (the program died or was
// killed mid-use) sets the copy aside with one line, however often it served
// before, under whichever name its bytes now lie; a newer download in its
// place is kept, and the bytes set aside are never written again.
TEST_F(ServerSyncTest, ACopyTheProgramDiedUsingIsSetAsideAtTheNextStart)
{
    std::vector<std::string> lines;
    static std::vector<std::string>* s_lines = nullptr;
    s_lines = &lines;
    const ServerSync::LogFn previous = ServerSync::s_log;
    ServerSync::s_log = [](const char* line) { s_lines->push_back(line); };
    const std::string builtIn = TestSupport::ReadFileText(m_storage.DataPath("data/configuration.xml"));
    const std::string record = m_storage.SavePath("synctrial.dat");
    auto start = [this] {
        ServerSync::DeleteInstance();
        Sync().SetClock(&FakeClock);
        Sync().SetServerHost(m_server->GetHost());
        AddConfigurationTask();
        Sync().SetAsideUnfinishedTrials();
    };
    auto write = [this](const std::string& name, int value) {
        TestSupport::WriteFileText(m_storage.SavePath(name), SkirmerTest::Encipher(Config(value), CipherKeys::SYNC_KEY));
    };
    // A run killed while a scope's reader still used the copy: the record
    // as it stood then is what the next start finds.
    auto killedInUse = [&] {
        std::string left;
        {
            ServerSync::UseScope inUse;
            ReadTask("ConfigurationSync");
            left = TestSupport::ReadFileText(record);
        }
        EXPECT_EQ(TestSupport::ReadFileText(record).find("use "), std::string::npos) << "the scope's end clears it";
        TestSupport::WriteFileText(record, left);
        start();
    };

    write("conf.dat", 1);
    start();
    // Served run after run, each use ended in order.
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(ReadTask("ConfigurationSync"), Config(1));
        EXPECT_EQ(TestSupport::ReadFileText(record).find("use "), std::string::npos);
        start();
    }
    EXPECT_TRUE(lines.empty());
    killedInUse();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "save/conf.dat set aside as save/conf.dat.bad: the game stopped while it was in use");
    EXPECT_EQ(Plain("conf.dat.bad"), Config(1));
    EXPECT_EQ(ReadTask("ConfigurationSync"), builtIn);

    // The same bytes moved to the backup's name by a download meanwhile go
    // too; the newer download in the copy's place stays.
    lines.clear();
    write("conf.dat", 2);
    start();
    {
        std::string left;
        {
            ServerSync::UseScope inUse;
            ReadTask("ConfigurationSync");
            left = TestSupport::ReadFileText(record);
        }
        TestSupport::WriteFileText(record, left);
    }
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat.bkp"), Saved("conf.dat"));
    write("conf.dat", 3);
    start();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "save/conf.dat.bkp set aside as save/conf.dat.bkp.bad: the game stopped while it was in use");
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(3));
    // A kill between uses costs nothing.
    start();
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(3));
    EXPECT_EQ(lines.size(), 1u);

    // Bytes set aside are not downloaded again; other bytes are.
    std::remove(m_storage.SavePath("conf.dat").c_str());
    Serve("conf.dat", Config(1));
    RunSync();
    EXPECT_EQ(m_server->GetRequestCount(), 1u);
    EXPECT_EQ(Saved("conf.dat"), "");
    Serve("conf.dat", Config(4));
    s_now += ServerSync::SYNC_INTERVAL_SECONDS + 1;
    RunSync();
    EXPECT_EQ(Plain("conf.dat"), Config(4));
    ServerSync::s_log = previous;
}

// Copies are known by the SHA-256 of their stored bytes: a forged copy of
// the same size and CRC-32 as one set aside is still downloaded and tried.
// A record an earlier build left (size and CRC-32) is still honoured: its
// copy on trial is set aside, and so is one forged to match it.
TEST_F(ServerSyncTest, CopiesAreKnownByTheirHashNotTheirChecksum)
{
    std::vector<std::string> lines;
    static std::vector<std::string>* s_lines = nullptr;
    s_lines = &lines;
    const ServerSync::LogFn previous = ServerSync::s_log;
    ServerSync::s_log = [](const char* line) { s_lines->push_back(line); };
    const std::string task = DataConstants::ENTITY_DB_DATA_SYNC_TASK;
    auto start = [&] {
        ServerSync::DeleteInstance();
        Sync().SetClock(&FakeClock);
        Sync().SetServerHost(m_server->GetHost());
        Sync().AddTask(task, "save/script.dat", (std::string(REMOTE_DIR) + "script.dat").c_str(), "data/none.lua");
        Sync().SetAsideUnfinishedTrials();
    };
    const std::string served = SkirmerTest::Encipher("-- " + std::string(64, 'a') + "\nreturn 1\n", CipherKeys::SYNC_KEY);
    // Another block changed, and four bytes of the block before it put the
    // checksum back (the enciphered text is all comment).
    std::string forged = served;
    forged[20] ^= 1;
    ASSERT_TRUE(SkirmerTest::ForgeCrc(forged, 9, Zelk::Crc32(served.data(), served.size())));
    ASSERT_NE(forged, served);

    start();
    TestSupport::WriteFileText(m_storage.SavePath("script.dat"), served);
    ASSERT_TRUE(Sync().SetAside(task, "save/script.dat"));
    TestSupport::WriteFileText(m_serverDir + "/script.dat", forged);
    RunSync();
    EXPECT_EQ(Saved("script.dat"), forged) << "the forged copy is downloaded";
    Zelk::SmartPtr<Zelk::File> stream = Sync().Open(task);
    EXPECT_TRUE(stream.Get()) << "and tried";
    Sync().Close(task, stream);

    // An earlier build's record: the copy on trial (and its forgery) go,
    // what had served means nothing now.
    lines.clear();
    TestSupport::WriteFileText(m_storage.SavePath("synctrial.dat"),
                               "served 10 20 save/other.dat\ntrial " + std::to_string(served.size()) + " " +
                                   std::to_string(Zelk::Crc32(served.data(), served.size())) + " save/script.dat\n");
    start();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Saved("script.dat"), "");
    EXPECT_EQ(TestSupport::ReadFileText(m_storage.SavePath("synctrial.dat")).find("served"), std::string::npos);
    ServerSync::s_log = previous;
}

// The start-up loader and the main thread (later the level loader) read
// copies at once, each in its own scope: every mark made is cleared when its
// own thread's use ends, whatever the other thread does meanwhile.
TEST_F(ServerSyncTest, UsesOnTwoThreadsKeepAndClearTheirOwnMarks)
{
    AddConfigurationTask();
    Sync().AddTask(DataConstants::ENTITY_DB_DATA_SYNC_TASK, "save/script.dat", "/script.dat", "data/none.lua");
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat"), SkirmerTest::Encipher(Config(1), CipherKeys::SYNC_KEY));
    TestSupport::WriteFileText(m_storage.SavePath("script.dat"), SkirmerTest::Encipher("return 1", CipherKeys::SYNC_KEY));
    const std::string record = m_storage.SavePath("synctrial.dat");
    auto reader = [this](const std::string& task, bool scoped) {
        for (int round = 0; round < 20; ++round) {
            std::unique_ptr<ServerSync::UseScope> inUse(scoped ? new ServerSync::UseScope() : nullptr);
            EXPECT_FALSE(ReadTask(task).empty());
        }
    };
    std::thread loader(reader, std::string(DataConstants::ENTITY_DB_DATA_SYNC_TASK), true);
    reader("ConfigurationSync", false);
    {
        // A scope's copy stays marked after its Close until the scope ends.
        ServerSync::UseScope inUse;
        ReadTask("ConfigurationSync");
        EXPECT_NE(TestSupport::ReadFileText(record).find("save/conf.dat"), std::string::npos);
    }
    loader.join();
    EXPECT_EQ(TestSupport::ReadFileText(record).find("use "), std::string::npos);
}

// A copy outside its data set's bounds is set aside at Open, with one line,
// before its reader sees any of it, and the next copy in line answers; the
// same bytes for a task whose bounds they keep are read; a stored file past
// the size bound is set aside unread.
TEST_F(ServerSyncTest, CopiesOutsideTheirBoundsAreSetAsideAtOpen)
{
    std::vector<std::string> lines;
    static std::vector<std::string>* s_lines = nullptr;
    s_lines = &lines;
    const ServerSync::LogFn previous = ServerSync::s_log;
    ServerSync::s_log = [](const char* line) { s_lines->push_back(line); };
    AddConfigurationTask();
    Sync().AddTask(DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, "save/ranks.dat", "/ranks.dat", "data/none.xml");
    const std::string drained = SkirmerTest::Encipher(
        "<registry><node name=\"/configuration\"><key name=\"player-energy-max\" type=\"float\">0</key></node>"
        "</registry>",
        CipherKeys::SYNC_KEY);
    TestSupport::WriteFileText(m_storage.SavePath("ranks.dat"), drained);
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat"), drained);
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat.bkp"), SkirmerTest::Encipher(Config(1), CipherKeys::SYNC_KEY));

    EXPECT_NE(ReadTask(DataConstants::PLAYER_RANKS_DATA_SYNC_TASK).find("player-energy-max"), std::string::npos);
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(1));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "save/conf.dat set aside as save/conf.dat.bad: player-energy-max 0 is outside 1 to 1000");

    lines.clear();
    TestSupport::WriteFileText(m_storage.SavePath("conf.dat"), std::string(SyncBounds::MAX_STORED + 1, 'x'));
    EXPECT_EQ(ReadTask("ConfigurationSync"), Config(1));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("save/conf.dat set aside as save/conf.dat.bad: it holds more than"), std::string::npos);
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
