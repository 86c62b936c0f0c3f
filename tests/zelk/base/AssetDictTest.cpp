// The asset dictionary: one object per name while held, reload after release,
// held entries, extension probing for names ending in a point, load flags,
// atlas registration and use from several threads.
#include <gtest/gtest.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "ImageGen.h"
#include "support/TestSupport.h"
#include "zelk/base/AssetDict.h"
#include "zelk/graphics/atlas/Atlas.h"
#include "zelk/graphics/pixeldata/PixelDataGL.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/sound/AudioSource.h"
#include "zelk/vfs/Vfs.h"

using namespace Zelk;

namespace {

// Writes a w by h PNG of one opaque colour under app/native, the folder whose files the mounted
// names resolve to. A failed assertion ends this helper only; the calling test goes on.
void WritePng(const std::string& path, int w, int h, int colorType = 6)
{
    std::vector<ImageGen::Rgba> pixels(static_cast<size_t>(w) * h, ImageGen::Rgba{ 10, 200, 30, 255 });
    ImageGen::PngOptions options;
    options.colorType = colorType;
    std::string full = "app/native/" + path;
    // The prefix guarantees a slash, so the cut is well defined: "ui/a.png" needs "app/native/ui",
    // and "b.png" needs just "app/native".
    ASSERT_TRUE(TestSupport::MakeDirs(full.substr(0, full.rfind('/'))));
    ASSERT_TRUE(TestSupport::WriteFileBytes(full, ImageGen::MakePng(w, h, pixels, options)));
}

// Takes the same short name as WritePng. std::remove returns 0 only on success, so deleting a file
// that does not exist fails the test.
void Delete(const std::string& path) { ASSERT_EQ(std::remove(("app/native/" + path).c_str()), 0); }

// m_dir is constructed before SetUp and destroyed after TearDown, so the files outlast both the
// dictionary and the Vfs.
class AssetDictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vfs::Init();
        Vfs::MountNative("", "", 0);
        g_assetDict = new AssetDict();
    }
    void TearDown() override
    {
        // The dictionary goes before the Vfs it loads through. Tests that cleared the global
        // themselves arrive here with null, which changes nothing.
        g_assetDict = nullptr;
        Vfs::Shutdown();
    }
    TestSupport::ScopedTempDir m_dir;
};

TEST_F(AssetDictTest, SameObjectWhileHeldAndReloadAfterRelease)
{
    WritePng("ui/a.png", 4, 2);
    SmartPtr<Surface> first = AssetDict::Get<Surface>("ui/a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetWidth(), 4);
    // Served from the dictionary: the file is not needed any more.
    Delete("ui/a.png");
    EXPECT_EQ(AssetDict::Get<Surface>("ui/a.png"), first);

    // Released: the entry is dead and the next request goes to the file again.
    first = nullptr;
    // The failed reload also removes the dead index entry, which is why the count below is 0 and
    // not 1.
    EXPECT_FALSE(AssetDict::Get<Surface>("ui/a.png"));
    EXPECT_EQ(g_assetDict->GetIndexCount(), 0u);

    WritePng("ui/a.png", 3, 3);
    SmartPtr<Surface> second = AssetDict::Get<Surface>("ui/a.png");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetWidth(), 3);
    EXPECT_EQ(g_assetDict->GetIndexCount(), 1u);
}

TEST_F(AssetDictTest, KeepHoldsTheAssetOnce)
{
    WritePng("b.png", 2, 2);
    // The weak pointer observes the surface without keeping it alive, so after the inner scope
    // only the dictionary can be holding it.
    WeakPtr<Surface> watch;
    {
        SmartPtr<Surface> s = AssetDict::Get<Surface>("b.png", true);
        ASSERT_TRUE(s);
        watch = s;
        // Keeping an asset that is already held returns the same object and adds no second held
        // entry.
        EXPECT_EQ(AssetDict::Get<Surface>("b.png", true), s);
    }
    EXPECT_FALSE(watch.IsExpired());
    EXPECT_EQ(g_assetDict->GetHeldCount(), 1u);
    EXPECT_TRUE(g_assetDict->IsHeld("b.png"));
    Delete("b.png");
    EXPECT_EQ(AssetDict::Get<Surface>("b.png"), watch.Lock());
    // The held map goes with the dictionary.
    g_assetDict = nullptr;
    EXPECT_TRUE(watch.IsExpired());
}

