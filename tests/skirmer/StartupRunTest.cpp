// The real program started headless on the archive the build made: it
// mounts it, reads the locale, the configuration and the settings (seen in
// its trace) and writes its save files only below the save directory it was
// given.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "GameRun.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/SaveSeal.h"
#include "support/TestSupport.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/CompressedFile.h"

namespace {

// Runs the program to its end (killed after two minutes); its exit status,
// -1 when a signal ended it or it stalled, -1000 when it was killed at the
// limit and -2000 when it could not be started. With output, its standard
// output and error go to that file. A run that ends itself (--frames 0)
// stalls after stallFrames (TestSupport::STALL_FRAMES when 0).
int RunProgram(std::vector<std::string> args, const std::string& output = std::string(), int stallFrames = 0)
{
    TestSupport::ProgramLaunch launch;
    launch.args = std::move(args);
    launch.output = output;
    launch.stallFrames = stallFrames;
    const pid_t pid = TestSupport::StartProgram(launch);
    if (pid <= 0) return -2000;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pid, 120000, [] {});
    return end.how == TestSupport::ProgramEnd::EXITED      ? end.code
           : end.how == TestSupport::ProgramEnd::TIMED_OUT ? -1000
                                                           : -1;
}

std::vector<std::string> List(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

bool Has(const std::vector<std::string>& lines, const std::string& prefix)
{
    for (const std::string& l : lines)
        if (l.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

// The built pack's bytes and its block layout, read from the build tree.
struct BuiltPack {
    std::vector<unsigned char> bytes;
    Zelk::SmartPtr<Zelk::CompressedFile> blocks;

    bool Open()
    {
        bytes = TestSupport::ReadFileBytes(TestSupport::BinaryDir() + "/app/native/res.pak");
        if (bytes.size() <= 64) return false;
        blocks = new Zelk::CompressedFile;
        return blocks->Open(new Zelk::CachedFile(bytes.data(), static_cast<uint32_t>(bytes.size()), false));
    }
};

TEST(StartupRun, TheProgramOpensTheBuiltArchiveAndSavesOnlyInTheSaveDirectory)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    const std::string trace = dir.Path() + "/trace.txt";
    ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--trace", trace,
                          "--save-dir", saves}),
              0);
    std::vector<std::string> lines = TestSupport::ReadFileLines(trace);
    EXPECT_TRUE(Has(lines, "paths resources " + TestSupport::BinaryDir() + "/app/native saves " +
                               std::filesystem::canonical(saves).string()));
    EXPECT_TRUE(Has(lines, "content mount res.pak entries "));
    EXPECT_TRUE(Has(lines, "content locale locale-doruvori/english.xml texts "));
    EXPECT_TRUE(Has(lines, "load configuration loaded"));
    EXPECT_TRUE(Has(lines, "load settings defaults"));
    // A first start writes every saved branch from its defaults, and nothing
    // else: the game holds its folder by a lock on the folder itself.
    std::vector<std::string> written = List(saves);
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"save_gifts.xml", "save_missions.xml", "save_progress.xml",
                                                 "save_settings.xml"}));
    // Each enciphered with the save key and sealed with its digest; the key
    // is never traced.
    for (const char* branch : {"gifts", "missions", "progress", "settings"}) {
        const std::string plain = PlayThrough::ReadSave(dir.Path(), branch);
        size_t documentLength = 0;
        EXPECT_EQ(Skirmer::Io::SaveSeal::Check(plain, documentLength), Skirmer::Io::SaveSeal::SEALED)
            << branch << ": " << plain;
    }
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(Skirmer::CipherKeys::SAVE_KEY), std::string::npos) << line;
    // The working directory holds only what the test put there.
    EXPECT_EQ(List(dir.Path()).size(), 2u);

    // The next start keeps the settings the first one saved.
    ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--trace", trace,
                          "--save-dir", saves}),
              0);
    lines = TestSupport::ReadFileLines(trace);
    EXPECT_TRUE(Has(lines, "load settings kept"));
    EXPECT_FALSE(Has(List(saves), "save_settings.xml.bad"));
}

