// The save manager over a real file system: defaults on a first start,
// version rules, damaged and plain saves, the enabled flag, and the
// configuration from the synchronised data.
#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Registry.h"

using Skirmer::Io::SaveManager;
using SkirmerTest::Decipher;
using SkirmerTest::Encipher;

namespace {

std::string Branch(const std::string& branch, const std::string& keys)
{
    return "<registry><node name=\"" + branch + "\">" + keys + "</node></registry>";
}

std::string IntKey(const std::string& name, int value)
{
    return "<key name=\"" + name + "\" type=\"int\">" + std::to_string(value) + "</key>";
}

class SaveManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        new SaveManager();
        ServerSync::Instance()->AddTask("ConfigurationSync", "save/muKu9AwR.dat", "/config.dat",
                                        "data/configuration.xml");
    }
    void TearDown() override
    {
        SaveManager::DeleteInstance();
        ServerSync::DeleteInstance();
    }

    SaveManager& Saves() { return *SaveManager::Instance(); }
    Zelk::Registry& Registry() { return *Zelk::g_registry; }
    std::string SaveFile(const std::string& name) { return TestSupport::ReadFileText(m_storage.SavePath(name)); }
    void WriteSave(const std::string& name, const std::string& plain)
    {
        TestSupport::WriteFileText(m_storage.SavePath(name), Encipher(plain, Skirmer::CipherKeys::SAVE_KEY));
    }

    // The save files' names, as SavePath takes them.
    std::vector<std::string> SaveNames()
    {
        const std::string prefix = m_storage.SavePath("");
        const size_t slash = prefix.rfind('/');
        const std::string start = prefix.substr(slash + 1);
        std::vector<std::string> names;
        for (const std::string& name : TestSupport::ListDir(prefix.substr(0, slash)))
            if (name.compare(0, start.size(), start) == 0) names.push_back(name.substr(start.size()));
        return names;
    }

    SkirmerTest::GameStorage m_storage;
};

TEST_F(SaveManagerTest, FirstStartWritesEveryBranchFromItsDefaultsEnciphered)
{
    EXPECT_FALSE(Saves().LoadSettings());
    EXPECT_FALSE(Saves().LoadGifts());
    EXPECT_FALSE(Saves().LoadProgress());
    EXPECT_FALSE(Saves().LoadMissions());

    struct Case {
        const char* file;
        const char* versionKey;
        int version;
    } cases[] = {
        {"settings.xml", "versionSettings", 2},
        {"gifts.xml", "version", 1},
        {"progress.xml", "version", 2},
        {"missions.xml", "version", 2},
    };
    for (const Case& c : cases) {
        std::string plain = Decipher(SaveFile(c.file), Skirmer::CipherKeys::SAVE_KEY);
        ASSERT_FALSE(plain.empty()) << c.file << " is not enciphered with the save key";
        EXPECT_NE(plain.find(IntKey(c.versionKey, c.version)), std::string::npos) << c.file << "\n" << plain;
    }
    // The next start keeps what the first one wrote.
    EXPECT_TRUE(Saves().LoadSettings());
    EXPECT_TRUE(Saves().LoadProgress());
}