TEST_F(AssetDictTest, ListingShowsHeldLiveAndDeadEntries)
{
    for (const char* n : { "l/held.png", "l/live.png", "l/dead.png" }) WritePng(n, 1, 1);
    // The returned pointer dies at the end of the statement. The keep flag saves this surface,
    // while the one for l/dead.png below is destroyed and leaves just its index entry.
    AssetDict::Get<Surface>("l/held.png", true);
    SmartPtr<Surface> live = AssetDict::Get<Surface>("l/live.png");
    AssetDict::Get<Surface>("l/dead.png");
    std::vector<AssetDict::EntryInfo> list = g_assetDict->ListEntries();
    ASSERT_EQ(list.size(), 3u);
    // The checks rely on the list being sorted by name: dead, held, live, which is not the order
    // of the requests.
    EXPECT_EQ(list[0].name, "l/dead.png");
    EXPECT_FALSE(list[0].held || list[0].alive);
    EXPECT_TRUE(list[1].held && list[1].alive);
    EXPECT_TRUE(!list[2].held && list[2].alive);
}

TEST_F(AssetDictTest, NameEndingInAPointFindsLoadedExtensionWithoutFiles)
{
    WritePng("ui/fullscreen/map.png", 5, 5);
    // The part after '@' belongs to the asset's identity, so this surface is indexed with its
    // linear flag.
    SmartPtr<Surface> png = AssetDict::Get<Surface>("ui/fullscreen/map.png@linear");
    ASSERT_TRUE(png);
    Delete("ui/fullscreen/map.png");
    // The name before '@' ends in a point, so known extensions are tried against loaded entries.
    // "map." completed with "png" plus "@linear" matches the surface above without touching the
    // disk.
    EXPECT_EQ(AssetDict::Get<Surface>("ui/fullscreen/map.@linear"), png);
    // Other flags are another asset, and nothing is on disk any more.
    EXPECT_FALSE(AssetDict::Get<Surface>("ui/fullscreen/map.@mipmap"));

    // With the file present, the point name loads by the extension search.
    WritePng("ui/logo.raw.png", 2, 2);
    // Only the final point asks for an extension. The earlier one stays part of the name, so
    // "ui/logo.raw." resolves to ui/logo.raw.png.
    SmartPtr<Surface> logo = AssetDict::Get<Surface>("ui/logo.raw.@linear");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->m_flags, uint32_t(SURFACE_LINEAR));
}

