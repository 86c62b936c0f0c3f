// Atlas descriptions cut into sub-surfaces, their registration in the asset
// dictionary, and damaged descriptions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AtlasPacker.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/atlas/Atlas.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

namespace {

// Writes an atlas description and its image as loose files and checks how Atlas cuts them into
// surfaces and how the asset dictionary shares, keeps and releases them. SetUp mounts the native
// directory, creates the dictionary and writes a 32 x 32 sheet with its description; tests then
// rewrite or delete those files to tell surfaces served from memory from those loaded again.
// Strong and weak pointers held by the tests show who keeps an image alive.
void WriteNative(const std::string& path, const std::string& text)
{
    std::string full = "app/native/" + path;
    ASSERT_TRUE(TestSupport::MakeDirs(full.substr(0, full.rfind('/'))));
    ASSERT_TRUE(TestSupport::WriteFileText(full, text));
}

// The tests use the image's size and identity, not its colours, so a simple byte pattern is
// enough. Building the string from iterators keeps the zero bytes inside the PNG.
void WriteImage(const std::string& path, int w, int h)
{
    AtlasPack::Bytes rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7);
    AtlasPack::Bytes png;
    ASSERT_TRUE(AtlasPack::EncodePng(w, h, rgba, png));
    WriteNative(path, std::string(png.begin(), png.end()));
}

// Asserts that the file really went, since tests that delete files prove nothing if they are still
// there.
void Delete(const std::string& path) { ASSERT_EQ(std::remove(("app/native/" + path).c_str()), 0); }

// Mixes good entries with awkward ones: a repeated id, hexadecimal and octal numbers, and piece
// counts that are too small, far too large and negative. Rectangles directly under the root use
// width and height, while pieces inside an asset use w and h.
const char* const DESCRIPTION = R"(<?xml version="1.0" encoding="utf-8"?>
<atlas>
  <asset id="pair" rects="2" w="12" h="5">
    <rect x="0" y="0" w="6" h="5" ax="0" ay="16"/>
    <rect x="6" y="0" w="6" h="5" ax="8" ay="16"/>
  </asset>
  <rect id="a" x="4" y="8" width="6" height="3"/>
  <rect id="a" x="0" y="0" width="1" height="1"/>
  <rect id="hex" x="0x10" y="010" width="2" height="2"/>
  <asset id="first-only" rects="1" w="4" h="4">
    <rect x="0" y="0" w="4" h="4" ax="20" ay="0"/>
    <rect x="9" y="9" w="1" h="1" ax="0" ay="0"/>
    <rect x="9" y="9" w="1" h="1" ax="0" ay="0"/>
  </asset>
  <asset id="turned" rects="1" w="10" h="20">
    <rect x="0" y="0" w="10" h="20" ax="1" ay="2" f="yes"/>
  </asset>
  <asset id="lying" rects="1000000000" w="3" h="3">
    <rect x="0" y="0" w="3" h="3" ax="0" ay="0"/>
  </asset>
  <asset id="none" rects="-4" w="3" h="3"/>
  <other id="ignored"/>
</atlas>
)";

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vfs::Init();
        Vfs::MountNative("", "", 0);
        g_assetDict = new AssetDict();
        WriteImage("ui/sheet.png", 32, 32);
        WriteNative("ui/sheet.xml", DESCRIPTION);
    }
    void TearDown() override
    {
        // The dictionary, and the atlases registered in it, go before the file system.
        g_assetDict = nullptr;
        Vfs::Shutdown();
    }
    TestSupport::ScopedTempDir m_dir;
};