TEST_F(SaveManagerTest, VersionRulesDecideWhetherASaveStands)
{
    struct Case {
        const char* file;
        const char* branch;
        const char* versionKey;
        int version; // -1: no version key
        bool kept;
        std::function<bool(SaveManager&)> load;
    } cases[] = {
        {"settings.xml", "/settings", "versionSettings", 3, false, &SaveManager::LoadSettings},
        {"settings.xml", "/settings", "versionSettings", 2, true, &SaveManager::LoadSettings},
        {"settings.xml", "/settings", "versionSettings", -1, true, &SaveManager::LoadSettings},
        {"gifts.xml", "/gifts", "version", 2, false, &SaveManager::LoadGifts},
        {"gifts.xml", "/gifts", "version", 1, true, &SaveManager::LoadGifts},
        {"progress.xml", "/progress", "version", 3, false, &SaveManager::LoadProgress},
        {"missions.xml", "/missions", "version", 2, true, &SaveManager::LoadMissions},
    };
    for (const Case& c : cases) {
        Zelk::g_registry = new Zelk::Registry;
        std::string keys = "<key name=\"marker\" type=\"string\">mine</key>";
        if (c.version >= 0) keys += IntKey(c.versionKey, c.version);
        std::string saved = Encipher(Branch(c.branch, keys), Skirmer::CipherKeys::SAVE_KEY);
        TestSupport::WriteFileText(m_storage.SavePath(c.file), saved);
        std::remove(m_storage.SavePath(std::string(c.file) + ".bad").c_str());

        EXPECT_EQ(c.load(Saves()), c.kept) << c.file << " version " << c.version;
        std::string versionPath = std::string(c.branch) + "/" + c.versionKey;
        if (c.kept) {
            EXPECT_EQ(SaveFile(c.file), saved) << c.file;
        } else {
            // The newer save is kept aside, and the defaults stand in the file.
            EXPECT_EQ(SaveFile(std::string(c.file) + ".bad"), saved) << c.file;
            std::string plain = Decipher(SaveFile(c.file), Skirmer::CipherKeys::SAVE_KEY);
            EXPECT_EQ(plain.find(IntKey(c.versionKey, c.version)), std::string::npos) << plain;
            EXPECT_LE(Registry().GetIntValue(versionPath.c_str()), 2) << c.file;
        }
    }
}

TEST_F(SaveManagerTest, DamagedSaveIsMovedAsideNotOverwritten)
{
    std::string damaged = "\x01 not a whole block";
    TestSupport::WriteFileText(m_storage.SavePath("progress.xml"), damaged);
    EXPECT_FALSE(Saves().LoadProgress());
    EXPECT_EQ(SaveFile("progress.xml.bad"), damaged);
    EXPECT_FALSE(Decipher(SaveFile("progress.xml"), Skirmer::CipherKeys::SAVE_KEY).empty());
    EXPECT_EQ(Registry().GetIntValue("/progress/version"), 2);
}

