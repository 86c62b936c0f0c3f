// The start-up content steps over an archive made here, followed by the
// loading state's reads through the save manager, as the game runs them:
// where the files are found and written, what the trace shows, and which
// settings win.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <thread>

#include "GameStorage.h"
#include "PakPacker.h"
#include "platform/Platform.h"
#include "platform/PlatformPaths.h"
#include "skirmer/SkirmerApplication.h"
#include "skirmer/StartupContent.h"
#include "skirmer/app_states/AppStateLoad.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/SaveSeal.h"
#include "skirmer/server/ServerSync.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/vfs/Vfs.h"

using Skirmer::SkirmerApplication;
using Skirmer::StartupContent;
using Skirmer::Io::SaveManager;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string Settings(int version, const char* volume)
{
    return std::string("<registry><node name=\"/settings\"><key name=\"versionSettings\" type=\"int\">") +
           std::to_string(version) + "</key><key name=\"musicVolume\" type=\"float\">" + volume +
           "</key></node></registry>";
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

class StartupContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_resources = m_dir.Path() + "/res";
        // Below folders that do not exist yet, as on a first start.
        m_saves = m_dir.Path() + "/home/.local/share/tarnwick";
        ASSERT_TRUE(TestSupport::MakeDirs(m_resources));
        Platform::SetPaths(Platform::Paths{m_resources, m_saves});
        Platform::Options options;
        options.traceToMemory = true;
        std::string error;
        ASSERT_TRUE(Platform::Configure(options, error)) << error;
    }

    void TearDown() override
    {
        End();
        Zelk::g_assetDict = nullptr;
        Zelk::g_registry = nullptr;
        Zelk::g_textDict = nullptr;
        Platform::SetPaths(Platform::Paths());
        std::string error;
        Platform::Configure(Platform::Options(), error);
    }

    // The archive with the locale and, unless told otherwise, the
    // configuration and the settings defaults.
    void InstallArchive(bool withData = true)
    {
        std::vector<PakPack::Entry> entries = {
            {"locale-doruvori/english.xml",
             Bytes("<strings><string id=\"IDS_A\">A</string><string id=\"IDS_B\">B</string></strings>")},
        };
        if (withData) {
            entries.push_back({"data/configuration.xml", Bytes("<registry><node name=\"/configuration\"><key "
                                                               "name=\"version\" type=\"int\">3</key></node></registry>")});
            entries.push_back({"data/save/settings_defaults.xml", Bytes(Settings(2, "0.5"))});
        }
        std::vector<uint8_t> archive;
        ASSERT_TRUE(PakPack::BuildArchive(entries, PakPack::Options(), archive));
        ASSERT_TRUE(TestSupport::WriteFileBytes(m_resources + "/res.pak", archive));
    }

    struct Loads {
        bool configured = false;
        bool kept = false;
    };
    // The application's content steps in its start-up order, its save
    // manager, then the loading state's synchronisation tasks and its reads
    // of the configuration and the settings.
    Loads Start()
    {
        Loads loads;
        StartupContent::CreateServices();
        EXPECT_TRUE(StartupContent::MountResources());
        StartupContent::MountSaves();
        StartupContent::LoadLocale();
        new SaveManager();
        Skirmer::AppStateLoad::RegisterSyncTasks();
        loads.configured = SaveManager::Instance()->LoadConfiguration();
        loads.kept = SaveManager::Instance()->LoadSettings();
        return loads;
    }
    // The end of the run: the save manager, the synchronisation and the mounts go.
    void End()
    {
        SaveManager::DeleteInstance();
        ServerSync::DeleteInstance();
        StartupContent::Close();
    }

    bool Traced(const std::string& line) const
    {
        for (const std::string& l : Platform::TraceLines())
            if (l == line) return true;
        return false;
    }

    std::string Trace() const
    {
        std::string all;
        for (const std::string& l : Platform::TraceLines()) all += l + "\n";
        return all;
    }

    TestSupport::ScopedTempDir m_dir;
    std::string m_resources;
    std::string m_saves;
};

TEST_F(StartupContentTest, FirstStartReadsTheArchiveAndSavesTheDefaultsSealedAndEncipheredInTheSaveDirectory)
{
    InstallArchive();
    const Loads first = Start();
    EXPECT_TRUE(first.configured);
    EXPECT_FALSE(first.kept);

    EXPECT_TRUE(Traced("content mount res.pak entries 3")) << Trace();
    EXPECT_TRUE(Traced("content mount save/ save storage")) << Trace();
    EXPECT_TRUE(Traced("content locale locale-doruvori/english.xml texts 2")) << Trace();
    EXPECT_EQ(Trace().find(Skirmer::CipherKeys::SAVE_KEY), std::string::npos) << "the key is never traced";
    EXPECT_EQ(Zelk::g_textDict->GetAll().size(), 2u);
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/configuration/version"), 3);
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue("/settings/musicVolume"), 0.5f);

    // The one file written: enciphered, in the save directory.
    std::vector<unsigned char> saved = TestSupport::ReadFileBytes(m_saves + "/save_settings.xml");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved[0], 1) << "the enciphered-file marker";
    EXPECT_EQ(std::string(saved.begin(), saved.end()).find("musicVolume"), std::string::npos);
    EXPECT_EQ(TestSupport::ListDir(m_saves), std::vector<std::string>{"save_settings.xml"});
    EXPECT_FALSE(Exists(m_dir.Path() + "/data"));
    EXPECT_EQ(TestSupport::ListDir(m_resources), std::vector<std::string>{"res.pak"});
    // Sealed with its digest, as every save is.
    const std::string plain =
        SkirmerTest::Decipher(std::string(saved.begin(), saved.end()), Skirmer::CipherKeys::SAVE_KEY);
    size_t documentLength = 0;
    EXPECT_EQ(Skirmer::Io::SaveSeal::Check(plain, documentLength), Skirmer::Io::SaveSeal::SEALED) << plain;

    // The next start keeps it.
    End();
    EXPECT_TRUE(Start().kept);
    EXPECT_EQ(TestSupport::ReadFileBytes(m_saves + "/save_settings.xml"), saved);
}