// Every hook by which one module of the game reaches another is joined to
// the real subsystem by the program's own start-up: the start-up reports the
// seams it left unjoined, and none may be.
TEST(StartupRun, TheStartUpJoinsEverySeamOfTheGame)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--trace", trace,
                          "--save-dir", dir.Path() + "/saves"}),
              0);
    std::string seams;
    for (const std::string& line : TestSupport::ReadFileLines(trace))
        if (line.compare(0, 13, "seams joined ") == 0) seams = line;
    ASSERT_FALSE(seams.empty()) << "the start-up reports its seams";
    const std::string tail = " unjoined none";
    EXPECT_TRUE(seams.size() > tail.size() && seams.compare(seams.size() - tail.size(), tail.size(), tail) == 0)
        << seams;
}

// The application's states run in their order up to the game, whose
// loading screen hands over to the play screen with the tutorial village's
// townsfolk; then the run ends cleanly.
TEST(StartupRun, TheGameRunsItsStatesInOrderAndEndsCleanly)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    // Frames to spare: the loading state waits, a frame at a time, for its
    // loader thread, however slow the machine; the level loads on its own
    // thread too.
    ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "100", "--trace", trace,
                          "--save-dir", dir.Path() + "/saves"}),
              0);
    // Loading hands over once its loader is done; with no downloaded
    // version the check passes at once (it enters before the change is
    // traced), and with no movie file the intro ends at its first update.
    std::vector<std::string> game;
    for (const std::string& line : TestSupport::ReadFileLines(trace))
        if (line.compare(0, 15, "game app-state ") == 0 || line.compare(0, 12, "game screen ") == 0 ||
            line.compare(0, 8, "version ") == 0 || line.compare(0, 14, "load resources") == 0)
            game.push_back(line);
    EXPECT_EQ(game, (std::vector<std::string>{"game app-state 1", "load resources loaded", "version current",
                                              "game app-state 2", "game app-state 3", "game app-state 4",
                                              "game screen 0", "game screen 1"}));
    std::vector<std::string> lines = TestSupport::ReadFileLines(trace);
    // The tutorial village holds its townsfolk and the statue (and the hero).
    EXPECT_TRUE(Has(lines, "play named Captain Herbalist Player Smith Statue Trainer Troll"));
    // The level's weather is built with its pictures: the fog's spot and
    // three clouds, the night's spot, the rain's two drops and six splash
    // frames; birds, clouds and thunders fill the level and half a screen
    // (512 x 300 on this display) around it.
    EXPECT_TRUE(Has(lines, "load effect-pictures fog 4 night 1 rain 8 area -512 -300 "));
    EXPECT_TRUE(Has(lines, "shutdown"));
}

// A player's run has no frame limit: the logo is on screen while the
// start-up loader works, instead of after it. The run is ended from outside
// once the village is reached, as a player would close the game.
TEST(StartupRun, APlayersRunShowsTheLogoWhileTheLoaderWorks)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--trace", trace,
                   "--save-dir", dir.Path() + "/saves"};
    launch.noFrameLimit = true; // ended below, and killed after two minutes
    launch.output = dir.Path() + "/output.txt";
    const pid_t pid = TestSupport::StartProgram(launch);
    ASSERT_GT(pid, 0);
    bool stopped = false;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(
        pid, 120000,
        [&] {
            if (!stopped && Has(TestSupport::ReadFileLines(trace), "game screen 1")) {
                kill(pid, SIGTERM);
                stopped = true;
            }
        },
        20);
    EXPECT_TRUE(stopped);
    EXPECT_NE(end.how, TestSupport::ProgramEnd::TIMED_OUT);
    const std::vector<std::string> lines = TestSupport::ReadFileLines(trace);
    const int entered = TestSupport::FindLine(lines, "game app-state 1");
    const int logo = TestSupport::FindLine(lines, "swap ", entered);
    const int loaded = TestSupport::FindLine(lines, "load resources loaded");
    ASSERT_GE(entered, 0);
    ASSERT_GE(loaded, 0);
    EXPECT_GE(logo, 0);
    // The loader's work (about a tenth of a second) usually outlasts the
    // logo's first frame; on a machine so busy that the loader ends before
    // the main thread draws, the logo still shows, right after it. Only the
    // order of two threads' lines differs then, so it is not asserted; the
    // state's own line says it did not wait.
    EXPECT_LE(logo, loaded + 1);
    EXPECT_GE(TestSupport::FindLine(lines, "load loader works behind the logo"), 0);
    EXPECT_EQ(TestSupport::FindLine(lines, "load loader joined before the logo"), -1);
}

