// The atlas manager over two generated atlases: first name wins, flag
// suffixes, remembered misses, unload and reload, and concurrent use.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "AtlasPacker.h"
#include "anime_studio/AnimeBridge.h"
#include "anime_studio/AtlasMgr.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/Vfs.h"

using AnimeStudio::AtlasMgr;
using Zelk::AssetDict;
using Zelk::SmartPtr;
using Zelk::Surface;

namespace {

void WriteNative(const std::string& path, const std::string& bytes)
{
    const std::string full = "app/native/" + path;
    ASSERT_TRUE(TestSupport::MakeDirs(full.substr(0, full.rfind('/'))));
    ASSERT_TRUE(TestSupport::WriteFileText(full, bytes));
}

// An atlas "<base>.xml" with its image "<base>.png", one small image per id.
void WriteAtlas(const std::string& base, const std::vector<std::string>& ids)
{
    std::vector<AtlasPack::Image> images;
    for (size_t i = 0; i < ids.size(); ++i) {
        AtlasPack::Image image;
        image.id = ids[i];
        image.width = 4 + static_cast<int>(i);
        image.height = 3;
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, static_cast<uint8_t>(40 * i));
        images.push_back(image);
    }
    AtlasPack::Atlas atlas;
    std::string error;
    ASSERT_TRUE(AtlasPack::Pack(images, AtlasPack::Options(), atlas, error)) << error;
    AtlasPack::Bytes png;
    ASSERT_TRUE(AtlasPack::EncodePng(atlas.width, atlas.height, atlas.rgba, png));
    WriteNative(base + ".png", std::string(png.begin(), png.end()));
    WriteNative(base + ".xml", AtlasPack::MakeXml(atlas));
}

class AtlasMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
        Zelk::g_assetDict = new AssetDict();
        WriteAtlas("ui/a", {"hero_arm", "hero_leg"});
        WriteAtlas("ui/b", {"hero_arm", "tail"});
        m_mgr->Clear();
    }
    void TearDown() override
    {
        m_mgr->Clear();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    TestSupport::ScopedTempDir m_dir;
    AtlasMgr* m_mgr = AtlasMgr::GetInstance();
};

} // namespace

TEST_F(AtlasMgrTest, TheFirstAtlasByNameAnswersUnderItsFlags)
{
    m_mgr->LoadAtlas("ui/b.xml@linear", false);
    m_mgr->LoadAtlas("ui/a.xml", false);
    SmartPtr<Surface> arm = m_mgr->GetImage("hero_arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm, AssetDict::Get<Surface>("hero_arm"));
    EXPECT_EQ(arm->GetWidth(), 4);
    // "tail" is listed by b only: its key carries b's flags.
    SmartPtr<Surface> tail = m_mgr->GetImage("tail");
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail, AssetDict::Get<Surface>("tail@linear"));
    // The default bridge finds images here.
    EXPECT_EQ(AnimeStudio::AnimeBridge::GetImage("tail"), tail);

    m_mgr->Clear();
    m_mgr->LoadAtlas("ui/b.xml@linear", true); // registered in the dictionary above
    EXPECT_EQ(m_mgr->GetImage("hero_arm"), AssetDict::Get<Surface>("hero_arm@linear"));
}

TEST_F(AtlasMgrTest, MissesAreRememberedUntilAnAtlasListingTheIdLoads)
{
    EXPECT_FALSE(m_mgr->GetImage("hero_leg"));
    EXPECT_FALSE(m_mgr->GetImage("nowhere"));
    m_mgr->LoadAtlas("ui/a.xml", false);
    // The remembered miss was refreshed by the load.
    SmartPtr<Surface> leg = m_mgr->GetImage("hero_leg");
    ASSERT_TRUE(leg);
    EXPECT_EQ(leg->GetWidth(), 5);
    EXPECT_FALSE(m_mgr->GetImage("nowhere"));
    // Ids never requested are not resolved by a load.
    m_mgr->LoadAtlas("ui/b.xml@linear", false);
    SmartPtr<Surface> arm = m_mgr->GetImage("hero_arm");
    EXPECT_EQ(arm, AssetDict::Get<Surface>("hero_arm"));

    // Loading a name again, with either flag, does nothing: b's ids are not
    // looked up afresh, so the arm stays a's.
    m_mgr->LoadAtlas("ui/b.xml@linear", true);
    m_mgr->LoadAtlas("ui/b.xml@linear", false);
    m_mgr->LoadAtlas("", false);
    EXPECT_EQ(m_mgr->GetImage("hero_arm"), arm);
    EXPECT_NE(arm, AssetDict::Get<Surface>("hero_arm@linear"));
}