TEST_F(AtlasTest, EntriesBecomeSubSurfacesOfOneImage)
{
    // The image is given as a base ending in a dot; the file found for it here is ui/sheet.png.
    SmartPtr<Atlas> atlas = new Atlas("ui/sheet.xml", "ui/sheet.", "");
    ASSERT_TRUE(atlas->IsLoaded());
    ASSERT_TRUE(atlas->GetImage());
    std::vector<std::string> keys;
    for (const auto& e : atlas->GetSurfaces()) keys.push_back(e.first);
    // The keys come out sorted. The repeated "a" appears once, and the element that is neither
    // rect nor asset adds nothing.
    EXPECT_EQ(keys, (std::vector<std::string>{ "a", "first-only", "hex", "lying", "none", "pair", "turned" }));

    // A rectangle: its own origin and size in the shared pixel data; the first
    // entry of a key wins.
    SmartPtr<Surface> a = atlas->GetSurface("a");
    EXPECT_EQ(a->GetPixelData(), atlas->GetImage()->GetPixelData());
    EXPECT_EQ(a->m_sourceOrigin.x, 4);
    EXPECT_EQ(a->m_sourceOrigin.y, 8);
    EXPECT_EQ(a->GetWidth(), 6);
    EXPECT_EQ(a->GetHeight(), 3);
    EXPECT_EQ(a->m_clipRect, (Rect{ 0, 0, 6, 3 }));
    EXPECT_EQ(a->m_alpha, 255);
    // A piece count of 0 marks a plain rectangle, which is placed by its source origin instead.
    EXPECT_EQ(a->m_pieceCount, 0);
    // "%i" numbers: hexadecimal and octal.
    EXPECT_EQ(atlas->GetSurface("hex")->m_sourceOrigin.x, 16);
    EXPECT_EQ(atlas->GetSurface("hex")->m_sourceOrigin.y, 8);

    SmartPtr<Surface> pair = atlas->GetSurface("pair");
    ASSERT_EQ(pair->m_pieceCount, 2);
    EXPECT_EQ(pair->GetWidth(), 12);
    EXPECT_EQ(pair->m_sourceOrigin.x, 0);
    const Surface::Piece& right = pair->m_pieces[1];
    EXPECT_EQ(right.x, 6);
    EXPECT_EQ(right.atlasX, 8);
    // The offset leads from picture to atlas coordinates: 8 - 6 = 2 across and 16 - 0 = 16 down.
    EXPECT_EQ(right.dx, 2);
    EXPECT_EQ(right.dy, 16);
    EXPECT_EQ(right.rotated, 0);

    EXPECT_EQ(atlas->GetSurface("first-only")->m_pieceCount, 1);
    // Three pieces are described but rects is 1; atlas x 20 shows that the first one was kept.
    EXPECT_EQ(atlas->GetSurface("first-only")->m_pieces[0].atlasX, 20);
    const Surface::Piece& turned = atlas->GetSurface("turned")->m_pieces[0];
    EXPECT_EQ(turned.rotated, 1);
    // Size stays as seen in the picture, although the turned piece lies 20 wide and 10 high in the
    // atlas.
    EXPECT_EQ(turned.width, 10);
    EXPECT_EQ(turned.height, 20);

    // A count larger than the children makes only the described pieces; an
    // asset without pieces gets one empty piece and draws nothing.
    EXPECT_EQ(atlas->GetSurface("lying")->m_pieceCount, 1);
    SmartPtr<Surface> none = atlas->GetSurface("none");
    ASSERT_EQ(none->m_pieceCount, 1);
    EXPECT_EQ(none->m_pieces[0].width, 0);
    // The size comes from the asset's own w and h, so it holds even when the only piece is empty.
    EXPECT_EQ(none->GetWidth(), 3);
}

TEST_F(AtlasTest, LoadFlagsKeyTheEntriesAndReachTheImage)
{
    SmartPtr<Atlas> atlas = new Atlas("ui/sheet.xml", "ui/sheet.", "linear");
    ASSERT_TRUE(atlas->IsLoaded());
    // The load flags become part of each key, so the same id without its suffix is not found.
    EXPECT_TRUE(atlas->GetSurface("a@linear"));
    EXPECT_FALSE(atlas->GetSurface("a"));
    EXPECT_EQ(atlas->GetImage()->m_flags, uint32_t(SURFACE_LINEAR));
    EXPECT_EQ(atlas->GetSurface("a@linear")->m_flags, uint32_t(SURFACE_LINEAR));
}

TEST_F(AtlasTest, SubImagesOutliveTheAtlasAndKeepTheImage)
{
    SmartPtr<Surface> sub;
    WeakPtr<Surface> image;
    {
        SmartPtr<Atlas> atlas = new Atlas("ui/sheet.xml", "ui/sheet.", "");
        sub = atlas->GetSurface("pair");
        image = atlas->GetImage();
    }
    // The atlas is gone at this point; the remaining sub-surface keeps the image alive through its
    // parent link.
    EXPECT_FALSE(image.IsExpired());
    EXPECT_EQ(static_cast<AtlasSurface*>(sub.Get())->GetParent(), image.Lock().Get());
    EXPECT_EQ(sub->GetPixelData(), image.Lock()->GetPixelData());
    sub = nullptr;
    // Releasing the last sub-surface frees the image, so nothing else was holding it.
    EXPECT_TRUE(image.IsExpired());
}