// The start-up loads the banner, hidden, whenever ads may be shown: on a
// first start as well (ads are on unless the settings switch them off), and
// not with the kept settings' "ads-disabled". Kept settings with ads on also
// ask for the launch content (phase 3), which this platform answers at once.
TEST(StartupRun, TheStartUpBannerFollowsTheAdsSetting)
{
    const std::string defaults =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/save/settings_defaults.xml");
    const std::string adsOn = "<key name=\"ads-disabled\" type=\"bool\">false</key>";
    ASSERT_NE(defaults.find(adsOn), std::string::npos);
    std::string adsOff = defaults;
    adsOff.replace(adsOff.find(adsOn), adsOn.size(), "<key name=\"ads-disabled\" type=\"bool\">true</key>");
    struct Case {
        const char* what;
        const std::string* settings; // null: a first start
        bool banner;
        const char* firstPhase;
    } cases[] = {
        {"first start", nullptr, true, "load adverts phase 5"},
        {"kept settings, ads on", &defaults, true, "load adverts phase 3"},
        {"kept settings, ads off", &adsOff, false, "load adverts phase 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string saves = dir.Path() + "/saves";
        if (c.settings) {
            ASSERT_TRUE(TestSupport::MakeDirs(saves));
            ASSERT_TRUE(TestSupport::WriteFileText(saves + "/save_settings.xml", *c.settings));
        }
        const std::string trace = dir.Path() + "/trace.txt";
        ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--trace", trace,
                              "--save-dir", saves}),
                  0);
        const std::vector<std::string> lines = TestSupport::ReadFileLines(trace);
        EXPECT_EQ(Has(lines, "load banner loaded hidden"), c.banner);
        const int phase = TestSupport::FindLine(lines, "load adverts phase");
        ASSERT_GE(phase, 0);
        EXPECT_EQ(lines[phase], c.firstPhase);
    }
}

// Saved settings edited or damaged so that a volume lies far outside 0 to 1
// (far below, far above, past what a float holds) or is stored as another
// type than the float it is: the run starts and ends in order, and the
// settings it saves when it loses the foreground hold each volume read within 0 to 1 (an int as its
// number, any other type as full volume, the default).
TEST(StartupRun, VolumesOfTheSavedSettingsAreReadWithinZeroToOne)
{
    const std::string defaults =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/save/settings_defaults.xml");
    auto withVolumes = [&defaults](const std::string& music, const std::string& sound) {
        std::string settings = defaults;
        for (const auto& key : {std::make_pair(std::string("musicVolume"), music), std::make_pair(std::string("soundVolume"), sound)}) {
            const std::string was = "<key name=\"" + key.first + "\" type=\"float\">1.0</key>";
            const size_t at = settings.find(was);
            if (at == std::string::npos) return std::string();
            settings.replace(at, was.size(), "<key name=\"" + key.first + "\" " + key.second + "</key>");
        }
        return settings;
    };
    struct Case {
        const char* what;
        std::string music, sound; // the key's type and text
        float musicRead, soundRead;
    } cases[] = {
        {"far below, far above", "type=\"float\">-1000000000.0", "type=\"float\">1000000000.0", 0.0f, 1.0f},
        {"past a float, an int", "type=\"float\">1" + std::string(400, '0'), "type=\"int\">0", 1.0f, 0.0f},
        {"a string, a bool", "type=\"string\">0.5", "type=\"bool\">false", 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSupport::ScopedTempDir dir;
        const std::string saves = dir.Path() + "/saves";
        const std::string settings = withVolumes(c.music, c.sound);
        ASSERT_FALSE(settings.empty());
        ASSERT_TRUE(TestSupport::MakeDirs(saves));
        ASSERT_TRUE(TestSupport::WriteFileText(saves + "/save_settings.xml", settings));
        // Past the tutorial, which saves nothing.
        ASSERT_TRUE(PlayThrough::WritePlayedProgress(dir.Path(), "", ""));
        const std::string trace = dir.Path() + "/trace.txt";
        // Losing the foreground saves the settings.
        const std::string script = dir.Path() + "/script.txt";
        ASSERT_TRUE(TestSupport::WriteFileText(script, "after \"game screen 1\" 2 inactive\n0 active\n+2 exit\n"));
        // In real time (40 frames a second at most): few frames, so a stall
        // ends long before the run's time limit.
        ASSERT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script,
                              "--trace", trace, "--save-dir", saves},
                             std::string(), 400),
                  0);
        EXPECT_TRUE(Has(TestSupport::ReadFileLines(trace), "load settings kept"));
        const std::string saved = PlayThrough::ReadSave(dir.Path(), "settings");
        const std::string music = PlayThrough::GetSavedKey(saved, "/settings", "musicVolume");
        const std::string sound = PlayThrough::GetSavedKey(saved, "/settings", "soundVolume");
        ASSERT_FALSE(music.empty()) << saved;
        ASSERT_FALSE(sound.empty()) << saved;
        EXPECT_EQ(std::stof(music), c.musicRead);
        EXPECT_EQ(std::stof(sound), c.soundRead);
        EXPECT_NE(saved.find("<key name=\"musicVolume\" type=\"float\">"), std::string::npos) << saved;
        EXPECT_NE(saved.find("<key name=\"soundVolume\" type=\"float\">"), std::string::npos) << saved;
    }
}

