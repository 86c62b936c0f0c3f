// The save manager over a real file system: defaults on a first start,
// version rules, damaged and plain saves, the enabled flag, and the
// configuration from the synchronised data.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <openssl/evp.h>

#include "GameStorage.h"
#include "platform/SaveFolderLock.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/SaveSeal.h"
#include "skirmer/server/ServerSync.h"
#include "support/FullFolder.h"
#include "support/SaveFolderHeld.h"
#include "zelk/base/Registry.h"

using Skirmer::Io::SaveManager;
using SkirmerTest::Decipher;
using SkirmerTest::Encipher;

namespace {

// While set, the crypto library cannot allocate a digest: this program is
// linked with the library's EVP_MD_CTX_new wrapped by the one below.
std::atomic<bool> s_hashesFail{false};

} // namespace

extern "C" EVP_MD_CTX* __real_EVP_MD_CTX_new(void);
extern "C" EVP_MD_CTX* __wrap_EVP_MD_CTX_new(void)
{
    return s_hashesFail ? nullptr : __real_EVP_MD_CTX_new();
}

namespace {

// Every hash of the game fails while one of these lives.
struct FailingHashes {
    FailingHashes() { s_hashesFail = true; }
    ~FailingHashes() { s_hashesFail = false; }
};

// The threads this process runs.
size_t ThreadCount() { return TestSupport::ListDir("/proc/self/task").size(); }

std::string Branch(const std::string& branch, const std::string& keys)
{
    return "<registry><node name=\"" + branch + "\">" + keys + "</node></registry>";
}

std::string SaveSealOf(const std::string& document)
{
    std::string sealed;
    EXPECT_TRUE(Skirmer::Io::SaveSeal::Seal(document, sealed));
    return sealed;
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

    // The total kills in the save file on disk; -1 when it holds none.
    int SavedKills()
    {
        const std::string plain = Decipher(SaveFile("progress.xml"), Skirmer::CipherKeys::SAVE_KEY);
        const size_t at = plain.find("<key name=\"total-kills\" type=\"int\">");
        return at == std::string::npos ? -1 : std::atoi(plain.c_str() + plain.find('>', at) + 1);
    }
    // Puts a folder in the progress file's place, which no save can replace.
    bool BlockProgress()
    {
        const std::string progress = m_storage.SavePath("progress.xml");
        return std::remove(progress.c_str()) == 0 && mkdir(progress.c_str(), 0700) == 0;
    }
    bool FreeProgress() { return rmdir(m_storage.SavePath("progress.xml").c_str()) == 0; }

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

// Folders in the places a set-aside file may take are passed over: a
// folder in the oldest .bad name used to stop every save of the run. Only
// when folders hold every name the moving could try is the file protected.
TEST_F(SaveManagerTest, FoldersInTheSetAsideNamesDoNotStopSaving)
{
    const std::string damaged = "\x01 not a whole block";
    struct Case {
        const char* what;
        int folders; // names from .bad on that hold a folder which is not empty
        bool saved;
    } cases[] = {
        {"every kept name", SaveManager::MAX_BAD_FILES, true},
        {"every name it may try", SaveManager::MAX_BAD_FILES + 16, false},
    };
    for (const Case& c : cases) {
        for (const std::string& name : SaveNames())
            if (name.find("missions") == 0) TestSupport::RunProgram({"/bin/rm", "-rf", m_storage.SavePath(name)});
        TestSupport::WriteFileText(m_storage.SavePath("missions.xml"), damaged);
        for (int i = 0; i < c.folders; ++i)
            ASSERT_TRUE(TestSupport::MakeDirs(m_storage.SavePath("missions.xml.bad" + (i ? "." + std::to_string(i) : "")) +
                                              "/full"));
        EXPECT_FALSE(Saves().LoadMissions()) << c.what;
        Saves().SaveMissions();
        if (c.saved) {
            EXPECT_EQ(SaveFile("missions.xml.bad." + std::to_string(c.folders)), damaged) << c.what;
            EXPECT_FALSE(Decipher(SaveFile("missions.xml"), Skirmer::CipherKeys::SAVE_KEY).empty()) << c.what;
        } else {
            EXPECT_EQ(SaveFile("missions.xml"), damaged) << c.what << ": never written over";
        }
    }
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

// A process id in a temporary's name that a running process has again:
// while this game holds the save folder's lock no other game writes there,
// so the temporary is an interrupted save of an earlier run, and completed.
TEST_F(SaveManagerTest, ATemporaryWhoseProcessIdIsReusedIsCompletedWhileTheFolderIsLocked)
{
    const std::string& folder = m_storage.SaveFolder();
    WriteSave("progress.xml", Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 2)));
    const std::string temporary = m_storage.SavePath("progress.xml.tmp." + std::to_string(getppid()) + "-0");
    TestSupport::WriteFileText(temporary, Encipher(SaveSealOf(Branch("/progress", IntKey("version", 2) +
                                                                                    IntKey("total-kills", 3))),
                                                   Skirmer::CipherKeys::SAVE_KEY));
    struct timespec later[2];
    clock_gettime(CLOCK_REALTIME, &later[0]);
    later[0].tv_sec += 5;
    later[1] = later[0];
    ASSERT_EQ(utimensat(AT_FDCWD, temporary.c_str(), later, 0), 0);

    ASSERT_TRUE(Saves().LoadProgress());
    EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), 2) << "unlocked, a running process may write it";
    std::string error;
    ASSERT_EQ(Platform::LockSaveFolder(folder, error), Platform::LOCK_TAKEN) << error;
    EXPECT_TRUE(Saves().LoadProgress());
    EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), 3);
    EXPECT_NE(access(temporary.c_str(), F_OK), 0);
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