TEST_F(AtlasMgrTest, UnloadDropsResolvedImagesUntilAReloadRefreshesThem)
{
    m_mgr->LoadAtlas("ui/a.xml", false);
    m_mgr->LoadAtlas("ui/b.xml@linear", false);
    SmartPtr<Surface> arm = m_mgr->GetImage("hero_arm");
    ASSERT_TRUE(arm);
    m_mgr->UnloadAtlas("ui/a.xml", false);
    // Null even though b lists it: the entry stays, as missing.
    EXPECT_FALSE(m_mgr->GetImage("hero_arm"));
    EXPECT_TRUE(m_mgr->GetImage("tail"));
    // Loading another atlas that lists it refreshes it: the latest load wins.
    m_mgr->UnloadAtlas("ui/b.xml@linear", false);
    m_mgr->LoadAtlas("ui/b.xml@linear", false);
    EXPECT_EQ(m_mgr->GetImage("hero_arm"), AssetDict::Get<Surface>("hero_arm@linear"));
    m_mgr->LoadAtlas("ui/a.xml", false);
    EXPECT_EQ(m_mgr->GetImage("hero_arm"), AssetDict::Get<Surface>("hero_arm"));
    // An unknown name unloads nothing.
    m_mgr->UnloadAtlas("ui/unknown.xml", false);
    EXPECT_EQ(m_mgr->GetImage("hero_arm"), AssetDict::Get<Surface>("hero_arm"));
    EXPECT_TRUE(m_mgr->GetImage("tail"));
}

TEST_F(AtlasMgrTest, AssetElementsComeBeforeRectElementsAndBadDescriptionsListNothing)
{
    // Surfaces the dictionary would hand out, were the manager to ask.
    SmartPtr<Surface> byRect = new Surface();
    SmartPtr<Surface> byAsset = new Surface();
    SmartPtr<Surface> byBroken = new Surface();
    Zelk::g_assetDict->Insert<Surface>("r", byRect, true);
    Zelk::g_assetDict->Insert<Surface>("s", byAsset, true);
    Zelk::g_assetDict->Insert<Surface>("t", byBroken, true);
    WriteNative("ui/mixed.xml", "<atlas><rect id=\"r\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/>"
                                "<asset id=\"s\" rects=\"1\" w=\"1\" h=\"1\"/></atlas>");
    WriteNative("ui/broken.xml", "<atlas><rect id=\"t\"/><rect id=");
    m_mgr->LoadAtlas("ui/broken.xml", true);
    m_mgr->LoadAtlas("ui/missing.xml", true);
    m_mgr->LoadAtlas("ui/mixed.xml", true);
    EXPECT_FALSE(m_mgr->GetImage("r"));
    EXPECT_EQ(m_mgr->GetImage("s"), byAsset);
    EXPECT_FALSE(m_mgr->GetImage("t"));
}

TEST_F(AtlasMgrTest, LoaderThreadsResolveWhileTheMainThreadLoadsAndUnloads)
{
    std::atomic<bool> done(false);
    std::thread loader([&] {
        for (int i = 0; i < 300; ++i) {
            m_mgr->GetImage("hero_arm");
            m_mgr->GetImage("id" + std::to_string(i % 7));
        }
        done = true;
    });
    for (int i = 0; !done && i < 100000; ++i) {
        m_mgr->LoadAtlas("ui/a.xml", i % 2 == 0);
        m_mgr->UnloadAtlas("ui/a.xml", true);
    }
    loader.join();
    SUCCEED();
}