// Without its content the game used to run blank frames and end with 0:
// now a missing, unreadable or damaged archive, and a --resources that names
// no folder, end the run before its first frame with one message that names
// the path and the option.
TEST(StartupRun, WithoutItsContentTheProgramSaysWhyAndFails)
{
    TestSupport::ScopedTempDir dir;
    const std::vector<unsigned char> good = TestSupport::ReadFileBytes(TestSupport::BinaryDir() + "/app/native/res.pak");
    ASSERT_GT(good.size(), 64u);
    std::vector<unsigned char> truncated(good.begin(), good.end() - 1);
    std::vector<unsigned char> flipped = good;
    flipped[3] ^= 0x80; // the top bit of where the blocks begin
    // Each value of the header damaged so that the archive used to mount and
    // read wrong bytes: where the blocks begin, their size, the table's size,
    // the LZMA parameters and a dictionary smaller than the blocks need.
    auto damaged = [&good](size_t at, unsigned char mask) {
        std::vector<unsigned char> bytes = good;
        bytes[at] ^= mask;
        return bytes;
    };
    const std::vector<unsigned char> header[] = {
        damaged(0, 0xFF), damaged(4, 0xFF), damaged(8, 0xFF), damaged(12, 0xFF), damaged(15, 0x01),
    };
    struct Case {
        const char* what;
        const std::vector<unsigned char>* archive; // null: none
        bool archiveIsFolder;
        const char* says;
        const char* traced; // the mount's trace line
    } cases[] = {
        {"missing", nullptr, false, "is missing", "content mount res.pak missing"},
        {"not a file", nullptr, true, "cannot be read", "content mount res.pak unreadable"},
        {"one byte short", &truncated, false, "is damaged", "content mount res.pak damaged"},
        {"one flipped byte", &flipped, false, "is damaged", "content mount res.pak damaged"},
        {"data base", &header[0], false, "is damaged", "content mount res.pak damaged"},
        {"block size", &header[1], false, "is damaged", "content mount res.pak damaged"},
        {"table size", &header[2], false, "is damaged", "content mount res.pak damaged"},
        {"LZMA properties", &header[3], false, "is damaged", "content mount res.pak damaged"},
        {"dictionary size", &header[4], false, "is damaged", "content mount res.pak damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string resources = dir.Path() + "/" + c.what;
        ASSERT_TRUE(TestSupport::MakeDirs(resources + (c.archiveIsFolder ? "/res.pak" : "")));
        if (c.archive) {
            ASSERT_TRUE(TestSupport::WriteFileBytes(resources + "/res.pak", *c.archive));
        }
        const std::string trace = dir.Path() + "/trace.txt";
        const std::string output = dir.Path() + "/output.txt";
        EXPECT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--trace", trace,
                                "--save-dir", dir.Path() + "/saves", "--resources", resources},
                               output),
                  1);
        const std::string printed = TestSupport::ReadFileText(output);
        EXPECT_NE(printed.find("tarnwick: the resource pack " + resources + "/res.pak " + c.says), std::string::npos)
            << printed;
        EXPECT_NE(printed.find("--resources DIR"), std::string::npos) << printed;
        const std::vector<std::string> lines = TestSupport::ReadFileLines(trace);
        EXPECT_NE(TestSupport::FindLine(lines, c.traced), -1);
        for (const std::string& line : lines) {
            EXPECT_NE(line.compare(0, 5, "swap "), 0) << "no frame is drawn";
        }
        // Nothing is loaded, so nothing is saved.
        EXPECT_TRUE(List(dir.Path() + "/saves").empty());
    }

    const std::string file = dir.Path() + "/a-file";
    ASSERT_TRUE(TestSupport::WriteFileText(file, "x"));
    const std::pair<std::string, std::string> options[] = {
        {dir.Path() + "/nowhere", "tarnwick: --resources " + dir.Path() + "/nowhere: no such folder"},
        {file, "tarnwick: --resources " + file + " is not a folder"},
    };
    for (const auto& o : options) {
        const std::string output = dir.Path() + "/output.txt";
        EXPECT_EQ(RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--save-dir",
                                dir.Path() + "/saves", "--resources", o.first},
                               output),
                  2);
        EXPECT_NE(TestSupport::ReadFileText(output).find(o.second), std::string::npos)
            << TestSupport::ReadFileText(output);
    }
}