// A save is judged whole before any of it is loaded. A save of a newer
// build, one naming another branch (settings copied over the progress) and
// one whose seal does not match are set aside, and none of their values,
// nodes or change callbacks reach the game; the defaults take their place.
TEST_F(SaveManagerTest, ARefusedSaveLeavesNothingBehind)
{
    const std::string keys = IntKey("total-kills", 77) +
                             "<node name=\"potions\"><node name=\"Potion_Map\">" + IntKey("timestamp", 1700000000) +
                             "</node></node><node name=\"from-a-later-build\">" + IntKey("anything", 1) + "</node>";
    std::string broken = SaveSealOf(Branch("/progress", IntKey("version", 2) + keys));
    broken.replace(broken.find("77"), 2, "78");
    struct Case {
        const char* what;
        std::string plain;
    } cases[] = {
        {"newer build", Branch("/progress", IntKey("version", 3) + keys)},
        {"another branch", Branch("/settings", IntKey("versionSettings", 2) + keys)},
        {"another branch's name, sealed", SaveSealOf(Branch("/settings", IntKey("version", 2) + keys))},
        {"a seal that does not match", broken},
    };
    for (const Case& c : cases) {
        Zelk::g_registry = new Zelk::Registry;
        int heard = 0;
        Registry().AddCallback(
            "/progress/potions", [](void* user, const Zelk::NarrowString&, Zelk::RegistryKey*) { ++*static_cast<int*>(user); },
            &heard, "heard", __FILE__, __LINE__);
        const std::string stored = Encipher(c.plain, Skirmer::CipherKeys::SAVE_KEY);
        TestSupport::WriteFileText(m_storage.SavePath("progress.xml"), stored);
        std::remove(m_storage.SavePath("progress.xml.bad").c_str());

        EXPECT_FALSE(Saves().LoadProgress()) << c.what;
        EXPECT_EQ(SaveFile("progress.xml.bad"), stored) << c.what;
        EXPECT_FALSE(Registry().FindKey("/progress/potions/Potion_Map/timestamp")) << c.what;
        EXPECT_FALSE(Registry().FindKey("/progress/from-a-later-build/anything")) << c.what;
        EXPECT_NE(Registry().GetIntValue("/progress/total-kills"), 77) << c.what;
        EXPECT_EQ(heard, 0) << c.what << ": a potion timer of the refused save was heard";
        EXPECT_EQ(Registry().GetIntValue("/progress/version"), 2) << c.what << ": the defaults stand";
    }
}

// One real save, written by the save manager, with one byte changed in each
// of its enciphered blocks in turn (and in the marker): every load gives
// back exactly what was saved, or sets the file aside for the defaults.
TEST_F(SaveManagerTest, AByteChangedInAnyBlockOfASaveIsReadExactlyOrSetAside)
{
    ASSERT_FALSE(Saves().LoadProgress()); // the defaults, written
    Registry().SetFloat("/progress/inventory/collectible/2", 1234.0f);
    Registry().SetInt("/progress/total-kills", 321);
    Registry().SetString("/progress/equipment/weapon", "Sword_007");
    Saves().SaveProgress();
    const std::string intact = SaveFile("progress.xml");
    const Zelk::NarrowString saved = Registry().ToXml("/progress");
    ASSERT_EQ((intact.size() - 1) % 8, 0u);
    int kept = 0;
    int setAside = 0;
    for (size_t at = 0; at < intact.size(); at = at == 0 ? 1 : at + 8) {
        std::string damaged = intact;
        const size_t flipped = at == 0 ? 0 : at + (at / 8) % 8;
        damaged[flipped] = static_cast<char>(damaged[flipped] ^ (1 << (at % 8)));
        TestSupport::WriteFileText(m_storage.SavePath("progress.xml"), damaged);
        std::remove(m_storage.SavePath("progress.xml.bad").c_str());
        Zelk::g_registry = new Zelk::Registry;
        if (Saves().LoadProgress()) {
            ++kept;
            EXPECT_EQ(Registry().ToXml("/progress"), saved) << "byte " << flipped << " read, but not exactly";
        } else {
            ++setAside;
            EXPECT_EQ(SaveFile("progress.xml.bad"), damaged) << "byte " << flipped;
        }
    }
    EXPECT_GT(setAside, 100) << "kept " << kept;
}

