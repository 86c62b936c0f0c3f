// The desktop social back-end's published picture: an RGBA PNG in save
// storage that the engine's loader reads back; a picture that cannot be
// written is reported to the observers as a failure and leaves no file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"
#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/network/Win32Facebook.h"
#include "zelk_ext/utils/PngReadBack.h"

namespace {

// Where the save mount stores "save/fb-publish-image.png".
const char* const STORED_FILE = "data/save_fb-publish-image.png";

class ImageIds : public FaceBook::Observer {
public:
    void OnImagePublished(const char* id) override { ids.push_back(id ? id : "(null)"); }
    std::vector<std::string> ids;
};

class PublishedImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::Vfs::Init();
        Zelk::Vfs::MountSaveFolder("data", "save/", 0);
        m_facebook = FaceBook::Create("", "");
        m_facebook->AddObserver(&m_observer);
    }
    void TearDown() override
    {
        m_facebook->RemoveObserver(&m_observer);
        FaceBook::Release(m_facebook);
        Zelk::Vfs::Shutdown();
    }

    static bool Exists(const char* path)
    {
        struct stat info;
        return lstat(path, &info) == 0;
    }

    // The picture as the engine reads it back through the file system.
    static bool ReadBack(PngReadBack::Image& image)
    {
        return PngReadBack::Decode(Zelk::Vfs::Open(Win32Facebook::PUBLISHED_IMAGE_PATH), image);
    }

    TestSupport::ScopedTempDir m_dir;
    FaceBook* m_facebook = nullptr;
    ImageIds m_observer;
};

TEST_F(PublishedImage, ReadsBackAsRgbaWithThePixelsGiven)
{
    // 2 x 1 and then a smaller 1 x 1 over it: the second publication replaces the first.
    const std::vector<uint8_t> wide = {255, 0, 0, 255, 10, 20, 30, 0};
    const std::vector<uint8_t> small = {1, 2, 3, 128};
    for (const std::vector<uint8_t>* pixels : {&wide, &small}) {
        int width = static_cast<int>(pixels->size() / 4);
        SCOPED_TRACE(width);
        EXPECT_TRUE(m_facebook->PublishImage(pixels->data(), width, 1));
        EXPECT_EQ(PngReadBack::ColourType(TestSupport::ReadFileBytes(STORED_FILE)), 6);
        PngReadBack::Image image;
        ASSERT_TRUE(ReadBack(image));
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, 1);
        EXPECT_EQ(image.format, Zelk::RGBA8888);
        EXPECT_EQ(image.pixels, *pixels);
    }
    EXPECT_EQ(m_observer.ids, std::vector<std::string>({"12345", "12345"}));
}

TEST_F(PublishedImage, AnUnwritableSaveDirectoryGivesTheFailureNotice)
{
    // The save directory's place is taken by a plain file, so nothing can be
    // created in it (whoever runs the test).
    ASSERT_TRUE(TestSupport::WriteFileText("data", "not a directory"));
    const uint8_t pixel[4] = {9, 8, 7, 6};
    EXPECT_FALSE(m_facebook->PublishImage(pixel, 1, 1));
    EXPECT_EQ(m_observer.ids, std::vector<std::string>({"(null)"}));
    EXPECT_EQ(TestSupport::ReadFileText("data"), "not a directory");
}

TEST_F(PublishedImage, AFullDiskGivesTheFailureNoticeAndLeavesNoPicture)
{
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // The stored picture's name leads to a device that refuses every byte.
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    ASSERT_EQ(symlink("/dev/full", STORED_FILE), 0);
    std::vector<uint8_t> pixels(64 * 64 * 4, 0x33);
    EXPECT_FALSE(m_facebook->PublishImage(pixels.data(), 64, 64));
    EXPECT_EQ(m_observer.ids, std::vector<std::string>({"(null)"}));
    EXPECT_FALSE(Exists(STORED_FILE));
}

TEST_F(PublishedImage, UnusablePicturesAreNotWritten)
{
    const uint8_t pixel[4] = {1, 1, 1, 1};
    EXPECT_FALSE(m_facebook->PublishImage(nullptr, 1, 1));
    EXPECT_FALSE(m_facebook->PublishImage(pixel, 0, 1));
    EXPECT_FALSE(m_facebook->PublishImage(pixel, 1, -3));
    EXPECT_EQ(m_observer.ids, std::vector<std::string>(3, "(null)"));
    EXPECT_FALSE(Exists(STORED_FILE));
}

} // namespace