// A digest beside the pack that is there but cannot be read as a regular
// file (a FIFO, a folder, a link to a device), or one left from another
// build, is no missing digest: with a block of the pack changed, each run
// is refused at the start, with status 1 and a message that names the
// digest and says that removing it reads the pack unchecked. The runs go
// side by side and end before the first frame.
TEST(StartupRun, ADigestThatCannotBeReadOrIsFromAnotherBuildRefusesThePack)
{
    TestSupport::ScopedTempDir dir;
    const std::string native = TestSupport::BinaryDir() + "/app/native/";
    std::vector<unsigned char> pack = TestSupport::ReadFileBytes(native + "res.pak");
    const std::string digest = TestSupport::ReadFileText(native + "res.pak.sha256");
    ASSERT_GT(pack.size(), 64u);
    pack[pack.size() / 2] ^= 0x10;
    std::string otherBuild = digest;
    const size_t sizeAt = otherBuild.find("size ") + 5;
    otherBuild.replace(sizeAt, otherBuild.find('\n', sizeAt) - sizeAt, std::to_string(pack.size() + 1));

    const std::string unreadable = "that cannot be read as a file";
    const std::string mismatch = "does not match its digest";
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;
        const std::string& says;
    };
    const Case cases[] = {
        {"fifo", [](const std::string& p) { return mkfifo(p.c_str(), 0600) == 0; }, unreadable},
        {"folder", [](const std::string& p) { return TestSupport::MakeDirs(p); }, unreadable},
        {"zero", [](const std::string& p) { return symlink("/dev/zero", p.c_str()) == 0; }, unreadable},
        {"null", [](const std::string& p) { return symlink("/dev/null", p.c_str()) == 0; }, unreadable},
        {"other-build", [&otherBuild](const std::string& p) { return TestSupport::WriteFileText(p, otherBuild); },
         mismatch},
    };
    std::vector<pid_t> runs;
    for (const Case& c : cases) {
        const std::string folder = dir.Path() + "/" + c.name;
        EXPECT_TRUE(TestSupport::MakeDirs(folder + "/res"));
        EXPECT_TRUE(TestSupport::WriteFileBytes(folder + "/res/res.pak", pack));
        EXPECT_TRUE(c.make(folder + "/res/res.pak.sha256")) << c.name;
        TestSupport::ProgramLaunch launch;
        launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--trace",
                       folder + "/trace.txt", "--save-dir", folder + "/saves", "--resources", folder + "/res"};
        launch.output = folder + "/output.txt";
        runs.push_back(TestSupport::StartProgram(launch));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const TestSupport::ProgramEnd end = TestSupport::WaitProgram(runs[i], 60000);
        EXPECT_EQ(end.how, TestSupport::ProgramEnd::EXITED);
        EXPECT_EQ(end.code, 1);
        const std::string folder = dir.Path() + "/" + c.name + "/res";
        const std::string printed = TestSupport::ReadFileText(dir.Path() + "/" + c.name + "/output.txt");
        EXPECT_NE(printed.find("tarnwick: the resource pack " + folder + "/res.pak "), std::string::npos) << printed;
        EXPECT_NE(printed.find(folder + "/res.pak.sha256"), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
        EXPECT_NE(printed.find("remove " + folder + "/res.pak.sha256 to read the pack unchecked"), std::string::npos)
            << printed;
        for (const std::string& line : TestSupport::ReadFileLines(dir.Path() + "/" + c.name + "/trace.txt"))
            EXPECT_NE(line.compare(0, 5, "swap "), 0) << "no frame is drawn";
    }
}