// The seal line and the document's last bytes of a real save, each byte
// changed in turn (a bit flipped, the letter case turned, white space put
// in): every load gives back exactly what was saved or refuses the file.
// A seal damaged at its opening used to pass for the seal-less save of an
// earlier build, so a document changed as well was loaded and its damage
// sealed in by the next save; with the document changed too, every one of
// them is refused.
TEST_F(SaveManagerTest, AChangedSealIsReadExactlyOrRefusedNeverTakenForAnOlderSave)
{
    ASSERT_FALSE(Saves().LoadProgress()); // the defaults, written
    Registry().SetFloat("/progress/inventory/collectible/2", 1234.0f);
    Registry().SetInt("/progress/total-kills", 321);
    Saves().SaveProgress();
    const std::string sealed = Decipher(SaveFile("progress.xml"), Skirmer::CipherKeys::SAVE_KEY);
    const Zelk::NarrowString saved = Registry().ToXml("/progress");
    ASSERT_EQ(sealed.compare(0, saved.size(), saved), 0);
    const size_t seal = saved.size();
    ASSERT_EQ(sealed.size() - seal, 81u) << "one seal line";

    std::vector<size_t> positions = {0, saved.find("321"), seal - 12, seal - 2, seal - 1};
    for (size_t at = seal; at < sealed.size(); ++at) positions.push_back(at);
    const std::function<char(char)> changes[] = {
        [](char c) { return static_cast<char>(c ^ 0x01); },
        [](char c) { return static_cast<char>(c ^ 0x20); },
        [](char) { return ' '; },
    };
    // Refused saves stay where they are (setting them aside is shown above),
    // which spares the table a synced write for each.
    Saves().SetSaveEnabled(false);
    int kept = 0;
    for (size_t at : positions) {
        for (const auto& change : changes) {
            for (bool documentChanged : {false, true}) {
                std::string damaged = sealed;
                damaged[at] = change(damaged[at]);
                if (damaged == sealed) continue;
                if (documentChanged) damaged.replace(damaged.find("1234.000000"), 4, "9234");
                TestSupport::WriteFileText(m_storage.SavePath("progress.xml"),
                                           Encipher(damaged, Skirmer::CipherKeys::SAVE_KEY));
                Zelk::g_registry = new Zelk::Registry;
                const std::string what = "byte " + std::to_string(at) + (at >= seal ? " of the seal" : "") +
                                         (documentChanged ? ", the document changed too" : "");
                if (Saves().LoadProgress()) {
                    ++kept;
                    EXPECT_FALSE(documentChanged) << what << ": a changed document was loaded";
                    EXPECT_EQ(Registry().ToXml("/progress"), saved) << what << " read, but not exactly";
                } else {
                    EXPECT_NE(Registry().GetFloatValue("/progress/inventory/collectible/2"), 9234.0f) << what;
                }
            }
        }
    }
    // A change of the white space between the document and its seal is in
    // the sealed bytes too: nothing of it is read.
    EXPECT_EQ(kept, 0);
}

// Earlier builds wrote the document alone, ending in a line feed: white
// space after the root still makes an older save; anything else after it,
// but its own seal, makes a damaged one.
TEST_F(SaveManagerTest, WhatFollowsTheDocumentTellsAnOlderSaveFromADamagedOne)
{
    const std::string document = Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 9));
    const std::string seal = SaveSealOf(document).substr(document.size());
    struct Case {
        const char* what;
        std::string tail;
        bool kept;
    } cases[] = {
        {"nothing", "", true},
        {"a line feed, as earlier builds wrote", "\n", true},
        {"white space", " \r\n\t\n", true},
        {"its seal", seal, true},
        {"another comment", "<!-- note -->\n", false},
        {"its seal without the line's end", seal.substr(0, seal.size() - 1), false},
        {"its seal twice", seal + seal, false},
        {"its seal, then a line feed", seal + "\n", false},
        {"another document's seal", SaveSealOf(document + " ").substr(document.size() + 1), false},
    };
    for (const Case& c : cases) {
        Zelk::g_registry = new Zelk::Registry;
        WriteSave("progress.xml", document + c.tail);
        std::remove(m_storage.SavePath("progress.xml.bad").c_str());
        EXPECT_EQ(Saves().LoadProgress(), c.kept) << c.what;
        EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), c.kept ? 9 : 0) << c.what;
    }
}