// A FIFO in a save file's place used to hang the start; a save file too
// large to be one used to be skipped silently and overwritten later.
TEST_F(SaveManagerTest, SaveFilesThatAreNotRegularOrTooLargeAreKeptAside)
{
    const std::string path = m_storage.SavePath("progress.xml");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(Saves().LoadProgress());
    struct stat info;
    ASSERT_EQ(stat((path + ".bad").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(Registry().GetIntValue("/progress/version"), 2);
    EXPECT_FALSE(Decipher(SaveFile("progress.xml"), Skirmer::CipherKeys::SAVE_KEY).empty());

    // Well formed, but beyond any save file's size.
    const std::string large = Branch("gifts", IntKey("version", 1) + "<key name=\"pad\" type=\"string\">" +
                                                  std::string(SaveManager::MAX_SAVE_FILE, 'x') + "</key>");
    TestSupport::WriteFileText(m_storage.SavePath("gifts.xml"), large);
    EXPECT_FALSE(Saves().LoadGifts());
    EXPECT_EQ(SaveFile("gifts.xml.bad"), large);
    EXPECT_LT(SaveFile("gifts.xml").size(), 4096u);
}

TEST_F(SaveManagerTest, ADamagedSaveThatCannotBeMovedAsideIsNeverWritten)
{
    const std::string damaged = "\x01 not a whole block";
    TestSupport::WriteFileText(m_storage.SavePath("missions.xml"), damaged);
    // Folders that are not empty cannot be replaced by the file, in every
    // place a set-aside file may take.
    ASSERT_TRUE(TestSupport::MakeDirs(m_storage.SavePath("missions.xml.bad") + "/full"));
    for (int i = 1; i < SaveManager::MAX_BAD_FILES; ++i)
        ASSERT_TRUE(TestSupport::MakeDirs(m_storage.SavePath("missions.xml.bad." + std::to_string(i)) + "/full"));
    EXPECT_FALSE(Saves().LoadMissions());
    Saves().SaveMissions();
    EXPECT_EQ(SaveFile("missions.xml"), damaged);
}

// Each damaged save is kept under its own number; beyond the bound the
// oldest gives way.
TEST_F(SaveManagerTest, EveryDamagedSaveIsKeptNumberedUpToTheBound)
{
    const int damagedSaves = SaveManager::MAX_BAD_FILES + 2;
    for (int i = 0; i < damagedSaves; ++i) {
        TestSupport::WriteFileText(m_storage.SavePath("progress.xml"), "\x01 damaged " + std::to_string(i));
        EXPECT_FALSE(Saves().LoadProgress());
        if (i == 1) {
            EXPECT_EQ(SaveFile("progress.xml.bad"), "\x01 damaged 0") << "the first keeps the first name";
            EXPECT_EQ(SaveFile("progress.xml.bad.1"), "\x01 damaged 1") << "the second is kept beside it";
        }
    }
    std::vector<std::string> kept;
    for (const std::string& name : SaveNames())
        if (name.find("progress.xml.bad") == 0) kept.push_back(SaveFile(name));
    ASSERT_EQ(kept.size(), static_cast<size_t>(SaveManager::MAX_BAD_FILES));
    for (int i = damagedSaves - SaveManager::MAX_BAD_FILES; i < damagedSaves; ++i)
        EXPECT_NE(std::find(kept.begin(), kept.end(), "\x01 damaged " + std::to_string(i)), kept.end()) << i;
}

// A save killed after its new version was complete but before the rename
// leaves that version as a temporary beside the file. At the next load a
// complete temporary newer than the file takes its place; truncated, garbage
// or older ones are removed; one of a writer still running is left alone.
TEST_F(SaveManagerTest, TemporariesOfInterruptedSavesAreRecoveredOrRemoved)
{
    // A process id that no process has any more.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string dead = std::to_string(child);
    const std::string alive = std::to_string(getppid());
    const std::string older = Encipher(Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 1)),
                                       Skirmer::CipherKeys::SAVE_KEY);
    const std::string newer = Encipher(Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 3)),
                                       Skirmer::CipherKeys::SAVE_KEY);
    const std::string current = Encipher(Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 2)),
                                         Skirmer::CipherKeys::SAVE_KEY);
    struct Temporary {
        std::string suffix;
        std::string bytes;
        int ageSeconds; // before the save file's own time
    };
    struct Case {
        const char* what;
        std::vector<Temporary> temporaries;
        int kills; // what the load finds
        std::vector<std::string> left;
    };
    const std::string tmp = ".tmp." + dead + "-";
    const Case cases[] = {
        {"complete and newer", {{tmp + "3", newer, -5}}, 3, {}},
        {"truncated", {{tmp + "3", newer.substr(0, newer.size() / 2), -5}}, 2, {}},
        {"older", {{tmp + "3", older, 5}}, 2, {}},
        {"garbage", {{tmp + "3", "\x01\x02 not a save", -5}}, 2, {}},
        {"the newest complete one of several",
         {{tmp + "1", older, -3}, {tmp + "2", newer, -4}, {tmp + "4", newer.substr(1), -6}},
         3,
         {}},
        {"a running writer's", {{".tmp." + alive + "-0", newer, -5}}, 2, {".tmp." + alive + "-0"}},
    };
    for (const Case& c : cases) {
        for (const std::string& name : SaveNames())
            if (name.find("progress") == 0) std::remove(m_storage.SavePath(name).c_str());
        TestSupport::WriteFileText(m_storage.SavePath("progress.xml"), current);
        struct stat saved;
        ASSERT_EQ(stat(m_storage.SavePath("progress.xml").c_str(), &saved), 0);
        for (const Temporary& t : c.temporaries) {
            const std::string path = m_storage.SavePath("progress.xml" + t.suffix);
            TestSupport::WriteFileText(path, t.bytes);
            struct timespec times[2];
            times[0].tv_sec = times[1].tv_sec = saved.st_mtime - t.ageSeconds;
            times[0].tv_nsec = times[1].tv_nsec = 0;
            ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        }
        Registry().SetInt("/progress/total-kills", 0);
        EXPECT_TRUE(Saves().LoadProgress()) << c.what;
        EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), c.kills) << c.what;
        std::vector<std::string> left;
        for (const std::string& name : SaveNames())
            if (name.find("progress.xml.tmp.") == 0) left.push_back(name.substr(name.find(".tmp.")));
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST_F(SaveManagerTest, PlainSaveIsAcceptedAndRewrittenEnciphered)
{
    TestSupport::WriteFileText(m_storage.SavePath("progress.xml"),
                               Branch("/progress", IntKey("version", 1) + IntKey("total-kills", 42)));
    EXPECT_TRUE(Saves().LoadProgress());
    EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), 42);
    Saves().SaveProgress();
    std::string plain = Decipher(SaveFile("progress.xml"), Skirmer::CipherKeys::SAVE_KEY);
    EXPECT_NE(plain.find(IntKey("version", 2)), std::string::npos) << plain;
    EXPECT_NE(plain.find(IntKey("total-kills", 42)), std::string::npos) << plain;
}