TEST_F(AssetDictTest, LoadFlags)
{
    struct Case {
        const char* flags;
        uint32_t expected;
    };
    // Items are separated by commas, and empty items are skipped. "mipmap-linear" is one flag of
    // its own, not mipmap plus linear. Unknown words add no bit and do not fail the load, and
    // matching is case sensitive.
    const Case cases[] = {
        { "ck,linear", SURFACE_COLOR_KEY | SURFACE_LINEAR },
        { ",,mipmap,", SURFACE_MIPMAP },
        { "mipmap-linear", SURFACE_MIPMAP_LINEAR },
        { "wrap_repeat,linear", SURFACE_WRAP_REPEAT | SURFACE_LINEAR },
        { "bogus", 0 },
        { "LINEAR", 0 },
        { "", 0 },
    };
    WritePng("f.png", 2, 2);
    for (const Case& c : cases) {
        SmartPtr<Surface> s = AssetDict::LoadSurface(NarrowString("f.png@") + c.flags);
        ASSERT_TRUE(s) << c.flags;
        EXPECT_EQ(s->m_flags, c.expected) << c.flags;
    }
    SmartPtr<Surface> keyed = AssetDict::LoadSurface("f.png@ck");
    ASSERT_TRUE(keyed);
    // The ck flag gives no colour itself; the key it sets is 255, 0, 255.
    const uint8_t* key = keyed->GetPixelData()->m_colorKey;
    EXPECT_EQ(key[0], 255);
    EXPECT_EQ(key[1], 0);
    EXPECT_EQ(key[2], 255);

    // Colour type 2 is PNG truecolour without alpha, unlike the helper's default of 6, so the file
    // loads as RGB888 unless a flag converts it.
    WritePng("rgb.png", 2, 2, 2);
    SmartPtr<Surface> converted = AssetDict::LoadSurface("rgb.png@565");
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetPixelData()->m_format, RGB565);
    // The SmartPtr temporary keeps the surface alive until the whole expression has been
    // evaluated, so its pixel data can be read here.
    EXPECT_EQ(SmartPtr<Surface>(AssetDict::LoadSurface("rgb.png"))->GetPixelData()->m_format, RGB888);
}

TEST_F(AssetDictTest, MissingImagesAreNotCached)
{
    EXPECT_FALSE(AssetDict::Get<Surface>("none.png"));
    EXPECT_FALSE(AssetDict::Get<Surface>("none.@linear"));
    EXPECT_FALSE(AssetDict::Get<Surface>("@linear"));
    // If a failed request left an entry behind, the count would not be 0. Once the file exists,
    // the same name loads normally.
    EXPECT_EQ(g_assetDict->GetIndexCount(), 0u);
    WritePng("none.png", 1, 1);
    EXPECT_TRUE(AssetDict::Get<Surface>("none.png"));

    // Removing an atlas that was never added changes nothing: the index
    // keeps its entry, and the atlas can be registered afterwards.
    AssetDict::Remove("never.xml");
    EXPECT_EQ(g_assetDict->GetIndexCount(), 1u);
    EXPECT_FALSE(g_assetDict->GetAtlas("never.xml"));
    WritePng("never.png", 2, 2);
    // The XML names no image, so the 2 by 2 picture written above shares its base name. Its one
    // rect covers a single pixel and becomes available as an asset under its id, "dot".
    ASSERT_TRUE(TestSupport::WriteFileText("app/native/never.xml",
                                           "<atlas><rect id=\"dot\" x=\"0\" y=\"0\" width=\"1\" height=\"1\"/></atlas>"));
    AssetDict::AddAtlas("never.xml");
    EXPECT_TRUE(g_assetDict->GetAtlas("never.xml"));
    EXPECT_TRUE(AssetDict::Get<Surface>("dot"));
}

TEST_F(AssetDictTest, WithoutDictionaryAssetsLoadUncached)
{
    g_assetDict = nullptr;
    WritePng("c.png", 2, 2);
    SmartPtr<Surface> a = AssetDict::Get<Surface>("c.png");
    ASSERT_TRUE(a);
    // The first surface is still held while the second loads, so the addresses can only be equal
    // if the object was shared.
    EXPECT_NE(AssetDict::Get<Surface>("c.png"), a);
    // Neither call has a dictionary to work on; the test only needs both to return.
    AssetDict::AddAtlas("x.xml");
    AssetDict::Remove("x.xml");
}

// The smallest concrete AudioSource. It produces no data, so dictionary entries of a second type
// can be made without any sound file.
class SilentSource : public AudioSource {
public:
    uint32_t Read(void*, uint32_t) override { return 0; }
    void Rewind() override {}
    uint32_t Length() override { return 0; }
    void Seek(uint32_t) override {}
    uint32_t Position() override { return 0; }
};