// Saves written before the seal (the registry's document alone, enciphered)
// load as they are; a sealed save still reads as a plain registry document,
// as builds before the seal read it.
TEST_F(SaveManagerTest, SavesWithoutASealLoadUnchanged)
{
    ASSERT_FALSE(Saves().LoadProgress());
    Registry().SetInt("/progress/total-kills", 55);
    Registry().SetString("/progress/name", "a <b> & \"c\"");
    const Zelk::NarrowString document = Registry().ToXml("/progress");
    TestSupport::WriteFileText(m_storage.SavePath("progress.xml"), Encipher(document, Skirmer::CipherKeys::SAVE_KEY));
    Zelk::g_registry = new Zelk::Registry;
    EXPECT_TRUE(Saves().LoadProgress());
    EXPECT_EQ(Registry().ToXml("/progress"), document);

    Saves().SaveProgress();
    EXPECT_NE(Decipher(SaveFile("progress.xml"), Skirmer::CipherKeys::SAVE_KEY).find("<!-- sha256 "), std::string::npos);
    Zelk::SmartPtr<Zelk::Registry> older(new Zelk::Registry);
    EXPECT_TRUE(older->LoadEncrypted("save/progress.xml", Skirmer::CipherKeys::SAVE_KEY, false, nullptr));
    EXPECT_EQ(older->ToXml("/progress"), document);
}

// A save that fails (a folder in the save file's place stands in for a full
// disk: the new version cannot take the file's place) is owed: any later
// save point, of any branch, writes it, and so does the end of the run. The
// player is told once when a spell of failures begins, not at every save,
// and not at all when everything was kept before he could be told.
TEST_F(SaveManagerTest, AFailedSaveIsOwedUntilALaterSaveOrTheEndWritesIt)
{
    ASSERT_FALSE(Saves().LoadSettings());
    ASSERT_FALSE(Saves().LoadGifts());
    ASSERT_FALSE(Saves().LoadProgress());
    EXPECT_FALSE(Saves().TakeFailureNotice());

    struct Case {
        const char* what;
        int failures;                                 // saves of the progress while the folder is blocked
        std::function<bool(SaveManager&)> savePoint;  // after the folder is free again
    } cases[] = {
        {"a settings save", 1, [](SaveManager& saves) { return saves.SaveSettings(); }},
        {"a gifts save", 3, [](SaveManager& saves) { return saves.SaveGifts(); }},
        {"the end of the run", 2, [](SaveManager& saves) { return saves.SaveOwed(); }},
    };
    int kills = 100;
    for (const Case& c : cases) {
        ASSERT_TRUE(BlockProgress()) << c.what;
        for (int i = 0; i < c.failures; ++i) {
            Registry().SetInt("/progress/total-kills", ++kills);
            EXPECT_FALSE(Saves().CommitProgress()) << c.what;
            EXPECT_EQ(Saves().TakeFailureNotice(), i == 0) << c.what << ": told once, at the first failure";
        }
        EXPECT_EQ(Saves().OwedCount(), 1) << c.what;
        EXPECT_FALSE(Saves().SaveOwed()) << c.what << ": still blocked";
        ASSERT_TRUE(FreeProgress());
        EXPECT_TRUE(c.savePoint(Saves())) << c.what;
        EXPECT_EQ(Saves().OwedCount(), 0) << c.what;
        EXPECT_EQ(SavedKills(), kills) << c.what;
    }

    // Kept again before the notice was shown: nothing to tell.
    ASSERT_TRUE(BlockProgress());
    Saves().SaveProgress();
    ASSERT_TRUE(FreeProgress());
    Saves().SaveMissions();
    EXPECT_FALSE(Saves().TakeFailureNotice());
    // Neither a missing branch nor a save held back during the tutorial is
    // a failure to tell or to owe.
    EXPECT_FALSE(Saves().Save("save/other.xml", "/nothing"));
    Saves().SetSaveEnabled(false);
    ASSERT_TRUE(BlockProgress());
    Saves().SaveProgress();
    EXPECT_EQ(Saves().OwedCount(), 0);
    EXPECT_FALSE(Saves().TakeFailureNotice());
}