TEST_F(AtlasTest, MissingOrDamagedFilesGiveAnEmptyAtlas)
{
    struct Case {
        const char* description;
        const char* imageBase;
    };
    WriteNative("ui/broken.xml", "<atlas><rect id=\"a\"");
    WriteNative("ui/empty.xml", "");
    // The cases in turn: no description, no image, XML cut short, and an empty description. Each
    // one spoils a single input and leaves the other good.
    const Case cases[] = {
        { "ui/missing.xml", "ui/sheet." },
        { "ui/sheet.xml", "ui/missing." },
        { "ui/broken.xml", "ui/sheet." },
        { "ui/empty.xml", "ui/sheet." },
    };
    for (const Case& c : cases) {
        SmartPtr<Atlas> atlas = new Atlas(c.description, c.imageBase, "");
        EXPECT_FALSE(atlas->IsLoaded()) << c.description << " " << c.imageBase;
        EXPECT_TRUE(atlas->GetSurfaces().empty());
    }
    // Not registered, so a later registration can still succeed.
    AssetDict::AddAtlas("ui/missing.xml");
    // A failed load must leave no entry behind, since a kept empty atlas would block the second
    // attempt below under the same name.
    EXPECT_FALSE(g_assetDict->GetAtlas("ui/missing.xml"));
    WriteImage("ui/missing.png", 32, 32);
    WriteNative("ui/missing.xml", DESCRIPTION);
    AssetDict::AddAtlas("ui/missing.xml");
    SmartPtr<Atlas> later = g_assetDict->GetAtlas("ui/missing.xml");
    ASSERT_TRUE(later);
    EXPECT_TRUE(later->IsLoaded());
}

TEST_F(AtlasTest, RegisteredSubImagesAreServedWithoutFiles)
{
    // The suffix on the atlas name is passed on to the names of its sub-surfaces.
    AssetDict::AddAtlas("ui/sheet.xml@linear");
    SmartPtr<Atlas> atlas = g_assetDict->GetAtlas("ui/sheet.xml@linear");
    ASSERT_TRUE(atlas);
    // With both files gone, the lookups below can only be answered from memory, and comparing
    // pointers shows that they return the very same surfaces.
    Delete("ui/sheet.xml");
    Delete("ui/sheet.png");
    EXPECT_EQ(AssetDict::Get<Surface>("a@linear"), atlas->GetSurface("a@linear"));
    EXPECT_EQ(AssetDict::Get<Surface>("pair@linear"), atlas->GetSurface("pair@linear"));
    EXPECT_FALSE(AssetDict::Get<Surface>("a"));
}

TEST_F(AtlasTest, SecondRegistrationKeepsTheFirstAtlas)
{
    AssetDict::AddAtlas("ui/sheet.xml");
    SmartPtr<Atlas> first = g_assetDict->GetAtlas("ui/sheet.xml");
    ASSERT_TRUE(first);
    SmartPtr<Surface> a = first->GetSurface("a");
    // "a" is held strongly and "pair" only weakly; that difference decides which of them survives
    // the removal at the end.
    WeakPtr<Surface> pair = first->GetSurface("pair");
    // Only the dictionary holds the atlas from here on.
    const Atlas* const firstAtlas = first.Get();
    first = nullptr;

    // A reload would give a 2 x 2 "a" and no "pair" at all, so the checks below would notice a
    // replaced atlas.
    WriteNative("ui/sheet.xml", "<atlas><rect id=\"a\" x=\"1\" y=\"1\" width=\"2\" height=\"2\"/></atlas>");
    AssetDict::AddAtlas("ui/sheet.xml");
    EXPECT_EQ(g_assetDict->GetAtlas("ui/sheet.xml").Get(), firstAtlas);
    EXPECT_EQ(AssetDict::Get<Surface>("a"), a);
    // Sub-images nobody else holds stay alive through the first atlas.
    EXPECT_FALSE(pair.IsExpired());
    EXPECT_EQ(AssetDict::Get<Surface>("pair"), pair.Lock());

    // Removing the atlas lets go of what only it held.
    AssetDict::Remove("ui/sheet.xml");
    EXPECT_FALSE(g_assetDict->GetAtlas("ui/sheet.xml"));
    EXPECT_TRUE(pair.IsExpired());
    // Still found after the removal because the test holds it: the dictionary can hand out a
    // living surface that it does not keep alive itself.
    EXPECT_EQ(AssetDict::Get<Surface>("a"), a);
}

} // namespace