TEST_F(SaveManagerTest, DisabledSavingWritesNothing)
{
    WriteSave("settings.xml", Branch("/settings", IntKey("versionSettings", 2)));
    WriteSave("progress.xml", Branch("/progress", IntKey("version", 1)));
    std::string settings = SaveFile("settings.xml");
    std::string progress = SaveFile("progress.xml");
    ASSERT_TRUE(Saves().LoadSettings());
    ASSERT_TRUE(Saves().LoadProgress());

    Saves().SetSaveEnabled(false);
    Registry().SetInt("/settings/vpadMode", 2);
    EXPECT_FALSE(Saves().SaveSettings());
    Saves().SaveProgress();
    EXPECT_FALSE(Saves().ResetSettings());
    Saves().ResetMissions();
    EXPECT_EQ(SaveFile("settings.xml"), settings);
    EXPECT_EQ(SaveFile("progress.xml"), progress);
    EXPECT_FALSE(TestSupport::ReadFileBytes(m_storage.SavePath("missions.xml")).size());
    // Not even the version stamp was written.
    EXPECT_EQ(Registry().GetIntValue("/progress/version"), 1);
    // A missing save during the tutorial is not created either.
    EXPECT_FALSE(Saves().LoadGifts());
    EXPECT_TRUE(TestSupport::ReadFileBytes(m_storage.SavePath("gifts.xml")).empty());
}

TEST_F(SaveManagerTest, ReloadMergesAndKeepsKeysOnlyInMemory)
{
    WriteSave("progress.xml", Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 5)));
    ASSERT_TRUE(Saves().LoadProgress());
    Registry().SetInt("/progress/max-combo", 9);
    Registry().SetInt("/progress/total-kills", 6);
    ASSERT_TRUE(Saves().LoadProgress());
    EXPECT_EQ(Registry().GetIntValue("/progress/max-combo"), 9);
    EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), 5);
}

TEST_F(SaveManagerTest, SaveFileCannotWriteOtherBranches)
{
    WriteSave("settings.xml", Branch("/skirmer", IntKey("lastsynctime", 2000000000) + IntKey("versionSettings", 1)));
    EXPECT_TRUE(Saves().LoadSettings());
    EXPECT_FALSE(Registry().FindKey("/skirmer/lastsynctime"));
    EXPECT_EQ(Registry().GetIntValue("/settings/versionSettings"), 1);
}

TEST_F(SaveManagerTest, ConfigurationVersionDecidesWhetherTheBuiltInFileApplies)
{
    struct Case {
        int version; // -1: none
        bool builtInApplies;
    } cases[] = {{-1, true}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        Zelk::g_registry = new Zelk::Registry;
        std::string keys = IntKey("more-gems-show-threshold", 77);
        if (c.version >= 0) keys += IntKey("version", c.version);
        // Whatever branch a download names, it lands in the configuration.
        TestSupport::WriteFileText(m_storage.SavePath("muKu9AwR.dat"),
                                   Encipher(Branch("/progress", keys), Skirmer::CipherKeys::SYNC_KEY));
        EXPECT_TRUE(Saves().LoadConfiguration()) << c.version;
        EXPECT_FALSE(Registry().FindKey("/progress/more-gems-show-threshold"));
        EXPECT_EQ(Registry().GetIntValue("/configuration/more-gems-show-threshold"), c.builtInApplies ? 5 : 77)
            << c.version;
    }
}

TEST_F(SaveManagerTest, ConfigurationWithoutAnyStreamIsEmptyAndFalse)
{
    ServerSync::DeleteInstance();
    EXPECT_FALSE(Saves().LoadConfiguration());
    EXPECT_FALSE(Registry().FindKey("/configuration/player-energy-max"));
}

} // namespace
