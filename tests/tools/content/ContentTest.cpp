// The game's content end to end: the sources build to the same bytes every
// time, the archive the build made passes the check, and the check fails
// when something the game asks for is taken out of (or spoilt in) the
// sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AtlasPacker.h"
#include "ContentBuilder.h"
#include "ContentChecker.h"
#include "LevelWriter.h"
#include "PakPacker.h"
#include "SourceScan.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/TextDict.h"
#include "zelk/vfs/CachedFile.h"
#include "zelk/vfs/PakMount.h"
#include "zelk/vfs/Vfs.h"

namespace fs = std::filesystem;

namespace {

// The real sources. Tests only read from here; whatever edits content works on a copy.
std::string ContentDir() { return TestSupport::SourceDir() + "/content"; }

// Only the content folder varies. The fonts come from the folder fixed at build time, so a changed
// copy is built with the same faces as the real sources.
ContentGen::Settings SettingsFor(const std::string& dir) { return ContentGen::Settings{dir, TARNWICK_FONT_DIR}; }

// Stored blocks unless compressed is asked for: the check reads both alike.
std::vector<uint8_t> Pack(const ContentGen::Files& files, bool compressed = false)
{
    std::vector<PakPack::Entry> entries;
    // Entries follow the order of the file collection, each pairing a name in the archive with its
    // bytes.
    for (const auto& f : files) entries.push_back(PakPack::Entry{f.first, f.second});
    PakPack::Options options;
    options.allStored = !compressed;
    std::vector<uint8_t> archive;
    // A failed build is recorded but the archive is still returned, because the fatal ASSERT form
    // cannot be used in a function that returns a value.
    EXPECT_TRUE(PakPack::BuildArchive(entries, options, archive));
    return archive;
}

// Mounts the archive from memory and runs the check with the manifest text.
std::vector<std::string> CheckArchive(const std::vector<uint8_t>& archive, const std::string& manifest)
{
    // The file system has to be up before anything is mounted, and the mount has to exist before
    // the check can look names up in it. Every call goes through the whole cycle, so several
    // archives can be checked in one test without seeing each other's files.
    Zelk::Vfs::Init();
    Zelk::SmartPtr<Zelk::CachedFile> stream(
        new Zelk::CachedFile(archive.data(), static_cast<uint32_t>(archive.size()), false));
    Zelk::PakMount* pak = Zelk::Vfs::MountPak(stream.Get(), "", 0);
    // Both dictionaries are globals, so each run installs fresh ones; otherwise what one archive
    // registered could answer for the next. They are reset before the shutdown, while the file
    // system they were used with is still there.
    Zelk::g_assetDict = new Zelk::AssetDict;
    Zelk::g_textDict = new Zelk::TextDict(0);
    // The problems are plain strings, so they can be returned after the mount is gone.
    std::vector<std::string> problems = ContentCheck::Check(*pak, manifest);
    Zelk::g_assetDict = nullptr;
    Zelk::g_textDict = nullptr;
    Zelk::Vfs::Shutdown();
    return problems;
}

// Makes one text to search for a message or to print on failure. Each line ends in a newline, and
// no problems give an empty text, which lets a caller compare against "" for a clean result.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// A copy of the content sources in the test's temporary folder.
class ContentCopy : public ::testing::Test {
protected:
    // Each test gets its own fixture object, hence its own temporary folder and its own copy;
    // edits made by one test cannot reach another or the real sources.
    void SetUp() override
    {
        m_copy = m_dir.Path() + "/content";
        fs::copy(ContentDir(), m_copy, fs::copy_options::recursive);
    }

    // Replaces the first line of the file that contains needle by line.
    void ReplaceLine(const std::string& file, const std::string& needle, const std::string& line)
    {
        // The file is read whole and written back line by line, so an empty replacement leaves a
        // blank line instead of removing one, and the numbers of the lines after it do not move.
        std::vector<std::string> lines = TestSupport::ReadFileLines(m_copy + "/" + file);
        std::string text;
        bool found = false;
        for (const std::string& l : lines) {
            // Once found is set no later line can be a hit, so a needle that occurs several times
            // changes only its first line. Callers that want them all have to call again.
            bool hit = !found && l.find(needle) != std::string::npos;
            found = found || hit;
            text += (hit ? line : l) + "\n";
        }
        // A needle that is no longer in the sources must fail loudly, or the case would test
        // unchanged content. The assertion leaves only this function: the calling test is marked
        // failed but carries on.
        ASSERT_TRUE(found) << needle << " is not in " << file;
        ASSERT_TRUE(TestSupport::WriteFileText(m_copy + "/" + file, text));
    }