// The built pack with a byte changed in one block after another, each with
// the digest the build wrote beside it: every run is either refused with the
// start-up's message and status 1 (the block was read, at the mount or
// while the game loaded) or draws the village exactly as the pack as built
// (the block was never read). Each run goes as far as the village's first
// frames; the blocks tried are the first, the last and every fifth, so the
// directory, the compressed data and the stored pictures and sounds all
// get a changed block while the runs stay few.
TEST(StartupRun, APackChangedInAnyBlockIsRefusedOrDrawsTheVillageAsBuilt)
{
    TestSupport::ScopedTempDir dir;
    const std::string native = TestSupport::BinaryDir() + "/app/native/";
    BuiltPack built;
    ASSERT_TRUE(built.Open());
    const std::vector<unsigned char>& pack = built.bytes;
    const Zelk::SmartPtr<Zelk::CompressedFile>& blocks = built.blocks;
    const std::vector<unsigned char> digest = TestSupport::ReadFileBytes(native + "res.pak.sha256");
    ASSERT_FALSE(digest.empty()) << "the content build writes the digest beside the pack";
    const uint32_t count = blocks->GetBlockCount();

    const std::string script = dir.Path() + "/village.txt";
    ASSERT_TRUE(TestSupport::WriteFileText(script, "after \"play enter village\" 6 exit\n"));
    // A run on the pack in folder "name": started, not waited for.
    auto start = [&](const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string folder = dir.Path() + "/" + name;
        EXPECT_TRUE(TestSupport::MakeDirs(folder + "/res"));
        EXPECT_TRUE(TestSupport::WriteFileBytes(folder + "/res/res.pak", bytes));
        EXPECT_TRUE(TestSupport::WriteFileBytes(folder + "/res/res.pak.sha256", digest));
        TestSupport::ProgramLaunch launch;
        launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--frame-ms", "25",
                       "--seed", "7", "--script", script, "--trace", folder + "/trace.txt", "--save-dir",
                       folder + "/saves", "--resources", folder + "/res", "--shot",
                       folder + "/village.ppm,4,play enter village"};
        launch.stallFrames = 600;
        launch.output = folder + "/output.txt";
        return TestSupport::StartProgram(launch);
    };
    auto status = [](pid_t pid) {
        const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pid, 120000);
        return end.how == TestSupport::ProgramEnd::EXITED ? end.code : -1;
    };

    ASSERT_EQ(status(start("built", pack)), 0);
    const std::vector<unsigned char> village = TestSupport::ReadFileBytes(dir.Path() + "/built/village.ppm");
    ASSERT_FALSE(village.empty());

    std::vector<uint32_t> tried;
    for (uint32_t block = 0; block < count; block += 5) tried.push_back(block);
    if (tried.back() != count - 1) tried.push_back(count - 1);
    // Three runs at a time.
    int refused = 0;
    for (size_t first = 0; first < tried.size(); first += 3) {
        std::vector<std::pair<uint32_t, pid_t>> runs;
        for (size_t i = first; i < tried.size() && i < first + 3; ++i) {
            uint64_t from = 0, to = 0;
            blocks->GetStoredRange(tried[i], from, to);
            std::vector<unsigned char> changed = pack;
            changed[static_cast<size_t>((from + to) / 2)] ^= 0x10;
            runs.push_back({tried[i], start("block" + std::to_string(tried[i]), changed)});
        }
        for (const auto& run : runs) {
            SCOPED_TRACE("block " + std::to_string(run.first) + " of " + std::to_string(count));
            const int code = status(run.second);
            const std::string folder = dir.Path() + "/block" + std::to_string(run.first);
            if (code == 1) {
                ++refused;
                EXPECT_NE(TestSupport::ReadFileText(folder + "/output.txt")
                              .find("tarnwick: the resource pack " + folder + "/res/res.pak does not match its digest " + folder + "/res/res.pak.sha256"),
                          std::string::npos)
                    << TestSupport::ReadFileText(folder + "/output.txt");
            } else {
                EXPECT_EQ(code, 0);
                EXPECT_TRUE(TestSupport::ReadFileBytes(folder + "/village.ppm") == village)
                    << "the village drawn from a changed pack differs from the pack as built";
            }
        }
    }
    // The directory's block and the blocks the village is made of are read.
    EXPECT_GT(refused, 0);
}