// An owed save is tried again on its own, a few seconds apart, with the
// document its save took: room made and no save point after it, the
// branch still reaches the disk (a game killed soon after keeps it).
TEST_F(SaveManagerTest, AnOwedSaveIsWrittenByItsOwnRetryWithoutAnotherSave)
{
    ASSERT_FALSE(Saves().LoadProgress());
    ASSERT_TRUE(BlockProgress());
    Registry().SetInt("/progress/total-kills", 41);
    EXPECT_FALSE(Saves().CommitProgress());
    // Changed after the save point: not the retry's to write.
    Registry().SetInt("/progress/total-kills", 99);
    ASSERT_TRUE(FreeProgress());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(6 * SaveManager::RETRY_MS);
    while (SavedKills() != 41 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(SavedKills(), 41);
    EXPECT_EQ(Saves().OwedCount(), 0);
    SaveManager::Failure failure = SaveManager::FAILURE_NONE;
    EXPECT_FALSE(Saves().TakeFailureNotice(&failure)) << "kept before the player was told";
}

// The retry thread and the game's own saves share the owed branches. While
// the progress cannot be written, this thread saves and asks for the notice
// and the count as retries run (ThreadSanitizer sees them overlap in its
// tree); then room is made and this thread saves no more, so only the retry
// thread can put the last save point's kills on the disk. Once nothing is
// owed, the retries end.
TEST_F(SaveManagerTest, SavesAndTheirRetryThreadShareTheOwedBranches)
{
    ASSERT_FALSE(Saves().LoadSettings());
    ASSERT_FALSE(Saves().LoadProgress());
    const size_t threads = ThreadCount();
    ASSERT_TRUE(BlockProgress());
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::steady_clock::now() - start; };
    int kills = 0;
    // Long enough for retry rounds to run among these saves.
    while (elapsed() < std::chrono::milliseconds(3 * SaveManager::RETRY_MS / 2)) {
        Registry().SetInt("/progress/total-kills", ++kills);
        EXPECT_FALSE(Saves().CommitProgress());
        EXPECT_TRUE(Saves().SaveSettings());
        Saves().TakeFailureNotice();
        EXPECT_EQ(Saves().OwedCount(), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(ThreadCount(), threads) << "no retry thread runs";
    ASSERT_TRUE(FreeProgress());
    const auto limit =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * SaveManager::RETRY_MS);
    while (SavedKills() != kills && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(SavedKills(), kills) << "the retries did not write the owed progress";
    EXPECT_EQ(Saves().OwedCount(), 0);
    while (ThreadCount() > threads && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(ThreadCount(), threads) << "the retries go on with nothing owed";
}

// Save goes through the bookkeeping of every save of its branch, whatever
// the enabled flag says: it settles the branch when it was owed, so no retry
// puts the older owed document over what it wrote. A branch is written only
// into its own save file: one in another branch's file would be set aside
// at the next start, and other files are no saves.
TEST_F(SaveManagerTest, SaveWritesABranchIntoItsOwnFileAndSettlesItsDebt)
{
    ASSERT_FALSE(Saves().LoadSettings());
    ASSERT_FALSE(Saves().LoadProgress());
    ASSERT_TRUE(BlockProgress());
    Registry().SetInt("/progress/total-kills", 41);
    EXPECT_FALSE(Saves().CommitProgress());
    ASSERT_TRUE(FreeProgress());
    Registry().SetInt("/progress/total-kills", 42);
    Saves().SetSaveEnabled(false);
    EXPECT_TRUE(Saves().Save("save/progress.xml", "/progress/"));
    EXPECT_EQ(SavedKills(), 42);
    EXPECT_EQ(Saves().OwedCount(), 0) << "a retry would write 41 over it";

    const std::string settings = SaveFile("settings.xml");
    EXPECT_FALSE(Saves().Save("save/settings.xml", "/progress"));
    EXPECT_FALSE(Saves().Save("save/other.xml", "/progress"));
    EXPECT_FALSE(Saves().Save("save/other.xml", "/nothing"));
    EXPECT_EQ(SaveFile("settings.xml"), settings);
    EXPECT_EQ(access(m_storage.SavePath("other.xml").c_str(), F_OK), -1);
    EXPECT_EQ(Saves().OwedCount(), 0);
}

// Hashing that fails for a moment (the crypto library cannot allocate)
// while the progress is saved: the save fails as a failed write does, owed
// and told, and no seal of it reaches the disk. Once hashing works again
// the owed save is written; a game ended while it fails leaves the previous
// whole save, which the next start loads.
TEST_F(SaveManagerTest, ASaveWhoseSealCannotBeMadeIsOwedAndTheSaveOnDiskStaysWhole)
{
    ASSERT_FALSE(Saves().LoadProgress());
    Registry().SetInt("/progress/total-kills", 5);
    ASSERT_TRUE(Saves().CommitProgress());
    const std::string five = SaveFile("progress.xml");
    Registry().SetInt("/progress/total-kills", 6);
    {
        const FailingHashes failing;
        EXPECT_FALSE(Saves().CommitProgress());
        EXPECT_EQ(Saves().OwedCount(), 1);
        EXPECT_TRUE(Saves().TakeFailureNotice());
        EXPECT_FALSE(Saves().SaveOwed());
        EXPECT_TRUE(SaveFile("progress.xml") == five) << "the save on disk changed";
    }
    EXPECT_TRUE(Saves().SaveOwed());
    EXPECT_EQ(SavedKills(), 6);

    Registry().SetInt("/progress/total-kills", 7);
    const std::string six = SaveFile("progress.xml");
    {
        const FailingHashes failing;
        EXPECT_FALSE(Saves().CommitProgress());
        // The game ends before hashing works again.
        SaveManager::DeleteInstance();
    }
    EXPECT_TRUE(SaveFile("progress.xml") == six) << "the save on disk changed";
    Zelk::g_registry = new Zelk::Registry;
    new SaveManager();
    EXPECT_TRUE(Saves().LoadProgress());
    EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), 6);
    EXPECT_EQ(SaveNames(), std::vector<std::string>{"progress.xml"}) << "nothing set aside";
}

// Hashing that fails while a save is read: a sealed save whose digest
// cannot be made may be whole. It is neither set aside nor loaded, no
// defaults take its place, and nothing the run saves, owes or retries is
// written over it; the save manager names the file and why. The next start
// that can hash reads it as it was.
TEST_F(SaveManagerTest, ASaveWhoseSealCannotBeCheckedIsLeftAsItIsAndNeverWrittenOver)
{
    struct Case {
        const char* file;
        const char* branch;
        const char* versionKey;
        int version;
        std::function<bool(SaveManager&)> load;
        std::function<void(SaveManager&)> save;
    };
    const Case cases[] = {
        {"settings.xml", "/settings", "versionSettings", 2, &SaveManager::LoadSettings, &SaveManager::SaveSettings},
        {"gifts.xml", "/gifts", "version", 1, &SaveManager::LoadGifts, &SaveManager::SaveGifts},
        {"progress.xml", "/progress", "version", 2, &SaveManager::LoadProgress, &SaveManager::SaveProgress},
        {"missions.xml", "/missions", "version", 2, &SaveManager::LoadMissions, &SaveManager::SaveMissions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SaveManager::DeleteInstance();
        new SaveManager();
        Zelk::g_registry = new Zelk::Registry;
        const std::string marker = "<key name=\"marker\" type=\"string\">mine</key>";
        WriteSave(c.file, SaveSealOf(Branch(c.branch, IntKey(c.versionKey, c.version) + marker)));
        const std::string stored = SaveFile(c.file);
        const std::string markerPath = std::string(c.branch) + "/marker";
        {
            const FailingHashes failing;
            EXPECT_FALSE(c.load(Saves()));
            EXPECT_TRUE(Registry().ToXml(c.branch).empty()) << "neither the save nor the defaults were loaded";
            std::string problem;
            ASSERT_TRUE(Saves().HasUncheckedSave(&problem));
            // The file where the save folder keeps it ("data", as mounted here).
            EXPECT_NE(problem.find("data/save_" + std::string(c.file)), std::string::npos) << problem;
            EXPECT_NE(problem.find("could not be checked"), std::string::npos) << problem;
        }
        // Hashing works again: still nothing of the run reaches the file,
        // nor is it read again.
        Registry().SetString(markerPath.c_str(), "the run's");
        c.save(Saves());
        EXPECT_FALSE(Saves().Save(("save/" + std::string(c.file)).c_str(), c.branch));
        EXPECT_TRUE(Saves().SaveOwed());
        EXPECT_FALSE(c.load(Saves()));
        EXPECT_EQ(Saves().OwedCount(), 0);
        EXPECT_FALSE(Saves().TakeFailureNotice()) << "no failing saves to tell of";
        EXPECT_TRUE(SaveFile(c.file) == stored) << "the save changed";
        EXPECT_EQ(SaveNames(), std::vector<std::string>{c.file}) << "nothing set aside or written beside it";

        // The next start reads it as it was.
        SaveManager::DeleteInstance();
        new SaveManager();
        Zelk::g_registry = new Zelk::Registry;
        EXPECT_TRUE(c.load(Saves()));
        EXPECT_STREQ(Registry().GetStringValue(markerPath.c_str()), "mine");
        std::remove(m_storage.SavePath(c.file).c_str());
    }
}

// What can be told without a digest still is while hashing fails: a save of
// an earlier build (no seal) loads, and one whose seal line is not of the
// form a save writes is damaged, set aside, and its place is owed the
// defaults until a seal can be made.
TEST_F(SaveManagerTest, WhatNeedsNoDigestIsJudgedWhileHashingFails)
{
    const std::string document = Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 4));
    struct Case {
        const char* what;
        std::string text;
        bool kept;
    };
    const Case cases[] = {
        {"unsealed", document + "\n", true},
        {"a seal line cut short", SaveSealOf(document).substr(0, document.size() + 30), false},
        {"a seal line of upper-case digits",
         document + "<!-- sha256 " + std::string(64, 'A') + " -->\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveManager::DeleteInstance();
        new SaveManager();
        Zelk::g_registry = new Zelk::Registry;
        for (const std::string& name : SaveNames()) std::remove(m_storage.SavePath(name).c_str());
        WriteSave("progress.xml", c.text);
        const std::string stored = SaveFile("progress.xml");
        const FailingHashes failing;
        EXPECT_EQ(Saves().LoadProgress(), c.kept);
        EXPECT_FALSE(Saves().HasUncheckedSave());
        if (c.kept) {
            EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), 4);
        } else {
            EXPECT_TRUE(SaveFile("progress.xml.bad") == stored);
            EXPECT_EQ(Saves().OwedCount(), 1) << "the defaults wait for a seal";
        }
    }
}