TEST_F(AssetDictTest, EntriesOfAnotherTypeAreNeverReadAsSurfaces)
{
    SmartPtr<AudioSource> sound = new SilentSource;
    EXPECT_EQ(g_assetDict->Insert<AudioSource>("s.png", sound, false), sound);
    EXPECT_EQ(g_assetDict->Find<AudioSource>("s.png", false), sound);
    // A second insertion keeps the live asset already indexed.
    SmartPtr<AudioSource> other = new SilentSource;
    // The object already indexed wins and is returned in place of the new one, yet the keep flag
    // still takes effect: the name is held afterwards.
    EXPECT_EQ(g_assetDict->Insert<AudioSource>("s.png", other, true), sound);
    EXPECT_TRUE(g_assetDict->IsHeld("s.png"));

    WritePng("s.png", 2, 2);
    // The name is occupied by a sound, so the request must not return that entry as a Surface. The
    // width of 2 shows that the image came from the file.
    SmartPtr<Surface> image = AssetDict::Get<Surface>("s.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 2);
}

TEST_F(AssetDictTest, ThreadsShareOneObjectPerName)
{
    // Loader threads and the main thread request the same names at once:
    // sounds made by their own loader (Find, make, Insert) and images that
    // are already loaded. Each thread keeps what it got, so every name must
    // have given one object.
    const char* images[] = { "t/0.png", "t/1.png" };
    std::vector<SmartPtr<Surface>> loaded;
    for (const char* n : images) {
        WritePng(n, 2, 2);
        loaded.push_back(AssetDict::Get<Surface>(n));
    }
    const char* sounds[] = { "s/0.wav", "s/1.wav", "s/2.wav", "s/3.wav" };
    const int THREADS = 4, ROUNDS = 200;
    // Each thread writes only to its own element of got and wrongImages, so neither needs a lock.
    // The results are compared after the join.
    std::vector<std::vector<SmartPtr<AudioSource>>> got(THREADS);
    std::vector<int> wrongImages(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        // t is captured by value because the loop changes it. The rest is captured by reference
        // and stays alive until the threads are joined.
        threads.emplace_back([&, t]() {
            for (int i = 0; i < ROUNDS; ++i) {
                const char* name = sounds[(i + t) % 4];
                // The keep flag is set in rounds 0, 50, 100 and 150. Thread 0 then asks for sounds
                // 0 and 2, thread 1 for sounds 1 and 3, so all four end up held.
                SmartPtr<AudioSource> sound = g_assetDict->Find<AudioSource>(name, i % 50 == 0);
                // Find and Insert are separate steps, so two threads can both miss. Insert returns
                // the entry that got in first, and the later thread must use that result and not
                // its own new source.
                if (!sound) sound = g_assetDict->Insert<AudioSource>(name, new SilentSource, i % 50 == 0);
                got[t].push_back(sound);
                if (AssetDict::Get<Surface>(images[i % 2]) != loaded[i % 2]) ++wrongImages[t];
                if (AssetDict::Get<Surface>("t/1.") != loaded[1]) ++wrongImages[t];
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < THREADS; ++t) {
        EXPECT_EQ(wrongImages[t], 0);
        for (int i = 0; i < ROUNDS; ++i) {
            ASSERT_TRUE(got[t][i]);
            // Thread 0 asked for sound r in round r for r below 4, so its first four results serve
            // as references. Thread 2 in round 5 asked for sound 7 % 4 = 3 and is compared with
            // got[0][3].
            EXPECT_EQ(got[t][i], got[0][(i + t) % 4]) << t << " " << i;
        }
    }
    // Two images and four sounds. Requests for "t/1." are answered by the entry for t/1.png and
    // add none of their own.
    EXPECT_EQ(g_assetDict->GetIndexCount(), 2u + 4u);
    EXPECT_EQ(g_assetDict->GetHeldCount(), 4u);
}

} // namespace