TEST_F(StartupContentTest, AKeptSaveStandsUnlessItIsNewerOrUnreadable)
{
    struct Case {
        std::string file;
        bool kept;
        float volume;
    };
    const Case cases[] = {
        {Settings(2, "0.25"), true, 0.25f},  // plain saves are accepted
        {Settings(1, "0.25"), true, 0.25f},
        {Settings(3, "0.25"), false, 0.5f},  // too new: kept aside, the defaults win and are saved
        {"\x01garbage", false, 0.5f},
    };
    InstallArchive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(TestSupport::MakeDirs(m_saves));
        ASSERT_TRUE(TestSupport::WriteFileText(m_saves + "/save_settings.xml", c.file));
        EXPECT_EQ(Start().kept, c.kept);
        EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue("/settings/musicVolume"), c.volume);
        if (!c.kept) {
            // What was refused is kept aside, as the game keeps it.
            EXPECT_EQ(TestSupport::ReadFileText(m_saves + "/save_settings.xml.bad"), c.file);
            std::remove((m_saves + "/save_settings.xml.bad").c_str());
            // The replacement reads back with the save key.
            Zelk::SmartPtr<Zelk::Registry> check(new Zelk::Registry);
            EXPECT_TRUE(check->LoadEncrypted("save/settings.xml", Skirmer::CipherKeys::SAVE_KEY, false));
            EXPECT_EQ(check->GetIntValue("/settings/versionSettings"), 2);
        } else {
            EXPECT_EQ(TestSupport::ReadFileText(m_saves + "/save_settings.xml"), c.file) << "a kept save stays as it is";
        }
        End();
    }
}

// An archive that holds neither the configuration nor the settings defaults
// (one named with --resources): the start loads no configuration and no
// settings, and writes no save of settings it does not have.
TEST_F(StartupContentTest, WithoutTheConfigurationAndTheDefaultsNothingLoadsAndNothingIsSaved)
{
    InstallArchive(false);
    const Loads loads = Start();
    EXPECT_FALSE(loads.configured);
    EXPECT_FALSE(loads.kept);
    EXPECT_TRUE(Zelk::g_registry->ToXml("/configuration").empty());
    EXPECT_TRUE(Zelk::g_registry->ToXml("/settings").empty());
    EXPECT_FALSE(Exists(m_saves + "/save_settings.xml"));
}

// The archive with its digest beside it and one byte changed in a block of
// "data/big.bin" that the mount does not read: the change shows only when
// that file is read.
class DamagedBlockTest : public StartupContentTest {
protected:
    void InstallChangedArchive()
    {
        std::string noise(9000, ' ');
        uint32_t x = 7;
        for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
        const std::vector<PakPack::Entry> entries = {
            {"data/big.bin", Bytes(noise)},
            {"locale-doruvori/english.xml", Bytes("<strings><string id=\"IDS_A\">A</string></strings>")},
        };
        PakPack::Options options;
        options.blockSize = 1024;
        std::vector<uint8_t> archive;
        PakPack::Layout layout;
        ASSERT_TRUE(PakPack::BuildArchive(entries, options, archive, &layout));
        ASSERT_TRUE(TestSupport::WriteFileText(m_resources + "/res.pak.sha256", PakPack::DigestText(archive, layout)));
        // big.bin comes first after the directory, so the fourth block is
        // its own and lies well before the last.
        ASSERT_GT(layout.blockEnds.size(), 6u);
        archive[layout.dataBase + (layout.blockEnds[2] + layout.blockEnds[3]) / 2] ^= 0x01;
        ASSERT_TRUE(TestSupport::WriteFileBytes(m_resources + "/res.pak", archive));
    }

    static void ReadBig()
    {
        Zelk::SmartPtr<Zelk::File> file = Zelk::Vfs::Open("data/big.bin");
        ASSERT_TRUE(file);
        char piece[512];
        while (file->Read(piece, sizeof piece) > 0) {}
    }

    int Notices() const
    {
        int count = 0;
        for (const std::string& l : Platform::TraceLines())
            if (l.rfind("notice the resource pack " + m_resources + "/res.pak does not match its digest " +
                            m_resources + "/res.pak.sha256",
                        0) == 0)
                ++count;
        return count;
    }
};

// However the damage is found, on this thread while a quit is already on
// its way or on a loader's after the last frame, the run ends with status 1
// and the start-up's message naming the digest, given once.
TEST_F(DamagedBlockTest, DamageFoundWhileTheRunEndsStillFailsIt)
{
    InstallChangedArchive();
    for (bool quitFirst : {true, false}) {
        SCOPED_TRACE(quitFirst ? "quit pending" : "a loader after the last update");
        StartupContent::CreateServices();
        ASSERT_TRUE(StartupContent::MountResources());
        const int before = Notices();
        {
            SkirmerApplication app;
            app.Update(0.025f);
            app.Quit();
            if (quitFirst) {
                ReadBig();
                app.Update(0.025f);
                EXPECT_EQ(app.GetExitStatus(), 1);
                EXPECT_TRUE(Traced("content damaged")) << Trace();
            } else {
                std::thread loader(&DamagedBlockTest::ReadBig);
                loader.join();
            }
            app.Shutdown();
            EXPECT_EQ(app.GetExitStatus(), 1);
        }
        EXPECT_EQ(Notices() - before, 1) << Trace();
        StartupContent::Close();
    }
}

} // namespace