// A complete save interrupted before it took the file's place, whose seal
// cannot be checked: it may be the newest state, so neither it nor the file
// is touched, and the branch is left as an unchecked save is. A later start
// that can hash completes it.
TEST_F(SaveManagerTest, AnInterruptedSaveThatCannotBeCheckedIsKeptForALaterStart)
{
    // The file from an earlier build, which needs no digest to be read.
    TestSupport::WriteFileText(m_storage.SavePath("progress.xml"),
                               Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 2)));
    const std::string file = SaveFile("progress.xml");
    const std::string temporaryName = "progress.xml.tmp." + std::to_string(getpid()) + "-0";
    const std::string newer = Branch("/progress", IntKey("version", 2) + IntKey("total-kills", 3));
    TestSupport::WriteFileText(m_storage.SavePath(temporaryName),
                               Encipher(SaveSealOf(newer), Skirmer::CipherKeys::SAVE_KEY));
    const std::string temporary = SaveFile(temporaryName);
    struct timespec later[2];
    clock_gettime(CLOCK_REALTIME, &later[0]);
    later[0].tv_sec += 5;
    later[1] = later[0];
    ASSERT_EQ(utimensat(AT_FDCWD, m_storage.SavePath(temporaryName).c_str(), later, 0), 0);
    {
        const FailingHashes failing;
        EXPECT_FALSE(Saves().LoadProgress());
        std::string problem;
        ASSERT_TRUE(Saves().HasUncheckedSave(&problem));
        EXPECT_NE(problem.find("interrupted save beside " + m_storage.SaveFolder() + "/save_progress.xml"),
                  std::string::npos)
            << problem;
    }
    EXPECT_TRUE(Registry().ToXml("/progress").empty());
    Saves().SaveProgress();
    EXPECT_TRUE(SaveFile("progress.xml") == file);
    EXPECT_TRUE(SaveFile(temporaryName) == temporary);

    SaveManager::DeleteInstance();
    new SaveManager();
    EXPECT_TRUE(Saves().LoadProgress());
    EXPECT_EQ(Registry().GetIntValue("/progress/total-kills"), 3);
    EXPECT_EQ(SaveNames(), std::vector<std::string>{"progress.xml"});
}