// What a run whose pack was changed in place while it ran left behind.
struct ChangedPackRun {
    std::string res;     // the folder of the pack and its digest
    std::string printed; // what the program wrote
    TestSupport::ProgramEnd end;
    bool changed = false, tooLate = false;
    bool traced = false; // "content damaged" in the trace
};

// Plays the built pack, with its digest, from the village out through the
// map into the forest's first level; once the village has loaded, the
// program is held still while change(path of the pack) alters the pack in
// place, as an update or another program would.
ChangedPackRun RunWithThePackChangedInTheVillage(const TestSupport::ScopedTempDir& dir,
                                                 const std::function<bool(const std::string&)>& change)
{
    ChangedPackRun run;
    const std::string native = TestSupport::BinaryDir() + "/app/native/";
    run.res = dir.Path() + "/res";
    const std::string pack = run.res + "/res.pak";
    if (!TestSupport::MakeDirs(run.res) || !TestSupport::WriteFileBytes(pack, TestSupport::ReadFileBytes(native + "res.pak")) ||
        !TestSupport::WriteFileBytes(pack + ".sha256", TestSupport::ReadFileBytes(native + "res.pak.sha256")) ||
        !PlayThrough::WritePinnedMapProgress(dir.Path() + "/saves"))
        return run;

    PlayThrough::Steps steps;
    steps.CloseLevelUps().OutOfTheVillage("play enter village", 120);
    steps.After("play enter level", 40, "exit");
    const std::string script = dir.Path() + "/script.txt";
    const std::string trace = dir.Path() + "/trace.txt";
    if (!TestSupport::WriteFileText(script, steps.Text())) return run;
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--frame-ms", "25",
                   "--seed", "7", "--script", script, "--trace", trace, "--save-dir", dir.Path() + "/saves",
                   "--resources", run.res};
    launch.stallFrames = 3000;
    launch.output = dir.Path() + "/output.txt";
    const pid_t pid = TestSupport::StartProgram(launch);
    if (pid <= 0) return run;

    bool tried = false;
    run.end = TestSupport::WaitProgram(pid, 180000, [&] {
        if (tried || !Has(TestSupport::ReadFileLines(trace), "play enter village")) return;
        kill(pid, SIGSTOP);
        run.tooLate = Has(TestSupport::ReadFileLines(trace), "map enter");
        run.changed = change(pack);
        tried = true;
        kill(pid, SIGCONT);
    });
    run.printed = TestSupport::ReadFileText(launch.output);
    run.traced = Has(TestSupport::ReadFileLines(trace), "content damaged");
    return run;
}