    // The folder object has to live as long as the copy is used, which is why it is a member and
    // not a local of SetUp.
    TestSupport::ScopedTempDir m_dir;
    std::string m_copy;
};

TEST(Content, BuildsTheSameBytesAndTheBuiltArchivePasses)
{
    // Two builds of the same sources in one process must agree in names and bytes.
    ContentGen::Files first, second;
    std::string error;
    ASSERT_TRUE(ContentGen::BuildContent(SettingsFor(ContentDir()), first, error)) << error;
    ASSERT_TRUE(ContentGen::BuildContent(SettingsFor(ContentDir()), second, error)) << error;
    EXPECT_TRUE(first == second);
    // The compressed form is compared here, so the packer's compression has to be repeatable too
    // and not just the content that goes in.
    EXPECT_EQ(Pack(first, true), Pack(second, true));
    // compare looks at the first five characters only; a name shorter than that simply compares
    // unequal, so no length check is needed.
    for (const auto& file : first) EXPECT_NE(file.first.compare(0, 5, "save/"), 0) << file.first;

    // The archive the build put beside the program.
    std::vector<std::string> problems = ContentCheck::CheckFile(TARNWICK_RES_PAK, ContentDir() + "/manifest.txt");
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(ContentCopy, TheCheckFailsWhenListedContentIsTakenOutOrSpoilt)
{
    // One edit to one source file. An empty line takes the entry out; any other text spoils it
    // while leaving the rest of the file in place.
    struct Case {
        const char* file;
        const char* needle;  // the line holding it is replaced
        const char* line;
        const char* problem; // a message the check must give
    };
    // The rows go through the kinds of content one by one: texts, images, fonts and glyphs,
    // sounds, scripts, settings and data files. In the second row the bytes E2 82 AC are the UTF-8
    // form of U+20AC, a character the font lacks. The two script rows differ in kind: a misspelt
    // name leaves a script that runs without the wanted function, while the stray parenthesis is a
    // syntax error that stops the script itself.
    const Case cases[] = {
        {"pak/locale-doruvori/english.xml", "\"IDS_BUTTON_QUIT\"", "", "text id IDS_BUTTON_QUIT is missing"},
        {"pak/locale-doruvori/english.xml", "\"IDS_LOADING_TIP_1\"",
         "<string id=\"IDS_LOADING_TIP_1\">Prices in \xE2\x82\xAC</string>", "has no glyph for U+20AC"},
        {"recipes/art.txt", "button_red_long_push", "",
         "image ui/buttons/button_red_long_push.png@linear does not load"},
        {"recipes/fonts.txt", "fonts/font_normal", "", "font fonts/font_normal.xml@linear does not load"},
        {"recipes/fonts.txt", "88    bolt", "", "font fonts/rgba/font_outline.xml@linear has no glyph for U+0088"},
        {"pak/sounds/library.xml", "\"SFX_COMMON_CLICK\"", "", "sound SFX_COMMON_CLICK is in none of the listed groups"},
        {"recipes/sounds.txt", "sounds/sfx/click.wav", "", "(sounds/sfx/click.wav@buffer) does not decode"},
        {"pak/data/lua/EntityDB.lua", "function IsEntityAvailable", "function IsEntityAvailabl(name)",
         "script function IsEntityAvailable is not defined"},
        {"pak/data/lua/EntityDB.lua", "function GetMaxPlayerLevel", "function GetMaxPlayerLevel(", "fails:"},
        {"pak/data/save/settings_defaults.xml", "versionSettings", "",
         "sets no int key /settings/versionSettings"},
        {"pak/data/configuration.xml", "<registry>", "<registry", "data/configuration.xml does not parse as XML"},
        {"pak/locale-doruvori/english.xml", "\"IDS_WEAPON_002_NAME\"", "",
         "data file data/characters/player_weapons.xml: text id IDS_WEAPON_002_NAME is missing"},
        {"recipes/art.txt", "perk_medic.png", "",
         "data file data/characters/player_perks.xml: image ui/game/perks/perk_medic.png does not load"},
        {"pak/data/characters/player_perks.xml", "<perk id=\"perk_ninja\">", "<perk id=\"../perk_ninja\">",
         "data file data/characters/player_perks.xml: id \"../perk_ninja\" cannot name a saved item"},
        {"pak/data-doruvori/store/cash.xml", "id=\"Cash_012\"", "<cash id=\"Cash_013\" billing_id=\"x\">",
         "data file data-doruvori/store/cash.xml holds no item Cash_012"},
        {"pak/locale-doruvori/english.xml", "\"IDS_QUEST_BEARS_BRIEFING\"", "",
         "data file data-doruvori/missions/quests.xml: text id IDS_QUEST_BEARS_BRIEFING is missing"},
        {"pak/data/missions/mission_kill_all.xml", "id=\"Primary\"", "<mission id=\"Second\" type=\"mission\">",
         "data file data/missions/mission_kill_all.xml holds no item Primary"},
        {"pak/ui/game/hud/anims/potion.xml", "potion_02.png",
         "<frame image=\"ui/game/hud/anims/potion_02.png\" time=\"0.1\" x=\"0\" y=\"0\"/>",
         "ui/game/hud/anims/potion.xml: element <frame> attribute time is \"0.1\", not a whole number (whole "
         "milliseconds)"},
    };
    // The untouched copy lies beside the working one, not inside it, so it survives when the
    // working copy is deleted between cases.
    const std::string pristine = m_copy + ".pristine";
    fs::copy(m_copy, pristine, fs::copy_options::recursive);
    // The manifest is read from the real sources, once. It states what the game asks for and must
    // not change along with the edits.
    std::stringstream manifest;
    manifest << std::ifstream(ContentDir() + "/manifest.txt").rdbuf();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.needle);
        // The whole tree is restored before every case so that faults do not add up. It has to be
        // removed first: a recursive copy without an overwrite option reports an error on files
        // that already exist.
        fs::remove_all(m_copy);
        fs::copy(pristine, m_copy, fs::copy_options::recursive);
        // Makes the case's one edit. The loop below then repeats it for fonts while the needle
        // followed by a space is still found; the space keeps a longer name with the same
        // beginning from matching, and each pass blanks one such line, so the loop comes to an
        // end.
        ReplaceLine(c.file, c.needle, c.line);
        // A font taken out takes its icon lines along: the generator refuses
        // icons for a font it does not make.
        if (std::string(c.file) == "recipes/fonts.txt" && std::string(c.line).empty())
            while (TestSupport::ReadFileText(m_copy + "/" + c.file).find(std::string(c.needle) + " ") != std::string::npos)
                ReplaceLine(c.file, std::string(c.needle) + " ", "");
        ContentGen::Files files;
        std::string error;
        // The edited sources must still build. The point is that the damage gets past the build
        // and is caught by the check.
        ASSERT_TRUE(ContentGen::BuildContent(SettingsFor(m_copy), files, error)) << error;
        std::vector<std::string> problems = CheckArchive(Pack(files), manifest.str());
        // The message only has to be among the problems: taking out one thing, such as a font, may
        // well cause several.
        EXPECT_NE(Joined(problems).find(c.problem), std::string::npos) << Joined(problems);
    }
}

