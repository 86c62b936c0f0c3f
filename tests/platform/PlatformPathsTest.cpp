// The mapping of the engine's application folder, the save folder, the
// program's default folders and their options.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/PlatformOptions.h"
#include "platform/PlatformPaths.h"
#include "support/TestSupport.h"

namespace {

class PlatformPaths : public ::testing::Test {
protected:
    void TearDown() override { Platform::SetPaths(Platform::Paths()); }
};

TEST_F(PlatformPaths, OnlyTheApplicationFolderIsMapped)
{
    struct Case {
        const char* engine;
        const char* mapped;
    };
    const Case cases[] = {
        {"./app/native/res.pak", "/res/res.pak"},
        {"./app/native", "/res"},
        {"./app/native/ui/a.png", "/res/ui/a.png"},
        {"./app/nativeX/a", "./app/nativeX/a"},
        {"app/native/res.pak", "app/native/res.pak"},
        // The save folder is mounted as itself: no name leads there.
        {"./data/save_settings.xml", "./data/save_settings.xml"},
        {"./data", "./data"},
        {"./database/x", "./database/x"},
        {"save/settings.xml", "save/settings.xml"},
        {"", ""},
    };
    Platform::SetPaths(Platform::Paths{"/res", "/home/u/saves"});
    for (const Case& c : cases) EXPECT_EQ(Platform::MapPath(c.engine), c.mapped) << c.engine;
    EXPECT_EQ(Platform::SaveFolder(), "/home/u/saves");
    // Unset folders leave every name as the engine wrote it, and the saves
    // in the working directory.
    Platform::SetPaths(Platform::Paths());
    for (const Case& c : cases) EXPECT_EQ(Platform::MapPath(c.engine), c.engine) << c.engine;
    EXPECT_EQ(Platform::SaveFolder(), "./data");
}

TEST_F(PlatformPaths, ProgramFoldersComeFromOptionsElseBesideTheProgramAndPerUser)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string savedXdg = xdg ? xdg : "";
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";

    Platform::Options options;
    setenv("XDG_DATA_HOME", "/var/xdg", 1);
    Platform::Paths paths = Platform::ProgramPaths(options);
    EXPECT_EQ(paths.saves, "/var/xdg/tarnwick");
    EXPECT_EQ(paths.resources, TestSupport::BinaryDir() + "/tests/platform/app/native");
    // A relative XDG_DATA_HOME is not valid and is ignored, as is an unset one.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(Platform::ProgramPaths(options).saves, home + "/.local/share/tarnwick");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Platform::ProgramPaths(options).saves, home + "/.local/share/tarnwick");

    const char* argv[] = {"tarnwick", "--resources", "/opt/res", "--save-dir", "/tmp/s"};
    std::string error;
    ASSERT_TRUE(Platform::ParseOptions(5, argv, options, error)) << error;
    paths = Platform::ProgramPaths(options);
    EXPECT_EQ(paths.resources, "/opt/res");
    EXPECT_EQ(paths.saves, "/tmp/s");
    const char* missing[] = {"tarnwick", "--save-dir"};
    EXPECT_FALSE(Platform::ParseOptions(2, missing, options, error));

    if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

// The save folder is made and named by its place, links resolved. Its place
// must leave room for the save files' names, however short the name given:
// a short relative one in a deep working directory is refused.
TEST_F(PlatformPaths, TheSaveFolderIsMadeAndNamedByAPlaceWithRoomForTheSaveNames)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_EQ(symlink(".", (dir.Path() + "/here").c_str()), 0);
    std::string place, error;
    ASSERT_TRUE(Platform::CheckSaveFolder("here/a//saves/", place, error)) << error;
    EXPECT_EQ(place, std::filesystem::canonical(dir.Path()).string() + "/a/saves");
    EXPECT_TRUE(std::filesystem::is_directory(place));

    std::string deep = std::filesystem::canonical(dir.Path()).string();
    while (deep.size() + 2 + 128 < PATH_MAX) {
        ASSERT_TRUE(TestSupport::MakeDirs("d234567890123456789"));
        ASSERT_EQ(chdir("d234567890123456789"), 0);
        deep += "/d234567890123456789";
    }
    ASSERT_LT(deep.size() + 2, static_cast<size_t>(PATH_MAX));
    place = "unchanged";
    EXPECT_FALSE(Platform::CheckSaveFolder("s", place, error));
    EXPECT_NE(error.find("has too long a path"), std::string::npos) << error;
    EXPECT_EQ(place, "unchanged");
}

TEST_F(PlatformPaths, MakeDirsMakesTheParentsAndRefusesAFile)
{
    TestSupport::ScopedTempDir dir;
    EXPECT_TRUE(Platform::MakeDirs(dir.Path() + "/a/b/c"));
    EXPECT_TRUE(Platform::MakeDirs(dir.Path() + "/a/b/c"));
    ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/file", "x"));
    EXPECT_FALSE(Platform::MakeDirs(dir.Path() + "/file"));
    EXPECT_FALSE(Platform::MakeDirs(dir.Path() + "/file/below"));
}

} // namespace