// The pack overwritten in place while the game runs, once the village has
// loaded (the program held still meanwhile): every block changed, digest
// unchanged. Whatever the game reads of it from then on, blocks it read
// before included, is checked as it is read, so the run ends with status 1
// and the start-up's message instead of drawing from the changed bytes,
// before it gets to the next level.
TEST(StartupRun, APackOverwrittenWhileTheGameRunsEndsItWithTheMessage)
{
    TestSupport::ScopedTempDir dir;
    BuiltPack built;
    ASSERT_TRUE(built.Open());
    std::vector<unsigned char> changed = built.bytes;
    for (uint32_t block = 0; block < built.blocks->GetBlockCount(); ++block) {
        uint64_t from = 0, to = 0;
        built.blocks->GetStoredRange(block, from, to);
        changed[static_cast<size_t>((from + to) / 2)] ^= 0x10;
    }

    const ChangedPackRun run = RunWithThePackChangedInTheVillage(dir, [&](const std::string& path) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.write(reinterpret_cast<const char*>(changed.data()), static_cast<std::streamsize>(changed.size()));
        return static_cast<bool>(file);
    });
    ASSERT_TRUE(run.changed);
    ASSERT_FALSE(run.tooLate) << "the pack was overwritten only after the village was left";
    EXPECT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED);
    EXPECT_EQ(run.end.code, 1);
    EXPECT_NE(run.printed.find("tarnwick: the resource pack " + run.res + "/res.pak does not match its digest " +
                               run.res + "/res.pak.sha256"),
              std::string::npos)
        << run.printed;
    EXPECT_TRUE(run.traced);
}

// The pack cut short in place while the game runs, once the village has
// loaded (the program held still meanwhile), as an update that stopped
// halfway leaves it: what the game reads of it from then on cannot be read
// to be checked, so the run ends with status 1 and a message that says the
// pack could not be read, not that it was changed: removing its digest, the
// advice for a changed pack, would not help.
TEST(StartupRun, APackCutShortWhileTheGameRunsEndsItSayingItCouldNotBeRead)
{
    TestSupport::ScopedTempDir dir;
    BuiltPack built;
    ASSERT_TRUE(built.Open());

    // Only the header and the block table are left.
    const ChangedPackRun run = RunWithThePackChangedInTheVillage(dir, [&](const std::string& path) {
        return truncate(path.c_str(), static_cast<off_t>(built.blocks->GetDataBase())) == 0;
    });
    ASSERT_TRUE(run.changed);
    ASSERT_FALSE(run.tooLate) << "the pack was cut only after the village was left";
    EXPECT_EQ(run.end.how, TestSupport::ProgramEnd::EXITED);
    EXPECT_EQ(run.end.code, 1);
    EXPECT_NE(run.printed.find("tarnwick: the resource pack " + run.res + "/res.pak could not be read in full"),
              std::string::npos)
        << run.printed;
    EXPECT_EQ(run.printed.find("does not match"), std::string::npos) << run.printed;
    EXPECT_EQ(run.printed.find("to read the pack unchecked"), std::string::npos) << run.printed;
    EXPECT_TRUE(run.traced);
}

// A crypto library that makes no SHA-256 (configured without it): the pack,
// the saves and the downloads could not be checked, so the program ends
// before its window with status 1 and a line that says so, instead of an
// uncaught exception.
TEST(StartupRun, WithoutSha256TheProgramSaysSoAndEnds)
{
    TestSupport::ScopedTempDir dir;
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "3", "--trace",
                   dir.Path() + "/trace.txt", "--save-dir", dir.Path() + "/saves"};
    launch.env = {"OPENSSL_CONF=" + TestSupport::SourceDir() + "/tests/support/no-sha256.cnf"};
    launch.output = dir.Path() + "/output.txt";
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(TestSupport::StartProgram(launch), 60000);
    EXPECT_EQ(end.how, TestSupport::ProgramEnd::EXITED);
    EXPECT_EQ(end.code, 1);
    const std::string printed = TestSupport::ReadFileText(launch.output);
    EXPECT_NE(printed.find("tarnwick: the crypto library makes no SHA-256 digests"), std::string::npos) << printed;
    for (const std::string& line : TestSupport::ReadFileLines(dir.Path() + "/trace.txt"))
        EXPECT_NE(line.compare(0, 5, "swap "), 0) << "no frame is drawn";
}

} // namespace