// What the data defines must be met in a level the game loads: the check
// passes on the sources and fails once a copy's levels no longer place a
// kind, a critter a daily quest needs, or a monster a collectible drops from,
// or once a level places a monster its creator would not make.
TEST_F(ContentCopy, TheReachCheckFailsOnWhatNoLevelPlaces)
{
    // A case may need several edits, because a kind placed in two levels is still met when only
    // one of them loses it. Most rows leave the replacement at its default, the empty string,
    // which blanks the lines.
    struct Case {
        std::vector<std::pair<const char*, const char*>> removed; // file, needle of the line taken out
        const char* problem;
        const char* replacement = ""; // what takes the lines' place
    };
    // The first row has no edits and no message: it stands for the sources as they are. The rows
    // with a replacement keep an entity on the line but change its id or leave it out, so they
    // test the kind that is placed, not a missing placement.
    const Case cases[] = {
        {{}, nullptr},
        {{{"levels/level1.txt", "id=Lizard"}, {"levels/level2.txt", "id=Lizard"}},
         "critter Lizard is placed by no level the game loads"},
        {{{"levels/arena_snake.txt", "id=SnakeBoss"}},
         "creature kind SnakeBoss (data/characters/snake_boss_data.xml) is met in no level"},
        {{{"levels/level1.txt", "id=Ant"}, {"levels/level2.txt", "id=Ant"}, {"levels/level1.txt", "id=Spider"},
          {"levels/level2.txt", "id=Spider"}},
         "daily quest dq_splash_bugs (data/missions/daily_quests.xml) cannot be done"},
        // A place of the map that leads nowhere takes its arena with it.
        {{{"pak/data/map/locations.xml", "level_boss_ball.xml"}},
         "creature kind Ball (data/characters/ball_data.xml) is met in no level"},
        {{{"pak/data/missions/collectible_quests.xml", "enemyId=\"Snot\""},
          {"pak/data/missions/collectible_quests.xml", "enemyId=\"Skeletor\""}},
         "collectible horn of quest cq_horn"},
        // Placements of a kind their creator does not make.
        {{{"levels/level1.txt", "EnemySpawner"}},
         "places EnemySpawner \"Normal\", a kind its creator does not make",
         "entity EnemySpawner 400 600 box 160 96 spawnId=Normal count=2"},
        {{{"levels/level1.txt", "EnemySpawner"}},
         "places EnemySpawner \"\", a kind its creator does not make",
         "entity EnemySpawner 400 600 box 160 96 count=2"},
        {{{"levels/boss_ball.txt", "id=Ball"}}, "places Boss \"Snot\", a kind its creator does not make",
         "entity Boss 512 280 box 64 64 id=Snot"},
        {{{"levels/level2.txt", "id=Normal"}}, "places Enemy \"Ram\", a kind its creator does not make",
         "entity Enemy 300 260 box 160 96 id=Ram"},
    };
    // The script and the reach lines of the manifest.
    std::string manifest = "script data/lua/EntityDB.lua\n";
    // Lines for images, fonts, sounds and texts are left out, since this test builds only the data
    // part and the levels and those lines would all report missing content.
    for (const std::string& line : TestSupport::ReadFileLines(ContentDir() + "/manifest.txt"))
        if (line.compare(0, 6, "reach ") == 0) manifest += line + "\n";
    const std::string pristine = m_copy + ".pristine";
    fs::copy(m_copy, pristine, fs::copy_options::recursive);
    for (const Case& c : cases) {
        // The first row's message is null and must not reach the trace as a string, so it gets a
        // label of its own.
        SCOPED_TRACE(c.problem ? c.problem : "the sources");
        fs::remove_all(m_copy);
        fs::copy(pristine, m_copy, fs::copy_options::recursive);
        // Edits are written to disk one after another, so two of them in the same file both take
        // effect, as with Ant and Spider in level1.txt. The same replacement serves every line of
        // a case.
        for (const auto& removed : c.removed) ReplaceLine(removed.first, removed.second, c.replacement);
        ContentGen::Files files;
        std::string error;
        // Building the data part alone is enough for the reach lines.
        ASSERT_TRUE(ContentGen::BuildContentPart(SettingsFor(m_copy), "data", files, error)) << error;
        // The levels are text sources with a writer of their own, so each is built here and its
        // files join the data files before packing. Folder order is unspecified, but assigning by
        // name makes the packed set independent of it as long as the levels write different names.
        for (const fs::directory_entry& level : fs::directory_iterator(m_copy + "/levels")) {
            LevelWrite::Files written;
            ASSERT_TRUE(LevelWrite::Build(TestSupport::ReadFileText(level.path().string()), written, error)) << error;
            for (const auto& file : written) files[file.first] = file.second;
        }
        const std::string problems = Joined(CheckArchive(Pack(files), manifest));
        // The untouched sources must give no problem at all. That is what shows that a message in
        // the other rows comes from the edit and was not there before.
        if (!c.problem) EXPECT_EQ(problems, "");
        else EXPECT_NE(problems.find(c.problem), std::string::npos) << problems;
    }
}