// A save folder made again under the game (removed, or moved away) holds
// nothing of what was saved before: the first save there writes every
// branch, as the game has it, not only its own.
TEST_F(SaveManagerTest, AFolderMadeAgainGetsEveryBranchAtTheNextSave)
{
    ASSERT_FALSE(Saves().LoadSettings());
    ASSERT_FALSE(Saves().LoadGifts());
    ASSERT_FALSE(Saves().LoadProgress());
    ASSERT_FALSE(Saves().LoadMissions());
    // Locked as the game names it (its save mount's folder, by its place).
    const std::string& folder = m_storage.SaveFolder();
    std::string error;
    ASSERT_EQ(Platform::LockSaveFolder(folder, error), Platform::LOCK_TAKEN) << error;
    Registry().SetInt("/progress/total-kills", 2500);
    Saves().SaveProgress();
    const std::vector<std::string> all = {"gifts.xml", "missions.xml", "progress.xml", "settings.xml"};
    ASSERT_EQ(SaveNames(), all);

    for (const char* how : {"removed", "moved away"}) {
        if (std::string(how) == "removed")
            TestSupport::RunProgram({"/bin/rm", "-rf", folder});
        else
            ASSERT_EQ(rename(folder.c_str(), (folder + ".moved").c_str()), 0);
        EXPECT_TRUE(Saves().SaveSettings()) << how;
        EXPECT_EQ(SaveNames(), all) << how;
        EXPECT_NE(Decipher(SaveFile("progress.xml"), Skirmer::CipherKeys::SAVE_KEY).find(IntKey("total-kills", 2500)),
                  std::string::npos)
            << how;
        EXPECT_TRUE(TestSupport::HoldsSaveFolder(folder)) << how;
        EXPECT_EQ(Saves().OwedCount(), 0) << how;
    }
}

