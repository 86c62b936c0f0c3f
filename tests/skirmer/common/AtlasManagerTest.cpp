// The atlas manager: which atlas files reach the dictionary as ids load,
// share, re-point and unload (against a recording dictionary), and images
// with their batch keys from generated atlases (against the engine's).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "skirmer/common/AtlasManager.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/atlas/Atlas.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"

using Skirmer::AtlasManager;

namespace {

std::vector<std::string> g_calls;

void RecordAdd(const Zelk::NarrowString& file) { g_calls.push_back("add " + file); }
void RecordRemove(const Zelk::NarrowString& file) { g_calls.push_back("remove " + file); }

class RecordedAtlasManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        new AtlasManager(AtlasManager::Dictionary{ &RecordAdd, &RecordRemove });
    }
    void TearDown() override { AtlasManager::DeleteInstance(); }

    AtlasManager& Atlases() { return *AtlasManager::Instance(); }
};

TEST_F(RecordedAtlasManager, RegistersEachFileWhileAnIdNamesIt)
{
    struct Step {
        const char* op; // "load" or "unload"
        const char* id;
        const char* file;
        std::vector<std::string> calls; // dictionary calls made by this step
    };
    const std::vector<Step> steps = {
        { "load", "A", "f.xml@linear", { "add f.xml@linear" } },
        { "load", "B", "f.xml@linear", {} },                      // shared: no second registration
        { "load", "A", "f.xml@linear", {} },                      // same file again: nothing at all
        { "load", "C", "f.xml", { "add f.xml" } },                // other flags: another file
        { "unload", "A", nullptr, {} },                           // B still names it
        { "unload", "B", nullptr, { "remove f.xml@linear" } },
        { "unload", "B", nullptr, {} },                           // already gone
        { "unload", "character/warrior.xml", nullptr, {} },       // never loaded
        { "load", "WORLD_GROUNDS", "levels/1/grounds_atlas.xml@linear", { "add levels/1/grounds_atlas.xml@linear" } },
        // Re-pointing removes the old level's atlas before adding the new one.
        { "load", "WORLD_GROUNDS", "levels/2/grounds_atlas.xml@linear",
          { "remove levels/1/grounds_atlas.xml@linear", "add levels/2/grounds_atlas.xml@linear" } },
        // Re-pointing onto a file another id holds adds nothing, and keeps
        // the old file while someone else names it.
        { "load", "D", "levels/2/grounds_atlas.xml@linear", {} },
        { "load", "WORLD_GROUNDS", "f.xml", {} },
        { "load", "D", "f.xml", { "remove levels/2/grounds_atlas.xml@linear" } },
    };
    for (const Step& step : steps) {
        g_calls.clear();
        if (std::string(step.op) == "load") {
            Atlases().LoadAtlas(step.id, step.file);
        } else {
            Atlases().UnloadAtlas(step.id);
        }
        EXPECT_EQ(g_calls, step.calls) << step.op << " " << step.id;
    }
    // C, WORLD_GROUNDS and D name f.xml; A and B are gone. Flushing the
    // unloads changes nothing.
    for (int flushed = 0; flushed < 2; ++flushed) {
        g_calls.clear();
        if (flushed) Atlases().FlushUnloads();
        EXPECT_TRUE(g_calls.empty());
        for (const char* id : { "C", "WORLD_GROUNDS", "D" }) EXPECT_EQ(Atlases().GetAtlasFile(id), "f.xml") << id;
        for (const char* id : { "A", "B" }) EXPECT_EQ(Atlases().GetAtlasFile(id), "") << id;
    }
}

TEST_F(RecordedAtlasManager, DestructionLeavesRegisteredAtlasesAlone)
{
    Atlases().LoadAtlas("A", "a.xml");
    g_calls.clear();
    AtlasManager::DeleteInstance();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(AtlasManager::Instance(), nullptr);
    new AtlasManager(AtlasManager::Dictionary{ &RecordAdd, &RecordRemove });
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
        image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, static_cast<uint8_t>(40 * i + 20));
        images.push_back(image);
    }
    AtlasPack::Atlas atlas;
    std::string error;
    ASSERT_TRUE(AtlasPack::Pack(images, AtlasPack::Options(), atlas, error)) << error;
    AtlasPack::Bytes png;
    ASSERT_TRUE(AtlasPack::EncodePng(atlas.width, atlas.height, atlas.rgba, png));
    ASSERT_TRUE(TestSupport::MakeDirs("app/native/ui"));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/" + base + ".png", std::string(png.begin(), png.end())));
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/" + base + ".xml", AtlasPack::MakeXml(atlas)));
}

class EngineAtlasManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        Zelk::Vfs::Init();
        Zelk::Vfs::MountNative("", "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();
        WriteAtlas("ui/a", { "ui/a/one.png", "ui/a/two.png" });
        WriteAtlas("ui/b", { "ui/b/three.png" });
        new AtlasManager();
    }
    void TearDown() override
    {
        AtlasManager::DeleteInstance();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    TestSupport::ScopedTempDir m_dir;
};

TEST_F(EngineAtlasManager, ImagesAndBatchKeys)
{
    AtlasManager& atlases = *AtlasManager::Instance();
    atlases.LoadAtlas("A", "ui/a.xml@linear");
    atlases.LoadAtlas("B", "ui/b.xml@linear");
    EXPECT_TRUE(Zelk::g_assetDict->GetAtlas("ui/a.xml@linear"));
    EXPECT_TRUE(Zelk::g_assetDict->GetAtlas("ui/b.xml@linear"));

    Zelk::SmartPtr<Zelk::Surface> one = atlases.GetSurface("ui/a/one.png@linear");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->GetWidth(), 4);
    EXPECT_EQ(atlases.GetSurface("ui/a/one.png@linear").Get(), one.Get()); // shared while held

    const uint32_t keyOne = atlases.GetPixelData("ui/a/one.png@linear");
    EXPECT_NE(keyOne, 0u);
    EXPECT_EQ(atlases.GetPixelData("ui/a/two.png@linear"), keyOne);   // one atlas, one texture
    EXPECT_NE(atlases.GetPixelData("ui/b/three.png@linear"), keyOne); // another atlas
    EXPECT_EQ(atlases.GetPixelData("ui/a/missing.png@linear"), 0u);
    EXPECT_FALSE(atlases.GetSurface("ui/a/missing.png@linear"));
    EXPECT_FALSE(atlases.GetSurface(""));

    // A plain image file is loaded on first use.
    EXPECT_TRUE(atlases.GetSurface("ui/a.png"));

    atlases.UnloadAtlas("A");
    EXPECT_FALSE(Zelk::g_assetDict->GetAtlas("ui/a.xml@linear"));
    EXPECT_TRUE(Zelk::g_assetDict->GetAtlas("ui/b.xml@linear"));
    one = nullptr;
    EXPECT_FALSE(atlases.GetSurface("ui/a/one.png@linear")); // gone with its atlas
}

} // namespace