// The counterpart of the check tests: here the fault lies in a recipe itself, so the build must
// refuse it and no archive is ever made.
TEST_F(ContentCopy, RecipeFaultsNameTheirFileAndLine)
{
    struct Case {
        const char* file;
        const char* needle;
        const char* line;
        const char* error;
    };
    // Each row swaps a good recipe line for a faulty one: an unknown shape or colour, a missing or
    // misplaced count, a font face that does not exist, an icon for a font that is not made, a
    // wrong file type. The last row is well formed by itself but names an output that the copied
    // files already provide.
    const Case cases[] = {
        {"recipes/art.txt", "button_green.png", "ui/ui_atlas blob 64 64 ffffff ui/star.png", "art.txt:"},
        {"recipes/art.txt", "button_green.png", "ui/ui_atlas button 64 64 green ui/star.png", "art.txt:"},
        {"recipes/art.txt", "cash_001.png",
         "ui/game/store/icons/store_icons_atlas coins 48 48 e0b030 ui/game/store/icons/cash_001.png 7", "needs its count"},
        {"recipes/art.txt", "cash_003.png", "ui/game/store/icons/store_icons_atlas gems 48 48 40a0e0 ui/game/store/icons/cash_003.png",
         "needs its count"},
        {"recipes/fonts.txt", "font_big", "fonts/fonts_atlas.raw fonts/font_big NoSuchFace.ttf 28 - -", "fonts.txt:"},
        {"recipes/fonts.txt", "A5    heart", "icon fonts/rgba/victory_small A5 cloud", "fonts.txt:"},
        {"recipes/fonts.txt", "A5    heart", "icon fonts/rgba/victory_big A5 heart", "no font here"},
        {"recipes/sounds.txt", "village.xm", "sounds/music/village.xm music bpm=112 melody=H5 bass=C3", "sounds.txt:"},
        {"recipes/sounds.txt", "click.wav", "sounds/sfx/click.mp3 tone ms=45 from=1 to=2 volume=4", "sounds.txt:"},
        {"recipes/art.txt", "button_green.png", "- button 64 64 ffffff locale-doruvori/english.xml",
         "english.xml is made twice"},
    };
    const std::string pristine = m_copy + ".pristine";
    fs::copy(m_copy, pristine, fs::copy_options::recursive);
    for (const Case& c : cases) {
        // The faulty line labels the case, because several rows share the same file and needle.
        SCOPED_TRACE(c.line);
        fs::remove_all(m_copy);
        fs::copy(pristine, m_copy, fs::copy_options::recursive);
        ReplaceLine(c.file, c.needle, c.line);
        ContentGen::Files files;
        std::string error;
        EXPECT_FALSE(ContentGen::BuildContent(SettingsFor(m_copy), files, error));
        // Only the given part of the message is compared, so the wording around it is free to
        // change.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(ContentTree, ReplacesItsOwnOutputAndLeavesForeignFoldersAlone)
{
    TestSupport::ScopedTempDir dir;
    std::string error;
    const std::string out = dir.Path() + "/stage";
    // The first run creates the folder. The second one writes other files to the same place, and
    // its trailing slash must not make it look like a different folder.
    ASSERT_TRUE(ContentGen::WriteTree({{"a/old.txt", {'o'}}}, out, error)) << error;
    ASSERT_TRUE(ContentGen::WriteTree({{"b/new.txt", {'n'}}}, out + "/", error)) << error;
    // The old file held one byte, so reading back nothing means that it is gone.
    EXPECT_TRUE(TestSupport::ReadFileBytes(out + "/a/old.txt").empty()) << "stale output goes";
    EXPECT_EQ(TestSupport::ReadFileText(out + "/b/new.txt"), "n");

    const std::string foreign = dir.Path() + "/mine";
    // This folder holds a file that no earlier run wrote. The write must be refused as a whole,
    // and the file must still have its content afterwards.
    ASSERT_TRUE(TestSupport::MakeDirs(foreign));
    ASSERT_TRUE(TestSupport::WriteFileText(foreign + "/keep.txt", "k"));
    EXPECT_FALSE(ContentGen::WriteTree({{"x.txt", {'x'}}}, foreign, error));
    EXPECT_EQ(TestSupport::ReadFileText(foreign + "/keep.txt"), "k");
}

// The content build runs each tool once over a whole folder: anmwrite
// --tree must write what one run per description writes, and pakpack must
// pack several folders as the one tree they make together.
int RunTool(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// Runs the real programs as separate processes, so exit codes and arguments are tested along with
// the output. An exit code of 0 means success; everything a tool prints to its error stream is
// dropped.
TEST(ContentTools, OneRunOverAFolderMakesWhatOneRunAFileMakes)
{
    TestSupport::ScopedTempDir dir;
    const std::string anims = ContentDir() + "/anims";
    const std::string tree = dir.Path() + "/tree";
    // One run converts the whole folder first; the loop after it only compares against this
    // result.
    ASSERT_EQ(RunTool(std::string(ANMWRITE) + " --tree " + anims + " " + tree), 0);
    // Every description has its animation; a sample of them is compared
    // with one run a file (each run of the tool costs a process start).
    int descriptions = 0;
    for (const auto& entry : fs::recursive_directory_iterator(anims)) {
        if (entry.path().extension() != ".txt") continue;
        fs::path relative = fs::relative(entry.path(), anims).replace_extension(".anm");
        ASSERT_TRUE(fs::exists(tree + "/" + relative.string())) << relative;
        // The count goes up for every description but only numbers 0, 25, 50 and so on get past
        // this line. The check that the output exists comes before it and therefore covers them
        // all.
        if (descriptions++ % 25 != 0) continue;
        const std::string single = dir.Path() + "/single.anm";
        ASSERT_EQ(RunTool(std::string(ANMWRITE) + " " + entry.path().string() + " " + single), 0);
        EXPECT_EQ(TestSupport::ReadFileBytes(tree + "/" + relative.string()), TestSupport::ReadFileBytes(single))
            << relative;
    }
    // Guards against an empty or moved folder, where the loop would pass without comparing
    // anything. With more than 100 descriptions at least five are compared: 0, 25, 50, 75 and 100.
    EXPECT_GT(descriptions, 100);

    // A bad description fails the run and is named; the good ones are still
    // written.
    const std::string bad = dir.Path() + "/bad";
    // The broken file sits in a subfolder and the good one at the top, so the run also has to go
    // down into folders to meet the fault.
    ASSERT_TRUE(TestSupport::MakeDirs(bad + "/deep"));
    ASSERT_TRUE(TestSupport::WriteFileText(bad + "/deep/broken.txt", "no such block {\n"));
    fs::copy_file(anims + "/game/effects/hit_2.txt", bad + "/good.txt");
    EXPECT_NE(RunTool(std::string(ANMWRITE) + " --tree " + bad + " " + dir.Path() + "/badout"), 0);
    EXPECT_TRUE(fs::exists(dir.Path() + "/badout/good.anm"));
    // A description that failed leaves no file behind that a later step could take for a good
    // animation.
    EXPECT_FALSE(fs::exists(dir.Path() + "/badout/deep/broken.anm"));

    // Two folders pack to the bytes of their union in one folder; a name in
    // both is refused.
    for (const char* folder : {"/one/data", "/two/anims", "/both/data", "/both/anims"})
        ASSERT_TRUE(TestSupport::MakeDirs(dir.Path() + folder));
    // The folder both holds the same two files, with the same names and contents, as one and two
    // hold between them.
    ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/one/data/a.xml", "<a/>"));
    ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/two/anims/b.anm", "bb"));
    ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/both/data/a.xml", "<a/>"));
    ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/both/anims/b.anm", "bb"));
    const std::string pack = std::string(PAKPACK) + " ";
    // The archive comes first on the command line, followed by any number of folders whose names
    // are taken relative to each folder.
    ASSERT_EQ(RunTool(pack + dir.Path() + "/split.pak " + dir.Path() + "/one " + dir.Path() + "/two"), 0);
    ASSERT_EQ(RunTool(pack + dir.Path() + "/whole.pak " + dir.Path() + "/both"), 0);
    EXPECT_EQ(TestSupport::ReadFileBytes(dir.Path() + "/split.pak"), TestSupport::ReadFileBytes(dir.Path() + "/whole.pak"));
    // data/a.xml is in both folders with identical content and is still refused: the name alone
    // decides.
    EXPECT_NE(RunTool(pack + dir.Path() + "/clash.pak " + dir.Path() + "/one " + dir.Path() + "/both"), 0);
}

TEST(ContentCheck, SaveEntriesAndUnreadableFilesFailWhateverTheManifest)
{
    // The capital S is deliberate: the ban on save/ has to hold whatever the letter case. The
    // second file never closes its element, and the script runs but defines no function.
    std::vector<PakPack::Entry> entries = {
        {"Save/settings.xml", {'<', 'a', '/', '>'}},
        {"data/broken.xml", {'<', 'a', '>'}},
        {"data/lua/ok.lua", {'x', '=', '1'}},
    };
    std::vector<uint8_t> archive;
    ASSERT_TRUE(PakPack::BuildArchive(entries, PakPack::Options(), archive));
    // The manifest asks for a function the script lacks, and its third line begins with no known
    // word, so it is reported by its number.
    std::vector<std::string> problems = CheckArchive(archive, "script data/lua/ok.lua\nfunction Missing\nbogus line\n");
    std::string all = Joined(problems);
    EXPECT_NE(all.find("Save/settings.xml lies under save/"), std::string::npos) << all;
    EXPECT_NE(all.find("data/broken.xml does not parse as XML"), std::string::npos) << all;
    EXPECT_NE(all.find("script function Missing is not defined"), std::string::npos) << all;
    EXPECT_NE(all.find("manifest line 3"), std::string::npos) << all;
    // Exactly four: the well-formed XML under Save/ is reported for its place alone, and the good
    // script adds nothing.
    EXPECT_EQ(problems.size(), 4u) << all;
}

// Every number of every XML file is read as its reader reads it: a value
// the reader would misread fails, whatever the manifest says; what no
// reader takes, and what a reader skips, is not looked at.
TEST(ContentCheck, NumbersMustReadWholeAsTheirReadersReadThem)
{
    // Each file mixes values that must be reported with odd ones that must not. Accepted are 0x10,
    // an empty y, 100 with spaces around it and +2; 08 is refused, as when a leading 0 announces
    // octal digits. Others pass because nothing reads them: the shade of a frame, the width of an
    // atlas or sector, the count of an Obstacle, the tier of a KillAll objective.
    const std::pair<const char*, const char*> files[] = {
        {"ui/anims/glow.xml", "<animation><frame image=\"a.png\" time=\"0.1\" x=\"0x10\" y=\"\" shade=\"0.5\"/>"
                              "<frame image=\"a.png\" time=\" 100 \" x=\"-3\" y=\"08\"/></animation>"},
        {"fonts/small.xml", "<font leadingOffset=\"+2\"><characters><char code=\"-1\" x=\"0\" y=\"0\" width=\"8\" "
                            "height=\"9.5\"/></characters><kerning default=\"0\"><pair left=\"65\" right=\"86\" "
                            "distance=\"-1\"/></kerning></font>"},
        {"ui/ui_atlas.xml", "<atlas width=\"big\"><rect id=\"a\" x=\"70000\" y=\"0\" width=\"4\" height=\"4\"/>"
                            "<asset id=\"b\" w=\"4\" h=\"4\" rects=\"1\"><rect x=\"70000\" y=\"0\" w=\"4\" h=\"4\" "
                            "ax=\"0\" ay=\"0\"/></asset></atlas>"},
        {"data/weapons.xml", "<weapons><weapon id=\"W\"><level><exact_value val=\"1e3\"/></level>"
                             "<strength><fuzzy_value min=\"2.5\" max=\"\"/></strength></weapon></weapons>"},
        {"game/sectors/s.xml", "<sector width=\"x\"><layer><id>2</id><children>"
                               "<entity type=\"EnemySpawner\"><data><delay>1e1</delay><count>2.5</count></data></entity>"
                               "<entity type=\"Obstacle\"><data><count>2.5</count></data></entity>"
                               "<object type=\"Sprite\"><transform><position x=\"1,5\" y=\"0\"/></transform></object>"
                               "</children></layer></sector>"},
        {"data/save/defaults.xml", "<registry><node name=\"/settings\"><key name=\"a\" type=\"int\">1.5</key>"
                                   "<key name=\"b\" type=\"float\">1.5</key><key name=\"c\" type=\"string\">x</key>"
                                   "<key name=\"d\" type=\"int\"></key></node></registry>"},
        {"data/missions/m.xml", "<missions><mission id=\"M\"><objectives>"
                                "<objective id=\"KillAll\" tier=\"x\" count=\"y\"/>"
                                "<objective id=\"KillEnemy\" tier=\"1.0\" count=\"3\"/></objectives></mission></missions>"},
    };
    std::vector<PakPack::Entry> entries;
    // The length comes from strlen, so the terminating zero of the literal does not become part of
    // the file.
    for (const auto& file : files)
        entries.push_back(PakPack::Entry{file.first, std::vector<uint8_t>(file.second, file.second + std::strlen(file.second))});
    std::vector<uint8_t> archive;
    ASSERT_TRUE(PakPack::BuildArchive(entries, PakPack::Options(), archive));
    // The manifest is empty, so every problem found comes from the files themselves.
    std::vector<std::string> problems = CheckArchive(archive, "");
    // The order in which files are checked is not part of the test. Sorting makes the lists
    // comparable, and it means the expected list has to be kept in sorted order when a line is
    // added.
    std::sort(problems.begin(), problems.end());
    // The same text can be right in one place and wrong in another: 1.5 is refused for an int key
    // but not for a float key, and 70000 is refused for a plain rect but not for a rect inside an
    // asset. Decimal quantities may have a fraction, like 2.5, but neither an exponent nor a
    // comma.
    const std::vector<std::string> expected = {
        "data/missions/m.xml: element <objective> attribute tier is \"1.0\", not a whole number (a monster tier)",
        "data/save/defaults.xml: element <key> text is \"\", not a whole number (the key's int)",
        "data/save/defaults.xml: element <key> text is \"1.5\", not a whole number (the key's int)",
        "data/weapons.xml: element <exact_value> attribute val is \"1e3\", not a decimal number without exponent "
        "(the quantity the value stands for)",
        "data/weapons.xml: element <fuzzy_value> attribute max is \"\", not a decimal number without exponent "
        "(the quantity the value stands for)",
        "fonts/small.xml: element <char> attribute code is \"-1\", not a whole number of 0 or more (a character code)",
        "fonts/small.xml: element <char> attribute height is \"9.5\", not a whole number (pixels)",
        "game/sectors/s.xml: element <count> text is \"2.5\", not a whole number (creatures)",
        "game/sectors/s.xml: element <position> attribute x is \"1,5\", not a decimal number without exponent "
        "(world units)",
        "ui/anims/glow.xml: element <frame> attribute time is \"0.1\", not a whole number (whole milliseconds)",
        "ui/anims/glow.xml: element <frame> attribute y is \"08\", not a whole number (pixels)",
        "ui/ui_atlas.xml: element <rect> attribute x is \"70000\", not a whole number from 0 to 65535 (pixels)",
    };
    // The lists must be equal, not just contain each other's lines; this is what proves that the
    // odd but acceptable values above raise nothing.
    EXPECT_EQ(problems, expected) << Joined(problems);
}

// What the code asks for, as the scan reads it: asset names keep their load
// flags and are sorted by what they name; comments, prefixes, names joined
// to a folder at run time and literals with escapes ask for nothing.
TEST(ContentSourceScan, ReadsEveryKindOfNameFromTheLiteralsAndNoneFromComments)
{
    // A piece of source and what the scan makes of it. One source may give several manifest lines,
    // separated by newlines and in the order the manifest sorts them.
    struct Case {
        const char* source;
        const char* line; // the manifest line it gives, or "" for none
    };
    // An atlas gives two lines, one for registering it and one for its content. Any other ui/
    // description, such as potion.xml, counts as an image. The row with the quote character makes
    // sure that '"' does not open a string, which would turn the rest of the source inside out.
    // Near misses give nothing: a capital L in the load flag, the flag written twice, a name that
    // starts like a web address, or anything under save/.
    const Case cases[] = {
        {"Image(\"ui/game/hud/clock.png@linear\");", "image ui/game/hud/clock.png@linear"},
        {"Image(\"ui/fullscreen/map.@linear\");", "image ui/fullscreen/map.@linear"},
        {"Anim(\"ui/game/hud/anims/potion.xml@linear\");", "image ui/game/hud/anims/potion.xml@linear"},
        {"Font(\"fonts/rgba/victory_small.xml@linear\");", "font fonts/rgba/victory_small.xml@linear"},
        {"Atlas(\"game/items/items_atlas.xml@linear\");",
         "registers game/items/items_atlas.xml@linear\natlas game/items/items_atlas.xml@linear"},
        {"Atlas(\"ui/game/perks/perks_atlas.xml\");", "registers ui/game/perks/perks_atlas.xml\natlas ui/game/perks/perks_atlas.xml"},
        {"Sound(\"sounds/sfx/click.wav@buffer\");", "file sounds/sfx/click.wav"},
        {"Open(\"data/map/locations.xml\");", "file data/map/locations.xml"},
        {"Text(\"IDS_BUTTON_OK\");", "text IDS_BUTTON_OK"},
        {"Play(\"VO_PLAYER_PAUSE_1\"); Play(\"ID_SFX_SEAGULL\");", "anysound ID_SFX_SEAGULL\nanysound VO_PLAYER_PAUSE_1"},
        {"Play(\"MUSIC_MAP_THEME\"); Group(\"game-bear\");", "anysound MUSIC_MAP_THEME\ngroup game-bear"},
        {"Char('\"'); Text(\"IDS_AFTER_A_QUOTE\");", "text IDS_AFTER_A_QUOTE"},
        {"// Example: \"fonts/main.xml@linear\" gives \"fonts/main.@linear\".", ""},
        {"/* \"IDS_IN_A_COMMENT\" */ int x = 1; // \"ui/x.png@linear\"", ""},
        {"Url(\"http://host/ui/a.png@linear\");", ""},
        {"Join(dir, \"decals_atlas.xml@linear\"); Image(\"@linear\");", "joined decals_atlas.xml@linear"},
        {"Text(\"IDS_LOADING_TIP_\" + n); Open(\"game/effects/\" + name);", ""},
        {"Image(\"ui/x.png@Linear\"); Image(\"ui/x.png@linear@linear\");", ""},
        {"Text(\"a \\\"quoted\\\" IDS_NOT\"); Text(\"IDS_\\tTAB\");", ""},
        {"Save(\"save/settings.xml\"); Save(\"save/fb-image.png@linear\");", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        // The names start empty for each case, so the manifest holds what this one source gave and
        // nothing from earlier rows.
        ContentCheck::CodeNames names;
        ContentCheck::ScanText(c.source, names);
        // The manifest starts with the line scanned even when nothing was found; only a case that
        // expects a name adds a final newline.
        EXPECT_EQ(ContentCheck::ManifestLines(names), std::string("scanned\n") + c.line + (*c.line ? "\n" : ""));
    }
}

// The names the scan reads, checked against a small archive: a picture that
// is an atlas's sub-image, a picture found by completing its extension and a
// sound file asked for with its load mode resolve; a missing picture and a
// missing atlas are reported; a name the program carries itself is not
// looked for. An atlas the manifest lists passes only when the code
// registers it, by its whole name or by a name it joins to a folder.
TEST(ContentSourceScan, SuffixedNamesResolveThroughAtlasesAndExtensions)
{
    // A 4 by 4 picture of opaque white, 64 bytes. What it shows does not matter here, only that it
    // decodes and has the right size.
    AtlasPack::Bytes square(4 * 4 * 4, 0xff);
    AtlasPack::Atlas atlas;
    std::string error;
    // The two pictures exist only as parts of the atlas: no entry of the archive carries their
    // names, so ui/a/pic.png can be found through the atlas description alone.
    ASSERT_TRUE(AtlasPack::Pack({{"ui/a/pic.png", 4, 4, square}, {"ui/a/other.png", 4, 4, square}},
                                AtlasPack::Options(), atlas, error)) << error;
    const std::string xml = AtlasPack::MakeXml(atlas);
    std::vector<uint8_t> atlasPng, loosePng;
    ASSERT_TRUE(AtlasPack::EncodePng(atlas.width, atlas.height, atlas.rgba, atlasPng));
    ASSERT_TRUE(AtlasPack::EncodePng(4, 4, square, loosePng));
    // The same description and picture serve three atlases, which differ only in how the code
    // refers to them. The sound holds nothing but the four bytes that open an Ogg file; that is
    // enough because it is asked for as a file and needs only to be present.
    std::vector<PakPack::Entry> entries = {
        {"ui/a_atlas.xml", std::vector<uint8_t>(xml.begin(), xml.end())},
        {"ui/a_atlas.png", atlasPng},
        {"ui/raw/logo.raw.png", loosePng},
        {"sounds/x.ogg", {'O', 'g', 'g', 'S'}},
        {"level/one/decals_atlas.xml", std::vector<uint8_t>(xml.begin(), xml.end())},
        {"level/one/decals_atlas.png", atlasPng},
        {"ui/unused_atlas.xml", std::vector<uint8_t>(xml.begin(), xml.end())},
        {"ui/unused_atlas.png", atlasPng},
    };
    std::vector<uint8_t> archive;
    ASSERT_TRUE(PakPack::BuildArchive(entries, PakPack::Options(), archive));

    ContentCheck::CodeNames names;
    // Each constant stands for one way of naming content. LOGO ends in a dot before its flag and
    // has to be completed to ui/raw/logo.raw.png; DECALS is a bare file name, which the scan takes
    // as a name to be joined to a folder.
    ContentCheck::ScanText("const char* const ATLAS = \"ui/a_atlas.xml@linear\";\n"
                           "const char* const PICTURE = \"ui/a/pic.png@linear\";\n"
                           "const char* const LOGO = \"ui/raw/logo.raw.@linear\";\n"
                           "const char* const SOUND = \"sounds/x.ogg@cache\";\n"
                           "const char* const GONE = \"ui/a/gone.png@linear\";\n"
                           "const char* const NO_ATLAS = \"ui/b_atlas.xml@linear\";\n"
                           "const char* const CARRIED = \"gallery/fonts/pixel.xml@linear\";\n"
                           "const char* const DECALS = \"decals_atlas.xml@linear\";\n",
                           names);
    // The made line excuses the font the program carries itself. Of the two atlases added by hand,
    // level/one/decals_atlas.xml ends in the joined name and so counts as registered, while
    // nothing in the scanned code matches ui/unused_atlas.xml.
    const std::string manifest = ContentCheck::ManifestLines(names) + "made gallery/fonts/pixel.xml\n" +
                                 "atlas level/one/decals_atlas.xml@linear\natlas ui/unused_atlas.xml@linear\n";
    std::vector<std::string> problems = CheckArchive(archive, manifest);
    const std::string all = Joined(problems);
    EXPECT_NE(all.find("image ui/a/gone.png@linear does not load"), std::string::npos) << all;
    EXPECT_NE(all.find("atlas ui/b_atlas.xml@linear has no readable description"), std::string::npos) << all;
    EXPECT_NE(all.find("atlas ui/unused_atlas.xml@linear is registered by nothing in the code"), std::string::npos)
        << all;
    // Three and no more: one missing picture, one missing atlas and one unregistered atlas. The
    // count is what shows that the sub-image, the completed logo, the sound, the carried font and
    // the decals all resolved.
    EXPECT_EQ(problems.size(), 3u) << manifest << all;
}

} // namespace