// The player is told why saves fail, and so is the message at the end: a
// full disk, one that refuses writes, another folder in the save folder's
// place, a damaged save that cannot be moved aside; any other error of the
// disk is not taken for any of those. (The small file systems are mounted
// where that is allowed; elsewhere those cases are skipped.)
TEST(SaveManagerFailures, EachCauseOfFailingSavesIsNamed)
{
    enum Setting { FOLDER_AT_THE_FILE, FULL_DISK, READ_ONLY_DISK, ANOTHER_FOLDER, DAMAGED_IN_THE_WAY };
    struct Case {
        const char* what;
        Setting setting;
        SaveManager::Failure failure;
        const char* says;
    } cases[] = {
        {"a folder in the save file's place", FOLDER_AT_THE_FILE, SaveManager::FAILURE_OTHER, "Is a directory"},
        {"a full disk", FULL_DISK, SaveManager::FAILURE_NO_ROOM, "the disk is full"},
        {"a read-only disk", READ_ONLY_DISK, SaveManager::FAILURE_READ_ONLY, "the save folder is read-only"},
        {"a damaged save that cannot be moved aside", DAMAGED_IN_THE_WAY, SaveManager::FAILURE_IN_THE_WAY,
         "save/progress.xml could not be read and cannot be moved aside"},
        {"another game's folder in its place", ANOTHER_FOLDER, SaveManager::FAILURE_FOLDER_TAKEN,
         "another folder, holding files, has taken the save folder's place"},
    };
    for (const Case& c : cases) {
        SkirmerTest::GameStorage storage;
        const std::string& folder = storage.SaveFolder();
        const std::string progress = storage.SavePath("progress.xml");
        std::unique_ptr<TestSupport::SmallFileSystem> small;
        if (c.setting == FULL_DISK || c.setting == READ_ONLY_DISK) {
            small.reset(new TestSupport::SmallFileSystem(folder, "64k"));
            if (!small->Mounted()) {
                std::printf("skipped: %s: a small file system cannot be mounted here: %s\n", c.what,
                            small->Error().c_str());
                continue;
            }
        }
        if (c.setting == DAMAGED_IN_THE_WAY) {
            TestSupport::WriteFileText(progress, "\x01 not a whole block");
            for (int i = 0; i < SaveManager::MAX_BAD_FILES + 16; ++i)
                ASSERT_TRUE(TestSupport::MakeDirs(progress + ".bad" + (i ? "." + std::to_string(i) : "") + "/full"));
        }
        new SaveManager();
        SaveManager& saves = *SaveManager::Instance();
        EXPECT_FALSE(saves.LoadProgress()) << c.what;
        ASSERT_TRUE(saves.CommitProgress() || c.setting == DAMAGED_IN_THE_WAY) << c.what;
        const std::string other = storage.SavePath("").substr(0, folder.rfind('/')) + "/other";
        switch (c.setting) {
        case FOLDER_AT_THE_FILE: ASSERT_TRUE(std::remove(progress.c_str()) == 0 && mkdir(progress.c_str(), 0700) == 0); break;
        case FULL_DISK: ASSERT_TRUE(TestSupport::FillFileSystem(folder + "/filler")) << c.what; break;
        case READ_ONLY_DISK: ASSERT_TRUE(small->MakeReadOnly()) << c.what; break;
        case ANOTHER_FOLDER: {
            ASSERT_TRUE(TestSupport::MakeDirs(other));
            ASSERT_TRUE(TestSupport::WriteFileText(other + "/save_progress.xml", "theirs"));
            std::string error;
            ASSERT_EQ(Platform::LockSaveFolder(folder, error), Platform::LOCK_TAKEN) << error;
            ASSERT_EQ(rename(folder.c_str(), (folder + ".moved").c_str()), 0);
            ASSERT_EQ(symlink(other.c_str(), folder.c_str()), 0);
            break;
        }
        case DAMAGED_IN_THE_WAY: break;
        }
        Zelk::g_registry->SetInt("/progress/total-kills", 7);
        EXPECT_FALSE(saves.CommitProgress()) << c.what;
        SaveManager::Failure failure = SaveManager::FAILURE_NONE;
        EXPECT_TRUE(saves.TakeFailureNotice(&failure)) << c.what;
        EXPECT_EQ(failure, c.failure) << c.what;
        EXPECT_NE(saves.OwedFailureText().find(c.says), std::string::npos) << c.what << ": " << saves.OwedFailureText();
        if (c.setting == ANOTHER_FOLDER) {
            EXPECT_EQ(TestSupport::ListDir(other), std::vector<std::string>{"save_progress.xml"});
            EXPECT_EQ(TestSupport::ReadFileText(other + "/save_progress.xml"), "theirs");
        }
        SaveManager::DeleteInstance();
    }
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
